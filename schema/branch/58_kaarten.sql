-- The mirrored card files: articles, relations and employees with their
-- categories, the requests for a new card number with their errors, and the
-- rows kept beside an article. Free columns of fbkaartvelden.ini are added
-- by the installation.

CREATE TABLE artikel (
  nr             integer PRIMARY KEY,
  omschrijving   varchar,
  factuurtekst   varchar,
  bontekst       varchar,
  vervtekst      varchar,
  displaytekst   varchar,
  opmerking      varchar,
  minvoorraad    numeric,
  maxvoorraad    numeric,
  besteleenh     numeric,
  besteleenheid  numeric,
  kleur          varchar,
  maat           varchar,
  seizoenscode   bigint,
  stuksvoorraad  boolean,
  webshop        boolean,
  marge          numeric,
  statiegeld     numeric,
  salesprijs     numeric,
  salesbegin     date,
  saleseind      date,
  spaarpunten    bigint,
  doelgroep      varchar,
  munten         numeric,
  plunummer      varchar,
  plucombi       varchar,
  prijsper       bigint,
  eenheid        varchar,
  inhoud         numeric
);

CREATE TABLE relatie (
  nr             serial PRIMARY KEY,
  filiaal        integer,
  naam           varchar,
  adres          varchar,
  postcode       varchar,
  plaats         varchar,
  land           varchar,
  contactpersoon varchar,
  telefoon       varchar,
  fax            varchar,
  email          varchar,
  prijsgroep     bigint,
  punten         bigint,
  pasnummer      varchar,
  credietlimiet  numeric,
  kredietlimiet  numeric,
  korting        numeric
);

CREATE TABLE medewerker (
  nr             integer PRIMARY KEY,
  naam           varchar,
  loginnaam      varchar,
  geboortedatum  date,
  telefoon_werk  varchar,
  telefoon_thuis varchar,
  mobiel         varchar,
  email          varchar,
  rekening       varchar,
  banknaam       varchar,
  wachtwoord     varchar,
  rfid           bigint
);

CREATE TABLE artikel_categorie (
  artikel_nr     integer NOT NULL,
  artikelcat_id  integer NOT NULL,
  PRIMARY KEY (artikel_nr, artikelcat_id)
);
CREATE TABLE relatie_categorie (
  relatie_nr     integer NOT NULL,
  relatiecat_id  integer NOT NULL,
  PRIMARY KEY (relatie_nr, relatiecat_id)
);
CREATE TABLE medewerker_categorie (
  medewerker_nr    integer NOT NULL,
  medewerkercat_id integer NOT NULL,
  PRIMARY KEY (medewerker_nr, medewerkercat_id)
);

-- Requests: the card's columns without nr, who asks, and the outcome.
CREATE TABLE nw_artikel (LIKE artikel);
CREATE TABLE nw_relatie (LIKE relatie);
CREATE TABLE nw_medewerker (LIKE medewerker);
ALTER TABLE nw_artikel DROP COLUMN nr;
ALTER TABLE nw_relatie DROP COLUMN nr;
ALTER TABLE nw_medewerker DROP COLUMN nr;
ALTER TABLE nw_artikel ADD COLUMN id bigserial PRIMARY KEY, ADD COLUMN filiaal_nr integer,
  ADD COLUMN zadir_nr integer, ADD COLUMN medewerker_nr integer, ADD COLUMN kaart_nr integer,
  ADD COLUMN toegekend_nr integer, ADD COLUMN status varchar;
ALTER TABLE nw_relatie ADD COLUMN id bigserial PRIMARY KEY, ADD COLUMN filiaal_nr integer,
  ADD COLUMN zadir_nr integer, ADD COLUMN medewerker_nr integer, ADD COLUMN kaart_nr integer,
  ADD COLUMN toegekend_nr integer, ADD COLUMN status varchar;
ALTER TABLE nw_medewerker ADD COLUMN id bigserial PRIMARY KEY, ADD COLUMN filiaal_nr integer,
  ADD COLUMN zadir_nr integer, ADD COLUMN medewerker_nr integer, ADD COLUMN kaart_nr integer,
  ADD COLUMN toegekend_nr integer, ADD COLUMN status varchar;

CREATE TABLE nw_artikel_categorie (
  nw_artikel_id  bigint NOT NULL REFERENCES nw_artikel(id) ON DELETE CASCADE,
  artikelcat_id  integer NOT NULL
);
CREATE TABLE nw_relatie_categorie (
  nw_relatie_id  bigint NOT NULL REFERENCES nw_relatie(id) ON DELETE CASCADE,
  relatiecat_id  integer NOT NULL
);
CREATE TABLE nw_medewerker_categorie (
  nw_medewerker_id bigint NOT NULL REFERENCES nw_medewerker(id) ON DELETE CASCADE,
  medewerkercat_id integer NOT NULL
);

CREATE TABLE nw_artikel_fout (
  id             bigserial PRIMARY KEY,
  nw_artikel_id  bigint NOT NULL REFERENCES nw_artikel(id) ON DELETE CASCADE,
  bericht        varchar
);
CREATE TABLE nw_relatie_fout (
  id             bigserial PRIMARY KEY,
  nw_relatie_id  bigint NOT NULL REFERENCES nw_relatie(id) ON DELETE CASCADE,
  bericht        varchar
);
CREATE TABLE nw_medewerker_fout (
  id               bigserial PRIMARY KEY,
  nw_medewerker_id bigint NOT NULL REFERENCES nw_medewerker(id) ON DELETE CASCADE,
  bericht          varchar
);

-- Beside an article: its sellable form, its turnover split and its
-- combinations.
CREATE TABLE artikel_uitvoering (
  id             bigserial PRIMARY KEY,
  barcode        varchar,
  artikel_nr     integer NOT NULL,
  aantal         integer,
  prijsper       integer,
  eenheid        varchar,
  brutoprijs     numeric,
  verkoopprijs   numeric
);
CREATE INDEX artikel_uitvoering_artikel ON artikel_uitvoering (artikel_nr);
CREATE TABLE artikel_omzet (
  volgnr         integer NOT NULL,
  artikel_nr     integer NOT NULL,
  omzetcode      integer,
  omzetgroep     integer,
  btw_code       integer,
  deel           numeric
);
CREATE INDEX artikel_omzet_artikel ON artikel_omzet (artikel_nr);
CREATE TABLE artikelcombinaties (
  nr             integer NOT NULL,
  artikel_nr     integer NOT NULL
);
CREATE INDEX artikelcombinaties_artikel ON artikelcombinaties (artikel_nr);

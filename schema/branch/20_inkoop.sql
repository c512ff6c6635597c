-- Purchase orders, goods receipts and article suppliers of the branches.

CREATE TABLE bestelling (
  id             bigserial PRIMARY KEY,
  filiaal_id     integer NOT NULL,
  jaar           integer NOT NULL,
  nummer         integer NOT NULL,
  datum          timestamp,
  relatie_nr     bigint,
  medewerker_nr  bigint,
  status         integer NOT NULL DEFAULT 0,
  betreft        varchar,
  ts             timestamp NOT NULL DEFAULT current_timestamp
);
CREATE INDEX bestelling_filiaal_jaar_nummer ON bestelling (filiaal_id, jaar, nummer);
CREATE TRIGGER update_bestelling_ts BEFORE UPDATE ON bestelling
  FOR EACH ROW EXECUTE PROCEDURE update_ts();

CREATE TABLE bestelling_regel (
  id             bigserial PRIMARY KEY,
  bestelling_id  bigint NOT NULL REFERENCES bestelling(id) ON DELETE CASCADE,
  regelnr        integer NOT NULL,
  artikel_nr     bigint NOT NULL,
  aantal         numeric NOT NULL DEFAULT 0,
  vrdhist_id     bigint NOT NULL DEFAULT 0
);

CREATE TABLE levering (
  id             bigserial PRIMARY KEY,
  filiaal_id     integer NOT NULL,
  jaar           integer NOT NULL,
  nummer         integer NOT NULL,
  datum          timestamp,
  medewerker_nr  bigint,
  relatie_nr     bigint,
  bestelling_id  bigint REFERENCES bestelling(id) ON DELETE SET NULL,
  betreft        varchar,
  ts             timestamp NOT NULL DEFAULT current_timestamp
);
CREATE TRIGGER update_levering_ts BEFORE UPDATE ON levering
  FOR EACH ROW EXECUTE PROCEDURE update_ts();

CREATE TABLE levering_regel (
  id             bigserial PRIMARY KEY,
  levering_id    bigint NOT NULL REFERENCES levering(id) ON DELETE CASCADE,
  regelnr        integer NOT NULL,
  artikel_nr     bigint NOT NULL,
  aantal         numeric NOT NULL DEFAULT 0,
  vrdhist_id     bigint NOT NULL DEFAULT 0
);

CREATE TABLE artikel_leverancier (
  id             bigserial PRIMARY KEY,
  artikel_nr     integer NOT NULL,
  relatie_nr     integer,
  artnr_lev      varchar NOT NULL DEFAULT '',
  inkoopprijs    numeric NOT NULL DEFAULT 0
);
CREATE INDEX artikel_leverancier_artikel ON artikel_leverancier (artikel_nr);

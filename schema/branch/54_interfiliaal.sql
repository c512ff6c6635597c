-- Inter-branch transfers: a transfer order (ifopdracht) with its destinations
-- (ifopdracht_bestemming, numbered per year on their own) and their ordered
-- lines; shipments (ifverzending) for one destination with the lines sent;
-- receipts (ifontvangst, numbered per shipment from 1) with the lines taken
-- in. No running totals are stored: shipped and received quantities are the
-- sums of the shipment and receipt lines. Writers lock these tables in this
-- order before they draw numbers or change a document.
CREATE TABLE ifopdracht (
  jaar          integer NOT NULL,
  nr            integer NOT NULL,
  tijdstip      timestamp NOT NULL,
  filiaal       integer NOT NULL,   -- the sending branch
  medewerker_nr integer,
  betreft       varchar,
  PRIMARY KEY (jaar, nr)
);

CREATE TABLE ifopdracht_bestemming (
  jaar    integer NOT NULL,         -- always the year of its order
  nr      integer NOT NULL,
  ifo_nr  integer NOT NULL,
  filiaal integer NOT NULL,         -- the receiving branch
  status  varchar(4) NOT NULL,      -- OPEN, DVRZ, VVRZ, DANN, VANN
  PRIMARY KEY (jaar, nr),
  FOREIGN KEY (jaar, ifo_nr) REFERENCES ifopdracht (jaar, nr)
);
CREATE INDEX ifopdracht_bestemming_opdracht ON ifopdracht_bestemming (jaar, ifo_nr);

CREATE TABLE ifopdracht_bestemming_regel (
  ifob_jaar  integer NOT NULL,
  ifob_nr    integer NOT NULL,
  volgnr     integer NOT NULL,
  artikel_nr integer NOT NULL,
  aantal     numeric NOT NULL,
  FOREIGN KEY (ifob_jaar, ifob_nr) REFERENCES ifopdracht_bestemming (jaar, nr)
);
CREATE INDEX ifopdracht_bestemming_regel_bestemming ON ifopdracht_bestemming_regel (ifob_jaar, ifob_nr);

CREATE TABLE ifverzending (
  jaar          integer NOT NULL,
  nr            integer NOT NULL,
  ifob_jaar     integer NOT NULL,
  ifob_nr       integer NOT NULL,
  tijdstip      timestamp NOT NULL,
  medewerker_nr integer,
  status        varchar(4) NOT NULL, -- OPEN, DONT, VONT, DANN, VANN
  betreft       varchar,
  PRIMARY KEY (jaar, nr),
  FOREIGN KEY (ifob_jaar, ifob_nr) REFERENCES ifopdracht_bestemming (jaar, nr)
);
CREATE INDEX ifverzending_bestemming ON ifverzending (ifob_jaar, ifob_nr);

CREATE TABLE ifverzending_regel (
  ifv_jaar   integer NOT NULL,
  ifv_nr     integer NOT NULL,
  volgnr     integer NOT NULL,
  artikel_nr integer NOT NULL,
  aantal     numeric NOT NULL,
  FOREIGN KEY (ifv_jaar, ifv_nr) REFERENCES ifverzending (jaar, nr)
);
CREATE INDEX ifverzending_regel_verzending ON ifverzending_regel (ifv_jaar, ifv_nr);

CREATE TABLE ifontvangst (
  ifv_jaar      integer NOT NULL,
  ifv_nr        integer NOT NULL,
  ontvangstnr   integer NOT NULL,
  tijdstip      timestamp NOT NULL,
  medewerker_nr integer,
  betreft       varchar,
  PRIMARY KEY (ifv_jaar, ifv_nr, ontvangstnr),
  FOREIGN KEY (ifv_jaar, ifv_nr) REFERENCES ifverzending (jaar, nr)
);

CREATE TABLE ifontvangst_regel (
  ifv_jaar    integer NOT NULL,
  ifv_nr      integer NOT NULL,
  ontvangstnr integer NOT NULL,
  volgnr      integer NOT NULL,
  artikel_nr  integer NOT NULL,
  aantal      numeric NOT NULL,
  FOREIGN KEY (ifv_jaar, ifv_nr, ontvangstnr) REFERENCES ifontvangst (ifv_jaar, ifv_nr, ontvangstnr)
);
CREATE INDEX ifontvangst_regel_ontvangst ON ifontvangst_regel (ifv_jaar, ifv_nr, ontvangstnr);

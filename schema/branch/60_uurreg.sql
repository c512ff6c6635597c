-- Working periods clocked at venue tills: one row per stretch of work, a
-- break ending one row and the next row starting after it. Numbers run per
-- year over all branches.

CREATE TABLE uurreg (
  filiaal_nr     integer,
  jaar           integer NOT NULL,
  nr             integer NOT NULL,
  boekdag        date,
  medewerker_nr  integer,
  starttijd      timestamp,
  eindtijd       timestamp,
  betreft        varchar,
  starttijd2     timestamp,
  eindtijd2      timestamp,
  gewijzigd      boolean NOT NULL DEFAULT false,
  afgesloten     boolean NOT NULL DEFAULT false,
  PRIMARY KEY (jaar, nr)
);
CREATE INDEX uurreg_medewerker ON uurreg (jaar, medewerker_nr);
CREATE INDEX uurreg_boekdag ON uurreg (boekdag, medewerker_nr);

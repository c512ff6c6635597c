-- Discount rules mirrored from the back office's rule files, which the tills
-- download; and the change counters a reader compares with what it last saw.
-- General rows have both relation columns NULL, relation rows a relatie_nr,
-- group rows a relatiegroep.
CREATE TABLE discount (
  id            bigserial PRIMARY KEY,
  relatie_nr    integer,
  relatiegroep  integer,
  artikel_nr    integer,
  artikelgroep  integer,          -- from 1000 on a turnover code
  aantal        numeric,          -- minimum quantity of an article rule
  begints       timestamp,
  eindts        timestamp,
  percentage    numeric,
  opslagexcl    numeric,
  opslagincl    numeric,
  prijsexcl     numeric,
  prijsincl     numeric
);
CREATE INDEX discount_relatie ON discount (relatie_nr);
CREATE INDEX discount_relatiegroep ON discount (relatiegroep);

CREATE TABLE IF NOT EXISTS wijziging (
  sleutel  varchar(40) PRIMARY KEY,
  waarde   integer NOT NULL DEFAULT 0
);
INSERT INTO wijziging (sleutel, waarde) VALUES
  ('DISCOUNT_GLOBAL', 0), ('DISCOUNT_RELATION', 0), ('DISCOUNT_RELGROUP', 0);

-- The names of the relation discount groups: one row per group number, the
-- name NULL when the group has none.
CREATE TABLE discountrelatiegroep (
  nr         integer PRIMARY KEY,
  groepnaam  varchar
);
INSERT INTO wijziging (sleutel, waarde) VALUES ('DISCOUNT_RELGROUPNAAM', 0);

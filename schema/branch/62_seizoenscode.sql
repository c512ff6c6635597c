-- The season codes of the back office, replaced whole when they are saved;
-- the tills fetch them again when the counter SEIZOENSCODES moved.
CREATE TABLE seizoenscode (
  nr    integer PRIMARY KEY,
  naam  text NOT NULL
);
INSERT INTO wijziging (sleutel, waarde) VALUES ('SEIZOENSCODES', 0);

-- Piece stock: individually coded items (key jaar, nr) of quantity 1, each in
-- one branch, or in none while it travels between branches; and the history
-- of their moves. Only the columns the inter-branch moves use.
CREATE TABLE stuks (
  jaar              integer NOT NULL,
  nr                integer NOT NULL,
  artikel_nr        integer,
  huidig_filiaal_nr integer,          -- NULL: on the way between branches
  laatstetelling    timestamp,
  aantal            numeric NOT NULL DEFAULT 1.0,
  PRIMARY KEY (jaar, nr)
);

CREATE TABLE stukshist (
  id                      bigserial PRIMARY KEY,
  tijdstip                timestamp NOT NULL,
  filiaal_nr              integer,    -- NULL: the goods on the way
  stuks_jaar              integer NOT NULL,
  stuks_nr                integer NOT NULL,
  ifverzending_jaar       integer,
  ifverzending_nr         integer,
  ifontvangst_ifv_jaar    integer,
  ifontvangst_ifv_nr      integer,
  ifontvangst_ontvangstnr integer,
  ifverzaantal            numeric,
  ifontvaantal            numeric
);
CREATE INDEX stukshist_stuks ON stukshist (stuks_jaar, stuks_nr);

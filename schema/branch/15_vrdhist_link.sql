-- Link tables from documents to the stock-history rows written for them:
-- the document's year and number, and the vrdhist id.

CREATE TABLE vrdhist_verkfactuur (
  factjaar    smallint NOT NULL,
  factnr      integer NOT NULL,
  vrdhist_id  bigint NOT NULL REFERENCES vrdhist(id) ON DELETE CASCADE
);
CREATE INDEX vrdhist_verkfactuur_doc ON vrdhist_verkfactuur (factjaar, factnr);

CREATE TABLE vrdhist_verkorder (
  ordjaar     smallint NOT NULL,
  ordnr       integer NOT NULL,
  vrdhist_id  bigint NOT NULL REFERENCES vrdhist(id) ON DELETE CASCADE
);
CREATE INDEX vrdhist_verkorder_doc ON vrdhist_verkorder (ordjaar, ordnr);

CREATE TABLE vrdhist_verkpakbon (
  pakbjaar    smallint NOT NULL,
  pakbnr      integer NOT NULL,
  vrdhist_id  bigint NOT NULL REFERENCES vrdhist(id) ON DELETE CASCADE
);
CREATE INDEX vrdhist_verkpakbon_doc ON vrdhist_verkpakbon (pakbjaar, pakbnr);

CREATE TABLE vrdhist_inkopdracht (
  inkopdjaar  smallint NOT NULL,
  inkopdnr    integer NOT NULL,
  vrdhist_id  bigint NOT NULL REFERENCES vrdhist(id) ON DELETE CASCADE
);
CREATE INDEX vrdhist_inkopdracht_doc ON vrdhist_inkopdracht (inkopdjaar, inkopdnr);
CREATE INDEX vrdhist_inkopdracht_vrdhist ON vrdhist_inkopdracht (vrdhist_id);

CREATE TABLE vrdhist_inklevering (
  inklevjaar  smallint NOT NULL,
  inklevnr    integer NOT NULL,
  vrdhist_id  bigint NOT NULL REFERENCES vrdhist(id) ON DELETE CASCADE
);
CREATE INDEX vrdhist_inklevering_doc ON vrdhist_inklevering (inklevjaar, inklevnr);
CREATE INDEX vrdhist_inklevering_vrdhist ON vrdhist_inklevering (vrdhist_id);

CREATE TABLE vrdhist_correctie (
  corrjaar    smallint NOT NULL,
  corrnr      integer NOT NULL,
  vrdhist_id  bigint NOT NULL REFERENCES vrdhist(id) ON DELETE CASCADE
);
CREATE INDEX vrdhist_correctie_doc ON vrdhist_correctie (corrjaar, corrnr);

CREATE TABLE ifopdracht_bestemming_vrdhist (
  ifob_jaar   smallint NOT NULL,
  ifob_nr     integer NOT NULL,
  vrdhist_id  bigint NOT NULL REFERENCES vrdhist(id) ON DELETE CASCADE
);
CREATE INDEX ifopdracht_bestemming_vrdhist_doc ON ifopdracht_bestemming_vrdhist (ifob_jaar, ifob_nr);

CREATE TABLE ifverzending_vrdhist (
  ifv_jaar    smallint NOT NULL,
  ifv_nr      integer NOT NULL,
  vrdhist_id  bigint NOT NULL REFERENCES vrdhist(id) ON DELETE CASCADE
);
CREATE INDEX ifverzending_vrdhist_doc ON ifverzending_vrdhist (ifv_jaar, ifv_nr);

CREATE TABLE ifontvangst_vrdhist (
  ifv_jaar     smallint NOT NULL,
  ifv_nr       integer NOT NULL,
  ontvangstnr  integer NOT NULL,
  vrdhist_id   bigint NOT NULL REFERENCES vrdhist(id) ON DELETE CASCADE
);
CREATE INDEX ifontvangst_vrdhist_doc ON ifontvangst_vrdhist (ifv_jaar, ifv_nr, ontvangstnr);

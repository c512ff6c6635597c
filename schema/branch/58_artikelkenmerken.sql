-- Article characteristics: a tree of groups, the characteristics of each
-- group with their kind and choices, and the values per article. No foreign
-- keys: deleting a group row alone leaves its children and characteristics,
-- and the delete levels decide what goes with it.
CREATE TABLE specgroep (
  id     serial PRIMARY KEY,
  naam   text NOT NULL,
  volgnr integer NOT NULL,
  ouder  integer                -- NULL: a top group
);

CREATE TABLE spec (
  id           serial PRIMARY KEY,
  naam         text NOT NULL,
  soort        text NOT NULL,   -- BOOL, TEXT, DECI, DATE
  anderskeuze  boolean NOT NULL DEFAULT false,
  specgroep_id integer NOT NULL,
  volgnr       integer NOT NULL,
  keuzes       text[] NOT NULL DEFAULT '{}'
);
CREATE INDEX spec_groep ON spec (specgroep_id, volgnr);

CREATE TABLE artikelspec (
  artikel_nr    bigint NOT NULL,
  spec_id       integer NOT NULL,
  boolwaarde    boolean,
  tekstwaarde   text,
  numericwaarde numeric,
  datumwaarde   date
);
CREATE INDEX artikelspec_artikel ON artikelspec (artikel_nr);
CREATE INDEX artikelspec_spec ON artikelspec (spec_id);

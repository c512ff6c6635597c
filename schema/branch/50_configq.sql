-- Values of defined settings per business, branch and till: one row per
-- scope (filiaal_nr, werkplek_nr; 0 = the whole business or the branch
-- itself) and key (groep = ini name, subgroep = section, sleutel = field).
-- Keys match without regard to case, as the settings editor compares them.
CREATE SCHEMA IF NOT EXISTS cfg;

CREATE TABLE cfg.configq (
  id          serial PRIMARY KEY,
  filiaal_nr  integer NOT NULL,
  werkplek_nr integer NOT NULL,
  groep       varchar NOT NULL,
  subgroep    varchar NOT NULL,
  sleutel     varchar NOT NULL,
  waarde      varchar
);

CREATE UNIQUE INDEX configq_scope_sleutel
  ON cfg.configq (filiaal_nr, werkplek_nr, lower(groep), lower(subgroep), lower(sleutel));

-- Leaves exactly one row for the scope and key, holding the value. The key
-- keeps the spelling it was first stored with.
CREATE FUNCTION cfg.update_configq(p_filiaal_nr integer, p_werkplek_nr integer, p_groep varchar,
                                   p_subgroep varchar, p_sleutel varchar, p_waarde varchar)
RETURNS void LANGUAGE sql AS $$
  INSERT INTO cfg.configq (filiaal_nr, werkplek_nr, groep, subgroep, sleutel, waarde)
  VALUES (p_filiaal_nr, p_werkplek_nr, p_groep, p_subgroep, p_sleutel, p_waarde)
  ON CONFLICT (filiaal_nr, werkplek_nr, lower(groep), lower(subgroep), lower(sleutel))
  DO UPDATE SET waarde = EXCLUDED.waarde;
$$;

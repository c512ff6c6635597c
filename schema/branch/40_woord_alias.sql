-- Word aliases of the business per locale: the word a business uses for a
-- thing (a hotel's "kamer" for "tafel"), read into message placeholders.
CREATE SCHEMA IF NOT EXISTS cfg;

CREATE TABLE cfg.woord_alias (
  woord  varchar NOT NULL,  -- as used in placeholders, lower case
  locale varchar NOT NULL,
  alias  varchar,           -- empty or NULL: the word itself
  PRIMARY KEY (woord, locale)
);

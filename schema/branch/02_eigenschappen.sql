-- Named properties of the database (schema version, role of the server),
-- read once per process by the branch database pool. Names are
-- case-sensitive.
CREATE TABLE eigenschappen (
  eigenschap varchar(64) NOT NULL,
  waarde     text
);

-- Stock per branch and article, its history, and the server function that
-- applies stock deltas.

CREATE TABLE voorraad (
  filiaal_id    integer,
  artikel_nr    bigint NOT NULL,
  aantal        numeric NOT NULL DEFAULT 0,
  inbestel      numeric NOT NULL DEFAULT 0,
  inorder       numeric NOT NULL DEFAULT 0,
  tefactureren  numeric NOT NULL DEFAULT 0,
  inwsorder     numeric NOT NULL DEFAULT 0,
  inifopdracht  numeric NOT NULL DEFAULT 0,
  teontvangen   numeric NOT NULL DEFAULT 0,
  ts            timestamp NOT NULL DEFAULT current_timestamp
);
-- A stock change without a branch keeps its own row (filiaal_id NULL).
CREATE UNIQUE INDEX voorraad_filiaal_artikel ON voorraad (COALESCE(filiaal_id, -1), artikel_nr);
CREATE TRIGGER update_voorraad_ts BEFORE UPDATE ON voorraad
  FOR EACH ROW EXECUTE PROCEDURE update_ts();

CREATE TABLE vrdhist (
  id            bigserial PRIMARY KEY,
  filiaal_id    bigint,
  soort         integer NOT NULL DEFAULT 0,
  artikel_nr    bigint,
  aantal        numeric NOT NULL DEFAULT 0,
  inbestel      numeric NOT NULL DEFAULT 0,
  inorder       numeric NOT NULL DEFAULT 0,
  tefactureren  numeric NOT NULL DEFAULT 0,
  inwsorder     numeric NOT NULL DEFAULT 0,
  inifopdracht  numeric NOT NULL DEFAULT 0,
  teontvangen   numeric NOT NULL DEFAULT 0,
  datum         timestamp NOT NULL DEFAULT current_timestamp,
  ts            timestamp NOT NULL DEFAULT current_timestamp
);
CREATE INDEX vrdhist_artikel ON vrdhist (artikel_nr, filiaal_id);

-- Adds the deltas to the stock of one article in one branch, creating the row.
CREATE OR REPLACE FUNCTION update_voorraad(
  p_filiaal integer, p_artikel bigint,
  p_aantal numeric, p_inbestel numeric, p_inorder numeric, p_tefactureren numeric,
  p_inwsorder numeric, p_inifopdracht numeric, p_teontvangen numeric)
RETURNS void LANGUAGE plpgsql AS $$
BEGIN
  INSERT INTO voorraad AS v (filiaal_id, artikel_nr, aantal, inbestel, inorder, tefactureren,
                             inwsorder, inifopdracht, teontvangen)
    VALUES (p_filiaal, p_artikel, COALESCE(p_aantal, 0), COALESCE(p_inbestel, 0),
            COALESCE(p_inorder, 0), COALESCE(p_tefactureren, 0), COALESCE(p_inwsorder, 0),
            COALESCE(p_inifopdracht, 0), COALESCE(p_teontvangen, 0))
  ON CONFLICT (COALESCE(filiaal_id, -1), artikel_nr) DO UPDATE SET
    aantal       = v.aantal + EXCLUDED.aantal,
    inbestel     = v.inbestel + EXCLUDED.inbestel,
    inorder      = v.inorder + EXCLUDED.inorder,
    tefactureren = v.tefactureren + EXCLUDED.tefactureren,
    inwsorder    = v.inwsorder + EXCLUDED.inwsorder,
    inifopdracht = v.inifopdracht + EXCLUDED.inifopdracht,
    teontvangen  = v.teontvangen + EXCLUDED.teontvangen;
END;
$$;

CREATE OR REPLACE FUNCTION update_voorraad(
  p_filiaal integer, p_artikel bigint,
  p_aantal numeric, p_inbestel numeric, p_inorder numeric, p_tefactureren numeric)
RETURNS void LANGUAGE sql AS $$
  SELECT update_voorraad(p_filiaal, p_artikel, p_aantal, p_inbestel, p_inorder, p_tefactureren, 0, 0, 0);
$$;

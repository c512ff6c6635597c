-- Shared helpers of the branch-management database.

-- Stamps the row's change time; tables with a ts column call it BEFORE UPDATE.
CREATE OR REPLACE FUNCTION update_ts() RETURNS trigger
LANGUAGE plpgsql AS $$
BEGIN
  NEW.ts := current_timestamp;
  RETURN NEW;
END;
$$;

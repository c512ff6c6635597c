-- Activity locations of the service-desk (ORV) and venue-edition (PVK) tills.
-- A withdrawn location keeps its row with both till kinds switched off, so
-- receipts (kassabon.activiteit) keep naming it.
CREATE TABLE hnactiviteitlocatie (
  nr                      integer PRIMARY KEY,
  locatienaam             varchar,
  is_orv                  boolean NOT NULL DEFAULT false,
  is_pvk                  boolean NOT NULL DEFAULT true,
  begin_datum             date,     -- first day of validity; NULL: none
  eind_datum              date,     -- last day of validity; NULL: none
  knoppenlayout_filiaalnr integer,  -- button layout to use; NULL or 0: none
  knoppenlayout_kassanr   integer,
  opnieuw_vragen          boolean NOT NULL DEFAULT false
);

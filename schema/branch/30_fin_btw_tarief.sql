-- VAT rates per country and VAT code in periods of validity; the back office
-- replaces the Dutch rows of codes 1..4 from its VAT table.
CREATE TABLE IF NOT EXISTS fin_btw_tarief (
    iso3land  varchar(3)    NOT NULL,
    btw_code  integer       NOT NULL,
    dt_begin  date          NOT NULL,
    dt_eind   date          NOT NULL,
    perc      numeric(7, 3) NOT NULL,
    PRIMARY KEY (iso3land, btw_code, dt_begin),
    CHECK (dt_eind >= dt_begin)
);

// The statement texts and parameter lists of the table mappers, byte for
// byte; the round trips through the server are in the *_pg_test files.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Dombrin/Inkoop.h"
#include "Dombrin/Voorraad.h"

using namespace Dombrin;
using ZeltoPostgres::PgParams;

namespace {

// Every parameter as "text/oid", NULL as "NULL/oid", separated by "|".
std::string Listing(FDataMapper& mapper, FDomainClass* object) {
    PgParams params;
    mapper.GetParams(object, params);
    std::string text;
    for (int i = 0; i < params.Count(); i++) {
        if (i) text += "|";
        text += (params.IsNull(i) ? std::string("NULL") : params.GetText(i)) + "/" +
                std::to_string(params.GetOid(i));
    }
    return text;
}

}  // namespace

TEST(Mappers, StatementTextsAreFixed) {
    struct Case {
        std::shared_ptr<FDataMapper> mapper;
        const char* find;
        const char* insert;
        const char* update;
    } cases[] = {
        {std::make_shared<FVoorraadHistorieMapper>(nullptr),
         "SELECT id,filiaal_id,artikel_nr,aantal,inbestel,inorder,tefactureren, \n   datum,soort \n  FROM "
         "vrdhist "
         "\n  WHERE id=$1;",
         "INSERT INTO vrdhist \n  (filiaal_id,artikel_nr,aantal,inbestel,inorder,tefactureren, \n    "
         "datum,soort) "
         "\n  VALUES ($2, $3, $4, $5, $6, $7, $8, $9) \n  RETURNING id;",
         "UPDATE vrdhist \n  SET filiaal_id=$2,artikel_nr=$3,aantal=$4,inbestel=$5,inorder=$6, \n    "
         "tefactureren=$7,datum=$8,soort=$9 \n  WHERE id=$1;"},
        {std::make_shared<FBestellingMapper>(nullptr),
         "SELECT id,filiaal_id,jaar,nummer,datum,relatie_nr,medewerker_nr,status,betreft \n FROM bestelling "
         "\n "
         "WHERE id=$1;",
         "INSERT INTO bestelling \n  (filiaal_id,jaar,nummer,datum,relatie_nr,medewerker_nr,status,betreft) "
         "\n  "
         "VALUES ($2, $3, $4, $5, $6, $7, $8, $9) RETURNING id;",
         "UPDATE bestelling \n  SET "
         "filiaal_id=$2,jaar=$3,nummer=$4,datum=$5,relatie_nr=$6,medewerker_nr=$7,status=$8,betreft=$9 \n  "
         "WHERE "
         "id=$1;"},
        {std::make_shared<FBestellingRegelMapper>(nullptr),
         "SELECT id,bestelling_id,regelnr,artikel_nr,aantal,vrdhist_id \n FROM bestelling_regel \n WHERE "
         "id=$1;",
         "INSERT INTO bestelling_regel \n  (bestelling_id,regelnr,artikel_nr,aantal,vrdhist_id) \n  VALUES "
         "($2, $3, "
         "$4, $5,$6) RETURNING id;",
         "UPDATE bestelling_regel \n  SET bestelling_id=$2,regelnr=$3,artikel_nr=$4,aantal=$5,vrdhist_id=$6 "
         "\n  "
         "WHERE id=$1;"},
        {std::make_shared<FLeveringMapper>(nullptr),
         "SELECT id,filiaal_id,jaar,nummer,datum,medewerker_nr,relatie_nr,bestelling_id,betreft \n  FROM "
         "levering "
         "\n  WHERE id=$1;",
         "INSERT INTO levering (filiaal_id,jaar,nummer,datum,medewerker_nr,relatie_nr,bestelling_id,betreft) "
         "\n  "
         "VALUES ($2, $3, $4, $5, $6, $7, $8, $9) \n  RETURNING id;",
         "UPDATE levering SET filiaal_id=$2,jaar=$3,nummer=$4,datum=$5, \n     "
         "medewerker_nr=$6,relatie_nr=$7,bestelling_id=$8,betreft=$9 \n  WHERE id=$1;"},
        {std::make_shared<FLeveringRegelMapper>(nullptr),
         "SELECT id,levering_id,regelnr,artikel_nr,aantal,vrdhist_id \n  FROM levering_regel \n  WHERE "
         "id=$1;",
         "INSERT INTO levering_regel \n (levering_id,regelnr,artikel_nr,aantal,vrdhist_id) \n VALUES ($2, "
         "$3, $4, "
         "$5, $6) RETURNING id;",
         "UPDATE levering_regel \n SET levering_id=$2,regelnr=$3,artikel_nr=$4,aantal=$5,vrdhist_id=$6 \n  "
         "WHERE "
         "id=$1;"},
        {std::make_shared<FArtikelLeverancierMapper>(nullptr),
         "SELECT id, artikel_nr, COALESCE(relatie_nr, 0) as relatie_nr, artnr_lev, inkoopprijs FROM "
         "artikel_leverancier WHERE id=$1;",
         "INSERT INTO artikel_leverancier (artikel_nr, relatie_nr, artnr_lev, inkoopprijs)  VALUES ($2, $3, "
         "$4, "
         "$5) RETURNING id;",
         "UPDATE artikel_leverancier SET  artikel_nr=$2, relatie_nr=$3, artnr_lev=$4, inkoopprijs=$5  WHERE "
         "id=$1;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.mapper->FindStatement(), c.find);
        EXPECT_EQ(c.mapper->InsertStatement(), c.insert);
        EXPECT_EQ(c.mapper->UpdateStatement(), c.update);
    }
}

TEST(Mappers, ParametersAreTheIdThenTheColumnsWithTheirTypesAndNullRules) {
    const TDateTime datum = TDateTime(2025, 3, 14) + 0.5;

    FVoorraadHistorie h;
    h.artikel_nr = 77;
    h.aantal = -2;
    h.datum = datum;
    h.soort = static_cast<e_VrdHistSoort>(250);
    FVoorraadHistorieMapper historie(nullptr);
    // Branch 0 is sent as 0; the kind as the sign-extended byte.
    EXPECT_EQ(Listing(historie, &h),
              "0/20|0/20|77/20|-2.00000/1700|0.00000/1700|0.00000/1700|0.00000/1700|2025-03-14 "
              "12:00:00/1114|-6/23");

    FBestelling b;
    b.filiaal_id = 2;
    b.jaar = 2025;
    b.nummer = 17;
    b.datum = datum;
    b.medewerker_nr = 8;
    b.status = 1;
    b.betreft = "O'Brien";
    FBestellingMapper bestellingen(nullptr);
    EXPECT_EQ(Listing(bestellingen, &b),
              "0/20|2/23|2025/23|17/23|2025-03-14 12:00:00/1114|NULL/20|8/20|1/23|O'Brien/1043");

    FLevering l;
    l.relatie_nr = -5;  // only 0 means none here
    FLeveringMapper leveringen(nullptr);
    EXPECT_EQ(Listing(leveringen, &l),
              "0/20|0/23|0/23|0/23|1899-12-30 00:00:00/1114|NULL/20|-5/20|NULL/20|/1043");

    FLeveringRegel r;
    r.levering_id = 4;
    r.regelnr = 1;
    r.artikel_nr = 9876543210LL;
    r.aantal = 1.5;
    FLeveringRegelMapper regels(nullptr);
    // A line's vrdhist_id of 0 is sent as 0.
    EXPECT_EQ(Listing(regels, &r), "0/20|4/20|1/23|9876543210/20|1.50000/1700|0/20");
    FBestellingRegel br;
    br.vrdhist_id = 12;
    FBestellingRegelMapper bestelregels(nullptr);
    EXPECT_EQ(Listing(bestelregels, &br), "0/20|0/20|0/23|0/20|0.00000/1700|12/20");

    FArtikelLeverancierMapper leveranciers(nullptr);
    struct Case {
        long relatie;
        const char* listing;
        const char* reason;
    } cases[] = {
        {42, "0/20|1001/23|42/23|A-1/1043|2.25000/1700", "a supplier"},
        {0, "0/20|1001/23|NULL/23|A-1/1043|2.25000/1700", "no supplier"},
        {-1, "0/20|1001/23|NULL/23|A-1/1043|2.25000/1700", "below 0 is no supplier either"},
    };
    for (const Case& c : cases) {
        FArtikelLeverancier a;
        a.SetArtikelNr(1001);
        a.SetRelatieNr(c.relatie);
        a.SetArtNrLev("A-1");
        a.SetInkoopPrijs(2.25);
        EXPECT_EQ(Listing(leveranciers, &a), c.listing) << c.reason;
    }
}

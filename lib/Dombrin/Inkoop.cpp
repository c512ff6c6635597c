#include "Dombrin/Inkoop.h"

using namespace ZeltoPostgres;

namespace Dombrin {

namespace {

// clang-format off
const KolomTabel<FBestelling> kBestelling{
    {"filiaal_id",    &FBestelling::filiaal_id,    PgParams::OidInt4},
    {"jaar",          &FBestelling::jaar,          PgParams::OidInt4},
    {"nummer",        &FBestelling::nummer,        PgParams::OidInt4},
    {"datum",         &FBestelling::datum,         PgParams::OidTimestamp},
    {"relatie_nr",    &FBestelling::relatie_nr,    PgParams::OidInt8, Nul::AlsNul},
    {"medewerker_nr", &FBestelling::medewerker_nr, PgParams::OidInt8, Nul::AlsNul},
    {"status",        &FBestelling::status,        PgParams::OidInt4},
    {"betreft",       &FBestelling::betreft,       PgParams::OidVarchar},
};

const KolomTabel<FBestellingRegel> kBestellingRegel{
    {"bestelling_id", &FBestellingRegel::bestelling_id, PgParams::OidInt8},
    {"regelnr",       &FBestellingRegel::regelnr,       PgParams::OidInt4},
    {"artikel_nr",    &FBestellingRegel::artikel_nr,    PgParams::OidInt8},
    {"aantal",        &FBestellingRegel::aantal,        PgParams::OidNumeric},
    {"vrdhist_id",    &FBestellingRegel::vrdhist_id,    PgParams::OidInt8},
};

const KolomTabel<FLevering> kLevering{
    {"filiaal_id",    &FLevering::filiaal_id,    PgParams::OidInt4},
    {"jaar",          &FLevering::jaar,          PgParams::OidInt4},
    {"nummer",        &FLevering::nummer,        PgParams::OidInt4},
    {"datum",         &FLevering::datum,         PgParams::OidTimestamp},
    {"medewerker_nr", &FLevering::medewerker_nr, PgParams::OidInt8, Nul::AlsNul},
    {"relatie_nr",    &FLevering::relatie_nr,    PgParams::OidInt8, Nul::AlsNul},
    {"bestelling_id", &FLevering::bestelling_id, PgParams::OidInt8, Nul::AlsNul},
    {"betreft",       &FLevering::betreft,       PgParams::OidVarchar},
};

const KolomTabel<FLeveringRegel> kLeveringRegel{
    {"levering_id", &FLeveringRegel::levering_id, PgParams::OidInt8},
    {"regelnr",     &FLeveringRegel::regelnr,     PgParams::OidInt4},
    {"artikel_nr",  &FLeveringRegel::artikel_nr,  PgParams::OidInt8},
    {"aantal",      &FLeveringRegel::aantal,      PgParams::OidNumeric},
    {"vrdhist_id",  &FLeveringRegel::vrdhist_id,  PgParams::OidInt8},
};

// The SELECT turns a missing supplier into 0 itself.
const KolomTabel<FArtikelLeverancier> kArtikelLeverancier{
    {"artikel_nr",  &FArtikelLeverancier::artikel_nr,  PgParams::OidInt4},
    {"relatie_nr",  &FArtikelLeverancier::relatie_nr,  PgParams::OidInt4, Nul::AlsNietPositief,
     "COALESCE(relatie_nr, 0) as relatie_nr"},
    {"artnr_lev",   &FArtikelLeverancier::artnr_lev,   PgParams::OidVarchar},
    {"inkoopprijs", &FArtikelLeverancier::inkoopprijs, PgParams::OidNumeric},
};
// clang-format on

}  // namespace

// ---- bestelling

FBestellingMapper::FBestellingMapper(PgConnection* conn) : FKolomMapper(conn, kBestelling) {}

FBestellingPtr FBestellingMapper::Find(int64_t filiaalId, int jaar, int nummer) {
    PgParams params;
    params.Add(static_cast<long long>(filiaalId), PgParams::OidInt8);
    params.Add(jaar, PgParams::OidInt4);
    params.Add(nummer, PgParams::OidInt4);
    const boost::shared_ptr<PgResult> result = Connection()->QueryParam(
        "SELECT " + SelectLijst() + " \n  FROM bestelling \n  WHERE filiaal_id=$1 AND jaar=$2 AND nummer=$3;",
        params);
    if (result->GetRowCount() == 0) return FBestellingPtr();
    return FBestellingPtr(dynamic_cast<FBestelling*>(Load(PgRow(0, result)).get()));
}

std::string FBestellingMapper::FindStatement() const {
    return "SELECT " + SelectLijst() + " \n FROM bestelling \n WHERE id=$1;";
}

std::string FBestellingMapper::InsertStatement() const {
    return "INSERT INTO bestelling \n  (" + Namen() + ") \n  VALUES (" + Parameters({.scheiding = ", "}) +
           ") RETURNING id;";
}

std::string FBestellingMapper::UpdateStatement() const {
    return "UPDATE bestelling \n  SET " + Toewijzingen() + " \n  WHERE id=$1;";
}

// ---- bestelling_regel

FBestellingRegelMapper::FBestellingRegelMapper(PgConnection* conn) : FKolomMapper(conn, kBestellingRegel) {}

std::string FBestellingRegelMapper::FindStatement() const {
    return "SELECT " + SelectLijst() + " \n FROM bestelling_regel \n WHERE id=$1;";
}

std::string FBestellingRegelMapper::InsertStatement() const {
    return "INSERT INTO bestelling_regel \n  (" + Namen() + ") \n  VALUES (" +
           Parameters({.scheiding = ", ", .na = 3, .anders = ","}) + ") RETURNING id;";
}

std::string FBestellingRegelMapper::UpdateStatement() const {
    return "UPDATE bestelling_regel \n  SET " + Toewijzingen() + " \n  WHERE id=$1;";
}

// ---- levering

FLeveringMapper::FLeveringMapper(PgConnection* conn) : FKolomMapper(conn, kLevering) {}

std::string FLeveringMapper::FindStatement() const {
    return "SELECT " + SelectLijst() + " \n  FROM levering \n  WHERE id=$1;";
}

std::string FLeveringMapper::InsertStatement() const {
    return "INSERT INTO levering (" + Namen() + ") \n  VALUES (" + Parameters({.scheiding = ", "}) +
           ") \n  RETURNING id;";
}

std::string FLeveringMapper::UpdateStatement() const {
    return "UPDATE levering SET " + Toewijzingen({.na = 3, .anders = ", \n     "}) + " \n  WHERE id=$1;";
}

// ---- levering_regel

FLeveringRegelMapper::FLeveringRegelMapper(PgConnection* conn) : FKolomMapper(conn, kLeveringRegel) {}

std::string FLeveringRegelMapper::FindStatement() const {
    return "SELECT " + SelectLijst() + " \n  FROM levering_regel \n  WHERE id=$1;";
}

std::string FLeveringRegelMapper::InsertStatement() const {
    return "INSERT INTO levering_regel \n (" + Namen() + ") \n VALUES (" + Parameters({.scheiding = ", "}) +
           ") RETURNING id;";
}

std::string FLeveringRegelMapper::UpdateStatement() const {
    return "UPDATE levering_regel \n SET " + Toewijzingen() + " \n  WHERE id=$1;";
}

// ---- artikel_leverancier

FArtikelLeverancierMapper::FArtikelLeverancierMapper(PgConnection* conn)
    : FKolomMapper(conn, kArtikelLeverancier) {}

std::string FArtikelLeverancierMapper::FindStatement() const {
    return "SELECT " + SelectLijst({.scheiding = ", "}) + " FROM artikel_leverancier WHERE id=$1;";
}

std::string FArtikelLeverancierMapper::InsertStatement() const {
    return "INSERT INTO artikel_leverancier (" + Namen({.scheiding = ", "}) + ")  VALUES (" +
           Parameters({.scheiding = ", "}) + ") RETURNING id;";
}

std::string FArtikelLeverancierMapper::UpdateStatement() const {
    return "UPDATE artikel_leverancier SET  " + Toewijzingen({.scheiding = ", "}) + "  WHERE id=$1;";
}

}  // namespace Dombrin

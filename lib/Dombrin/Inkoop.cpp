#include "Dombrin/Inkoop.h"

using namespace ZeltoPostgres;

namespace Dombrin {

namespace {

void AddInt8(PgParams& params, int64_t value) {
    params.Add(static_cast<long long>(value), PgParams::OidInt8);
}

// 0 means "none" for these references.
void AddInt8OfNull(PgParams& params, int64_t value) {
    if (value == 0)
        params.AddNull(PgParams::OidInt8);
    else
        AddInt8(params, value);
}

int64_t Int8OfNul(const PgRow& row, int column) {
    return row.GetIsNull(column) ? 0 : row.GetAsInt64(column);
}

template <class T>
boost::intrusive_ptr<T> AlsKlasse(const FDomainClassPtr& object) {
    return boost::intrusive_ptr<T>(dynamic_cast<T*>(object.get()));
}

}  // namespace

// ---- bestelling

FBestellingPtr FBestellingMapper::Find(int64_t id) {
    return AlsKlasse<FBestelling>(AbstractFind(id));
}

FBestellingPtr FBestellingMapper::Find(int64_t filiaalId, int jaar, int nummer) {
    PgParams params;
    AddInt8(params, filiaalId);
    params.Add(jaar, PgParams::OidInt4);
    params.Add(nummer, PgParams::OidInt4);
    const boost::shared_ptr<PgResult> result = Connection()->QueryParam(
        "SELECT id,filiaal_id,jaar,nummer,datum,relatie_nr,medewerker_nr,status,betreft \n"
        "  FROM bestelling \n"
        "  WHERE filiaal_id=$1 AND jaar=$2 AND nummer=$3;",
        params);
    if (result->GetRowCount() == 0) return FBestellingPtr();
    return AlsKlasse<FBestelling>(Load(PgRow(0, result)));
}

std::string FBestellingMapper::FindStatement() const {
    return "SELECT id,filiaal_id,jaar,nummer,datum,relatie_nr,medewerker_nr,status,betreft \n"
           " FROM bestelling \n"
           " WHERE id=$1;";
}

std::string FBestellingMapper::InsertStatement() const {
    return "INSERT INTO bestelling \n"
           "  (filiaal_id,jaar,nummer,datum,relatie_nr,medewerker_nr,status,betreft) \n"
           "  VALUES ($2, $3, $4, $5, $6, $7, $8, $9) RETURNING id;";
}

std::string FBestellingMapper::UpdateStatement() const {
    return "UPDATE bestelling \n"
           "  SET "
           "filiaal_id=$2,jaar=$3,nummer=$4,datum=$5,relatie_nr=$6,medewerker_nr=$7,status=$8,betreft=$9 \n"
           "  WHERE id=$1;";
}

void FBestellingMapper::GetParams(FDomainClass* object, PgParams& params) {
    const FBestelling& b = dynamic_cast<const FBestelling&>(*object);
    AddInt8(params, b.GetId());
    params.Add(b.filiaal_id, PgParams::OidInt4);
    params.Add(b.jaar, PgParams::OidInt4);
    params.Add(b.nummer, PgParams::OidInt4);
    params.Add(b.datum, PgParams::OidTimestamp);
    AddInt8OfNull(params, b.relatie_nr);
    AddInt8OfNull(params, b.medewerker_nr);
    params.Add(b.status, PgParams::OidInt4);
    params.Add(b.betreft, PgParams::OidVarchar);
}

FDomainClassPtr FBestellingMapper::DoLoad(int64_t id, PgRow& row) {
    FBestellingPtr b(new FBestelling);
    SetId(b.get(), id);
    b->filiaal_id = row.GetAsInt(1);
    b->jaar = row.GetAsInt(2);
    b->nummer = row.GetAsInt(3);
    b->datum = LeesDatum(row, 4);
    b->relatie_nr = Int8OfNul(row, 5);
    b->medewerker_nr = Int8OfNul(row, 6);
    b->status = row.GetAsInt(7);
    b->betreft = row.GetAsString(8);
    return b;
}

// ---- bestelling_regel

FBestellingRegelPtr FBestellingRegelMapper::Find(int64_t id) {
    return AlsKlasse<FBestellingRegel>(AbstractFind(id));
}

std::string FBestellingRegelMapper::FindStatement() const {
    return "SELECT id,bestelling_id,regelnr,artikel_nr,aantal,vrdhist_id \n"
           " FROM bestelling_regel \n"
           " WHERE id=$1;";
}

std::string FBestellingRegelMapper::InsertStatement() const {
    return "INSERT INTO bestelling_regel \n"
           "  (bestelling_id,regelnr,artikel_nr,aantal,vrdhist_id) \n"
           "  VALUES ($2, $3, $4, $5,$6) RETURNING id;";
}

std::string FBestellingRegelMapper::UpdateStatement() const {
    return "UPDATE bestelling_regel \n"
           "  SET bestelling_id=$2,regelnr=$3,artikel_nr=$4,aantal=$5,vrdhist_id=$6 \n"
           "  WHERE id=$1;";
}

void FBestellingRegelMapper::GetParams(FDomainClass* object, PgParams& params) {
    const FBestellingRegel& r = dynamic_cast<const FBestellingRegel&>(*object);
    AddInt8(params, r.GetId());
    AddInt8(params, r.bestelling_id);
    params.Add(r.regelnr, PgParams::OidInt4);
    AddInt8(params, r.artikel_nr);
    params.Add(r.aantal, PgParams::OidNumeric);
    AddInt8(params, r.vrdhist_id);
}

FDomainClassPtr FBestellingRegelMapper::DoLoad(int64_t id, PgRow& row) {
    FBestellingRegelPtr r(new FBestellingRegel);
    SetId(r.get(), id);
    r->bestelling_id = row.GetAsInt64(1);
    r->regelnr = row.GetAsInt(2);
    r->artikel_nr = row.GetAsInt64(3);
    r->aantal = row.GetAsDouble(4);
    r->vrdhist_id = row.GetAsInt64(5);
    return r;
}

// ---- levering

FLeveringPtr FLeveringMapper::Find(int64_t id) {
    return AlsKlasse<FLevering>(AbstractFind(id));
}

std::string FLeveringMapper::FindStatement() const {
    return "SELECT id,filiaal_id,jaar,nummer,datum,medewerker_nr,relatie_nr,bestelling_id,betreft \n"
           "  FROM levering \n"
           "  WHERE id=$1;";
}

std::string FLeveringMapper::InsertStatement() const {
    return "INSERT INTO levering "
           "(filiaal_id,jaar,nummer,datum,medewerker_nr,relatie_nr,bestelling_id,betreft) \n"
           "  VALUES ($2, $3, $4, $5, $6, $7, $8, $9) \n"
           "  RETURNING id;";
}

std::string FLeveringMapper::UpdateStatement() const {
    return "UPDATE levering SET filiaal_id=$2,jaar=$3,nummer=$4,datum=$5, \n"
           "     medewerker_nr=$6,relatie_nr=$7,bestelling_id=$8,betreft=$9 \n"
           "  WHERE id=$1;";
}

void FLeveringMapper::GetParams(FDomainClass* object, PgParams& params) {
    const FLevering& l = dynamic_cast<const FLevering&>(*object);
    AddInt8(params, l.GetId());
    params.Add(l.filiaal_id, PgParams::OidInt4);
    params.Add(l.jaar, PgParams::OidInt4);
    params.Add(l.nummer, PgParams::OidInt4);
    params.Add(l.datum, PgParams::OidTimestamp);
    AddInt8OfNull(params, l.medewerker_nr);
    AddInt8OfNull(params, l.relatie_nr);
    AddInt8OfNull(params, l.bestelling_id);
    params.Add(l.betreft, PgParams::OidVarchar);
}

FDomainClassPtr FLeveringMapper::DoLoad(int64_t id, PgRow& row) {
    FLeveringPtr l(new FLevering);
    SetId(l.get(), id);
    l->filiaal_id = row.GetAsInt(1);
    l->jaar = row.GetAsInt(2);
    l->nummer = row.GetAsInt(3);
    l->datum = LeesDatum(row, 4);
    l->medewerker_nr = Int8OfNul(row, 5);
    l->relatie_nr = Int8OfNul(row, 6);
    l->bestelling_id = Int8OfNul(row, 7);
    l->betreft = row.GetAsString(8);
    return l;
}

// ---- levering_regel

FLeveringRegelPtr FLeveringRegelMapper::Find(int64_t id) {
    return AlsKlasse<FLeveringRegel>(AbstractFind(id));
}

std::string FLeveringRegelMapper::FindStatement() const {
    return "SELECT id,levering_id,regelnr,artikel_nr,aantal,vrdhist_id \n"
           "  FROM levering_regel \n"
           "  WHERE id=$1;";
}

std::string FLeveringRegelMapper::InsertStatement() const {
    return "INSERT INTO levering_regel \n"
           " (levering_id,regelnr,artikel_nr,aantal,vrdhist_id) \n"
           " VALUES ($2, $3, $4, $5, $6) RETURNING id;";
}

std::string FLeveringRegelMapper::UpdateStatement() const {
    return "UPDATE levering_regel \n"
           " SET levering_id=$2,regelnr=$3,artikel_nr=$4,aantal=$5,vrdhist_id=$6 \n"
           "  WHERE id=$1;";
}

void FLeveringRegelMapper::GetParams(FDomainClass* object, PgParams& params) {
    const FLeveringRegel& r = dynamic_cast<const FLeveringRegel&>(*object);
    AddInt8(params, r.GetId());
    AddInt8(params, r.levering_id);
    params.Add(r.regelnr, PgParams::OidInt4);
    AddInt8(params, r.artikel_nr);
    params.Add(r.aantal, PgParams::OidNumeric);
    AddInt8(params, r.vrdhist_id);
}

FDomainClassPtr FLeveringRegelMapper::DoLoad(int64_t id, PgRow& row) {
    FLeveringRegelPtr r(new FLeveringRegel);
    SetId(r.get(), id);
    r->levering_id = row.GetAsInt64(1);
    r->regelnr = row.GetAsInt(2);
    r->artikel_nr = row.GetAsInt64(3);
    r->aantal = row.GetAsDouble(4);
    r->vrdhist_id = row.GetAsInt64(5);
    return r;
}

// ---- artikel_leverancier

FArtikelLeverancierPtr FArtikelLeverancierMapper::Find(int64_t id) {
    return AlsKlasse<FArtikelLeverancier>(AbstractFind(id));
}

std::string FArtikelLeverancierMapper::FindStatement() const {
    return "SELECT id, artikel_nr, COALESCE(relatie_nr, 0) as relatie_nr, artnr_lev, inkoopprijs "
           "FROM artikel_leverancier WHERE id=$1;";
}

std::string FArtikelLeverancierMapper::InsertStatement() const {
    return "INSERT INTO artikel_leverancier (artikel_nr, relatie_nr, artnr_lev, inkoopprijs)  "
           "VALUES ($2, $3, $4, $5) RETURNING id;";
}

std::string FArtikelLeverancierMapper::UpdateStatement() const {
    return "UPDATE artikel_leverancier SET  artikel_nr=$2, relatie_nr=$3, artnr_lev=$4, inkoopprijs=$5  "
           "WHERE id=$1;";
}

void FArtikelLeverancierMapper::GetParams(FDomainClass* object, PgParams& params) {
    const FArtikelLeverancier& a = dynamic_cast<const FArtikelLeverancier&>(*object);
    AddInt8(params, a.GetId());
    params.Add(a.artikel_nr, PgParams::OidInt4);
    if (a.relatie_nr <= 0)
        params.AddNull(PgParams::OidInt4);
    else
        params.Add(a.relatie_nr, PgParams::OidInt4);
    params.Add(a.artnr_lev, PgParams::OidVarchar);
    params.Add(a.inkoopprijs, PgParams::OidNumeric);
}

FDomainClassPtr FArtikelLeverancierMapper::DoLoad(int64_t id, PgRow& row) {
    FArtikelLeverancierPtr a(new FArtikelLeverancier);
    SetId(a.get(), id);
    a->artikel_nr = row.GetAsInt(1);
    a->relatie_nr = row.GetAsInt(2);
    a->artnr_lev = row.GetAsString(3);
    a->inkoopprijs = row.GetAsDouble(4);
    return a;
}

}  // namespace Dombrin

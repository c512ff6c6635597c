#include "Dombrin/DomainClass.h"

using namespace ZeltoPostgres;

namespace Dombrin {

int64_t FDataMapper::Insert(const FDomainClassPtr& object) {
    PgParams params;
    GetParams(object.get(), params);
    const boost::shared_ptr<PgResult> result = m_Conn->QueryParam(InsertStatement(), params);
    const int64_t id = result->GetAsInt64(0, 0);
    m_IdentityMap.emplace(id, object);
    return id;
}

void FDataMapper::Update(const FDomainClassPtr& object) {
    PgParams params;
    GetParams(object.get(), params);
    m_Conn->QueryParam(UpdateStatement(), params);
}

FDomainClassPtr FDataMapper::AbstractFind(int64_t id) {
    const auto found = m_IdentityMap.find(id);
    if (found != m_IdentityMap.end()) return found->second;
    PgParams params;
    params.Add(static_cast<long long>(id), PgParams::OidInt8);
    const PgRow row(0, m_Conn->QueryParam(FindStatement(), params));
    return Load(row);
}

FDomainClassPtr FDataMapper::Load(const PgRow& row) {
    const int64_t id = row.GetAsInt64(0);
    const auto found = m_IdentityMap.find(id);
    if (found != m_IdentityMap.end()) return found->second;
    ZeltoPostgres::PgRow own(row);
    FDomainClassPtr object = DoLoad(id, own);
    m_IdentityMap.emplace(id, object);
    return object;
}

std::vector<FDomainClassPtr> FDataMapper::LoadAll(const boost::shared_ptr<PgResult>& result) {
    std::vector<FDomainClassPtr> objects;
    const int count = result->GetRowCount();
    objects.reserve(count);
    for (int i = 0; i < count; ++i) objects.push_back(Load(PgRow(i, result)));
    return objects;
}

TDateTime LeesDatum(const PgRow& row, int column) {
    // Ten characters is a plain date; anything longer carries a time.
    if (row.GetValue(column).Length() == 10) return row.GetAsDate(column);
    return row.GetAsDateTime(column);
}

}  // namespace Dombrin

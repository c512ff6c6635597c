#include "Prelvin/Filters.h"

#include <cmath>

#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/cards/BestSource.h"
#include "ZeltoPostgres/PgRow.h"
#include "rtl/Exception.h"

namespace Discount {

RelationFilter* RelationFilter::Create(const WIN_discount_struct& record) {
    switch (record.relfilt_type) {
        case 1:
            return new RelationFilterNull();
        case 2:
            return new RelationFilterGroup(record.rel_nr);
        case 3:
            return new RelationFilterNumber(record.rel_nr, record.rel_nrpnt);
        default:
            throw Exception("Onbekend relatie filter type [RelationFilter::Create]");
    }
}

RelationFilter* RelationFilter::Create(const ZeltoPostgres::PgRow& row, ztlib::TBestSource& relaties) {
    if (!row.GetIsNull("relatie_nr")) {
        long nr = row.GetAsLong("relatie_nr");
        long nrPnt = relaties.ReadKaartNr(nr);
        return new RelationFilterNumber(nr, nrPnt);
    }
    if (!row.GetIsNull("relatiegroep")) return new RelationFilterGroup(row.GetAsLong("relatiegroep"));
    return new RelationFilterNull();
}

void RelationFilterNull::AssignTo(WIN_discount_struct& record) const {
    record.relfilt_type = 1;
}
void RelationFilterNull::Visit(RelFiltVisitor* visitor) const {
    visitor->Visit(this);
}

bool RelationFilterGroup::Filter(const ztlib::BestRelationCard& card) const {
    return card.GetKlantKortingsGroep() == m_Group;
}
void RelationFilterGroup::AssignTo(WIN_discount_struct& record) const {
    record.relfilt_type = 2;
    record.rel_nr = static_cast<int32_t>(m_Group);
}
void RelationFilterGroup::Visit(RelFiltVisitor* visitor) const {
    visitor->Visit(this);
}

bool RelationFilterNumber::Filter(const ztlib::BestRelationCard& card) const {
    return card.GetNr() == m_Nr && card.GetNrPnt() == m_NrPnt;
}
void RelationFilterNumber::AssignTo(WIN_discount_struct& record) const {
    record.relfilt_type = 3;
    record.rel_nr = static_cast<int32_t>(m_Nr);
    record.rel_nrpnt = static_cast<int32_t>(m_NrPnt);
}
void RelationFilterNumber::Visit(RelFiltVisitor* visitor) const {
    visitor->Visit(this);
}

ArticleFilter* ArticleFilter::Create(const WIN_discount_struct& record) {
    switch (record.artfilt_type) {
        case 1:
            return new ArticleFilterNull();
        case 2:
            return new ArticleFilterGroup(record.art_nr);
        case 3:
            return new ArticleFilterNumber(record.art_nr, record.art_nrpnt, record.art_count);
        default:
            throw Exception("Onbekend artikel filter type [ArticleFilter::Create]");
    }
}

ArticleFilter* ArticleFilter::Create(const ZeltoPostgres::PgRow& row, ztlib::TBestSource& artikelen) {
    if (!row.GetIsNull("artikel_nr")) {
        long nr = row.GetAsLong("artikel_nr");
        long nrPnt = artikelen.ReadKaartNr(nr);
        return new ArticleFilterNumber(nr, nrPnt, row.GetAsDouble("aantal"));
    }
    if (!row.GetIsNull("artikelgroep")) return new ArticleFilterGroup(row.GetAsLong("artikelgroep"));
    return new ArticleFilterNull();
}

void ArticleFilterNull::AssignTo(WIN_discount_struct& record) const {
    record.artfilt_type = 1;
}
void ArticleFilterNull::Visit(ArtFiltVisitor* visitor) const {
    visitor->Visit(this);
}

bool ArticleFilterGroup::Filter(const ArticleLine& line) const {
    const ztlib::BestArticleCard* artikel = line.GetArticle();
    if (!artikel) return false;
    if (m_Group >= 1000) return artikel->GetOmzetcode() == m_Group;
    return artikel->GetGroep() == m_Group;
}
void ArticleFilterGroup::AssignTo(WIN_discount_struct& record) const {
    record.artfilt_type = 2;
    record.art_nr = static_cast<int32_t>(m_Group);
}
void ArticleFilterGroup::Visit(ArtFiltVisitor* visitor) const {
    visitor->Visit(this);
}

bool ArticleFilterNumber::Filter(const ArticleLine& line) const {
    const ztlib::BestArticleCard* artikel = line.GetArticle();
    if (!artikel) return false;
    return artikel->GetNr() == m_Nr && artikel->GetNrPnt() == m_NrPnt &&
           std::fabs(line.GetCount()) >= m_Count;
}
void ArticleFilterNumber::AssignTo(WIN_discount_struct& record) const {
    record.artfilt_type = 3;
    record.art_nr = static_cast<int32_t>(m_Nr);
    record.art_nrpnt = static_cast<int32_t>(m_NrPnt);
    record.art_count = m_Count;
}
void ArticleFilterNumber::Visit(ArtFiltVisitor* visitor) const {
    visitor->Visit(this);
}

DateTimeFilter* DateTimeFilter::Create(const WIN_discount_struct& record) {
    switch (record.datetime_type) {
        case 1:
            return new DateTimeFilterNull();
        case 2:
            return new DateTimeFilterSingle(ztlib::DatumTijdToDate(record.start),
                                            ztlib::DatumTijdToDate(record.end));
        default:
            throw Exception("Onbekend datum en tijd filter type [DateTimeFilter::Create]");
    }
}

void DateTimeFilterNull::AssignTo(WIN_discount_struct& record) const {
    record.datetime_type = 1;
}
void DateTimeFilterNull::Visit(DateTimeFiltVisitor* visitor) const {
    visitor->Visit(this);
}

void DateTimeFilterSingle::AssignTo(WIN_discount_struct& record) const {
    record.datetime_type = 2;
    record.start = ztlib::DateToDatumTijd(m_Start);
    record.end = ztlib::DateToDatumTijd(m_End);
}
void DateTimeFilterSingle::Visit(DateTimeFiltVisitor* visitor) const {
    visitor->Visit(this);
}

}  // namespace Discount

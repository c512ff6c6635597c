#pragma once
// The visitors that turn one rule into the twelve parameters of a row of
// table discount: the relation filter's two, the article filter's three, two
// NULLs for the period (appended by the caller), the price kind's five.
#include "Prelvin/Filters.h"
#include "Prelvin/PriceKinds.h"

namespace ZeltoPostgres {
class PgParams;
}

namespace Discount {

class SqlInsertParamsRelFiltVisitor : public RelFiltVisitor {
public:
    explicit SqlInsertParamsRelFiltVisitor(ZeltoPostgres::PgParams* params) : m_Params(params) {}
    void Visit(const RelationFilterNull* filter) override;
    void Visit(const RelationFilterNumber* filter) override;
    void Visit(const RelationFilterGroup* filter) override;

private:
    ZeltoPostgres::PgParams* m_Params;
};

class SqlInsertParamsArtFiltVisitor : public ArtFiltVisitor {
public:
    explicit SqlInsertParamsArtFiltVisitor(ZeltoPostgres::PgParams* params) : m_Params(params) {}
    void Visit(const ArticleFilterNull* filter) override;
    void Visit(const ArticleFilterGroup* filter) override;
    void Visit(const ArticleFilterNumber* filter) override;

private:
    ZeltoPostgres::PgParams* m_Params;
};

class SqlInsertParamsSpecVisitor : public SpecVisitor {
public:
    explicit SqlInsertParamsSpecVisitor(ZeltoPostgres::PgParams* params) : m_Params(params) {}
    void Visit(const PercentageSpec* spec) override;
    void Visit(const MarginExclSpec* spec) override;
    void Visit(const MarginInclSpec* spec) override;
    void Visit(const SalesPriceExclSpec* spec) override;
    void Visit(const SalesPriceInclSpec* spec) override;

private:
    // The value in column kolom (0..4), NULL in the four others.
    void Waarde(int kolom, double waarde);
    ZeltoPostgres::PgParams* m_Params;
};

}  // namespace Discount

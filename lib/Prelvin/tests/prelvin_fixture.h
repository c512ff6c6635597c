#pragma once
// A basis folder on drive C: of a temporary folder with administration 1
// selected, for the rule files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Prelvin/ArticleLine.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/cardlayouts/BestLayout.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/ZtRegistry.h"
#include "system/Paths.h"
#include "testsupport/ProductAdminFixture.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

namespace prelvintest {

// A line that records what the engine writes back; its article card is
// none unless a test gives one. VAT conversions at 21 %, rounded to cents.
class TestLine : public Discount::ArticleLine {
public:
    bool allowed = true, excl = false;
    const ztlib::BestArticleCard* article = nullptr;
    double base = 0, cost = 0, count = 1;
    double percentage = -1, priceExcl = -1, priceIncl = -1;
    int resets = 0;
    bool KortingToegestaan() const override { return allowed; }
    const ztlib::BestArticleCard* GetArticle() const override { return article; }
    double GetCount() const override { return count; }
    bool GetExclBtw() const override { return excl; }
    double GetSalesPriceIncl() const override { return base; }
    double GetSalesPriceExcl() const override { return base; }
    double GetPurchasePrice() const override { return cost; }
    void SetPercentage(double p) override { percentage = p; }
    void SetSalesPriceExcl(double p) override { priceExcl = p; }
    void SetSalesPriceIncl(double p) override { priceIncl = p; }
    void SetNoDiscount() override {
        ++resets;
        percentage = 0;
        priceExcl = priceIncl = -1;
    }
    double BrutoToNetto(double b) const override { return static_cast<long>(b / 1.21 * 100 + 0.5) / 100.0; }
    double NettoToBruto(double n) const override { return static_cast<long>(n * 1.21 * 100 + 0.5) / 100.0; }
};

class AdminTest : public zttest::ProductAdminTest {
protected:
    void Write(const std::string& rel, const std::string& text) const {
        std::ofstream(Data(rel), std::ios::binary) << text;
    }
};

// Card layouts for article and relation cards: article group in slot 4
// (the first turnover line), turnover code in slot 6, number in slot 42;
// relation discount group in slot 2, discount percentage in slot 3.
class CardsTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        Write("voor.dbs",
              "Omschrijving\r\n20/01/01/20\r\nVerkoopprijs\r\n10/02/01/20\r\nBruto\r\n10/03/01/20\r\n"
              "Omzetgroep 1\r\n04/04/01/20\r\nBtw.code\r\n02/05/01/20\r\nOmzet.code\r\n06/06/01/20\r\n"
              "[42]Nummer\r\n06/01/40/50\r\n");
        Write("best.dbs",
              "Naam\r\n20/01/01/20\r\nStaffel\r\n03/02/01/20\r\nKorting\r\n05/03/01/20\r\n"
              "[42]Nummer\r\n06/01/40/50\r\n");
    }
    void TearDown() override {
        ztlib::BestLayoutRegistry::Reset();
        AdminTest::TearDown();
    }
    static ztlib::BestArticleCard Artikel(long recnr, long nr, int groep, int omzetcode) {
        std::vector<AnsiString> v(48);
        v[4] = AnsiString(std::to_string(groep));
        v[6] = AnsiString(std::to_string(omzetcode));
        v[42] = AnsiString(std::to_string(nr));
        return ztlib::BestArticleCard(recnr, v);
    }
    static ztlib::BestRelationCard Relatie(long recnr, long nr, int groep, const char* korting) {
        std::vector<AnsiString> v(48);
        v[2] = AnsiString(std::to_string(groep));
        v[3] = korting;
        v[42] = AnsiString(std::to_string(nr));
        return ztlib::BestRelationCard(recnr, v);
    }
};

}  // namespace prelvintest

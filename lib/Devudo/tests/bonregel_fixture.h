#pragma once
// Administration 1 with an article card layout ("voor.dbs": a description
// and the number in slot 42) and no VAT files, so the VAT table is the
// built-in one of 2012: code 1 at 6 %, code 2 at 19 % up to September and
// 21 % from October (later dates take that December, earlier ones January).
#include <vector>

#include "Devudo/BonRegel.h"
#include "Zelto/articles/BtwGroepen.h"
#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/cardlayouts/BestLayout.h"
#include "devudo_fixture.h"
#include "rtl/DateTime.h"

namespace devudotest {

class BonRegelTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        WriteFile(Data("voor.dbs"), "Omschrijving\r\n12/01/01/20\r\n[42]Nummer\r\n06/01/40/50\r\n");
    }
    void TearDown() override {
        ztlib::BtwGroepen::DestroyObject();
        ztlib::BestLayoutRegistry::Reset();
        AdminTest::TearDown();
    }

    static TDateTime Dag(int jaar, int maand, int dag) { return EncodeDate(jaar, maand, dag); }

    // An article card with number nr at record pnt.
    static ztlib::BestArticleCard* Kaart(long nr, long pnt, const char* omschrijving = "Cola") {
        std::vector<AnsiString> v(48);
        v[1] = omschrijving;
        v[42] = AnsiString(static_cast<int>(nr));
        return new ztlib::BestArticleCard(pnt, v);
    }

    // A line of article nr (record pnt) at `prijs` with the given quantity,
    // all revenue to group `groep` at VAT code `btw`.
    static Devudo::t_BonRegel Regel(long nr, long pnt, double prijs, double aantal, short groep = 1,
                                    short btw = 2) {
        Devudo::t_BonRegel r;
        r.artNr = nr;
        r.artNrPnt = pnt;
        r.aantal = aantal;
        r.setPrijs(prijs, Devudo::ptNormaal);
        r.setKorting(0, Devudo::kstNormaal);
        r.SetOrigPrijs(prijs);
        r.omzetten.AddOmzetGroep(groep, 0, 100, btw);
        return r;
    }
};

}  // namespace devudotest

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "gridview_test_helper.h"
#include "rtl/SysUtils.h"
#include "testsupport/Catch.h"

namespace {
const char* const kOrders =
    "[VOLGORDE KOLOMMEN]\r\norder=1\r\nartikel=1\r\n"
    "[order]\r\ntype=long\r\ngroep=1\r\n"
    "[artikel]\r\ntype=cstring\r\ngroep=2\r\n";

std::vector<std::string> Column(TGridView* g, int col) {
    std::vector<std::string> out;
    for (int r = g->FixedRows(); r < g->RowCount(); ++r) out.push_back(g->Cells(col, r).str());
    return out;
}

// Ticks the timer until the fill has ended.
void WaitForTheFill(GridViewFixture& f) {
    for (int i = 0; i < 5000 && f.grid->Vullen(); ++i) {
        f.driver.advance(100);
        if (f.grid->Vullen()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_FALSE(f.grid->Vullen());
}

struct Events {
    std::vector<std::string> log;
    void attach(TGridView* g) {
        g->OnEersteData = [this](TObject*) { log.push_back("eerste"); };
        g->OnVullenGereed = [this](TObject*, bool leeg) { log.push_back(leeg ? "gereed leeg" : "gereed"); };
        g->OnResetGrid = [this](TObject*) { log.push_back("reset"); };
    }
};
}  // namespace

TEST(GridViewFill, ASynchronousFillShowsItsRowsAndReportsOnce) {
    GridViewFixture f;
    f.Layout(kOrders);
    Events ev;
    ev.attach(f.grid);
    f.grid->Execute(
        [](TGridView* g) {
            for (int i = 1; i <= 3; ++i) {
                g->FillNewCol("order", &i);
                g->FillNewCol("artikel", ("art" + std::to_string(i)).c_str());
                g->EndGroup(0, true);
            }
            int open = 9;
            g->FillNewCol("order", &open);  // never closed: never shown
            return 0;
        },
        true, false);
    EXPECT_EQ(f.grid->RowCount(), 4);
    EXPECT_EQ(f.grid->LaatsteRij(), 3);
    EXPECT_EQ(Column(f.grid, 0), (std::vector<std::string>{"1", "2", "3"}));
    EXPECT_EQ(Column(f.grid, 1), (std::vector<std::string>{"art1", "art2", "art3"}));
    EXPECT_EQ(ev.log, (std::vector<std::string>{"reset", "eerste", "gereed"}));
    EXPECT_TRUE(f.grid->HeeftData());
    EXPECT_TRUE(f.grid->Afdrukbaar());

    // Appending without reset continues below the last row.
    f.grid->Execute(
        [](TGridView* g) {
            int v = 4;
            g->FillNewCol("order", &v);
            g->EndGroup(0, true);
            return 0;
        },
        false, false);
    EXPECT_EQ(Column(f.grid, 0), (std::vector<std::string>{"1", "2", "3", "4"}));

    ev.log.clear();
    f.grid->Execute([](TGridView*) { return 0; }, true, false);
    EXPECT_EQ(ev.log, (std::vector<std::string>{"reset", "gereed leeg"}));
    EXPECT_EQ(f.grid->RowCount(), 2) << "one empty data row stays";
    EXPECT_FALSE(f.grid->Afdrukbaar());
}

TEST(GridViewFill, GroupsSpanLinesAndCountItemsForAccents) {
    GridViewFixture f;
    f.grid->ztItemsAccentueren = true;
    f.Layout(kOrders);
    f.grid->Execute(
        [](TGridView* g) {
            int o1 = 1, o2 = 2;
            g->FillNewCol("order", &o1);
            g->FillNewCol("artikel", "a");
            g->FillNewCol("artikel", "b");
            g->EndGroup(1, true);
            g->FillNewCol("order", &o2);
            g->FillNewCol("artikel", "c");
            g->EndGroup(1, true);
            return 0;
        },
        true, false);
    EXPECT_EQ(Column(f.grid, 0), (std::vector<std::string>{"1", "", "2"}));
    EXPECT_EQ(Column(f.grid, 1), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(f.grid->Accenten, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(f.grid->GetRijKleur(clWhite, 3), static_cast<TColor>(0xEBEBEB)) << "the second order is darker";
    EXPECT_EQ(f.grid->GetRijKleur(clWhite, 1), clWhite);
}

TEST(GridViewFill, ASubColumnGoesToTheNextLineOfItsGridColumn) {
    GridViewFixture f;
    f.Layout(
        "[VOLGORDE KOLOMMEN]\r\nnaam=1\r\n"
        "[naam]\r\ntype=cstring\r\nsubkolom1=adres\r\n"
        "[adres]\r\ntype=cstring\r\nforecolor=255\r\n");
    f.grid->Execute(
        [](TGridView* g) {
            g->FillNewCol("naam", "Jansen");
            g->FillNewCol("adres", "Dorpsstraat 1");
            g->EndGroup(0, true);
            return 0;
        },
        true, false);
    EXPECT_EQ(Column(f.grid, 0), (std::vector<std::string>{"Jansen", "Dorpsstraat 1"}));
    TColor back = 0, fore = 0;
    TFontStyles style;
    ASSERT_TRUE(f.grid->CellPropertiesGet(0, 2, back, fore, style));
    EXPECT_EQ(fore, 255) << "the sub-column's own text colour";
    EXPECT_FALSE(f.grid->CellPropertiesGet(0, 1, back, fore, style));
}

TEST(GridViewFill, ValuesAreFormattedByTheirColumn) {
    GridViewFixture f;
    f.Layout(
        "[VOLGORDE "
        "KOLOMMEN]\r\nk=1\r\nkn=1\r\nkv=1\r\nd=1\r\ndn=1\r\nd0=1\r\ndat=1\r\ntijd=1\r\nch=1\r\ntxt=1\r\nu="
        "1\r\n"
        "[k]\r\ntype=short\r\ndispnul=0\r\n"
        "[kn]\r\ntype=short\r\n"
        "[kv]\r\ntype=short\r\nvoorlnul=1\r\nlengte=6\r\n"
        "[d]\r\ntype=double\r\nlengte=8\r\ndeci=2\r\n"
        "[dn]\r\ntype=double\r\nlengte=8\r\ndeci=2\r\nnulweg=1\r\n"
        "[d0]\r\ntype=double\r\ndeci=0\r\n"
        "[dat]\r\ntype=datum\r\n"
        "[tijd]\r\ntype=datum\r\nformat=hh:nn\r\n"
        "[ch]\r\ntype=char\r\n"
        "[txt]\r\ntype=cstring\r\nminlen=4\r\nmaxlen=6\r\n"
        "[u]\r\ntype=long\r\nunsigned=1\r\n");
    auto fmt = [&](const char* col, auto value) {
        return f.grid->BepaalCellString(f.grid->GetKolomStruct(col), &value, 0).str();
    };
    EXPECT_EQ(fmt("k", int16_t{0}), "") << "dispnul off shows 0 empty";
    EXPECT_EQ(fmt("kn", int16_t{0}), "0");
    EXPECT_EQ(fmt("kv", int16_t{42}), "000042");
    EXPECT_EQ(fmt("kv", int16_t{-5}), "-00005");
    EXPECT_EQ(fmt("d", 1234.5), "1.234,50");
    EXPECT_EQ(fmt("dn", 1234.5), "1.234,5");
    EXPECT_EQ(fmt("dn", 12.0), "12") << "a bare separator goes too";
    EXPECT_EQ(fmt("d", 123456789.12), "########") << "too wide even without separators and decimal zeros";
    EXPECT_EQ(fmt("d", 99999.5), "99999,50") << "fits once the separators go";
    EXPECT_EQ(fmt("d0", 2.0), "2");
    EXPECT_EQ(fmt("dat", 0.0), "") << "a date of 0 is empty";
    EXPECT_EQ(fmt("dat", 45000.0), "15-03-2023");
    EXPECT_EQ(fmt("tijd", 0.0), "00:00") << "a time format shows 0";
    EXPECT_EQ(fmt("u", int32_t{-1}), "4294967295");
    EXPECT_EQ(TGridView::DblToStr(0, 8, -2, true), "") << "negative decimals: zero is empty";
    EXPECT_EQ(TGridView::DblToStr(1.5, 6, 2, true), "  1,50") << "padded on the left";

    f.grid->Execute(
        [](TGridView* g) {
            g->FillNewCol("ch", "Xyz");
            g->FillNewCol("txt", "ab");
            int16_t k = 0;
            g->FillNewCol("k", &k);
            g->EndGroup(0, true);
            g->FillNewCol("txt", "abcdefgh");
            g->EndGroup(0, true);
            return 0;
        },
        true, false);
    EXPECT_EQ(f.grid->Cells(f.grid->GetKolomNummer("ch"), 1), "X")
        << "a char column shows the first character";
    EXPECT_EQ(f.grid->Cells(f.grid->GetKolomNummer("txt"), 1), "ab  ");
    EXPECT_EQ(f.grid->Cells(f.grid->GetKolomNummer("txt"), 2), "abcdef");

    // Wrong kinds, unknown columns and missing values are layout errors.
    const struct {
        std::function<void(TGridView*)> fill;
        const char* message;
    } errors[] = {
        {[](TGridView* g) {
             TDateTime d(1.0);
             g->FillNewCol("txt", &d);
         },
         "FillColumn(): Type kolom [txt] <> werkelijk type (1 <> 6)"},
        {[](TGridView* g) {
             int v = 1;
             g->FillNewCol("k", &v);
         },
         "FillColumn(): Type kolom [k] <> werkelijk type (3 <> 4)"},
        {[](TGridView* g) { g->FillNewCol("geen", "x"); }, "FillColumn(): Kolom [geen] is niet aanwezig!"},
        {[](TGridView* g) { g->FillNewCol("txt", static_cast<const char*>(nullptr)); },
         "FillColumn(): Datapnt bij kolom [txt] == NULL!"},
    };
    for (const auto& e : errors) {
        f.driver.expectMessage(e.message, IDOK);
        EXPECT_THROW(f.grid->Execute(
                         [&](TGridView* g) {
                             e.fill(g);
                             return 0;
                         },
                         true, false),
                     Exception)
            << e.message;
        EXPECT_FALSE(f.grid->Vullen());
    }
    // A date is accepted by a double column.
    TDateTime d(2.5);
    f.grid->Execute(
        [&](TGridView* g) {
            g->FillNewCol("d", &d);
            g->EndGroup(0, true);
            return 0;
        },
        true, false);
    EXPECT_EQ(f.grid->Cells(f.grid->GetKolomNummer("d"), 1), "2,50");
}

TEST(GridViewFill, WithoutAFillFunctionExecuteFailsAfterTheReset) {
    GridViewFixture f;
    f.Layout(kOrders);
    Events ev;
    ev.attach(f.grid);
    auto e = zttest::Catch<Exception>([&] { f.grid->Execute(nullptr, true, false); });
    EXPECT_EQ(e.Message, "Execute(): Fillfunction niet gezet!");
    EXPECT_EQ(ev.log, std::vector<std::string>{"reset"});
    EXPECT_TRUE(f.driver.messages().empty()) << "no message window";
}

TEST(GridViewFill, ZoomObjectsAreCountedAndFreedWithTheirLastCell) {
    struct Drill : GVZoomIn {
        explicit Drill(int* freed) : freed_(freed) {}
        ~Drill() override { ++*freed_; }
        AnsiString MenuNaam() override { return "Toon"; }
        void Zoom() override {}
        int* freed_;
    };
    GridViewFixture f;
    f.Layout(kOrders);
    int freed = 0;
    auto* z = new Drill(&freed);
    f.grid->ztAllocDataCell = true;
    f.grid->Execute(
        [&](TGridView* g) {
            int o = 7;
            g->FillNewCol("order", &o, z);
            g->FillNewCol("artikel", "a", z);
            g->EndGroup(0, true);
            return 0;
        },
        true, false);
    EXPECT_EQ(z->RefCount, 2);
    EXPECT_EQ(f.grid->GetZoomInObj(0, 1), z);
    EXPECT_EQ(f.grid->GetZoomInObj(1, 1), z);
    auto* cel = dynamic_cast<TGridView::CelStrukt*>(f.grid->ObjectGet(0, 1));
    ASSERT_NE(cel, nullptr);
    EXPECT_EQ(*reinterpret_cast<int32_t*>(cel->Data.get()), 7) << "a copy of the value";
    f.grid->ResetGrid();
    EXPECT_EQ(freed, 1);
}

TEST(GridViewFill, BackgroundFillsArriveInBatchesFromTheTimer) {
    GridViewFixture f;
    f.Layout(kOrders);
    f.form->Show();
    Events ev;
    ev.attach(f.grid);
    std::atomic<int> gegeven{0};
    std::atomic<int> toegestaan{0};
    const int totaal = 2000;
    f.grid->Execute(
        [&](TGridView* g) {
            for (int i = 1; i <= totaal; ++i) {
                while (gegeven.load() >= toegestaan.load() && !g->StopVullen) std::this_thread::yield();
                if (g->StopVullen) break;
                g->FillNewCol("order", &i);
                g->EndGroup(0, true);
                ++gegeven;
            }
            return 0;
        },
        true, true);
    EXPECT_TRUE(f.grid->Vullen());
    ASSERT_NE(f.grid->StatusPanel(), nullptr);
    EXPECT_TRUE(f.grid->StatusPanel()->Visible());
    EXPECT_EQ(f.grid->Height(), 300 - 22) << "the grid makes room for the status panel";

    // 15 lines wait: nothing is shown while the fill runs.
    toegestaan = 15;
    while (gegeven.load() < 15) std::this_thread::yield();
    f.driver.advance(100);
    EXPECT_EQ(f.grid->LaatsteRij(), 0);
    // 1200 lines: ticks copy at most 500 and always leave the last one.
    toegestaan = 1200;
    while (gegeven.load() < 1200) std::this_thread::yield();
    f.driver.advance(100);
    EXPECT_EQ(f.grid->LaatsteRij(), 500);
    EXPECT_EQ(ev.log, (std::vector<std::string>{"reset", "eerste"}));
    f.driver.advance(100);
    EXPECT_EQ(f.grid->LaatsteRij(), 1000);
    f.driver.advance(100);
    EXPECT_EQ(f.grid->LaatsteRij(), 1199) << "the last appended line waits";
    f.driver.advance(100);
    EXPECT_EQ(f.grid->LaatsteRij(), 1199);

    toegestaan = totaal;
    WaitForTheFill(f);
    EXPECT_EQ(f.grid->LaatsteRij(), totaal);
    EXPECT_EQ(f.grid->Cells(0, totaal), IntToStr(totaal));
    EXPECT_EQ(ev.log, (std::vector<std::string>{"reset", "eerste", "gereed"}));
    EXPECT_FALSE(f.grid->StatusPanel()->Visible());
    EXPECT_EQ(f.grid->Height(), 300);
}

TEST(GridViewFill, ASmallBackgroundFillShowsAfterItEnds) {
    GridViewFixture f;
    f.Layout(kOrders);
    f.grid->Execute(
        [](TGridView* g) {
            for (int i = 1; i <= 15; ++i) {
                g->FillNewCol("order", &i);
                g->EndGroup(0, true);
            }
            return 0;
        },
        true, true);
    WaitForTheFill(f);
    EXPECT_EQ(f.grid->LaatsteRij(), 15);
    EXPECT_EQ(f.grid->RowCount(), 16);
}

TEST(GridViewFill, AResetWaitsForTheFillToStopAndDropsItsLines) {
    GridViewFixture f;
    f.Layout(kOrders);
    std::atomic<bool> gezien{false};
    std::atomic<int> rijen{0};
    f.grid->Execute(
        [&](TGridView* g) {
            for (int i = 1; !g->StopVullen; ++i) {
                g->FillNewCol("order", &i);
                g->EndGroup(0, true);
                ++rijen;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            gezien = true;
            return 0;
        },
        true, true);
    while (rijen.load() < 100) std::this_thread::yield();
    f.grid->ResetGrid();
    EXPECT_TRUE(gezien) << "the reset returned only after the fill function did";
    EXPECT_FALSE(f.grid->Vullen());
    EXPECT_FALSE(f.grid->StopVullen);
    f.driver.advance(500);
    EXPECT_EQ(f.grid->LaatsteRij(), 0) << "nothing of the stopped fill arrives";
    EXPECT_EQ(f.grid->RowCount(), 2);
}

TEST(GridViewFill, AFailingBackgroundFillEndsAndIsReportedOnTheWindowThread) {
    GridViewFixture f;
    f.Layout(kOrders);
    Events ev;
    ev.attach(f.grid);
    f.grid->Execute(
        [](TGridView* g) {
            int i = 1;
            g->FillNewCol("order", &i);
            g->EndGroup(0, true);
            g->FillNewCol("bestaatniet", "x");
            return 0;
        },
        true, true);
    f.driver.expectMessage("FillColumn(): Kolom [bestaatniet] is niet aanwezig!", IDOK);
    WaitForTheFill(f);
    EXPECT_EQ(f.driver.pendingExpectations(), 0);
    EXPECT_EQ(f.grid->LaatsteRij(), 1) << "the rows made before the failure are shown";
    EXPECT_EQ(ev.log, (std::vector<std::string>{"reset", "eerste", "gereed"}));
}

#include <gtest/gtest.h>

#include "forms/Menus.h"
#include "gridview_test_helper.h"
#include "rtl/SysUtils.h"

namespace {

// Columns art (text), oms (text, not editable), aantal (long), prijs (double); the cursor
// visits aantal, then art, then prijs.
const char* const kLayout =
    "[VOLGORDE KOLOMMEN]\r\nart=1\r\noms=1\r\naantal=1\r\nprijs=1\r\nverborgen=0\r\n"
    "[art]\r\ntype=ansistring\r\ntitel=Artikel\r\n"
    "[oms]\r\ntype=cstring\r\ntitel=Omschrijving\r\nsubkolom1=extra\r\n"
    "[extra]\r\ntype=cstring\r\n"
    "[aantal]\r\ntype=long\r\ntitel=Aantal\r\n"
    "[prijs]\r\ntype=double\r\ntitel=Prijs\r\ndeci=2\r\n"
    "[verborgen]\r\ntype=long\r\n";

struct Bewerken : GridViewFixture {
    std::vector<std::string> log;
    explicit Bewerken(int rijen = 3) {
        grid->ztItemsAccentueren = true;
        Layout(kLayout);
        form->Show();
        TStringList lijst;
        lijst.Add("aantal");
        lijst.Add("art");
        lijst.Add("prijs");
        grid->SetKolomEditLijst(&lijst);
        grid->OnEditModeChanged = [this](TObject*, bool aan) { log.push_back(aan ? "aan" : "uit"); };
        grid->OnEditNewRowAdded = [this](TObject*, int r) { log.push_back("nieuw " + std::to_string(r)); };
        if (rijen > 0)
            grid->Execute(
                [rijen](TGridView* g) {
                    for (int i = 1; i <= rijen; ++i) {
                        const AnsiString art = "A" + IntToStr(i);
                        const int aantal = i;
                        g->FillNewCol("art", &art);
                        g->FillNewCol("aantal", &aantal);
                        g->EndGroup(0, true);
                    }
                    return 0;
                },
                true, false);
        if (rijen > 0) grid->FocusRij(1, Aantal);
    }
    // Cells as (column, row) of the current cell.
    std::pair<int, int> Cel() const { return {grid->Col(), grid->Row()}; }
    static constexpr int Art = 0, Aantal = 2, Prijs = 3;
};

}  // namespace

TEST(GridViewEdit, SwitchingOnChecksTheEditListFirst) {
    Bewerken f;
    TStringList lijst;
    f.grid->SetKolomEditLijst(&lijst);
    try {
        f.grid->SetEditMode(true, true);
        FAIL();
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "SetEditMode(): KolomEditLijst is leeg!");
    }
    const struct {
        const char* naam;
        const char* melding;
    } gevallen[] = {
        {"xyz", "SetEditMode(): Kolom \"xyz\" in KolomEditLijst is niet aanwezig!"},
        {"extra", "SetEditMode(): Kolom \"extra\" in KolomEditLijst is subkolom!"},
        {"verborgen", "SetEditMode(): Kolom \"verborgen\" in KolomEditLijst is niet zichtbaar!"},
    };
    for (const auto& g : gevallen) {
        lijst.Clear();
        lijst.Add("art");
        lijst.Add(g.naam);
        f.grid->SetKolomEditLijst(&lijst);
        try {
            f.grid->SetEditMode(true, true);
            ADD_FAILURE() << g.naam;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, g.melding);
        }
        EXPECT_FALSE(f.grid->EditModus()) << "nothing changed before the checks";
    }
    EXPECT_TRUE(f.log.empty());

    // An empty grid without edAddNewRow stays as it was.
    Bewerken leeg(0);
    EXPECT_FALSE(leeg.grid->SetEditMode(true, true));
    EXPECT_FALSE(leeg.grid->EditModus());
    EXPECT_EQ(leeg.grid->RowCount(), 2);
    // With it, the grid gets its first row and the editor opens on the first editable cell.
    leeg.grid->ztEditorOptions = {edAddNewRow};
    EXPECT_TRUE(leeg.grid->SetEditMode(true, true));
    EXPECT_EQ(leeg.log, (std::vector<std::string>{"nieuw 1", "aan"}));
    EXPECT_EQ(leeg.Cel(), std::make_pair(int(Bewerken::Art), 1)) << "from the first column on";
    EXPECT_TRUE(leeg.grid->EditorMode());
    EXPECT_EQ(leeg.grid->PopupMenu(), nullptr) << "no popup menu while editing";
    EXPECT_TRUE(leeg.grid->HeeftData());
}

TEST(GridViewEdit, NavigationKeysVisitTheEditListInOrder) {
    Bewerken f;
    ASSERT_TRUE(f.grid->SetEditMode(true, true));
    EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Aantal), 1));
    // Enter: aantal -> art -> prijs -> next row's aantal.
    const std::pair<int, int> verwacht[] = {
        {Bewerken::Art, 1}, {Bewerken::Prijs, 1}, {Bewerken::Aantal, 2}, {Bewerken::Art, 2}};
    for (const auto& v : verwacht) {
        f.driver.pressKey(VK_RETURN);
        EXPECT_EQ(f.Cel(), v);
    }
    // Ctrl+Enter: the first edit-list column of the next row.
    f.driver.pressKey(VK_RETURN, {ssCtrl});
    EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Aantal), 3));
    // Up and Down keep the column; Ctrl+Up and Ctrl+Down go field by field.
    f.driver.pressKey(VK_UP);
    EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Aantal), 2));
    f.driver.pressKey(VK_UP, {ssCtrl});
    EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Prijs), 1));
    f.driver.pressKey(VK_DOWN, {ssCtrl});
    EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Aantal), 2));
    f.driver.pressKey(VK_DOWN);
    EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Aantal), 3));
    // Page Up and Page Down do nothing while editing.
    f.driver.pressKey(VK_PRIOR);
    f.driver.pressKey(VK_NEXT);
    EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Aantal), 3));
    // Down on the last row without edAddNewRow, and Enter on its last field, stay.
    f.driver.pressKey(VK_DOWN);
    f.grid->FocusRij(3, Bewerken::Prijs);
    f.driver.pressKey(VK_RETURN);
    EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Prijs), 3));
    EXPECT_EQ(f.grid->RowCount(), 4);
    EXPECT_TRUE(f.grid->EditorMode());
    // Escape leaves edit mode and gives the popup menu back.
    f.driver.pressKey(VK_ESCAPE);
    EXPECT_FALSE(f.grid->EditModus());
    EXPECT_EQ(f.grid->PopupMenu(), f.grid->Menu());
    EXPECT_EQ(f.log, (std::vector<std::string>{"aan", "uit"}));
}

TEST(GridViewEdit, EnterPastTheLastRowAppendsWhenAllowed) {
    Bewerken f;
    f.grid->ztEditorOptions = {edAddNewRow};
    bool mag = false;
    std::vector<std::pair<int, int>> gevraagd;
    f.grid->OnEditCanAddRow = [&](TObject*, bool& kan, int huidig, int nieuw) {
        gevraagd.push_back({huidig, nieuw});
        kan = mag;
    };
    ASSERT_TRUE(f.grid->SetEditMode(true, true));
    f.grid->FocusRij(3, Bewerken::Prijs);
    f.driver.pressKey(VK_RETURN);
    EXPECT_EQ(f.grid->RowCount(), 4) << "refused";
    mag = true;
    f.driver.pressKey(VK_RETURN);
    EXPECT_EQ(f.grid->RowCount(), 5);
    EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Aantal), 4));
    EXPECT_EQ(gevraagd, (std::vector<std::pair<int, int>>{{3, 4}, {3, 4}}));
    EXPECT_EQ(f.log.back(), "nieuw 4");
    EXPECT_EQ(f.grid->Accenten, (std::vector<int>{0, 1, 2, 3})) << "a new item";
    // Down on the new last row appends again, in the same column.
    f.driver.pressKey(VK_DOWN);
    EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Aantal), 5));
}

TEST(GridViewEdit, TheEditExitCheckCanRefuseOrChangeTheKey) {
    Bewerken f;
    bool weiger = true;
    WORD vervang = 0;
    std::vector<std::string> checks;
    f.grid->OnEditExit = [&](TObject*, int c, int r, const AnsiString& waarde, const AnsiString& vorige,
                             WORD& key) {
        checks.push_back(std::to_string(c) + "," + std::to_string(r) + ":" + vorige.str() + ">" +
                         waarde.str());
        if (vervang) key = vervang;
        return !weiger;
    };
    ASSERT_TRUE(f.grid->SetEditMode(true, true));
    f.grid->InplaceEditor()->SelectAll();
    f.driver.type(f.grid->InplaceEditor(), "7");
    for (WORD k : {VK_RETURN, VK_UP, VK_DOWN, VK_ESCAPE}) {
        f.driver.pressKey(k);
        EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Aantal), 1)) << k;
        EXPECT_TRUE(f.grid->EditorMode()) << k;
    }
    EXPECT_EQ(checks.size(), 4u);
    EXPECT_EQ(checks[0], "2,1:1>7");
    EXPECT_FALSE(f.grid->SetEditMode(false, true)) << "leaving edit mode asks too";
    EXPECT_TRUE(f.grid->EditModus());

    // Enter turned into a line feed acts as Ctrl+Enter; the typed number is formatted.
    weiger = false;
    vervang = 10;
    f.driver.pressKey(VK_RETURN);
    EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Aantal), 2));
    EXPECT_EQ(f.grid->Cells(Bewerken::Aantal, 1), "7");
    EXPECT_EQ(checks.size(), 6u) << "once per key: the moves it makes are not checked again";
}

TEST(GridViewEdit, TypedNumbersTakeTheColumnsFormat) {
    Bewerken f;
    ASSERT_TRUE(f.grid->SetEditMode(true, true));
    f.grid->FocusRij(1, Bewerken::Prijs);
    f.driver.type(f.grid->InplaceEditor(), "1234,5");
    f.driver.pressKey(VK_DOWN);
    EXPECT_EQ(f.grid->Cells(Bewerken::Prijs, 1), "1.234,50");
    f.driver.type(f.grid->InplaceEditor(), "abc");
    f.driver.pressKey(VK_UP);
    EXPECT_EQ(f.grid->Cells(Bewerken::Prijs, 2), "0,00") << "not a number: zero";
}

TEST(GridViewEdit, AlwaysEditKeepsEscapeAndRefillsAnEmptiedGrid) {
    Bewerken f(1);
    f.grid->ztEditorOptions = {edAlwaysEdit, edAddNewRow};
    ASSERT_TRUE(f.grid->SetEditMode(true, true));
    f.driver.pressKey(VK_ESCAPE);
    EXPECT_TRUE(f.grid->EditModus());
    f.grid->SetCells(Bewerken::Art, 1, "weg");
    f.grid->RijVerwijderen(1);
    EXPECT_TRUE(f.grid->EditModus());
    EXPECT_TRUE(f.grid->EditorMode());
    EXPECT_TRUE(f.grid->HeeftData());
    EXPECT_EQ(f.grid->RowCount(), 2);
    EXPECT_EQ(f.grid->Cells(Bewerken::Art, 1), "") << "a fresh row";
    EXPECT_EQ(f.Cel(), std::make_pair(int(Bewerken::Art), 1));
}

TEST(GridViewEdit, InsertAndDeleteKeepTheAccentGroupsWithoutGaps) {
    Bewerken f(0);
    f.grid->ztEditorOptions = {edAddNewRow};
    f.grid->RijAchtervoegen(true);
    f.grid->RijAchtervoegen(false);
    f.grid->RijAchtervoegen(true);
    EXPECT_EQ(f.grid->Accenten, (std::vector<int>{0, 0, 1}));
    EXPECT_EQ(f.grid->RowCount(), 4);
    for (int r = 1; r <= 3; ++r) f.grid->SetCells(Bewerken::Art, r, "r" + IntToStr(r));

    Bewerken g(0);
    for (bool nieuw : {true, false, true}) g.grid->RijAchtervoegen(nieuw);
    EXPECT_EQ(g.grid->RijTussenvoegen(3, false), 4);
    EXPECT_EQ(g.grid->Accenten, (std::vector<int>{0, 0, 1, 1}));
    EXPECT_EQ(f.grid->RijTussenvoegen(3, true), 4);
    EXPECT_EQ(f.grid->Accenten, (std::vector<int>{0, 0, 1, 2}));

    // Inserting in the middle moves the later rows down, the cursor staying on its content.
    f.grid->FocusRij(2, Bewerken::Art);
    EXPECT_EQ(f.grid->RijTussenvoegen(1, true), 2);
    EXPECT_EQ(f.grid->Accenten, (std::vector<int>{0, 1, 1, 2, 3}));
    EXPECT_EQ(f.grid->Cells(Bewerken::Art, 2), "");
    EXPECT_EQ(f.grid->Cells(Bewerken::Art, 3), "r2");
    EXPECT_EQ(f.grid->Row(), 3);

    // Deleting the only row of a group closes the gap; deleting from a larger group does not.
    Bewerken h(0);
    for (int i = 0; i < 3; ++i) h.grid->RijAchtervoegen(true);
    EXPECT_EQ(h.grid->Accenten, (std::vector<int>{0, 1, 2}));
    h.grid->SetCells(Bewerken::Art, 3, "derde");
    h.grid->RijVerwijderen(2);
    EXPECT_EQ(h.grid->Accenten, (std::vector<int>{0, 1}));
    EXPECT_EQ(h.grid->RowCount(), 3);
    EXPECT_EQ(h.grid->Cells(Bewerken::Art, 2), "derde");
    f.grid->RijVerwijderen(1);
    EXPECT_EQ(f.grid->Accenten, (std::vector<int>{0, 0, 1, 2}));
    // The last row deleted resets the grid.
    Bewerken e(1);
    e.grid->RijVerwijderen(1);
    EXPECT_FALSE(e.grid->HeeftData());
    EXPECT_TRUE(e.grid->Accenten.empty());
    e.grid->RijVerwijderen(1);
    EXPECT_FALSE(e.grid->HeeftData()) << "nothing to delete";
}

TEST(GridViewEdit, TheCellEditorTakesTheColumnsKindAndLeavingTheGridIsChecked) {
    Bewerken f;
    auto* knop = new TButton(f.form.get());
    knop->SetParent(f.form.get());
    knop->SetBounds(510, 10, 60, 25);
    ASSERT_TRUE(f.grid->SetEditMode(true, true));
    TInplaceEditGetal* e = f.grid->EditorGetal();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->Mode, TInplaceEditGetal::INTEGER);
    EXPECT_EQ(e->Digits, 12);
    EXPECT_TRUE(e->Signed);
    EXPECT_TRUE(e->AutoLeave);
    f.grid->FocusRij(1, Bewerken::Prijs);
    EXPECT_EQ(e->Mode, TInplaceEditGetal::DOUBLE);
    EXPECT_EQ(e->Digits, 10) << "14 less 2 decimals, the separator and one more";
    EXPECT_EQ(e->Decimals, 2);
    EXPECT_FALSE(e->AutoLeave);
    f.grid->FocusRij(1, Bewerken::Art);
    EXPECT_EQ(e->Mode, TInplaceEditGetal::STRING);
    EXPECT_EQ(e->Digits, 1000) << "no maxlen";
    EXPECT_FALSE(e->AutoLeave);

    // Leaving the grid runs the exit check: refused, the focus comes back to the cell.
    bool weiger = true;
    int checks = 0;
    f.grid->OnEditExit = [&](TObject*, int, int, const AnsiString&, const AnsiString&, WORD&) {
        ++checks;
        return !weiger;
    };
    f.driver.click(knop);
    EXPECT_EQ(checks, 1);
    EXPECT_TRUE(f.grid->EditModus());
    EXPECT_TRUE(f.grid->EditorMode());
    EXPECT_TRUE(e->Focused());
    weiger = false;
    f.driver.click(knop);
    EXPECT_EQ(checks, 2) << "leaving edit mode does not ask again";
    EXPECT_FALSE(f.grid->EditModus()) << "without edAlwaysEdit leaving the grid ends edit mode";
    EXPECT_EQ(f.log.back(), "uit");
    EXPECT_TRUE(knop->Focused());
}

TEST(GridViewEdit, AnAlwaysEditGridStaysInEditModeAndReopensItsEditorOnEntry) {
    Bewerken f;
    auto* knop = new TButton(f.form.get());
    knop->SetParent(f.form.get());
    knop->SetBounds(510, 10, 60, 25);
    f.grid->ztEditorOptions = {edAlwaysEdit};
    ASSERT_TRUE(f.grid->SetEditMode(true, true));
    f.driver.click(knop);
    EXPECT_TRUE(f.grid->EditModus()) << "leaving the grid keeps edit mode";
    EXPECT_TRUE(knop->Focused());
    f.grid->SetFocus();
    f.driver.processMessages();
    EXPECT_TRUE(f.grid->EditorGetal()->Focused()) << "entering puts the cursor in the cell editor";
    EXPECT_EQ(f.log, (std::vector<std::string>{"aan"}));
}

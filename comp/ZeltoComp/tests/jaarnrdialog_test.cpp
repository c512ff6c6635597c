#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ZeltoComp/JaarNrDialog.h"
#include "ZeltoComp/Taal.h"
#include "forms/TestDriver.h"

namespace {

void retype(TestDriver& drv, TCustomEdit* e, const char* text) {
    drv.type(e, "");
    e->SelectAll();
    drv.pressKey(VK_DELETE);
    drv.type(e, text);
}

}  // namespace

TEST(JaarNrDialog, OpensWithTheClampedNumberAndReturnsTheChoice) {
    TestDriver drv;
    JaarNrDialog dlg(nullptr);
    EXPECT_EQ(dlg.Caption(), "Selectie");
    dlg.SetJaar(2011);
    dlg.SetMaxAantal(250);
    std::vector<int> years;
    dlg.OnChangeJaar = [&](TObject* sender, int year) {
        EXPECT_EQ(sender, &dlg);
        years.push_back(year);
    };
    drv.expectModal<TfrmNrDialoog>([&](TfrmNrDialoog* f) {
        EXPECT_EQ(f->Caption(), "Selectie");
        EXPECT_EQ(f->edtNummer->Text(), "250");  // Nummer 0 opens with the highest number
        EXPECT_EQ(f->flblAantal->Caption(), "250");
        EXPECT_EQ(f->edtJaar->Text(), "2011");
        EXPECT_TRUE(f->edtJaar->Enabled());
        retype(drv, f->edtJaar, "2012");
        retype(drv, f->edtNummer, "17");
        drv.click(f->btnOk);
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.Jaar(), 2012);
    EXPECT_EQ(dlg.Nummer(), 17);
    EXPECT_EQ(dlg.MaxAantal(), 250);
    // The preset year and the typed one both reached the screen.
    ASSERT_FALSE(years.empty());
    EXPECT_EQ(years.front(), 2011);
    EXPECT_EQ(years.back(), 2012);

    // A second Execute starts from the last choice; Annuleren leaves everything as it was.
    drv.expectModal<TfrmNrDialoog>([&](TfrmNrDialoog* f) {
        EXPECT_EQ(f->edtNummer->Text(), "17");
        retype(drv, f->edtNummer, "3");
        drv.click(f->btnAnnuleren);
    });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.Nummer(), 17);
}

TEST(JaarNrDialog, BadInputKeepsTheFormOpen) {
    TestDriver drv;
    JaarNrDialog dlg(nullptr);
    dlg.SetJaar(2011);
    dlg.SetMaxAantal(20);
    drv.expectModal<TfrmNrDialoog>([&](TfrmNrDialoog* f) {
        retype(drv, f->edtNummer, "0");
        drv.expectMessage("Ongeldig nummer!", IDOK);
        drv.click(f->btnOk);
        EXPECT_TRUE(f->Showing());
        EXPECT_TRUE(f->edtNummer->Focused());
        retype(drv, f->edtNummer, "21");
        drv.expectMessage("Ongeldig nummer!", IDOK);
        drv.click(f->btnOk);
        EXPECT_TRUE(f->Showing());

        // A year outside 1980..2079 becomes the nearest bound when the field is left.
        retype(drv, f->edtJaar, "1979");
        drv.expectMessage("Ongeldig jaar!", IDOK);
        drv.pressKey(VK_TAB);
        EXPECT_EQ(f->edtJaar->Text(), "1980");
        EXPECT_TRUE(f->edtJaar->Focused());
        retype(drv, f->edtJaar, "2080");
        drv.expectMessage("Ongeldig jaar!", IDOK);
        drv.pressKey(VK_TAB);
        EXPECT_EQ(f->edtJaar->Text(), "2079");

        retype(drv, f->edtNummer, "20");
        drv.click(f->btnOk);
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.Jaar(), 2079);
    EXPECT_EQ(dlg.Nummer(), 20);
    ASSERT_EQ(drv.messages().size(), 4u);
    EXPECT_EQ(drv.messages()[0].caption, "Selectie");
    EXPECT_EQ(drv.messages()[0].flags & MB_ICONMASK, MB_ICONERROR);
}

TEST(JaarNrDialog, NoNumbersMeansOnlyCancelAndAFixedYearStaysFixed) {
    TestDriver drv;
    JaarNrDialog dlg(nullptr);
    dlg.SetJaarSelectie(false);
    dlg.SetJaar(2009);
    drv.expectModal<TfrmNrDialoog>([&](TfrmNrDialoog* f) {
        EXPECT_EQ(f->edtNummer->Text(), "");
        EXPECT_FALSE(f->edtNummer->Enabled());
        EXPECT_FALSE(TestDriver::clickable(f->btnOk));
        EXPECT_EQ(f->edtJaar->Text(), "2009");
        EXPECT_FALSE(f->edtJaar->Enabled());
        // The screen learns the year's count while the dialog is open.
        dlg.SetMaxAantal(40);
        EXPECT_EQ(f->edtNummer->Text(), "1");
        EXPECT_TRUE(TestDriver::clickable(f->btnOk));
        retype(drv, f->edtNummer, "30");
        dlg.SetMaxAantal(25);  // a smaller count lowers the typed number
        EXPECT_EQ(f->edtNummer->Text(), "25");
        EXPECT_EQ(f->flblAantal->Caption(), "25");
        drv.click(f->btnOk);
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.Jaar(), 2009);
    EXPECT_EQ(dlg.Nummer(), 25);

    JaarNrDialog noYear(nullptr);
    noYear.SetMaxAantal(5);
    try {
        noYear.Execute();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "JaarNrDialog::Execute(): Property Jaar niet gezet!");
    }
    JaarNrDialogEx noYearEx(nullptr);
    try {
        noYearEx.Execute();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "JaarNrDialogEx::Execute(): Property Jaar niet gezet!");
    }
}

TEST(JaarNrDialogEx, ThePrefixTabShowsAndTakesTheNumberWithItsLeadingNumber) {
    TestDriver drv;
    JaarNrDialogEx dlg(nullptr);
    dlg.SetJaar(2010);
    dlg.SetType(jnrVerkoopFactuur);
    dlg.SetVoorloopNr(2000);
    dlg.SetMaxAantal(35);
    EXPECT_EQ(dlg.GetVoorloopNrOmschr(), "Factuur");
    drv.expectModal<TfrmNrDlgEx>([&](TfrmNrDlgEx* f) {
        ASSERT_EQ(f->tabMain->Tabs()->GetCount(), 2);
        EXPECT_EQ(f->tabMain->Tabs()->Get(1), "Factuur&nummer");
        EXPECT_EQ(f->flblRange->Caption(), "Volgnr. 1 t/m 35");
        EXPECT_EQ(f->lblNummer1->Caption(), "&Selecteer volgnr:");
        EXPECT_EQ(f->edtNummer1->Text(), "35");
        f->tabMain->UserSelect(1);
        EXPECT_EQ(f->flblRange->Caption(), "Factuurnr. 2001 t/m 2035");
        EXPECT_EQ(f->lblNummer1->Caption(), "&Selecteer factuurnr:");
        EXPECT_EQ(f->edtNummer1->Text().Trim(), "2035");
        retype(drv, f->edtNummer1, "2010");
        drv.click(f->btnOk);
    });
    EXPECT_TRUE(dlg.Execute());
    EXPECT_EQ(dlg.Nummer(), 10);
    EXPECT_EQ(dlg.Jaar(), 2010);

    // A number outside the prefix range is refused on the prefix tab too.
    dlg.SetSelecterenOpVoorloopNr(true);
    drv.expectModal<TfrmNrDlgEx>([&](TfrmNrDlgEx* f) {
        EXPECT_EQ(f->tabMain->TabIndex(), 1);
        EXPECT_EQ(f->edtNummer1->Text().Trim(), "2010");
        retype(drv, f->edtNummer1, "36");
        drv.expectMessage("Ongeldig nummer!", IDOK);
        drv.click(f->btnOk);
        EXPECT_TRUE(f->Showing());
        drv.click(f->btnAnnuleren);
    });
    EXPECT_FALSE(dlg.Execute());
    EXPECT_EQ(dlg.Nummer(), 10);
}

TEST(JaarNrDialogEx, SwitchingTabsConvertsTheNumberWithinTheRange) {
    TestDriver drv;
    JaarNrDialogEx dlg(nullptr);
    dlg.SetJaar(2010);
    dlg.SetType(jnrPakbon);
    dlg.SetVoorloopNr(500);
    dlg.SetMaxAantal(20);
    dlg.SetNummer(7);
    drv.expectModal<TfrmNrDlgEx>([&](TfrmNrDlgEx* f) {
        f->tabMain->UserSelect(1);
        EXPECT_EQ(f->edtNummer1->Text().Trim(), "507");
        f->tabMain->UserSelect(0);
        EXPECT_EQ(f->edtNummer1->Text().Trim(), "7");
        f->edtNummer1->SetText("0");
        f->tabMain->UserSelect(1);
        EXPECT_EQ(f->edtNummer1->Text().Trim(), "501");
        EXPECT_EQ(f->lblNummer1->Caption(), "&Selecteer pakbonnr:");
        drv.click(f->btnAnnuleren);
    });
    EXPECT_FALSE(dlg.Execute());
}

TEST(ZeltoCompTaal, DefaultsLeaveTextsAndFormsAsWrittenAndHooksReachEveryText) {
    AnsiString out;
    ZeltoComp::_TAAL_Str("Ongeldig jaar!", out);
    EXPECT_EQ(out, "Ongeldig jaar!");
    EXPECT_EQ(ZeltoComp::_TAAL("t/m"), "t/m");
    EXPECT_TRUE(ZeltoComp::_TAAL_ReplaceStrings(nullptr));
    int extracted = 0;
    ZeltoComp::_TAAL_ExtractStrings(nullptr, [&](const AnsiString&) { ++extracted; });
    EXPECT_EQ(extracted, 0);

    std::vector<std::string> replaced;
    ZeltoComp::TaalHooks().Taal = [](const AnsiString& t) { return AnsiString("[") + t + "]"; };
    ZeltoComp::TaalHooks().ReplaceStrings = [&](TCustomForm* f) {
        replaced.push_back(f->ClassName().str());
        return true;
    };
    {
        TestDriver drv;
        JaarNrDialog dlg(nullptr);
        EXPECT_EQ(dlg.Caption(), "[Selectie]");
        dlg.SetJaar(2010);
        dlg.SetMaxAantal(3);
        drv.expectModal<TfrmNrDialoog>([&](TfrmNrDialoog* f) {
            retype(drv, f->edtNummer, "9");
            drv.expectMessage("[Ongeldig nummer!]", IDOK);
            drv.click(f->btnOk);
            drv.click(f->btnAnnuleren);
        });
        EXPECT_FALSE(dlg.Execute());
    }
    ZeltoComp::ResetTaalHooks();
    EXPECT_EQ(replaced, (std::vector<std::string>{"TfrmNrDialoog"}));
    EXPECT_EQ(ZeltoComp::_TAAL("Selectie"), "Selectie");
}

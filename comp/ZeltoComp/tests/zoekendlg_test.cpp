#include <gtest/gtest.h>

#include "ZeltoComp/ZoekenDlg.h"
#include "forms/TestDriver.h"

TEST(ZoekenDlg, SearchesOnlyWithATextAndEscapeCancelsFromAnyControl) {
    TestDriver driver;
    TZoekenDlg dlg(nullptr);
    EXPECT_EQ(dlg.Caption(), "Zoeken");
    EXPECT_EQ(dlg.ClientWidth(), 294);
    EXPECT_EQ(dlg.rdgrpRichting->ItemIndex(), 1) << "down at first";
    EXPECT_TRUE(dlg.chkbxSluiten->Checked());
    EXPECT_EQ(dlg.chkbxSluiten->Hint(), "Venster sluiten wanneer\nzoektekst gevonden is.");
    EXPECT_FALSE(dlg.btnVolgende->Enabled());

    driver.expectModal<TZoekenDlg>([&](TZoekenDlg* d) {
        EXPECT_TRUE(d->edtZoekTekst->Focused()) << "the focus starts in the search text";
        driver.pressKey(VK_RETURN);
        EXPECT_EQ(d->ModalResult(), mrNone) << "Enter does nothing without a text";
        driver.type(d->edtZoekTekst, "kaas");
        EXPECT_TRUE(d->btnVolgende->Enabled());
        driver.check(d->chkbxHeelWoord, true);
        driver.pressKey(VK_RETURN);
    });
    EXPECT_EQ(dlg.ShowModal(), mrOk);
    EXPECT_EQ(dlg.edtZoekTekst->Text(), "kaas");
    EXPECT_TRUE(dlg.chkbxHeelWoord->Checked());

    driver.expectModal<TZoekenDlg>([&](TZoekenDlg* d) {
        EXPECT_EQ(d->edtZoekTekst->Text(), "kaas") << "the last search stays";
        d->chkbxIdentieke->SetFocus();
        driver.pressKey(VK_ESCAPE);
    });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);

    driver.expectModal<TZoekenDlg>([&](TZoekenDlg* d) {
        driver.type(d->edtZoekTekst, "\b\b\b\b");
        EXPECT_FALSE(d->btnVolgende->Enabled());
        driver.click(d->btnAnnuleren);
    });
    EXPECT_EQ(dlg.ShowModal(), mrCancel);
}

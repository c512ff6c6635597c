#include <gtest/gtest.h>

#include <memory>

#include "ZeltoComp/GridView.h"
#include "ZeltoComp/MargeDlg.h"
#include "ZeltoComp/Registratie.h"
#include "ZeltoComp/Taal.h"
#include "forms/Forms.h"
#include "forms/TestDriver.h"

namespace {
std::vector<std::string> gezien;
void Verzamel(const AnsiString& sleutel, const AnsiString& tekst) {
    gezien.push_back(sleutel.str() + ":" + tekst.str());
}
}  // namespace

TEST(Registratie, EveryComponentOnItsPalettePage) {
    ZeltoComp::Register();
    const char* const zelto[] = {"TFramedLabel", "TEditGetal",   "TGridBase",      "TUnicodeEdit",
                                 "TGridView",    "JaarNrDialog", "JaarNrDialogEx", "ZltGradientPanel",
                                 "TQGrid",       "TZtEventPanel"};
    for (const char* klasse : zelto) {
        const ZeltoComp::TPaletteItem* item = ZeltoComp::FindPaletteItem(klasse);
        ASSERT_NE(item, nullptr) << klasse;
        EXPECT_EQ(item->Pagina, "Zelto") << klasse;
    }
    const ZeltoComp::TPaletteItem* menu = ZeltoComp::FindPaletteItem("TfisSysMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_NE(menu->Pagina, "Zelto") << "a page of its own";
    const size_t aantal = ZeltoComp::ComponentPalette().size();
    ZeltoComp::Register();
    EXPECT_EQ(ZeltoComp::ComponentPalette().size(), aantal) << "registering again adds nothing";

    // A designer makes a component by its class name.
    TestDriver driver;
    std::unique_ptr<TForm, TObjectFree> form(new TForm(nullptr));
    TComponent* c = ZeltoComp::FindPaletteItem("TGridView")->Maak(form.get());
    EXPECT_NE(dynamic_cast<TGridView*>(c), nullptr);
    EXPECT_EQ(c->Owner(), form.get());
}

TEST(Registratie, StringExtractionHandsEachFormToTheHookAndFreesIt) {
    TestDriver driver;
    const int voor = Screen->FormCount();
    EXPECT_TRUE(ExtractStringEntry_zeltocomp(&Verzamel));
    EXPECT_EQ(Screen->FormCount(), voor) << "no form left behind";
    EXPECT_TRUE(gezien.empty()) << "the default hook extracts nothing";

    std::vector<std::string> vormen;
    ZeltoComp::TaalHooks().ExtractStrings = [&](TCustomForm* f, const ZeltoComp::TExtractCallback& cb) {
        vormen.push_back(f->ClassName().str());
        cb(f->Caption());
    };
    EXPECT_TRUE(ExtractStringEntry_zeltocomp(&Verzamel));
    ZeltoComp::ResetTaalHooks();
    EXPECT_EQ(vormen, (std::vector<std::string>{"TfrmNrDlgEx", "TfrmNrDialoog", "TZoekenDlg", "TMargeDlg"}));
    ASSERT_EQ(gezien.size(), 4u);
    EXPECT_EQ(gezien[3], "MargeDlg:Pagina instellingen");
    EXPECT_EQ(Screen->FormCount(), voor);
}

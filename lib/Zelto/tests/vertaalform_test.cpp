#include "Zelto/translation/VertaalForm.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Zelto/settings/Config.h"
#include "Zelto/translation/Taal.h"
#include "forms/ActnList.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"
#include "forms/TestDriver.h"

namespace {

using Paren = std::vector<std::pair<std::string, std::string>>;
Paren g_gemeld;
void Verzamel(const AnsiString& sleutel, const AnsiString& tekst) {
    g_gemeld.emplace_back(sleutel.str(), tekst.str());
}

template <class T>
T* Maak(TComponent* owner, TWinControl* parent, const char* naam, const char* caption = nullptr) {
    auto* c = new T(owner);
    c->SetName(naam);
    if constexpr (std::is_base_of_v<TControl, T>) {
        if (parent) c->SetParent(parent);
        if (caption) c->SetCaption(caption);
    }
    return c;
}

// A form with one of every translated kind, built as a designer would.
class TfrmProef : public TForm {
public:
    explicit TfrmProef(TComponent* owner) : TForm(owner) {
        SetName("frmMain");
        SetCaption("Hoofdscherm");
        SetHint("Uitleg");

        auto* menu = Maak<TMainMenu>(this, nullptr, "mnuHoofd");
        auto* bestand = Maak<TMenuItem>(this, nullptr, "miBestand");
        bestand->SetCaption("Bestand");
        bestand->SetHint("Bestanden");
        menu->Items()->Add(bestand);
        auto* openen = Maak<TMenuItem>(this, nullptr, "miOpenen");
        openen->SetCaption("Openen");
        bestand->Add(openen);
        auto* streep = Maak<TMenuItem>(this, nullptr, "N1");
        streep->SetCaption("-");
        bestand->Add(streep);
        auto* onder = Maak<TMenuItem>(this, nullptr, "miOnderStreep");
        onder->SetCaption("Verborgen");
        streep->Add(onder);
        auto* sluiten = Maak<TMenuItem>(this, nullptr, "miSluiten");
        sluiten->SetCaption("miSluiten");
        bestand->Add(sluiten);

        auto* acties = Maak<TActionList>(this, nullptr, "alActies");
        auto* opslaan = Maak<TAction>(this, nullptr, "actOpslaan");
        opslaan->SetCaption("Opslaan");
        opslaan->SetHint("Gegevens bewaren");
        opslaan->SetActionList(acties);

        auto* paneel = Maak<TPanel>(this, this, "pnlBoven", "Boven");
        Maak<TLabel>(this, paneel, "lblNaam", "Naam");
        auto* rich = Maak<TRichEdit>(this, paneel, "reTekst");
        rich->SetText("Opgemaakt");
        Maak<TLabel>(this, paneel, "lblStandaard");  // caption is its name
        auto* knop = Maak<TButton>(this, paneel, "btnOk", "Akkoord");
        knop->SetHint("Bevestigen");

        auto* lijst = Maak<TListBox>(this, this, "lbKeuze");
        lijst->Items()->Add("Een");
        lijst->Items()->Add("Twee");
        auto* combo = Maak<TComboBox>(this, this, "cbSoort");
        combo->Items()->Add("Los");
        combo->SetText("Kies");
        auto* pagina = Maak<TPageControl>(this, this, "pcTabs");
        auto* blad = Maak<TTabSheet>(this, nullptr, "tsAlgemeen", nullptr);
        blad->SetPageControl(pagina);
        blad->SetCaption("Algemeen");
        auto* lv = Maak<TListView>(this, this, "lvRegels");
        lv->Columns()->Add()->SetCaption("Code");
        lv->Columns()->Add();
        auto* memo = Maak<TMemo>(this, this, "mmoOpm");
        memo->Lines()->Clear();
        memo->Lines()->Add("Regel een");
        memo->Lines()->Add("Regel twee");
        auto* tabs = Maak<TTabControl>(this, this, "tcSoort");
        tabs->Tabs()->Add("Alle");
        Maak<TCheckBox>(this, this, "chkActief", "Actief");
        Maak<TSpeedButton>(this, this, "sbZoek", "Zoek");
        Maak<TGroupBox>(this, this, "gbAdres", "Adres");
        Maak<TEdit>(this, this, "edCode", "blijft");  // edits are never translated
        DoCreate();
    }
};

class VertaalFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_gemeld.clear();
        // The test language marks every text it does not know.
        ztlib::taal_detail::Install("test", {{"Akkoord", "OK"}}, {});
        _TAAL_SetExtractMode(false);
    }
    void TearDown() override {
        _TAAL_SetExtractMode(false);
        ztlib::taal_detail::Install("", {}, {});
    }
    TestDriver td_;
};

TEST_F(VertaalFormTest, ExtractionReportsEveryTextWithItsKeyInWalkOrder) {
    std::unique_ptr<TfrmProef, TObjectFree> form(new TfrmProef(nullptr));
    _TAAL_ExtractStrings(form.get(), Verzamel);
    const Paren verwacht = {
        {"frmMain: frmMain->Caption", "Hoofdscherm"},
        {"frmMain: frmMain->Hint", "Uitleg"},
        // The root of a menu has no name.
        {"frmMain: mnuHoofd->->Hint", ""},
        {"frmMain: mnuHoofd->->miBestand->Caption", "Bestand"},
        {"frmMain: mnuHoofd->->miBestand->Hint", "Bestanden"},
        {"frmMain: mnuHoofd->->miBestand->miOpenen->Caption", "Openen"},
        {"frmMain: mnuHoofd->->miBestand->miOpenen->Hint", ""},
        {"frmMain: mnuHoofd->->miBestand->miSluiten->Hint", ""},
        {"frmMain: actOpslaan->Caption", "Opslaan"},
        {"frmMain: actOpslaan->Hint", "Gegevens bewaren"},
        // The top control once more as the first control.
        {"frmMain: frmMain->Hint", "Uitleg"},
        {"frmMain: pnlBoven->Hint", ""},
        {"frmMain: lblNaam->Hint", ""},
        {"frmMain: lblNaam->Caption", "Naam"},
        {"frmMain: reTekst->Hint", ""},
        {"frmMain: lblStandaard->Hint", ""},
        {"frmMain: btnOk->Hint", "Bevestigen"},
        {"frmMain: btnOk->Caption", "Akkoord"},
        {"frmMain: pnlBoven->Caption", "Boven"},
        {"frmMain: lbKeuze->Hint", ""},
        {"frmMain: lbKeuze->Items", "Een"},
        {"frmMain: lbKeuze->Items", "Twee"},
        {"frmMain: cbSoort->Hint", ""},
        {"frmMain: cbSoort->Text", "Kies"},
        {"frmMain: cbSoort->Items", "Los"},
        {"frmMain: pcTabs->Hint", ""},
        {"frmMain: tsAlgemeen->Hint", ""},
        {"frmMain: Algemeen->Caption", "Algemeen"},
        {"frmMain: lvRegels->Hint", ""},
        {"frmMain: lvRegels-> kol: 0", "Code"},
        {"frmMain: lvRegels-> kol: 1", ""},
        {"frmMain: mmoOpm->Hint", ""},
        {"frmMain: mmoOpm->Lines", "Regel een"},
        {"frmMain: mmoOpm->Lines", "Regel twee"},
        {"frmMain: tcSoort->Hint", ""},
        {"frmMain: tcSoort->Tabs", "Alle"},
        {"frmMain: chkActief->Hint", ""},
        {"frmMain: chkActief->Caption", "Actief"},
        {"frmMain: sbZoek->Hint", ""},
        {"frmMain: sbZoek->Caption", "Zoek"},
        {"frmMain: gbAdres->Hint", ""},
        {"frmMain: gbAdres->Caption", "Adres"},
        {"frmMain: edCode->Hint", ""},
    };
    EXPECT_EQ(g_gemeld, verwacht);
    // Extraction changes nothing.
    EXPECT_EQ(form->Caption(), "Hoofdscherm");
}

TEST_F(VertaalFormTest, ReplacementTranslatesTheSameTextsInPlace) {
    std::unique_ptr<TfrmProef, TObjectFree> form(new TfrmProef(nullptr));
    ASSERT_TRUE(_TAAL_ReplaceStrings(form.get()));
    auto* f = form.get();
    EXPECT_EQ(f->Caption(), "<!Hoofdscherm!>");
    EXPECT_EQ(f->Hint(), "<!Uitleg!>");  // once, although the walk passes it twice
    auto* menu = static_cast<TMainMenu*>(f->FindComponent("mnuHoofd"));
    TMenuItem* bestand = menu->Items()->Items(0);
    EXPECT_EQ(bestand->Caption(), "<!Bestand!>");
    EXPECT_EQ(bestand->Hint(), "<!Bestanden!>");
    EXPECT_EQ(bestand->Items(0)->Caption(), "<!Openen!>");
    EXPECT_EQ(bestand->Items(1)->Caption(), "-");
    EXPECT_EQ(bestand->Items(1)->Items(0)->Caption(), "Verborgen");
    EXPECT_EQ(bestand->Items(2)->Caption(), "<!miSluiten!>");
    auto* opslaan = static_cast<TAction*>(f->FindComponent("actOpslaan"));
    EXPECT_EQ(opslaan->Caption(), "<!Opslaan!>");
    EXPECT_EQ(opslaan->Hint(), "<!Gegevens bewaren!>");
    auto ctl = [&](const char* naam) { return static_cast<TControl*>(f->FindComponent(naam)); };
    EXPECT_EQ(ctl("pnlBoven")->Caption(), "<!Boven!>");
    EXPECT_EQ(ctl("lblNaam")->Caption(), "<!Naam!>");
    EXPECT_EQ(ctl("lblStandaard")->Caption(), "<!lblStandaard!>");
    EXPECT_EQ(ctl("btnOk")->Caption(), "OK");
    EXPECT_EQ(ctl("btnOk")->Hint(), "<!Bevestigen!>");
    EXPECT_EQ(static_cast<TRichEdit*>(ctl("reTekst"))->Lines()->Get(0), "Opgemaakt");
    auto* lijst = static_cast<TListBox*>(ctl("lbKeuze"));
    EXPECT_EQ(lijst->Items()->Get(1), "<!Twee!>");
    auto* combo = static_cast<TComboBox*>(ctl("cbSoort"));
    EXPECT_EQ(combo->Text(), "<!Kies!>");
    EXPECT_EQ(combo->Items()->Get(0), "<!Los!>");
    EXPECT_EQ(ctl("tsAlgemeen")->Caption(), "<!Algemeen!>");
    auto* lv = static_cast<TListView*>(ctl("lvRegels"));
    EXPECT_EQ(lv->Columns()->Items(0)->Caption(), "<!Code!>");
    EXPECT_EQ(lv->Columns()->Items(1)->Caption(), "");
    auto* memo = static_cast<TMemo*>(ctl("mmoOpm"));
    EXPECT_EQ(memo->Lines()->Count, 2);
    EXPECT_EQ(memo->Lines()->Get(0), "<!Regel een!>");
    EXPECT_EQ(memo->Lines()->Get(1), "<!Regel twee!>");
    EXPECT_EQ(static_cast<TTabControl*>(ctl("tcSoort"))->Tabs()->Get(0), "<!Alle!>");
    EXPECT_EQ(ctl("chkActief")->Caption(), "<!Actief!>");
    EXPECT_EQ(ctl("sbZoek")->Caption(), "<!Zoek!>");
    EXPECT_EQ(ctl("gbAdres")->Caption(), "<!Adres!>");
    EXPECT_EQ(ctl("edCode")->Text(), "blijft");
}

TEST_F(VertaalFormTest, ExtractModeKeepsTheDutchTexts) {
    _TAAL_SetExtractMode(true);
    std::unique_ptr<TfrmProef, TObjectFree> form(new TfrmProef(nullptr));
    EXPECT_FALSE(_TAAL_ReplaceStrings(form.get()));
    EXPECT_EQ(form->Caption(), "Hoofdscherm");
    EXPECT_EQ(static_cast<TControl*>(form->FindComponent("lblNaam"))->Caption(), "Naam");
}

TEST_F(VertaalFormTest, RadioGroupButtonsComeBeforeTheGroupAndItsItems) {
    std::unique_ptr<TForm, TObjectFree> form(new TForm(nullptr));
    form->SetName("frmKeuze");
    form->SetCaption("frmKeuze");
    auto* groep = Maak<TRadioGroup>(form.get(), form.get(), "rgSoort", "Soort");
    groep->Items()->Add("Ja");
    groep->Items()->Add("Nee");
    _TAAL_ExtractStrings(form.get(), Verzamel);
    const Paren verwacht = {
        {"frmKeuze: frmKeuze->Caption", "frmKeuze"},  // a form's caption even when it is its name
        {"frmKeuze: frmKeuze->Hint", ""},
        {"frmKeuze: frmKeuze->Hint", ""},
        {"frmKeuze: rgSoort->Hint", ""},
        {"frmKeuze: ->Hint", ""},
        {"frmKeuze: ->Caption", "Ja"},
        {"frmKeuze: ->Hint", ""},
        {"frmKeuze: ->Caption", "Nee"},
        {"frmKeuze: rgSoort->Caption", "Soort"},
        {"frmKeuze: rgSoort->Items", "Ja"},
        {"frmKeuze: rgSoort->Items", "Nee"},
    };
    EXPECT_EQ(g_gemeld, verwacht);
    ASSERT_TRUE(_TAAL_ReplaceStrings(form.get()));
    EXPECT_EQ(groep->Items()->Get(1), "<!Nee!>");
    EXPECT_EQ(groep->Buttons(1)->Caption(), "<!Nee!>");
}

void Faalt(const AnsiString& sleutel, const AnsiString& tekst) {
    Verzamel(sleutel, tekst);
    if (sleutel.Pos("lblNaam") > 0) throw Exception("kapot");
}

TEST_F(VertaalFormTest, AFailureIsShownOnceAndEndsTheWalk) {
    std::unique_ptr<TfrmProef, TObjectFree> form(new TfrmProef(nullptr));
    td_.expectMessage("Onverwachte fout tijdens vertalen van form frmMain", IDOK);
    _TAAL_ExtractStrings(form.get(), Faalt);
    ASSERT_EQ(td_.messages().size(), 1u);
    EXPECT_EQ(td_.messages()[0].caption, "TAAL");
    EXPECT_EQ(td_.messages()[0].text, "Onverwachte fout tijdens vertalen van form frmMain");
    EXPECT_EQ(td_.messages()[0].flags, UINT(MB_ICONERROR));
    EXPECT_EQ(g_gemeld.back().first, "frmMain: lblNaam->Hint");

    g_gemeld.clear();
    _TAAL_ExtractStrings(nullptr, Verzamel);
    EXPECT_TRUE(g_gemeld.empty());

    // Headless, where no box can be shown, the walk still ends quietly.
    TDialogService* driver = SetDialogService(nullptr);
    EXPECT_NO_THROW(_TAAL_ExtractStrings(form.get(), Faalt));
    SetDialogService(driver);
}

}  // namespace

#include "Zelto/cardlayouts/BestLayout.h"

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/cardlayouts/ArticleLayout.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/cards/LayoutBestand.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"

namespace ztlib {

std::map<AnsiString, std::unique_ptr<BestLayout>> BestLayoutRegistry::s_Registry;

namespace {

// The lines of a text file of the data folder; none when it cannot be read.
bool LeesTekstBestand(const AnsiString& naam, TStringList& regels) {
    regels.Clear();
    try {
        regels.LoadFromFile(Administratie::Object()->Pad() + "\\" + naam);
        return true;
    } catch (const EFOpenError&) {
        return false;
    }
}

constexpr int kSpeciaal[] = {0, 43, 44, 45, 46, 47};

}  // namespace

// ---- fields

BestLayout::t_Veld::t_Veld(const AnsiString& label, int32_t lenGeg, int32_t regel, int32_t posLbl,
                           int32_t posGeg, const AnsiString& opmaak)
    : m_Label(label),
      m_LenGeg(lenGeg),
      m_PosGeg(posGeg),
      m_PosLbl(posLbl),
      m_Regel(regel),
      m_Opmaak(opmaak) {}

bool BestLayout::t_Veld::IsHidden() const {
    return m_Opmaak.Pos("?") > 0;
}

bool BestLayout::t_Veld::IsReadOnly() const {
    return m_Opmaak.Pos("!") > 0;
}

void BestLayout::VeldDataTekst::Visit(VeldVisitor& visitor) const {
    visitor.VisitTekst(*this);
}

void BestLayout::VeldDataLijst::Visit(VeldVisitor& visitor) const {
    visitor.VisitLijst(*this);
}

AnsiString BestLayout::VeldDataLijst::DataNaarScherm(const AnsiString& waarde) const {
    for (const Elem& keuze : GetKeuzes())
        if (keuze.Waarde == waarde) return keuze.Tekst;
    return waarde;
}

const std::vector<BestLayout::VeldDataLijst::Elem>& BestLayout::VeldDataSeizoenCodes::GetKeuzesImpl() const {
    if (!m_Keuzes.empty()) return m_Keuzes;
    m_Keuzes.emplace_back(_TAAL("(n.v.t.)"), AnsiString());
    TStringList regels;
    LeesTekstBestand("seizoencodes.zltt", regels);
    for (int i = 0; i < regels.Count; ++i) {
        const AnsiString regel = regels.Get(i);
        const int tab = regel.Pos("\t");
        if (tab == 0) continue;
        const int code = StrToIntDef(regel.SubString(1, tab - 1), -1);
        if (code < 0 || code > 999) continue;
        m_Keuzes.emplace_back(AnsiString().sprintf("%03d. ", code) + regel.SubString(tab + 1, regel.Length()),
                              AnsiString(code));
    }
    return m_Keuzes;
}

void BestLayout::VeldDataBestLijst::Inlezen(const AnsiString& bestand, int lengte) {
    TStringList regels;
    LeesTekstBestand(bestand, regels);
    m_Keuzes.emplace_back(AnsiString(), AnsiString());
    for (int i = 1; i < regels.Count; ++i) {
        const AnsiString regel = regels.Get(i);
        m_Keuzes.emplace_back(regel, regel.SubString(1, lengte));
    }
}

// ---- the layout

BestLayout* BestLayout::Create(const AnsiString& soort) {
    if (soort == "best") return new RelationLayout();
    if (soort == "voor") return new ArticleLayout();
    return new BestLayout(soort);
}

BestLayout::BestLayout(const AnsiString& soort) : m_Soort(soort) {}

BestLayout::~BestLayout() = default;

void BestLayout::InitVelden() {
    for (auto& veld : m_Velden) veld.reset();
}

void BestLayout::Inlezen() {
    const AnsiString pad = Administratie::Object()->Pad() + "\\" + m_Soort + ".dbs";
    const std::string inhoud = LeesLayoutBestand(pad, ZT_OPERATION_LOCATION("TBestSource::ReadLayout: "));
    InitVelden();
    // The file reader fills plain descriptions; each becomes a field object.
    std::array<TBestSource::t_Layout::t_Veld, AANTAL_VELDEN> gelezen;
    std::array<bool, AANTAL_VELDEN> aanwezig{};
    LeesLayoutRegels(pad, inhoud, [&](int veldnr) -> TBestSource::t_Layout::t_Veld& {
        aanwezig[static_cast<size_t>(veldnr)] = true;
        return gelezen[static_cast<size_t>(veldnr)] = TBestSource::t_Layout::t_Veld();
    });
    m_TotaleLengte = 0;
    for (int i = 0; i < AANTAL_VELDEN; ++i) {
        if (!aanwezig[static_cast<size_t>(i)]) continue;
        const TBestSource::t_Layout::t_Veld& bron = gelezen[static_cast<size_t>(i)];
        std::unique_ptr<t_Veld> veld;
        if (m_Soort == "voor" && bron.Label.LowerCase().Pos("seizoencode") == 1)
            veld = std::make_unique<VeldDataSeizoenCodes>(bron.Label, bron.LenGeg, bron.Regel, bron.PosLbl,
                                                          bron.PosGeg, bron.Opmaak);
        else
            veld = std::make_unique<VeldDataTekst>(bron.Label, bron.LenGeg, bron.Regel, bron.PosLbl,
                                                   bron.PosGeg, bron.Opmaak);
        veld->m_VeldNr = i;
        AnsiString zoek = bron.Label.LowerCase().Trim();
        if (!zoek.IsEmpty() && zoek[zoek.Length()] == ':') zoek.SetLength(zoek.Length() - 1);
        veld->m_ZoekLabel = zoek;
        m_TotaleLengte += veld->m_LenGeg;
        m_Velden[static_cast<size_t>(i)] = std::move(veld);
    }
    NaInlezen();
}

void BestLayout::VoegVeldToe(TStrings* lijst, int veldnr) const {
    const t_Veld* veld = Veld(veldnr);
    if (!veld) return;
    TBestSource::t_Layout layout;
    layout[veldnr] = TBestSource::t_Layout::t_Veld(veld->m_Label, veld->m_LenGeg, veld->m_Regel,
                                                   veld->m_PosLbl, veld->m_PosGeg, veld->m_Opmaak);
    layout.VoegVeldToe(lijst, veldnr);
}

void BestLayout::Opslaan() const {
    TBestSource::t_Layout layout;
    for (int i = 0; i < AANTAL_VELDEN; ++i)
        if (const t_Veld* veld = Veld(i))
            layout[i] = TBestSource::t_Layout::t_Veld(veld->m_Label, veld->m_LenGeg, veld->m_Regel,
                                                      veld->m_PosLbl, veld->m_PosGeg, veld->m_Opmaak);
    layout.Opslaan(m_Soort);
}

const BestLayout::t_Veld* BestLayout::Veld(int veldnr) const {
    ZT_PRECONDITION(veldnr >= 0 && veldnr < AANTAL_VELDEN);
    return m_Velden[static_cast<size_t>(veldnr)].get();
}

const BestLayout::VeldData* BestLayout::GetVeldData(int veldnr) const {
    return Veld(veldnr);
}

void BestLayout::VisitVelden(VeldVisitor& visitor) const {
    for (const auto& veld : m_Velden)
        if (veld) veld->Visit(visitor);
}

template <class Past>
int BestLayout::EersteVeld(bool speciaal, Past past) const {
    auto veldPast = [&](int i) {
        const t_Veld* veld = Veld(i);
        return veld && past(*veld);
    };
    if (speciaal) {
        for (int i : kSpeciaal)
            if (veldPast(i)) return i;
        return -1;
    }
    for (int i = 1; i <= 41; ++i)
        if (veldPast(i)) return i;
    return -1;
}

int BestLayout::VeldZoek(const AnsiString& vn, t_ZoekMode mode, bool speciaal) const {
    ZT_PRECONDITION(!vn.IsEmpty());
    ZT_PRECONDITION(mode >= 0 && mode <= 2);
    const AnsiString naam = vn.LowerCase();
    return EersteVeld(speciaal, [&](const t_Veld& veld) {
        return TBestSource::LabelPast(veld.m_Label, naam, static_cast<TBestSource::t_ZoekMode>(mode));
    });
}

int BestLayout::VeldZoekU(const AnsiString& veldnaam1, const AnsiString& veldnaam2, bool speciaal) const {
    ZT_PRECONDITION(!veldnaam1.IsEmpty());
    ZT_PRECONDITION(!veldnaam2.IsEmpty());
    return EersteVeld(speciaal, [&](const t_Veld& veld) {
        return veld.m_ZoekLabel.Pos(veldnaam1) > 0 && veld.m_ZoekLabel.Pos(veldnaam2) > 0;
    });
}

int BestLayout::GetFieldNr(t_Field veld) const {
    auto zoek = [&](const char* naam, t_ZoekMode mode) { return VeldZoek(naam, mode, false); };
    auto ofAnders = [](int nr, auto anders) { return nr >= 0 ? nr : anders(); };
    switch (veld) {
        case veldNaam:
        case veldNaamOmgekeerd:
            return zoek("naam", zmBevat);
        case veldAdres:
            return ofAnders(zoek("adres", zmBevat), [&] { return zoek("straat", zmBevat); });
        case veldPostcode:
            return zoek("post?ode", zmBevat);
        case veldPlaats:
            return zoek("plaats", zmBevat);
        case veldLand:
            return zoek("land", zmGelijk);
        case veldContactpersoon:
            return zoek("?onta?tpers", zmBevat);
        case veldTelefoon:
            return zoek("telef", zmBevat);
        case veldFax:
            return zoek("fax", zmBevat);
        case veldEmail:
            return zoek("e-mail", zmBevat);
        case veldAflAdres:
            return zoek("afl-adres", zmBevat);
        case veldAflPostcode:
            return zoek("afl-post?ode", zmBevat);
        case veldAflPlaats:
            return zoek("afl-plaats", zmBevat);
        case veldAflLand:
            return zoek("afl-land", zmBevat);
        case veldBetTerm:
            return zoek("bet.term", zmBevat);
        case veldNummer:
        case veldArtikelNummer:
            return TBestSource::VELD_KAARTNR;
        case veldBank:
            return zoek("bank", zmBevat);
        case veldIban:
            return zoek("iban", zmGelijk);
        case veldArtikel:
            return ofAnders(zoek("artikel", zmBevat), [] { return 1; });
        case veldBarcode:
            return zoek("bar?ode", zmBevat);
        case veldOmzetcode:
            return zoek("omzet.?ode", zmBevat);
        case veldBtwcode:
            return zoek("btw.?ode", zmBevat);
        case veldVerkoopprijs:
            return zoek("verkoopprijs", zmGelijk);
        case veldInkoopprijs:
            return zoek("inkooppr", zmBevat);
        case veldFactuurtekst:
            return zoek("fa?tuurtekst", zmBevat);
        case veldBruto:
            return zoek("bruto", zmBevat);
        case veldVerkoopprijsIncl:
            return zoek("verkoopprijs incl", zmBevat);
        case veldGroep:
            return zoek("groep", zmBevat);
        case veldRelatieNr:
            return ofAnders(zoek("relat.nr", zmBevat), [&] { return zoek("relatienr", zmBegintMet); });
        case veldVoorraad:
            return ofAnders(zoek("in voor", zmBevat), [&] { return zoek("op voor", zmBevat); });
        case veldVrijeVoorraad:
            return VeldZoekU("vrij", "voor", false);
    }
    ErrorMsg(AnsiString(ZltFormat(_TAAL("Onbekend veld-id ({1}) in GetFieldNr().")) << AnsiString(int(veld))),
             "BestLayout::GetFieldNr", 0);
    return -1;
}

// ---- the registry

BestLayout* BestLayoutRegistry::GetLayout(const AnsiString& soort) {
    // A change of administration must drop what was read from the old one.
    Administratie::SetLayoutResetHook(&BestLayoutRegistry::Reset);
    const AnsiString sleutel = soort.LowerCase();
    auto gevonden = s_Registry.find(sleutel);
    if (gevonden != s_Registry.end()) return gevonden->second.get();
    std::unique_ptr<BestLayout> layout(BestLayout::Create(sleutel));
    layout->Inlezen();
    return s_Registry.emplace(sleutel, std::move(layout)).first->second.get();
}

RelationLayout* BestLayoutRegistry::GetRelationLayout() {
    auto* layout = dynamic_cast<RelationLayout*>(GetLayout("best"));
    if (!layout) throw Exception("Onverwachte fout in [BestLayoutRegistry::GetRelationLayout()]");
    return layout;
}

ArticleLayout* BestLayoutRegistry::GetArticleLayout() {
    auto* layout = dynamic_cast<ArticleLayout*>(GetLayout("voor"));
    if (!layout) throw Exception("Onverwachte fout in [BestLayoutRegistry::GetArticleLayout()]");
    return layout;
}

void BestLayoutRegistry::Reset() {
    s_Registry.clear();
}

}  // namespace ztlib

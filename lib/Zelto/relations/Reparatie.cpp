// Reading repair orders: the header, its chains of article and cost lines,
// the extra record and the multi-line texts.
#include <cstring>

#include "Zelto/EZelto.h"
#include "Zelto/relations/RecordTekst.h"
#include "Zelto/relations/Registratie.h"
#include "Zelto/relations/Reparatie.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

void LeesLijst(t_TekstCache& cache, int jaar, int32_t start, std::vector<AnsiString>& regels) {
    if (start > 0) LeesTekstLijstFile(cache, JaarNr(jaar, start), regels);
}

// Walks a chain of one year's file from first, bounded by the file's size so
// that a chain running in a circle is reported instead of followed forever.
template <class Rec, class F>
void Keten(RecordCache<Rec>& cache, int jaar, int32_t eerste, const char* operatie, F&& f) {
    const int32_t limiet = eerste > 0 ? cache.RecordCount(jaar) : 0;
    int32_t stappen = 0;
    for (int32_t nr = eerste; nr > 0;) {
        if (++stappen > limiet)
            throw EMRCorrupt(ZltFormat(_TAAL("Keten in bestand {1} is beschadigd.")) << cache.GetFileName(),
                             ZT_OPERATION_LOCATION(operatie));
        const Rec rec = cache.Record(jaar, nr);
        f(rec);
        nr = rec.Volgende;
    }
}

}  // namespace

void clReparatie::stStatusKeuze::Set(const WIN_rep_status& rec) {
    Keuze = rec.Keuze;
    Datum = DatumTijdToDate(rec.DatumTijd);
    Medewerker = rec.Medewerker;
}

WIN_rep_status clReparatie::stStatusKeuze::Get() const {
    WIN_rep_status rec = rel::LeegRecord<WIN_rep_status>();
    rec.Keuze = static_cast<int16_t>(Keuze);
    rec.DatumTijd = DateToDatumTijd(Datum);
    rec.Medewerker = Medewerker;
    return rec;
}

void clReparatie::stKosten::Set(const WIN_rep_kosten& rec) {
    Getal1 = rec.Getal1;
    Getal2 = rec.Getal2;
    Omschrijving = rel::VeldTekst(rec.Omschrijving);
    std::memcpy(Waarde1, rec.Waarde1, 8);
    std::memcpy(Waarde2, rec.Waarde2, 8);
    std::memcpy(Waarde3, rec.Waarde3, 8);
}

WIN_rep_kosten clReparatie::stKosten::Get() const {
    WIN_rep_kosten rec = rel::LeegRecord<WIN_rep_kosten>();
    rec.Getal1 = Getal1;
    rec.Getal2 = Getal2;
    rel::ZetVeldTekst(rec.Omschrijving, Omschrijving);
    std::memcpy(rec.Waarde1, Waarde1, 8);
    std::memcpy(rec.Waarde2, Waarde2, 8);
    std::memcpy(rec.Waarde3, Waarde3, 8);
    return rec;
}

clReparatie::clReparatie()
    : HfdCache("rep_hfd.dat", YEAR2, true, true),
      ArtCache("rep_art.dat", YEAR2, true, true),
      KostenCache("rep_kost.dat", YEAR2, true, true),
      ExtraCache("rep_ext.dat", YEAR2, true, true),
      KlachtCache("rep_klcht.tkt", YEAR2, true, true),
      OpmCache("rep_opm.tkt", YEAR2, true, true),
      BestelCache("rep_bestel.tkt", YEAR2, true, true) {
    Init();
}

clReparatie::~clReparatie() {
    CloseAll();
}

void clReparatie::CloseAll() {
    HfdCache.CloseAll();
    ArtCache.CloseAll();
    KostenCache.CloseAll();
    KlachtCache.CloseAll();
    OpmCache.CloseAll();
    BestelCache.CloseAll();
    ExtraCache.CloseAll();
}

void clReparatie::Init() {
    Nummer = JaarNr();
    Koppeling = JaarNr();
    NummerTekst = "";
    Getal1 = Getal2 = Getal3 = Getal4 = 0;
    Vlag1 = Vlag2 = 0;
    Totaal = 0;
    DatumTijd = 0;
    ExtraGetal1 = ExtraGetal2 = 0;
    Tekst1 = OrderTekst = ExtraTekst1 = ExtraTekst2 = ExtraTekst3 = "";
    for (int i = 0; i < 5; ++i) {
        Getallen[i] = 0;
        Teksten[i] = "";
        Lijsten[i].clear();
    }
    Lijst6.clear();
    Lijst7.clear();
    Artikelen.clear();
    Bestelling.clear();
    Opmerking.clear();
    KostenRegels.clear();
    AndersTekst.clear();
    ExtraLijst.clear();
    Medewerkers.clear();
    Regels.assign(20, AnsiString());
    for (auto& k : Keuzes) k = stStatusKeuze();
    for (auto& k : SubKeuzes) k = stStatusKeuze();
    PlanningOnbekend = false;
}

bool clReparatie::Inlezen(const JaarNr& key, bool volledig) {
    Init();
    if (key == JaarNr(0, 0)) return false;
    const int jaar = key.jaar;
    const WIN_rep_hfd hfd = HfdCache.Record(key);
    Nummer = key;
    NummerTekst = key.String(2, 5);
    Getal1 = hfd.Getal1;
    Getal2 = hfd.Getal2;
    Tekst1 = rel::VeldTekst(hfd.Tekst1);
    Getal3 = hfd.Getal3;
    DatumTijd = DatumTijdToDate(hfd.DatumTijd);
    Vlag1 = static_cast<char>(hfd.Vlag1);
    Vlag2 = static_cast<char>(hfd.Vlag2);
    Getal4 = hfd.Getal4;

    if (volledig) {
        LeesLijst(KlachtCache, jaar, hfd.Lijst1, Lijsten[0]);
        for (int i = 0; i < 4; ++i) LeesLijst(KlachtCache, jaar, hfd.Lijst2[i], Lijsten[i + 1]);
        LeesLijst(KlachtCache, jaar, hfd.Lijst6, Lijst6);
    }
    for (int i = 0; i < 20; ++i) Keuzes[i].Set(hfd.Keuzes[i]);
    for (int i = 0; i < 10; ++i) SubKeuzes[i].Set(hfd.SubKeuzes[i]);

    Keten(ArtCache, jaar, hfd.EersteArtikel, "clReparatie::Inlezen", [&](const WIN_rep_art& art) {
        Artikelen.push_back(
            stArt{art.Getal1, art.Getal2, rel::VeldTekst(art.Tekst1), rel::VeldTekst(art.Tekst2)});
    });
    if (volledig)
        Keten(KostenCache, jaar, hfd.EersteKosten, "clReparatie::Inlezen",
              [&](const WIN_rep_kosten& kost) { KostenRegels.emplace_back().Set(kost); });

    Koppeling = JaarNr(hfd.KoppelingJaar, hfd.KoppelingNr);
    OrderTekst = rel::VeldTekst(hfd.OrderTekst);
    Totaal = hfd.Totaal;
    PlanningOnbekend = hfd.PlanningOnbekend != 0;
    LeesLijst(KlachtCache, jaar, hfd.AndersTekst, AndersTekst);
    for (int i = 0; i < 5; ++i) {
        Getallen[i] = hfd.Getallen[i];
        Teksten[i] = rel::VeldTekst(hfd.Teksten[i]);
    }
    if (volledig) {
        LeesLijst(OpmCache, jaar, hfd.Opmerking, Opmerking);
        LeesLijst(BestelCache, jaar, hfd.Bestelling, Bestelling);
        LeesLijst(KlachtCache, jaar, hfd.Lijst7, Lijst7);
    }

    const WIN_rep_extra extra = ExtraCache.Record(key);
    ExtraTekst2 = rel::VeldTekst(extra.Tekst2);
    ExtraTekst3 = rel::VeldTekst(extra.Tekst3);
    if (extra.Getal0 > 0) {
        ExtraGetal1 = extra.Getal1;
        ExtraGetal2 = extra.Getal2;
        ExtraTekst1 = rel::VeldTekst(extra.Tekst1);
        LeesLijst(KlachtCache, jaar, extra.Lijst1, ExtraLijst);
    }

    if (volledig && hfd.Regels > 0) {
        LeesLijst(KlachtCache, jaar, hfd.Regels, Regels);
        while (Regels.size() < 20) Regels.emplace_back();
    }
    return true;
}

int Rep_GetRepCount(int jaar) {
    RecordCache<WIN_rep_hfd> cache("rep_hfd.dat", YEAR2, true, true);
    return cache.RecordCount(jaar);
}

bool Rep_GetVervoerders(std::vector<stVervoerder>& lijst) {
    lijst.clear();
    RecordCache<WIN_rep_verv> cache("rep_vervoerders.bst", NONE, true, true);
    for (int32_t nr = 1; nr <= 99; ++nr) {
        const WIN_rep_verv rec = cache.Record(nr);
        const std::string bytes(rec.Naam, sizeof rec.Naam);
        size_t begin = 0, eind = bytes.size();
        while (begin < eind && static_cast<unsigned char>(bytes[begin]) <= 32) ++begin;
        while (eind > begin && static_cast<unsigned char>(bytes[eind - 1]) <= 32) --eind;
        if (eind > begin) lijst.push_back(stVervoerder{nr, AnsiString(bytes.substr(begin, eind - begin))});
    }
    return !lijst.empty();
}

bool Rep_LeesContactPersoon(long kaartNr, long recNr, const AnsiString& naam, AnsiString regels[4]) {
    for (int i = 0; i < 4; ++i) regels[i] = "";
    const clRegistratie cp(RtContactPersoon);
    std::vector<stCpPersoon> lijst;
    cp.Inlezen(kaartNr, recNr, lijst);
    if (lijst.empty()) return false;
    regels[0] = naam;
    const char* const items[3] = {"telefoon", "toestel", "mobiel"};
    const char* const voor[3] = {"Telefoon: ", "Toestel: ", "Mobiel: "};
    for (int i = 0; i < 3; ++i) {
        AnsiString waarde;
        cp.GetItemData(lijst, naam, items[i], waarde);
        if (!waarde.IsEmpty()) regels[i + 1] = voor[i] + waarde;
    }
    return true;
}

}  // namespace ztlib

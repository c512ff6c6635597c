// Fields of the current card by slot, label and role; memo codes, invoice
// texts and the display names of card files.
#include <algorithm>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/text/TextUtil.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "forms/Dialogs.h"

namespace ztlib {

const char* const TBestSource::s_BestToOms[][3] = {
    {"best", "relatie", "relaties"},  {"contr", "koopcontract", "koopcontracten"},
    {"lokat", "locatie", "locaties"}, {"medew", "medewerker", "medewerkers"},
    {"proj", "project", "projecten"}, {"voor", "artikel", "artikelen"},
    {nullptr, nullptr, nullptr},
};

namespace {

// The slots of a search: 1..41, or 0 and 43..47.
constexpr int kSpeciaal[] = {0, 43, 44, 45, 46, 47};

AnsiString Omschrijving(const AnsiString& bestNaam, bool hoofdletter, int kolom) {
    static const char* const suppcon[] = {"suppcon", "supportcontract", "supportcontracten"};
    const AnsiString naam = bestNaam.LowerCase();
    AnsiString oms = naam;
    if (naam == suppcon[0]) oms = _TAAL(suppcon[kolom]);
    for (int i = 0; TBestSource::s_BestToOms[i][0]; ++i)
        if (naam == TBestSource::s_BestToOms[i][0]) oms = _TAAL(TBestSource::s_BestToOms[i][kolom]);
    if (hoofdletter && !oms.IsEmpty())
        oms = oms.SubString(1, 1).UpperCase() + oms.SubString(2, oms.Length() - 1);
    return oms;
}

}  // namespace

AnsiString TBestSource::ZonderStrepen(const AnsiString& label) {
    AnsiString kopie = label;
    kopie.SetLength(stripstr(kopie.data()));
    return kopie;
}

bool TBestSource::LabelPast(const AnsiString& label, const AnsiString& tekst, t_ZoekMode mode) {
    switch (mode) {
        case zmBevat:
            return instr(label.c_str(), tekst.c_str()) != 0;
        case zmBegintMet:
            return instr(label.c_str(), tekst.c_str()) == 1;
        case zmGelijk:
            return ZonderStrepen(label).AnsiCompareIC(tekst) == 0;
    }
    return false;
}

int TBestSource::VeldZoek(const AnsiString& veldnaam, t_ZoekMode mode, bool speciaal) const {
    ZT_PRECONDITION(!veldnaam.IsEmpty());
    ZT_PRECONDITION(mode >= 0 && mode <= 2);
    if (speciaal) {
        for (int i : kSpeciaal)
            if (LabelPast(m_Layout.m_Velden[i].Label, veldnaam, mode)) return i;
        return -1;
    }
    for (int i = 1; i <= 41 && m_Layout.m_Velden[i].LenGeg > 0; ++i)
        if (LabelPast(m_Layout.m_Velden[i].Label, veldnaam, mode)) return i;
    return 0;
}

int TBestSource::VeldZoekU(const AnsiString& veldnaam1, const AnsiString& veldnaam2, bool speciaal) const {
    ZT_PRECONDITION(!veldnaam1.IsEmpty());
    ZT_PRECONDITION(!veldnaam2.IsEmpty());
    auto past = [&](int i) {
        const AnsiString& label = m_Layout.m_Velden[i].Label;
        return LabelPast(label, veldnaam1, zmBevat) && LabelPast(label, veldnaam2, zmBevat);
    };
    if (speciaal) {
        for (int i : kSpeciaal)
            if (past(i)) return i;
        return -1;
    }
    for (int i = 1; i <= 41; ++i)
        if (past(i)) return i;
    return 0;
}

int TBestSource::GetFieldNr(t_Field veld) const {
    switch (veld) {
        case veldNaam:
        case veldNaamOmgekeerd:
            return VeldZoek("naam", zmBevat);
        case veldAdres: {
            const int nr = VeldZoek("adres", zmBevat);
            return nr > 0 ? nr : VeldZoek("straat", zmBevat);
        }
        case veldPostcode:
            return VeldZoek("post?ode", zmBevat);
        case veldPlaats:
            return VeldZoek("plaats", zmBevat);
        case veldLand:
            return VeldZoek("land", zmGelijk);
        case veldContactpersoon:
            return VeldZoek("?onta?tpers", zmBevat);
        case veldTelefoon:
            return VeldZoek("telef", zmBevat);
        case veldFax:
            return VeldZoek("fax", zmBevat);
        case veldEmail:
            return VeldZoek("e-mail", zmBevat);
        case veldAflAdres:
            return VeldZoek("afl-adres", zmBevat);
        case veldAflPostcode:
            return VeldZoek("afl-post?ode", zmBevat);
        case veldAflPlaats:
            return VeldZoek("afl-plaats", zmBevat);
        case veldAflLand:
            return VeldZoek("afl-land", zmBevat);
        case veldBetTerm:
            return VeldZoek("bet.term", zmBevat);
        case veldNummer:
        case veldArtikelNummer:
            return VELD_KAARTNR;
        case veldBank:
            return VeldZoek("bank", zmBevat);
        case veldIban:
            return VeldZoek("iban", zmGelijk);
        case veldArtikel: {
            const int nr = VeldZoek("artikel", zmBevat);
            return nr > 0 ? nr : 1;
        }
        case veldBarcode:
            return VeldZoek("bar?ode", zmBevat);
        case veldOmzetcode:
            return VeldZoek("omzet.?ode", zmBevat);
        case veldBtwcode:
            return VeldZoek("btw.?ode", zmBevat);
        case veldVerkoopprijs:
            return VeldZoek("verkoopprijs", zmGelijk);
        case veldInkoopprijs:
            return VeldZoek("inkooppr", zmBevat);
        case veldFactuurtekst:
            return VeldZoek("fa?tuurtekst", zmBevat);
        case veldBruto:
            return VeldZoek("bruto", zmBevat);
        case veldVerkoopprijsIncl:
            return VeldZoek("verkoopprijs incl", zmBevat);
        case veldGroep:
            return VeldZoek("groep", zmBevat);
        case veldRelatieNr: {
            const int nr = VeldZoek("relat.nr", zmBevat);
            return nr > 0 ? nr : VeldZoek("relatienr", zmBegintMet);
        }
        case veldVoorraad: {
            const int nr = VeldZoek("in voor", zmBevat);
            return nr > 0 ? nr : VeldZoek("op voor", zmBevat);
        }
        case veldVrijeVoorraad:
            return VeldZoekU("vrij", "voor");
    }
    // Without a screen nobody can read the message; the result is 0 anyway.
    try {
        ShowMessage(ZltFormat(_TAAL("Onbekend veld-id ({1}) in GetFieldNr().")) << AnsiString(int(veld)));
    } catch (const Exception&) {
    }
    return 0;
}

AnsiString TBestSource::GetField(t_Field veld) const {
    const int nr = GetFieldNr(veld);
    if (nr <= 0) return AnsiString();
    AnsiString tekst = GetFieldDOS(nr);
    if (veld == veldNaamOmgekeerd) omk_str(tekst);
    return tekst;
}

AnsiString TBestSource::GetField(const AnsiString& label, t_ZoekMode mode) const {
    const int nr = VeldZoek(label, mode);
    return nr > 0 ? GetFieldDOS(nr) : AnsiString();
}

AnsiString TBestSource::GetFieldDOS(int veldnr) const {
    ZT_PRECONDITION((veldnr >= 0) && (veldnr <= 47));
    return m_Velden->Get(veldnr);
}

void TBestSource::SetField(int veldnr, const AnsiString& tekst) {
    SetFieldTekst(veldnr, tekst);
    UpdateRecord();
}

void TBestSource::SetFieldTekst(int veldnr, const AnsiString& tekst) {
    ZT_PRECONDITION((veldnr >= 0) && (veldnr <= 47));
    m_Velden->Put(veldnr, tekst);
}

int TBestSource::GetVoorraadRegelNr() const {
    const int veld = VeldZoek("in voor", zmBegintMet);
    return veld > 0 ? veld : VeldZoek("op voor", zmBegintMet);
}

bool TBestSource::IsDienstArtikel() const {
    const int veld = GetVoorraadRegelNr();
    return veld > 0 && AnsiLowerCase(GetFieldDOS(veld)).Pos("dienst") > 0;
}

int TBestSource::GetDecimalenVeld(int veldnr) const {
    const AnsiString& opmaak = m_Layout[veldnr].Opmaak;
    if (opmaak.IsEmpty() || opmaak[1] != 'd') return 0;
    return n_atoi(opmaak.c_str() + 1, opmaak.Length() - 1);
}

void TBestSource::SetFieldDbl(int veldnr, double waarde, bool rechts, int decimalen) {
    ZT_PRECONDITION((veldnr >= 0) && (veldnr <= 47));
    const int lengte = m_Layout[veldnr].LenGeg;
    decimalen = std::max(decimalen, GetDecimalenVeld(veldnr));
    AnsiString tekst = Dbl2Str(waarde, rechts ? -lengte : lengte, decimalen, true).Trim();
    WijzigLengte(tekst, lengte, ' ');
    m_Velden->Put(veldnr, tekst);
}

void TBestSource::UpdateFieldDbl(int veldnr, double delta, bool rechts, int decimalen) {
    if (veldnr < 1) return;
    ZT_PRECONDITION((veldnr >= 0) && (veldnr <= 47));
    decimalen = std::max(decimalen, GetDecimalenVeld(veldnr));
    SetFieldDbl(veldnr, rondaf(StrToDbl(GetFieldDOS(veldnr)) + delta, decimalen), rechts, decimalen);
}

void TBestSource::UpdateRecord() {
    ZT_PRECONDITION(m_CurrentRecord > 0);
    // Inside a caller's journal scope the card joins it, so it is written
    // together with the caller's other records or not at all.
    if (RecordJournal* scope = RecordJournal::Current()) {
        OpenDataFile();
        scope->Attach(m_DataFile);
    }
    if (!m_Filiaal) {
        Put(m_CurrentRecord);
        return;
    }
    TStringList nieuw, oud;
    GetStringListS(&nieuw);
    Get(m_CurrentRecord);
    GetStringListS(&oud);
    m_Velden->Assign(&nieuw);
    Put(m_CurrentRecord);
    bool groepen[t_GroepenLayout::MAX_AANTAL_GROEPEN];
    ClearGroepenData(groepen);
    GetGroepenData(groepen);
    m_Filiaal->Update(&nieuw, &oud, groepen, m_GroepData);
}

int TBestSource::GenereerMemoCode(TStrings* velden) {
    if (!velden) velden = m_Velden.get();
    for (int s = VELD_MEMO; s < AANTAL_VELDEN; s = s == VELD_MEMO ? 43 : s + 1) {
        const t_Layout::t_Veld& veld = m_Layout.m_Velden[s];
        if (s != VELD_MEMO && veld.LenGeg <= 0) break;

        struct Deel {
            int veldnr, lengte;
        };
        std::vector<Deel> delen;
        const std::string& opmaak = veld.Opmaak.str();
        if (!opmaak.empty() && opmaak[0] == '*') {
            size_t begin = 1;
            for (;;) {
                const size_t plus = opmaak.find('+', begin);
                const std::string deel =
                    opmaak.substr(begin, plus == std::string::npos ? plus : plus - begin);
                const int nr = n_atoi(deel.c_str(), std::min<int>(2, static_cast<int>(deel.size())));
                const int lengte =
                    deel.size() > 2 ? n_atoi(deel.c_str() + 2, std::min<int>(2, deel.size() - 2)) : 0;
                // A slot outside the card or a negative length takes nothing.
                if (nr >= 0 && nr < AANTAL_VELDEN && lengte > 0) delen.push_back({nr, lengte});
                if (plus == std::string::npos) break;
                begin = plus + 1;
            }
        } else {
            delen = {{1, 4}, {2, 2}, {3, 5}};
        }

        AnsiString code;
        for (const Deel& deel : delen) {
            AnsiString stuk = velden->Get(deel.veldnr);
            WijzigLengte(stuk, deel.lengte, ' ');
            code += stuk;
        }
        TruncLengte(code, veld.LenGeg);
        velden->Put(s, code.LowerCase().Trim());
    }
    return 0;
}

int TBestSource::GetFactuurTekst(TStrings* lst) const {
    ZT_PRECONDITION(lst != 0);
    lst->Clear();
    auto label = [&](int i) { return m_Layout.m_Velden[i].Label.c_str(); };
    auto voegToe = [&](int i) { lst->Add(GetFieldDOS(i).TrimRight()); };
    bool klaar = false;
    for (int i = 1; i <= 41 && !klaar; ++i) {
        if (instr(label(i), "fa?tuurtekst") == 0) continue;
        voegToe(i);
        for (int j = i + 1; j <= 40; ++j) {
            if (instr(label(j), "verv") == 0 || instr(label(j), "fa?t") == 0) {
                klaar = true;
                break;
            }
            voegToe(j);
        }
    }
    for (int i = lst->Count - 1; i >= 1; --i)
        if (lst->Get(i).Trim().IsEmpty()) lst->Delete(i);
    return lst->Count;
}

AnsiString TBestSource::GetBestOmschrijving(const AnsiString& bestNaam, bool hoofdletter) {
    return Omschrijving(bestNaam, hoofdletter, 1);
}

AnsiString TBestSource::GetBestOmschrijvingMv(const AnsiString& bestNaam, bool hoofdletter) {
    return Omschrijving(bestNaam, hoofdletter, 2);
}

AnsiString TBestSource::GetBestOmschrijving(bool hoofdletter) const {
    return Omschrijving(m_Naam, hoofdletter, 1);
}

AnsiString TBestSource::GetBestOmschrijvingMv(bool hoofdletter) const {
    return Omschrijving(m_Naam, hoofdletter, 2);
}

AnsiString TBestSource::GetRangeIniNaam() const {
    return Administratie::Object()->Pad() + "\\" + GetBestNaam() + "_rng.ini";
}

const char* TBestSource::TestRealPositive(const char* start, int positie, int lengte) const {
    const char* einde = start;
    for (const t_Layout::t_Veld& veld : m_Layout.m_Velden) {
        if (veld.LenGeg <= 0) continue;
        einde += veld.LenGeg;
        if (einde > start + positie) return einde < start + positie + lengte ? einde : nullptr;
    }
    return start + m_Layout.m_RecordLengte;
}

long TBestSource::GetDbId() {
    throw Exception("TBestSource::GetDbId() mag niet meer gebruikt worden");
}

}  // namespace ztlib

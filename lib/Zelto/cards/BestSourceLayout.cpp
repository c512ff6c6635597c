// The layout file (".dbs") and the extra layout file (".dbg") of a card file.
#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/cards/LayoutBestand.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/text/TextUtil.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "forms/Dialogs.h"
#include "system/Clock.h"
#include "system/FileIo.h"
#include "system/Paths.h"
#include "system/WinTypes.h"

namespace ztlib {

namespace {

constexpr int kPogingen = 5;
constexpr DWORD kWachtMs = 100;
// Longest line of a layout file and of an extra layout file.
constexpr size_t kMaxLayoutRegel = 83;
constexpr size_t kMaxExtraRegel = 255;

bool IsCijfer(char c) {
    return c >= '0' && c <= '9';
}

// Splits at LF; CR characters are dropped wherever they stand. A last line
// without LF counts; the empty rest after a final LF does not.
std::vector<std::string> Regels(const std::string& tekst) {
    std::vector<std::string> regels;
    std::string regel;
    for (char c : tekst) {
        if (c == '\r') continue;
        if (c == '\n') {
            regels.push_back(regel);
            regel.clear();
        } else {
            regel += c;
        }
    }
    if (!regel.empty()) regels.push_back(regel);
    return regels;
}

}  // namespace

std::string LeesLayoutBestand(const AnsiString& pad, const AnsiString& locatie) {
    for (;;) {
        DWORD fout = ERROR_SUCCESS;
        for (int poging = 0; poging < kPogingen; ++poging) {
            if (poging > 0) Sleep(kWachtMs);
            std::string native, inhoud;
            if (!sys::MapPath(pad, native)) {
                fout = GetLastError();
                continue;
            }
            if (sys::ReadFile(native, inhoud)) return inhoud;
            fout = sys::ErrnoToWin32(errno);
        }
        const AnsiString tekst = AnsiString(ZltFormat(_TAAL("Openen van bestand mislukt: {1}")) << pad) +
                                 "\n" + FormatWin32Message(fout);
        int antwoord = IDCANCEL;
        try {
            antwoord = ErrorMsg(tekst, _TAAL("Bestand openen"), MB_RETRYCANCEL);
        } catch (const Exception&) {
        }
        if (antwoord != IDRETRY) throw EMRFileOpen(tekst, locatie);
    }
}

namespace {

// The value after "=" of a header line; false when there is no "=".
bool WaardeNaIs(const std::string& regel, int& waarde) {
    const size_t is = regel.find('=');
    if (is == std::string::npos) return false;
    waarde = static_cast<int>(std::strtol(regel.c_str() + is + 1, nullptr, 10));
    return true;
}

bool BegintMet(const std::string& regel, const char* sleutel) {
    const AnsiString begin(regel.substr(0, std::strlen(sleutel)));
    return begin.LowerCase() == sleutel;
}

// A decimal number of at most 9 digits after optional blanks and a sign;
// moves p past it. False when there is none.
bool LeesGetal(const char*& p, int32_t& waarde) {
    while (*p == ' ' || *p == '\t') ++p;
    const char* begin = p;
    if (*p == '-' || *p == '+') ++p;
    const char* cijfers = p;
    while (IsCijfer(*p)) ++p;
    if (p == cijfers || p - cijfers > 9) return false;
    waarde = static_cast<int32_t>(std::strtol(begin, nullptr, 10));
    return true;
}

}  // namespace

// ---- the layout

int TBestSource::t_Layout::VeldNrSyncToAsync(int veldnr) const {
    int positie = 0;
    for (int i = 0; i < veldnr && i < AANTAL_VELDEN; ++i)
        if (m_Velden[i].LenGeg > 0) ++positie;
    return positie;
}

int TBestSource::t_Layout::VeldNrASyncToSync(int positie) const {
    for (int i = 0; i < AANTAL_VELDEN; ++i) {
        if (m_Velden[i].LenGeg <= 0) continue;
        if (positie-- == 0) return i;
    }
    return AANTAL_VELDEN;
}

void TBestSource::t_Layout::VoegVeldToe(TStrings* lijst, int veldnr) const {
    const t_Veld& veld = (*this)[veldnr];
    // Two digits per number: anything else could not be read back.
    ZT_PRECONDITION(veld.LenGeg >= 0 && veld.LenGeg <= 99 && veld.Regel >= 0 && veld.Regel <= 99 &&
                    veld.PosLbl >= 0 && veld.PosLbl <= 99 && veld.PosGeg >= 0 && veld.PosGeg <= 99);
    AnsiString label = veld.Label + ":";
    if (veldnr == VELD_MEMO || veldnr >= VELD_KAARTNR) label = "[" + AnsiString(veldnr) + "]" + label;
    lijst->Add(label);
    lijst->Add(
        AnsiString().sprintf("%02d/%02d/%02d/%02d", veld.LenGeg, veld.Regel, veld.PosLbl, veld.PosGeg) +
        veld.Opmaak);
}

void TBestSource::t_Layout::Opslaan(const AnsiString& bestNaam) const {
    TStringList lijst;
    const t_Veld& memo = m_Velden[VELD_MEMO];
    bool memoGeschreven = false;
    for (int i = 1; i < AANTAL_VELDEN; ++i) {
        const t_Veld& veld = m_Velden[i];
        if (veld.LenGeg <= 0) continue;
        if (!memoGeschreven && (memo.LenGeg > 0 || !memo.Label.IsEmpty()) &&
            (veld.Regel > memo.Regel || (veld.Regel == memo.Regel && veld.PosGeg > memo.PosGeg))) {
            VoegVeldToe(&lijst, VELD_MEMO);
            memoGeschreven = true;
        }
        VoegVeldToe(&lijst, i);
    }
    if (!memoGeschreven && (memo.LenGeg > 0 || !memo.Label.IsEmpty())) VoegVeldToe(&lijst, VELD_MEMO);

    const AnsiString pad = Administratie::Object()->Pad() + "\\" + bestNaam + ".dbs";
    std::string native;
    if (!sys::MapPath(pad, native) || !sys::ReplaceFileAtomically(native, lijst.GetTextStr().str()))
        throw EMRFile(AnsiString(ZltFormat(_TAAL("Schrijven van bestand mislukt: {1}")) << pad) + "\n" +
                          FormatWin32Message(sys::ErrnoToWin32(errno)),
                      ZT_OPERATION_LOCATION("TBestSource::t_Layout::Opslaan"));
}

void TBestSource::ReadLayout() {
    const AnsiString pad = LayoutPad(".dbs");
    const std::string inhoud = LeesLayoutBestand(pad, ZT_OPERATION_LOCATION("TBestSource::ReadLayout: "));
    // The data file was opened with the old record length.
    m_DataFile.Close();

    for (t_Layout::t_Veld& veld : m_Layout.m_Velden) veld = t_Layout::t_Veld();
    m_Layout.m_Velden[VELD_MEMO] = t_Layout::t_Veld("Memocode", 11, 18, 1, 11, "");
    m_Layout.m_Velden[VELD_KAARTNR] = t_Layout::t_Veld("Nummer", 6, 19, 1, 11, "");

    // The record length and the standard index set always match the slots
    // read, also when a damaged line stops the reading.
    try {
        LeesLayoutRegels(pad, inhoud);
    } catch (...) {
        RondLayoutAf();
        throw;
    }
    RondLayoutAf();
}

void TBestSource::RondLayoutAf() {
    m_Layout.m_RecordLengte = 0;
    for (const t_Layout::t_Veld& veld : m_Layout.m_Velden) m_Layout.m_RecordLengte += veld.LenGeg;
    m_StdIndexen = MaakIndexen(0);
}

void TBestSource::LeesLayoutRegels(const AnsiString& pad, const std::string& inhoud) {
    ztlib::LeesLayoutRegels(pad, inhoud,
                            [this](int veldnr) -> t_Layout::t_Veld& { return m_Layout.m_Velden[veldnr]; });
}

void LeesLayoutRegels(const AnsiString& pad, const std::string& inhoud,
                      const std::function<TBestSource::t_Layout::t_Veld&(int veldnr)>& slot) {
    constexpr int AANTAL_VELDEN = TBestSource::AANTAL_VELDEN;
    constexpr int MAX_VELD_LENGTE = TBestSource::MAX_VELD_LENGTE;
    constexpr int VELD_KAARTNR = TBestSource::VELD_KAARTNR;
    constexpr int MAX_KAARTNR_LENGTE = TBestSource::MAX_KAARTNR_LENGTE;
    const std::vector<std::string> regels = Regels(inhoud);
    auto corrupt = [&](size_t regel, const AnsiString& reden) {
        AnsiString tekst = _TAAL("Corrupt bestand.");
        if (!reden.IsEmpty())
            tekst += "\n" + AnsiString(ZltFormat(_TAAL("{1}, regel {2}: {3}"))
                                       << pad << AnsiString(int(regel + 1)) << reden);
        return EMRFileCorrupt(tekst, ZT_OPERATION_LOCATION("TBestSource::ReadLayout"));
    };

    int teller = 1;
    for (size_t r = 0; r < regels.size(); ++r) {
        const std::string& regel = regels[r];
        if (regel.size() > kMaxLayoutRegel)
            throw corrupt(r, ZltFormat(_TAAL("regel langer dan {1} tekens"))
                                 << AnsiString(int(kMaxLayoutRegel)));
        if (!regel.empty() && (regel[0] == '$' || regel[0] == '&')) continue;

        int veldnr;
        std::string label;
        if (!regel.empty() && regel[0] == '[') {
            size_t p = 1;
            while (p < regel.size() && IsCijfer(regel[p])) ++p;
            if (p == 1 || p >= regel.size() || regel[p] != ']' || p + 1 >= regel.size()) throw corrupt(r, "");
            if (p - 1 > 2 || std::atoi(regel.substr(1, p - 1).c_str()) >= AANTAL_VELDEN)
                throw corrupt(r, _TAAL("veldnummer buiten 0..47"));
            veldnr = std::atoi(regel.substr(1, p - 1).c_str());
            label = regel.substr(p + 1);
        } else {
            if (teller >= AANTAL_VELDEN) throw corrupt(r, _TAAL("meer dan 47 velden"));
            veldnr = teller++;
            label = regel;
        }
        TBestSource::t_Layout::t_Veld& veld = slot(veldnr);
        veld.Label = AnsiString(label);
        veld.Label.SetLength(stripstr(veld.Label.data()));

        if (++r >= regels.size()) throw corrupt(r - 1, "");
        const std::string& data = regels[r];
        if (data.size() > kMaxLayoutRegel)
            throw corrupt(r, ZltFormat(_TAAL("regel langer dan {1} tekens"))
                                 << AnsiString(int(kMaxLayoutRegel)));
        if (data.size() < 11) throw corrupt(r, "");
        for (size_t i = 0; i < 11; ++i)
            if (IsCijfer(data[i]) != (i % 3 != 2)) throw corrupt(r, "");
        auto getal = [&](size_t i) { return (data[i] - '0') * 10 + (data[i + 1] - '0'); };
        const int lenGeg = getal(0);
        if (lenGeg > MAX_VELD_LENGTE)
            throw corrupt(r, ZltFormat(_TAAL("veldlengte {1} groter dan {2}"))
                                 << AnsiString(lenGeg) << AnsiString(MAX_VELD_LENGTE));
        if (veldnr == VELD_KAARTNR && lenGeg > MAX_KAARTNR_LENGTE)
            throw corrupt(r, ZltFormat(_TAAL("kaartnummer langer dan {1} cijfers"))
                                 << AnsiString(MAX_KAARTNR_LENGTE));
        veld.LenGeg = lenGeg;
        veld.Regel = getal(3);
        veld.PosLbl = getal(6);
        veld.PosGeg = getal(9);
        veld.Opmaak = AnsiString(data.substr(11));
    }
}

int TBestSource::GetLayout(TStrings* lijst, t_ModeLayout mode) const {
    lijst->Clear();
    for (int i = 0; i < AANTAL_VELDEN; ++i) {
        const t_Layout::t_Veld& veld = m_Layout.m_Velden[i];
        if (veld.LenGeg <= 0) continue;
        switch (mode) {
            case mlLabel:
                lijst->Add(ZonderStrepen(veld.Label));
                break;
            case mlLengte:
                lijst->Add(AnsiString(veld.LenGeg));
                break;
            case mlPosGeg:
                lijst->Add(AnsiString(veld.PosGeg));
                break;
            case mlPosLbl:
                lijst->Add(AnsiString(veld.PosLbl));
                break;
            case mlVeldNr:
                lijst->Add(AnsiString(i));
                break;
            case mlOpmaak:
                lijst->Add(veld.Opmaak);
                break;
            case mlRegel:
            default:
                lijst->Add(AnsiString(veld.Regel));
                break;
        }
    }
    return lijst->Count;
}

AnsiString TBestSource::GetVeldLabel(int veldnr) const {
    return m_Layout[veldnr].Label;
}

int TBestSource::GetVeldLengte(int veldnr) const {
    return m_Layout[veldnr].LenGeg;
}

int TBestSource::BepaalNrVeld(bool synchroon) const {
    if (synchroon) return VELD_KAARTNR;
    int positie = 1;
    for (int i = 1; i <= 41; ++i)
        if (m_Layout.m_Velden[i].LenGeg > 0) ++positie;
    return positie;
}

int TBestSource::GetIndexVelden(std::vector<stIndexVelden>& velden, bool metKaartNr) const {
    velden.clear();
    auto voegToe = [&](int i) {
        velden.push_back({m_Layout.m_Velden[i].Label, i, m_Layout.m_Velden[i].LenGeg});
    };
    if (metKaartNr) voegToe(VELD_KAARTNR);
    if (m_Layout.m_Velden[VELD_MEMO].LenGeg > 0) voegToe(VELD_MEMO);
    for (int i = 43; i < AANTAL_VELDEN; ++i)
        if (m_Layout.m_Velden[i].LenGeg > 0) voegToe(i);
    return static_cast<int>(velden.size());
}

std::vector<AnsiString> TBestSource::GetIndexVeldNamen(bool metMemo) const {
    std::vector<stIndexVelden> velden;
    GetIndexVelden(velden, false);
    std::vector<AnsiString> namen;
    for (const stIndexVelden& veld : velden)
        if (metMemo || veld.VeldNr != VELD_MEMO) namen.push_back(veld.Naam);
    return namen;
}

std::vector<AnsiString> TBestSource::GetIndexVeldWaarden(bool metMemo) const {
    std::vector<stIndexVelden> velden;
    GetIndexVelden(velden, false);
    std::vector<AnsiString> waarden;
    for (const stIndexVelden& veld : velden)
        if (metMemo || veld.VeldNr != VELD_MEMO) waarden.push_back(GetFieldDOS(veld.VeldNr));
    return waarden;
}

// ---- the extra layout

void TBestSource::ReadExtraLayout() {
    m_EDataFile.Close();
    m_ELayout = t_ELayout();
    const AnsiString pad = LayoutPad(".dbg");
    std::string native, inhoud;
    if (!sys::MapPath(pad, native) || !sys::ReadFile(native, inhoud)) {
        if (errno == ENOENT) return;
        throw EMRFileOpen(AnsiString(ZltFormat(_TAAL("Openen van bestand mislukt: {1}")) << pad) + "\n" +
                              FormatWin32Message(sys::ErrnoToWin32(errno)),
                          "TBestSource::ReadExtraLayout()");
    }

    auto fout = [&](const char* tekst, size_t regelnr) {
        return EMRuntime(ZltFormat(_TAAL(tekst)) << pad << AnsiString(int(regelnr)),
                         "TBestSource::ReadExtraLayout()");
    };

    enum { KOP, NAAM, POSITIE, TYPE } toestand = KOP;
    int aantalVelden = 0;
    int recordLengte = 0;
    std::vector<t_ELayoutField> velden;
    const std::vector<std::string> regels = Regels(inhoud);
    for (size_t r = 0; r < regels.size(); ++r) {
        const size_t regelnr = r + 1;
        if (regels[r].size() > kMaxExtraRegel) throw fout("Fout in: {1} regelnummer: {2}", regelnr);
        const std::string regel = AnsiString(regels[r]).Trim().str();
        if (regel.empty() || regel[0] == '#') continue;
        switch (toestand) {
            case KOP:
                if (BegintMet(regel, "{velden}")) {
                    toestand = NAAM;
                } else if (BegintMet(regel, "type")) {
                    if (!WaardeNaIs(regel, m_ELayout.Type))
                        throw fout("Fout in: {1} regelnummer {2}", regelnr);
                } else if (BegintMet(regel, "aantal velden")) {
                    if (!WaardeNaIs(regel, aantalVelden))
                        throw fout("Fout in: {1} regelnummer: {2}", regelnr);
                } else if (BegintMet(regel, "recordlengte")) {
                    if (!WaardeNaIs(regel, recordLengte))
                        throw fout("Fout in: {1} regelnummer: {2}", regelnr);
                } else {
                    throw fout("Fout in: {1} regelnummer: {2}", regelnr);
                }
                break;
            case NAAM: {
                std::string naam = regel;
                while (!naam.empty() && naam.back() == '.') naam.pop_back();
                t_ELayoutField veld;
                veld.Naam = AnsiString(naam).Trim();
                velden.push_back(veld);
                toestand = POSITIE;
                break;
            }
            case POSITIE: {
                t_ELayoutField& veld = velden.back();
                std::string positie = regel;
                while (!positie.empty() && (positie.back() == '!' || positie.back() == '?')) {
                    (positie.back() == '!' ? veld.Uitroep : veld.Verborgen) = true;
                    positie.pop_back();
                }
                const char* p = positie.c_str();
                int32_t* getallen[] = {&veld.Lengte, &veld.Getal2, &veld.Getal3, &veld.Regel, &veld.Kolom};
                for (size_t i = 0; i < 5; ++i) {
                    if (i > 0) {
                        while (*p == ' ') ++p;
                        if (*p++ != '/') throw fout("Fout in: {1} regelnummer: {2}", regelnr);
                    }
                    if (!LeesGetal(p, *getallen[i])) throw fout("Fout in: {1} regelnummer: {2}", regelnr);
                }
                // The record is cut into fields by these lengths.
                if (veld.Lengte < 0 || veld.Lengte > static_cast<int32_t>(kMaxExtraRegel))
                    throw fout("Fout in: {1} regelnummer: {2}", regelnr);
                toestand = TYPE;
                break;
            }
            case TYPE: {
                t_ELayoutField& veld = velden.back();
                const size_t is = regel.find('=');
                if (!BegintMet(regel, "veldtype") || is == std::string::npos)
                    throw fout("Fout in: {1} regelnummer: {2}", regelnr);
                const char* p = regel.c_str() + is + 1;
                int32_t type = -1;
                if (!LeesGetal(p, type) || type < 0 || type > 5)
                    throw fout("Fout in: {1} ongeldig veldtype regelnummer: {2}", regelnr);
                veld.Veldtype = static_cast<uint8_t>(type);
                if (type == 3 && *p == '.') {
                    ++p;
                    int32_t decimalen = 0;
                    if (LeesGetal(p, decimalen)) veld.Decimalen = decimalen;
                } else if (type == 4) {
                    while (*p == ' ') ++p;
                    veld.StandaardJa = *p == 'j' || *p == 'J';
                } else if (type == 5 && *p != '\0') {
                    std::string keuze;
                    for (++p; *p != '\0'; ++p) {
                        if (*p == '/') {
                            veld.Keuzes.push_back(AnsiString(keuze));
                            keuze.clear();
                        } else {
                            keuze += *p;
                        }
                    }
                }
                toestand = NAAM;
                break;
            }
        }
    }
    // A field whose lines were not all read is dropped.
    if (toestand != NAAM && !velden.empty()) velden.pop_back();

    if (static_cast<int>(velden.size()) != aantalVelden)
        throw EMRuntime(AnsiString(ZltFormat(_TAAL("Fout in {1} het aantal gedefinieerde velden")) << pad) +
                            "\n" +
                            _TAAL("in het bestand komt niet overeen met het aantal gedeclareerde velden."),
                        "TBestSource::ReadExtraLayout()");
    int som = 0;
    for (const t_ELayoutField& veld : velden) som += veld.Lengte;
    if (recordLengte == 0) recordLengte = som;
    if (recordLengte != som)
        throw EMRuntime(AnsiString(ZltFormat(_TAAL("Fout in {1} totaal lengte van alle velden")) << pad) +
                            "\n" + _TAAL("stemt niet overeen met de opgegeven recordlengte."),
                        "TBestSource::ReadExtraLayout()");
    m_ELayout.RecordLengte = recordLengte;
    m_ELayout._Fields = std::move(velden);
}

TBestSource::t_ELayoutField TBestSource::GetEFieldLayout(int fieldnr) const {
    ZT_PRECONDITION(fieldnr >= 0);
    ZT_PRECONDITION(fieldnr < (int)m_ELayout._Fields.size());
    return m_ELayout._Fields[static_cast<size_t>(fieldnr)];
}

int TBestSource::VeldEZoek(const AnsiString& veldnaam, t_ZoekMode mode) const {
    ZT_PRECONDITION(!veldnaam.IsEmpty());
    ZT_PRECONDITION(mode >= 0 && mode <= 2);
    // Modes 1 and 2 mean "begins with" and "equals" here.
    const t_ZoekMode regel = mode == zmGelijk ? zmBegintMet : mode == zmBegintMet ? zmGelijk : zmBevat;
    for (size_t i = 0; i < m_ELayout._Fields.size(); ++i)
        if (LabelPast(m_ELayout._Fields[i].Naam, veldnaam, regel)) return static_cast<int>(i);
    return -1;
}

}  // namespace ztlib

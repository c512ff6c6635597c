// The import of the postcode supplier's files into the street table: read
// all lines first (a broken file changes nothing), then store the series,
// then rebuild the street-name chains of the touched buckets.
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/files/Bestanden.h"
#include "Zelto/relations/Postcode.h"
#include "Zelto/relations/RecordTekst.h"
#include "Zelto/storage/Importer.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "forms/Forms.h"
#include "forms/ProgressBar.h"
#include "forms/StdCtrls.h"
#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "system/Clock.h"
#include "system/FileIo.h"
#include "system/Files.h"
#include "system/Paths.h"
#include "system/WinTypes.h"

namespace ztlib {

namespace {

const std::vector<int> kBasisBreedtes = {4, 2, 1, 5, 5, 18, 24, 17, 24, 43, 4, 5, 4, 24, 1, 3};
constexpr int kBasisBreedte = 184;
constexpr int kMutatieBreedte = 385;

const int kBasisVelden[7] = {0, 1, 2, 3, 4, 6, 8};
const int kOudVelden[7] = {2, 3, 4, 5, 6, 8, 10};
const int kNieuwVelden[7] = {18, 19, 20, 21, 22, 24, 26};

std::vector<int> MutatieBreedtes() {
    std::vector<int> b = {1, 16};
    b.insert(b.end(), kBasisBreedtes.begin(), kBasisBreedtes.end());
    b.insert(b.end(), kBasisBreedtes.begin(), kBasisBreedtes.end());
    return b;
}

AnsiString LogPad(const char* naam) {
    return Administratie::Object()->Pad() + "\\" + naam;
}

// A log is read and written whole; the new content replaces the old only
// when all of it was written.
void LaadLog(const AnsiString& pad, TStringList& regels) {
    if (FileExists(pad)) regels.LoadFromFile(pad);
}

void BewaarLog(const AnsiString& pad, const TStringList& regels) {
    std::string native;
    if (!sys::MapPath(pad, native) || !sys::ReplaceFileAtomically(native, regels.GetTextStr().str()))
        throw EMRFile(AnsiString(ZltFormat(_TAAL("Schrijven van bestand mislukt: {1}")) << pad) + "\n" +
                          FormatWin32Message(sys::ErrnoToWin32(errno)),
                      ZT_OPERATION_LOCATION("PostCodeCendris::BewaarLog"));
}

void ZetProgress(TProgressBar* progress, int min, int max, int pos) {
    if (!progress) return;
    progress->SetMin(min);
    progress->SetMax(max);
    progress->SetPosition(pos);
}

// One import at a time in the process: the window thread handles messages
// while an import runs, and a second import on the same files would corrupt
// the chains the first one is writing.
std::atomic<bool> importBezig{false};

class ImportGuard {
public:
    ImportGuard() : ok_(!importBezig.exchange(true)) {}
    ~ImportGuard() {
        if (ok_) importBezig = false;
    }
    bool Ok() const { return ok_; }

private:
    bool ok_;
};

}  // namespace

void PostCodeCendris::UpdateLabel(TLabel* label, const AnsiString& tekst) {
    if (!label) return;
    label->SetCaption(tekst);
    Application->ProcessMessages();
}

int PostCodeCendris::ImporteerBasisBestand(const AnsiString& bestand, TProgressBar* progress, TLabel* label) {
    return Importeer(bestand, progress, label, nullptr, false);
}

int PostCodeCendris::ImporteerMutatieBestand(const AnsiString& bestand, TProgressBar* progress, TLabel* label,
                                             TStrings* meldingen) {
    return Importeer(bestand, progress, label, meldingen, true);
}

int PostCodeCendris::Importeer(const AnsiString& bestand, TProgressBar* progress, TLabel* label,
                               TStrings* meldingen, bool mutatie) {
    ImportGuard guard;
    if (!guard.Ok()) return 0;
    UpdateLabel(label, "");
    m_Mutaties.clear();
    AnsiString header;
    if (!(mutatie ? CheckMutatieFile(bestand, header) : CheckBasisFile(bestand, header))) return 0;
    UpdateLabel(label, mutatie ? _TAAL("Stap 1 van 3: Inlezen mutatiebestand")
                               : _TAAL("Stap 1 van 3: Inlezen basisbestand"));
    std::vector<stImp> regels;
    if (!(mutatie ? InlezenMutatieImport(bestand, regels, progress)
                  : InlezenBasisImport(bestand, regels, progress)))
        return 0;
    UpdateLabel(label, mutatie ? _TAAL("Stap 2 van 3: Importeren mutatiebestand")
                               : _TAAL("Stap 2 van 3: Importeren basisbestand"));
    const int aantal = mutatie ? UpdateHoofdBestand(regels, header, progress, meldingen)
                               : MaakHoofdBestand(regels, header, progress);
    UpdateLabel(label, _TAAL("Stap 3 van 3: Bijwerken indexbestanden"));
    MaakStraatLetterIndex(progress);
    return aantal;
}

bool PostCodeCendris::CheckFile(const AnsiString& bestand, int breedte, AnsiString& header) {
    header = "";
    if (!FileExists(bestand)) return false;
    Importer imp;
    imp.SetBestandsType(BT_VAST);
    imp.SetVeldBreedtes({breedte});
    if (!imp.Open(bestand)) return false;
    std::vector<AnsiString> velden;
    if (!imp.GetNextRegel(velden) || velden.size() != 1 || velden[0].Length() != breedte) return false;
    header = Trim(velden[0].SubString(1, breedte - 1));
    return true;
}

bool PostCodeCendris::CheckBasisFile(const AnsiString& bestand, AnsiString& header) {
    return CheckFile(bestand, kBasisBreedte, header);
}

bool PostCodeCendris::CheckMutatieFile(const AnsiString& bestand, AnsiString& header) {
    return CheckFile(bestand, kMutatieBreedte, header);
}

bool PostCodeCendris::Inlezen(const AnsiString& bestand, const std::vector<int>& breedtes, int stap,
                              std::vector<stImp>& regels, TProgressBar* progress) {
    regels.clear();
    Importer imp;
    imp.SetBestandsType(BT_VAST);
    imp.SetVeldBreedtes(breedtes);
    if (!imp.Open(bestand)) return false;
    ZetProgress(progress, 0, static_cast<int>(imp.GetFileSize()), 0);
    std::vector<AnsiString> velden;
    if (!imp.GetNextRegel(velden)) return true;
    int regelNr = 1;
    for (;;) {
        if (progress && regelNr % stap == 0) progress->SetPosition(static_cast<int>(imp.GetFilePos()));
        if (!imp.GetNextRegel(velden)) break;
        ++regelNr;
        if (velden.size() != breedtes.size()) {
            ErrorMsg(ZltFormat(_TAAL("Fout in regel {1} !")) << AnsiString(regelNr), _TAAL("Importeren"));
            regels.clear();
            return false;
        }
        regels.push_back(stImp{velden});
    }
    // The last line is the trailer.
    if (!regels.empty()) regels.pop_back();
    return true;
}

bool PostCodeCendris::InlezenBasisImport(const AnsiString& bestand, std::vector<stImp>& regels,
                                         TProgressBar* progress) {
    return Inlezen(bestand, kBasisBreedtes, 20, regels, progress);
}

bool PostCodeCendris::InlezenMutatieImport(const AnsiString& bestand, std::vector<stImp>& regels,
                                           TProgressBar* progress) {
    return Inlezen(bestand, MutatieBreedtes(), 10, regels, progress);
}

bool PostCodeCendris::GetData(const stImp& regel, const int (&veldNrs)[7], stData& data) {
    auto veld = [&](int i) {
        const size_t nr = static_cast<size_t>(veldNrs[i]);
        return nr < regel.velden.size() ? Trim(regel.velden[nr]) : AnsiString();
    };
    data.pcnr = StrToIntDef(veld(0), 0);
    data.letters = AnsiUpperCase(veld(1));
    data.soort = veld(2);
    data.huisnr_van = StrToIntDef(veld(3), 0);
    data.huisnr_tot = StrToIntDef(veld(4), 0);
    data.plaats = veld(5);
    data.straat = veld(6);
    if (data.pcnr < 1 || data.pcnr > 9999) return false;
    if (data.letters.Length() != 2) return false;
    for (char c : data.letters.str())
        if (c < 'A' || c > 'Z') return false;
    if (data.soort.IsEmpty()) return false;
    data.letternr = data.letters.str()[0] - 'A';
    data.postcode = Format("%.4d %s", data.pcnr, data.letters);
    return true;
}

void PostCodeCendris::OpenSchrijven(t_CendrisHfdCache& hfd, t_CendrisStraatCache& str) {
    CloseAll();
    hfd.SetFileName(c_NaamCendrisHfd, NONE, false, false);
    str.SetFileName(c_NaamCendrisStraat, NONE, false, false);
}

int PostCodeCendris::MaakHoofdBestand(const std::vector<stImp>& regels, const AnsiString& header,
                                      TProgressBar* progress) {
    CloseAll();
    FileDelete(c_NaamCendrisHfd);
    FileDelete(c_NaamCendrisStraat);
    FileDelete(c_NaamCendrisLog);
    t_CendrisHfdCache hfd;
    t_CendrisStraatCache str;
    OpenSchrijven(hfd, str);
    const int aantalRegels = static_cast<int>(regels.size());
    ZetProgress(progress, 0, aantalRegels, 0);
    int aantal = 0;
    for (int i = 0; i < aantalRegels; ++i) {
        if (progress && i % 20 == 0) progress->SetPosition(i);
        if (i % 1000 == 0) Application->ProcessMessages();
        stData data;
        if (GetData(regels[static_cast<size_t>(i)], kBasisVelden, data) && ToevoegenRecord(hfd, str, data))
            ++aantal;
    }
    LogRegelToevoegen(header);
    hfd.CloseAll();
    str.CloseAll();
    return aantal;
}

int PostCodeCendris::UpdateHoofdBestand(const std::vector<stImp>& regels, const AnsiString& header,
                                        TProgressBar* progress, TStrings* meldingen) {
    t_CendrisHfdCache hfd;
    t_CendrisStraatCache str;
    OpenSchrijven(hfd, str);
    const int aantalRegels = static_cast<int>(regels.size());
    ZetProgress(progress, 0, aantalRegels, 0);
    int aantal = 0;
    for (int i = 0; i < aantalRegels; ++i) {
        if (progress && i % 20 == 0) progress->SetPosition(i);
        if (i % 1000 == 0) Application->ProcessMessages();
        const stImp& regel = regels[static_cast<size_t>(i)];
        stData oud, nieuw;
        const bool oudOk = GetData(regel, kOudVelden, oud);
        const bool nieuwOk = GetData(regel, kNieuwVelden, nieuw);
        const int soort = regel.velden.empty() ? 0 : StrToIntDef(Trim(regel.velden[0]), 0);
        const AnsiString vlaggen = regel.velden.size() > 1 ? Trim(regel.velden[1]) : AnsiString();
        const AnsiString regelNr(i + 1);
        if (soort == 0) {
            if (!oudOk) continue;
            if (VerwijderRecord(hfd, str, oud))
                ++aantal;
            else if (meldingen)
                meldingen->Add(ZltFormat(_TAAL("Regel {1}: Afvoermutatie niet gevonden.")) << regelNr);
        } else if (soort == 1) {
            if (!oudOk || !nieuwOk) continue;
            const int wijziging = WijzigingNodig(vlaggen);
            if (wijziging == 0) continue;
            if (WijzigRecord(hfd, str, oud, nieuw, wijziging))
                ++aantal;
            else if (meldingen)
                meldingen->Add(ZltFormat(_TAAL("Regel {1}: Wijzigingsmutatie niet gevonden.")) << regelNr);
        } else if (soort == 2) {
            if (nieuwOk && ToevoegenRecord(hfd, str, nieuw)) ++aantal;
        }
    }
    LogRegelToevoegen(header);
    hfd.CloseAll();
    str.CloseAll();
    return aantal;
}

bool PostCodeCendris::ToevoegenRecord(t_CendrisHfdCache& hfd, t_CendrisStraatCache& str, const stData& data) {
    WIN_cendris_hfd_strukt hoofd = hfd.Record(data.pcnr);
    rel::ZetVeldTekst(hoofd.plaatsnaam, data.plaats);
    hfd.Store(data.pcnr, hoofd);

    const int32_t nr = str.GetFreeRecord();
    WIN_cendris_straat_strukt rec = rel::LeegRecord<WIN_cendris_straat_strukt>();
    rel::ZetVeldTekst(rec.postcode, Format("%7s", data.postcode));
    rel::ZetVeldTekst(rec.straat, data.straat);
    rec.soort = data.soort.IsEmpty() ? 0 : data.soort.str()[0];
    rec.huisnr_van = data.huisnr_van;
    rec.huisnr_tot = data.huisnr_tot;
    str.Store(nr, rec);

    str.VoegVoorKetting(nr, 0, hfd, data.pcnr, data.letternr);
    int index = GetStraatLetterIndex(data.straat);
    if (index < 0 || index > 37) index = 0;
    str.VoegTussenKetting(nr, 1, hfd, data.pcnr, 100 + index);
    AddMutPostCodeNr(data.pcnr, index);
    return true;
}

bool PostCodeCendris::VerwijderRecord(t_CendrisHfdCache& hfd, t_CendrisStraatCache& str, const stData& data) {
    int32_t gevonden = 0;
    const int32_t limiet = str.RecordCount();
    int32_t stappen = 0;
    WIN_cendris_straat_strukt rec;
    for (int32_t nr = str.EersteRecord(rec, hfd, data.pcnr, data.letternr); nr > 0;
         nr = str.NextRecord(0, rec)) {
        if (++stappen > limiet)
            throw EMRCorrupt(ZltFormat(_TAAL("Keten in bestand {1} is beschadigd.")) << c_NaamCendrisStraat,
                             ZT_OPERATION_LOCATION("PostCodeCendris::VerwijderRecord"));
        if (rel::VeldTekst(rec.postcode) == data.postcode && rel::VeldTekst(rec.straat) == data.straat &&
            !data.soort.IsEmpty() && rec.soort == data.soort.str()[0] && rec.huisnr_van == data.huisnr_van &&
            rec.huisnr_tot == data.huisnr_tot) {
            gevonden = nr;
            break;
        }
    }
    if (gevonden == 0) return false;
    int index = GetStraatLetterIndex(data.straat);
    if (index < 0 || index > 37) index = 0;
    str.NeemUitKetting(gevonden, 1, hfd, data.pcnr, 100 + index);
    str.NeemUitKetting(gevonden, 0, hfd, data.pcnr, data.letternr);
    str.FreeRecord(gevonden);
    AddMutPostCodeNr(data.pcnr, index);
    return true;
}

bool PostCodeCendris::WijzigRecord(t_CendrisHfdCache& hfd, t_CendrisStraatCache& str, const stData& oud,
                                   const stData& nieuw, int soort) {
    if (soort == 2) {
        WIN_cendris_hfd_strukt hoofd = hfd.Record(oud.pcnr);
        rel::ZetVeldTekst(hoofd.plaatsnaam, nieuw.plaats);
        hfd.Store(oud.pcnr, hoofd);
        return true;
    }
    if (!VerwijderRecord(hfd, str, oud)) return false;
    return ToevoegenRecord(hfd, str, nieuw);
}

int PostCodeCendris::WijzigingNodig(const AnsiString& vlaggen) {
    bool reeks = false, plaats = false;
    const std::string& v = vlaggen.str();
    for (size_t i = 0; i < v.size(); ++i) {
        if (v[i] != '1') continue;
        const size_t positie = i + 1;
        if (positie <= 5 || positie == 9) reeks = true;
        if (positie == 7) plaats = true;
    }
    return reeks ? 1 : plaats ? 2 : 0;
}

void PostCodeCendris::AddMutPostCodeNr(int pcnr, int index) {
    auto it = std::find_if(m_Mutaties.begin(), m_Mutaties.end(),
                           [&](const stMutatie& m) { return m.pcnr == pcnr; });
    if (it == m_Mutaties.end()) {
        m_Mutaties.push_back(stMutatie{pcnr, {}});
        it = m_Mutaties.end() - 1;
    }
    if (std::find(it->indexen.begin(), it->indexen.end(), index) == it->indexen.end())
        it->indexen.push_back(index);
}

bool PostCodeCendris::MaakStraatLetterIndex(TProgressBar* progress) {
    t_CendrisHfdCache hfd;
    t_CendrisStraatCache str;
    OpenSchrijven(hfd, str);
    ZetProgress(progress, 0, static_cast<int>(m_Mutaties.size()), 0);
    const int32_t limiet = str.RecordCount();
    for (size_t i = 0; i < m_Mutaties.size(); ++i) {
        if (progress) progress->SetPosition(static_cast<int>(i));
        const stMutatie& mut = m_Mutaties[i];
        const WIN_cendris_hfd_strukt hoofd = hfd.Record(mut.pcnr);
        for (int index : mut.indexen) {
            AnsiString naam;
            int32_t vorige = 0;
            int32_t stappen = 0;
            for (int32_t nr = hoofd.eerste_straat[index]; nr > 0;) {
                if (++stappen > limiet)
                    throw EMRCorrupt(ZltFormat(_TAAL("Keten in bestand {1} is beschadigd."))
                                         << c_NaamCendrisStraat,
                                     ZT_OPERATION_LOCATION("PostCodeCendris::MaakStraatLetterIndex"));
                WIN_cendris_straat_strukt rec = str.Record(nr);
                rec.vorige_naam = 0;
                rec.volgende_naam = 0;
                const AnsiString straat = AnsiLowerCase(rel::VeldTekst(rec.straat));
                if (straat != naam) {
                    rec.vorige_naam = vorige;
                    if (vorige != 0) {
                        WIN_cendris_straat_strukt v = str.Record(vorige);
                        v.volgende_naam = nr;
                        str.Store(vorige, v);
                    }
                    naam = straat;
                    vorige = nr;
                }
                str.Store(nr, rec);
                nr = rec.volgende_straat;
            }
        }
    }
    hfd.CloseAll();
    str.CloseAll();
    return true;
}

void PostCodeCendris::LogRegelToevoegen(const AnsiString& tekst) {
    const AnsiString pad = LogPad(c_NaamCendrisLog);
    TStringList log;
    LaadLog(pad, log);
    log.Add(FormatDateTime("dd-mm-yyyy (hh:nn:ss): ", Now()) + tekst);
    BewaarLog(pad, log);
}

void PostCodeCendris::OpslaanFoutLog(TStrings* meldingen) {
    const AnsiString pad = LogPad(c_NaamCendrisFoutLog);
    TStringList log;
    LaadLog(pad, log);
    log.Add(FormatDateTime("dd-mm-yyyy (hh:nn:ss)", Now()));
    if (meldingen) log.AddStrings(meldingen);
    log.Add("");
    log.Add("");
    BewaarLog(pad, log);
}

bool PostCodeCendris::GetLog(TStrings* log) {
    if (!log) return false;
    log->Clear();
    const AnsiString pad = LogPad(c_NaamCendrisLog);
    if (!FileExists(pad)) return false;
    log->LoadFromFile(pad);
    return true;
}

}  // namespace ztlib

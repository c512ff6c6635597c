// Card groups: the group layout (".grl"), the group data file (".grp", one
// 16-byte record per card record) and the group index sets.
#include <cerrno>
#include <cstring>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "system/FileIo.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

// Longest line of a group layout.
constexpr size_t kMaxGroepRegel = 255;

struct GroepWoord {
    t_GroepNaam naam;
    const char* woord;
};
constexpr GroepWoord kGroepWoorden[] = {
    {gnKlant, "klant"},       {gnLeverancier, "leverancier"}, {gnOpdrachtgever, "opdrachtgever"},
    {gnDebiteur, "debiteur"}, {gnCrediteur, "crediteur"},     {gnProspect, "prospect"},
    {gnDealer, "dealer"},     {gnSpeciaal, "speciaal"},       {gnActueel, "actueel"},
    {gnActief, "actief"},     {gnNietActief, "niet actief"},  {gnUitlopend, "uitlopend"},
};

bool IsCijfer(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// ---- the layout

int TBestSource::t_GroepenLayout::GroepNr(char letter) const {
    if (letter == 0) return -1;
    for (int g = 0; g < MAX_AANTAL_GROEPEN; ++g)
        if (m_Groepen[static_cast<size_t>(g)].Letter == letter) return g;
    return -1;
}

int TBestSource::t_GroepenLayout::GroepNr(const AnsiString& tekst) const {
    const AnsiString zoek = tekst.LowerCase();
    for (int g = 0; g < MAX_AANTAL_GROEPEN; ++g)
        if (m_Groepen[static_cast<size_t>(g)].Omschrijving.LowerCase().Pos(zoek) > 0) return g;
    return -1;
}

int TBestSource::t_GroepenLayout::GroepNr(t_GroepNaam naam) const {
    for (const GroepWoord& w : kGroepWoorden) {
        if (w.naam != naam) continue;
        const int g = GroepNr(AnsiString(w.woord));
        if (g < 0 && naam == gnCrediteur) return GroepNr(AnsiString("leverancier"));
        return g;
    }
    return -1;
}

t_GroepNaam TBestSource::t_GroepenLayout::GroepNaam(int positie) const {
    for (const GroepWoord& w : kGroepWoorden)
        if (GroepNr(w.naam) == positie) return w.naam;
    return gnGeen;
}

int TBestSource::t_GroepenLayout::GetAantalIngebruik() const {
    int aantal = 0;
    for (const t_Groep& groep : m_Groepen) aantal += groep.Letter != 0;
    return aantal;
}

bool TBestSource::t_GroepenLayout::Contains(const bool* groepen, t_GroepNaam naam) const {
    const int g = GroepNr(naam);
    return g >= 0 && groepen && groepen[g];
}

void TBestSource::t_GroepenLayout::Opslaan(const AnsiString& bestNaam) const {
    std::string tekst = "@" + m_LayoutNaam.str() + "\r\n";
    for (int g = 0; g < MAX_AANTAL_GROEPEN; ++g) {
        const t_Groep& groep = m_Groepen[static_cast<size_t>(g)];
        if (groep.Omschrijving.IsEmpty()) continue;
        tekst += groep.Omschrijving.str() + "\r\n";
        tekst += AnsiString().sprintf("%02d/", g + 1).str() + std::string(1, groep.Letter) + "\r\n";
    }
    const AnsiString pad = Administratie::Object()->Pad() + "\\" + bestNaam + ".grl";
    std::string native;
    if (!sys::MapPath(pad, native) || !sys::ReplaceFileAtomically(native, tekst))
        throw EMRFile(AnsiString(ZltFormat(_TAAL("Schrijven van bestand mislukt: {1}")) << pad) + "\n" +
                          FormatWin32Message(sys::ErrnoToWin32(errno)),
                      ZT_OPERATION_LOCATION("TBestSource::t_GroepenLayout::Opslaan"));
}

int TBestSource::ReadGroepenLayout() {
    m_GroepenLayout = t_GroepenLayout();
    m_GroepenFile.CloseAll();

    std::string native, inhoud;
    const AnsiString pad = Administratie::Object()->Pad() + "\\" + GetBestNaam() + ".grl";
    if (!sys::MapPath(pad, native) || !sys::ReadFile(native, inhoud)) return 0;

    // The lines with whether a line break ended them.
    struct Regel {
        std::string tekst;
        bool compleet;
    };
    std::vector<Regel> regels;
    for (size_t begin = 0; begin < inhoud.size();) {
        const size_t lf = inhoud.find('\n', begin);
        std::string tekst = inhoud.substr(begin, lf == std::string::npos ? std::string::npos : lf - begin);
        if (!tekst.empty() && tekst.back() == '\r') tekst.pop_back();
        if (tekst.size() > kMaxGroepRegel)
            throw Exception("[int scanf_s(FILE *, char *, int)] buffer te klein");
        regels.push_back({tekst, lf != std::string::npos});
        begin = lf == std::string::npos ? inhoud.size() : lf + 1;
    }

    if (regels.empty() || regels[0].tekst.empty() || regels[0].tekst[0] != '@') return -1;
    m_GroepenLayout.m_LayoutNaam = regels[0].tekst.substr(1);
    for (size_t r = 1; r < regels.size(); r += 2) {
        if (r + 1 >= regels.size()) return -1;
        const Regel& code = regels[r + 1];
        if (!code.compleet || code.tekst.size() < 3 || !IsCijfer(code.tekst[0]) || !IsCijfer(code.tekst[1]) ||
            code.tekst[2] != '/')
            return -1;
        const int nr = (code.tekst[0] - '0') * 10 + (code.tekst[1] - '0');
        if (nr < 1 || nr > t_GroepenLayout::MAX_AANTAL_GROEPEN) return -1;
        t_Groep& groep = m_GroepenLayout.Groep(nr - 1);
        groep.Omschrijving = regels[r].tekst;
        groep.Letter = code.tekst.size() > 3 ? code.tekst[3] : 0;
    }
    m_GroepenLayout.m_Actief = true;
    m_GroepenFile.SetFileName(GetBestNaam() + ".grp", NONE, false, true);
    return 0;
}

// ---- group records

bool TBestSource::IsLid(const DOS_dbsgrp_strukt& rec, int groep) const {
    const char letter = m_GroepenLayout.m_Groepen[static_cast<size_t>(groep)].Letter;
    return letter != 0 && rec.Groep[groep] == letter;
}

void TBestSource::GroepVlaggen(const DOS_dbsgrp_strukt& rec, bool* groepen) const {
    for (int g = 0; g < t_GroepenLayout::MAX_AANTAL_GROEPEN; ++g) groepen[g] = IsLid(rec, g);
}

void TBestSource::GetGroepen(long record_nr) {
    ZT_PRECONDITION(record_nr > 0);
    if (!m_GroepenLayout.m_Actief) return;
    m_GroepData = m_GroepenFile.Record(static_cast<int32_t>(record_nr));
}

void TBestSource::PutGroepen(long record_nr) {
    ZT_PRECONDITION(record_nr > 0);
    if (!m_GroepenLayout.m_Actief) return;
    m_GroepenFile.Store(static_cast<int32_t>(record_nr), m_GroepData);
}

void TBestSource::PutGroepen(long record_nr, const bool* groepen) {
    ZT_PRECONDITION(record_nr > 0);
    if (!m_GroepenLayout.m_Actief) return;
    for (int g = 0; g < t_GroepenLayout::MAX_AANTAL_GROEPEN; ++g) {
        const char letter = m_GroepenLayout.m_Groepen[static_cast<size_t>(g)].Letter;
        m_GroepData.Groep[g] = groepen && groepen[g] ? letter : 0;
    }
    PutGroepen(record_nr);
}

void TBestSource::GetGroepenData(bool* groepen) const {
    if (!m_GroepenLayout.m_Actief) return;
    GroepVlaggen(m_GroepData, groepen);
}

void TBestSource::GetGroepenData(long recnr_pnt, bool* groepen) const {
    ZT_PRECONDITION(recnr_pnt > 0);
    if (!m_GroepenLayout.m_Actief) {
        ClearGroepenData(groepen);
        return;
    }
    const DOS_dbsgrp_strukt rec = m_GroepenFile.Record(static_cast<int32_t>(recnr_pnt));
    GroepVlaggen(rec, groepen);
}

bool TBestSource::LeesGroepenDataDirect(long recnr, bool* groepen) {
    if (!m_GroepenLayout.m_Actief) {
        ClearGroepenData(groepen);
        return false;
    }
    GetGroepen(recnr);
    GetGroepenData(groepen);
    return true;
}

void TBestSource::ClearGroepenData(bool* groepen) {
    for (int g = 0; g < t_GroepenLayout::MAX_AANTAL_GROEPEN; ++g) groepen[g] = false;
}

int TBestSource::EersteGroep(const bool* groepen) {
    if (!groepen) return -1;
    for (int g = 0; g < t_GroepenLayout::MAX_AANTAL_GROEPEN; ++g)
        if (groepen[g]) return g;
    return -1;
}

int TBestSource::GetGroepIndexValue() const {
    if (!m_GroepenLayout.m_Actief) return -1;
    bool groepen[t_GroepenLayout::MAX_AANTAL_GROEPEN];
    GroepVlaggen(m_GroepData, groepen);
    return EersteGroep(groepen);
}

int TBestSource::GetGroepIndexValue(long recnr) const {
    if (!m_GroepenLayout.m_Actief) return -1;
    bool groepen[t_GroepenLayout::MAX_AANTAL_GROEPEN];
    GetGroepenData(recnr, groepen);
    return EersteGroep(groepen);
}

t_GroepNaam TBestSource::GetRelGroepVerkoop() const {
    if (!m_GroepenLayout.m_Actief) return gnGeen;
    if (m_GroepenLayout.GroepNr(gnDebiteur) >= 0) return gnDebiteur;
    if (m_GroepenLayout.GroepNr(gnKlant) >= 0) return gnKlant;
    return gnGeen;
}

t_GroepNaam TBestSource::GetRelGroepInkoop() const {
    if (!m_GroepenLayout.m_Actief) return gnGeen;
    return m_GroepenLayout.GroepNr(gnCrediteur) >= 0 ? gnCrediteur : gnGeen;
}

// ---- group index sets

void TBestSource::OpenGroepIndex(int groep) {
    if (groep < 0 || groep >= t_GroepenLayout::MAX_AANTAL_GROEPEN) return;
    auto& set = m_GrpIndexen[static_cast<size_t>(groep)];
    const char letter = m_GroepenLayout.m_Groepen[static_cast<size_t>(groep)].Letter;
    if (!set.empty() || letter == 0 || !m_GroepenLayout.m_Actief) return;
    // Positions as in the standard set; a group has no card-number index.
    set.push_back(std::make_unique<BestIndex>(this, VELD_MEMO, 0, letter));
    set.push_back(nullptr);
    for (int i = 43; i < AANTAL_VELDEN; ++i)
        if (m_Layout.m_Velden[i].LenGeg > 0) set.push_back(std::make_unique<BestIndex>(this, i, 0, letter));
    if (m_Journaal) KoppelIndexen(set);
}

void TBestSource::CloseGroepIndex(int groep) {
    if (groep == 0) {
        for (auto& set : m_GrpIndexen) set.clear();
    } else if (groep > 0 && groep < t_GroepenLayout::MAX_AANTAL_GROEPEN) {
        m_GrpIndexen[static_cast<size_t>(groep)].clear();
    }
}

void TBestSource::SetGroepIndex(int groep) {
    m_GroepIndex =
        m_GroepenLayout.m_Actief && groep >= 0 && groep < t_GroepenLayout::MAX_AANTAL_GROEPEN ? groep : -1;
}

void TBestSource::InsertGrpIndexen(const DOS_dbsgrp_strukt& groepen, long recnr) {
    if (!m_GroepenLayout.m_Actief) return;
    for (int g = 0; g < t_GroepenLayout::MAX_AANTAL_GROEPEN; ++g) {
        if (!IsLid(groepen, g)) continue;
        OpenGroepIndex(g);
        for (auto& index : m_GrpIndexen[static_cast<size_t>(g)]) {
            if (!index) continue;
            index->VoegToe(static_cast<int32_t>(recnr));
            NaWijziging(*index);
        }
    }
}

void TBestSource::ReorderGrpIndexen(long recnr, const bool* nieuw, const TStrings* oud,
                                    const DOS_dbsgrp_strukt& oudeGroepen) {
    if (!m_GroepenLayout.m_Actief) return;
    const int32_t r = static_cast<int32_t>(recnr);
    for (int g = 0; g < t_GroepenLayout::MAX_AANTAL_GROEPEN; ++g) {
        if (m_GroepenLayout.m_Groepen[static_cast<size_t>(g)].Letter == 0) continue;
        const bool was = IsLid(oudeGroepen, g);
        const bool wordt = nieuw ? nieuw[g] : was;
        if (!was && !wordt) continue;
        OpenGroepIndex(g);
        for (auto& index : m_GrpIndexen[static_cast<size_t>(g)]) {
            if (!index) continue;
            if (was && wordt)
                index->Herschik(r, oud);
            else if (was)
                index->NeemUit(r, oud);
            else
                index->VoegToe(r);
            NaWijziging(*index);
        }
    }
}

}  // namespace ztlib

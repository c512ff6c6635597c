#include "Zelto/articles/BtwGroepen.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/files/Bestanden.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"

namespace ztlib {

BtwGroepen* BtwGroepen::s_Object = nullptr;

namespace {

std::mutex g_ObjectLock;
// Set once the singleton is complete, so readers need no lock.
std::atomic<BtwGroepen*> g_Gereed{nullptr};

// Periods before this year are not uploaded: the branch table starts here.
constexpr int kEersteUploadJaar = 2001;

AnsiString StdGrbNaam(int jaar) {
    return AnsiString().sprintf("%s\\stdgrb%02d.bst", Administratie::Object()->Pad().c_str(), jaar % 100);
}

// The lines of a text file. False when the file does not exist; a file
// that is there but cannot be read raises, so that a write never replaces
// what could not be read.
bool LeesRegels(const AnsiString& naam, std::vector<std::string>& regels) {
    regels.clear();
    if (!FileExists(naam)) return false;
    TStringList lijst;
    lijst.LoadFromFile(naam);
    for (int i = 0; i < lijst.Count; ++i) regels.push_back(lijst.Get(i).str());
    return true;
}

std::vector<std::string> Velden(const std::string& regel) {
    std::vector<std::string> velden;
    size_t i = 0;
    while (i < regel.size()) {
        while (i < regel.size() && regel[i] == ' ') ++i;
        if (i == regel.size()) break;
        const size_t begin = i;
        while (i < regel.size() && regel[i] != ' ') ++i;
        velden.push_back(regel.substr(begin, i - begin));
    }
    return velden;
}

// The leading number of a text with a point as decimal separator; 0 when
// it starts with none.
double LeidendGetal(const std::string& tekst) {
    size_t i = 0;
    if (i < tekst.size() && (tekst[i] == '-' || tekst[i] == '+')) ++i;
    const size_t cijfers = i;
    while (i < tekst.size() && std::isdigit(static_cast<unsigned char>(tekst[i]))) ++i;
    bool gezien = i > cijfers;
    if (i < tekst.size() && tekst[i] == '.') {
        const size_t na = ++i;
        while (i < tekst.size() && std::isdigit(static_cast<unsigned char>(tekst[i]))) ++i;
        gezien = gezien || i > na;
    }
    return gezien ? std::strtod(tekst.substr(0, i).c_str(), nullptr) : 0.0;
}

}  // namespace

BtwGroepen* BtwGroepen::GetObjectA() {
    if (BtwGroepen* object = g_Gereed.load(std::memory_order_acquire)) return object;
    std::lock_guard<std::mutex> lock(g_ObjectLock);
    if (!s_Object) {
        // Published only once read: a failed read leaves no half table.
        auto* nieuw = new BtwGroepen();
        try {
            nieuw->Inlezen();
        } catch (...) {
            delete nieuw;
            throw;
        }
        s_Object = nieuw;
        g_Gereed.store(nieuw, std::memory_order_release);
    }
    return s_Object;
}

void BtwGroepen::DestroyObject() {
    std::lock_guard<std::mutex> lock(g_ObjectLock);
    g_Gereed.store(nullptr, std::memory_order_release);
    delete s_Object;
    s_Object = nullptr;
}

void BtwGroepen::Inlezen() {
    m_Jaren.clear();
    std::vector<int> jaren;
    if (!FindFiles("stdgrb.bst", YEAR2, nullptr, &jaren)) {
        m_EersteJaar = 2012;
        BtwPerc jaar;
        for (int mnd = 1; mnd <= 12; ++mnd) {
            jaar.Perc(1, mnd) = 6.0;
            jaar.Perc(2, mnd) = mnd <= 9 ? 19.0 : 21.0;
        }
        m_Jaren.push_back(jaar);
        return;
    }
    m_EersteJaar = jaren.front();
    RecordCache<WIN_btwperc_strukt> maanden("btwpct", YEAR2, true, false);
    for (int j = jaren.front(); j <= jaren.back(); ++j) {
        BtwPerc jaar;
        if (InlezenStdGrb(j, jaar)) {
            for (int code = 1; code <= 4; ++code) {
                const WIN_btwperc_strukt& rec = maanden.Record(j, code);
                if (rec.Actief == 0.0) continue;
                for (int mnd = 1; mnd <= 12; ++mnd) jaar.Perc(code, mnd) = rec.Perc[mnd - 1];
            }
        } else if (!m_Jaren.empty()) {
            const BtwPerc& vorig = m_Jaren.back();
            for (int code = 1; code <= 4; ++code)
                for (int mnd = 1; mnd <= 12; ++mnd) jaar.Perc(code, mnd) = vorig.Perc(code, 12);
        }
        m_Jaren.push_back(jaar);
    }
}

double BtwGroepen::getBtwPerc(short code, TDateTime datum) const {
    int jaar, mnd, dag;
    DecodeDate(datum, jaar, mnd, dag);
    return getBtwPerc(code, jaar, mnd);
}

double BtwGroepen::getBtwPerc(short code, int jaar, int mnd) const {
    ZT_PRECONDITION(mnd >= 1 && mnd <= 12);
    ZT_PRECONDITION(code >= 0 && code <= 4);
    if (code == 0) return 0.0;
    if (jaar < m_EersteJaar) return m_Jaren.front().Perc(code, 1);
    if (jaar > GetLaatsteJaar()) return m_Jaren.back().Perc(code, 12);
    return m_Jaren[static_cast<size_t>(jaar - m_EersteJaar)].Perc(code, mnd);
}

int BtwGroepen::getAantal(TDateTime datum) const {
    int jaar, mnd, dag;
    DecodeDate(datum, jaar, mnd, dag);
    return getAantal(jaar, mnd);
}

int BtwGroepen::getAantal(int jaar, int mnd) const {
    if (jaar < m_EersteJaar) {
        jaar = m_EersteJaar;
        mnd = 1;
    } else if (jaar > GetLaatsteJaar()) {
        jaar = GetLaatsteJaar();
        mnd = 12;
    }
    const BtwPerc& perc = m_Jaren[static_cast<size_t>(jaar - m_EersteJaar)];
    int aantal = 0;
    while (aantal < 4 && perc.Perc(aantal + 1, mnd) > 0.0) ++aantal;
    return aantal;
}

bool BtwGroepen::GetBtwPerJaar(int jaar, double perc[5]) {
    for (int k = 0; k < 5; ++k) perc[k] = 0.0;
    std::vector<std::string> regels;
    if (!LeesRegels(StdGrbNaam(jaar), regels)) return false;
    for (int k = 1; k <= 4; ++k) {
        if (regels.size() < static_cast<size_t>(9 + k)) return false;
        const std::vector<std::string> velden = Velden(regels[static_cast<size_t>(8 + k)]);
        if (velden.size() == 3) perc[k] = LeidendGetal(velden[2]);
    }
    return true;
}

void BtwGroepen::PutBtwPerJaar(int jaar, const double perc[5]) {
    const AnsiString naam = StdGrbNaam(jaar);
    std::vector<std::string> regels;
    LeesRegels(naam, regels);
    if (regels.size() < 14) {
        regels.assign(9, "0000");
        regels.insert(regels.end(), 4, "0000 0000 0.00");
        regels.push_back("0");
    }
    for (int k = 1; k <= 4; ++k) {
        std::string& regel = regels[static_cast<size_t>(8 + k)];
        std::vector<std::string> velden = Velden(regel);
        if (velden.size() < 3) throw EStringListError(Format("List index out of bounds (%d)", 2));
        velden[2] = AnsiString().sprintf("%.2lf", perc[k]).str();
        regel.clear();
        for (size_t i = 0; i < velden.size(); ++i) regel += (i ? " " : "") + velden[i];
    }
    if (!StringList::SaveToFile(regels, naam.str()))
        throw EMRFile(AnsiString(ZltFormat(_TAAL("Schrijven van bestand mislukt: {1}")) << naam) + "\n" +
                          FormatWin32Message(GetLastError()),
                      ZT_OPERATION_LOCATION("BtwGroepen::PutBtwPerJaar"));
}

bool BtwGroepen::InlezenStdGrb(int jaar, BtwPerc& perc) {
    double jaarPerc[5];
    if (!GetBtwPerJaar(jaar, jaarPerc)) return false;
    for (int code = 1; code <= 4; ++code)
        for (int mnd = 1; mnd <= 12; ++mnd) perc.Perc(code, mnd) = jaarPerc[code];
    return true;
}

bool BtwGroepen::Upload() const {
    if (!DombrinActief()) return true;
    try {
        PgConnShrdPtr conn = OpenDombrinConnection();
        ZeltoPostgres::PgTransaction transactie(conn, "");
        conn->Query("DELETE FROM fin_btw_tarief WHERE iso3land = 'NLD' AND btw_code BETWEEN 1 AND 4");
        auto voegToe = [&](int code, TDateTime begin, TDateTime eind, double perc) {
            ZeltoPostgres::PgParams params;
            params.Add(AnsiString("NLD"), 1043);
            params.Add(code, 23);
            params.AddDate(begin, 1082);
            params.AddDate(eind, 1082);
            params.Add(perc, 1700);
            conn->QueryParam(
                "INSERT INTO fin_btw_tarief (iso3land, btw_code, dt_begin, dt_eind, perc) VALUES ($1, $2, "
                "$3, $4, $5)",
                params);
        };
        for (short code = 1; code <= 4; ++code) {
            TDateTime begin = EncodeDate(kEersteUploadJaar, 1, 1);
            double perc = getBtwPerc(code, kEersteUploadJaar, 1);
            // The walk starts where the periods start: months before 2001
            // would give periods that end before they begin.
            for (int jaar = std::max(m_EersteJaar, kEersteUploadJaar); jaar <= GetLaatsteJaar(); ++jaar) {
                for (int mnd = 1; mnd <= 12; ++mnd) {
                    const double maand = getBtwPerc(code, jaar, mnd);
                    if (maand == perc) continue;
                    const TDateTime eerste = EncodeDate(jaar, mnd, 1);
                    voegToe(code, begin, eerste - 1, perc);
                    begin = eerste;
                    perc = maand;
                }
            }
            voegToe(code, begin, EncodeDate(2100, 12, 31), perc);
        }
        transactie.Commit();
        return true;
    } catch (const ZeltoPostgres::PgException& e) {
        CustomScrollError("Fout tijdens het aanpassen van de BTW tarieven in dombrin.", e,
                          "BTW synchronisatie");
        return false;
    }
}

}  // namespace ztlib

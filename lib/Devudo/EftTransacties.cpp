#include "Devudo/EftTransacties.h"

#include <fcntl.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "Devudo/KasBestanden.h"
#include "Devudo/ZadirSettings.h"
#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/storage/DosDatum.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordFile.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/FileIo.h"
#include "system/Paths.h"

namespace Devudo {

namespace {

constexpr int32_t kBlokGrootte = 256;

// "%-n.ns": cut to n, padded with blanks to n, then the terminating zero.
template <size_t N>
void SchrijfVast(char (&veld)[N], const AnsiString& tekst) {
    std::snprintf(veld, N, "%-*.*s", static_cast<int>(N - 1), static_cast<int>(N - 1), tekst.c_str());
}

template <size_t N>
AnsiString LeesVast(const char (&veld)[N]) {
    return TrimRight(ztlib::LeesNaamVeld(veld, N));
}

[[noreturn]] void Mislukt(const AnsiString& pad) {
    throw ztlib::EMRFile(ZltFormat(_TAAL("Opslaan van pintransactie mislukt: {1}")) << pad,
                         ZT_SOURCE_LOCATION);
}

// Syncs a file and reports a failure: an approved payment that is not on
// disk must not be reported as stored.
void SyncBestand(const AnsiString& pad) {
    sys::UniqueFd fd(::open(sys::NativePath(pad).c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.Valid() || !ztlib::StorageSync(fd.Get())) Mislukt(pad);
}

}  // namespace

EftTransactieAccess::EftTransactieAccess(int zadir)
    : m_Zadir(zadir),
      m_Records(SKAddDir(c_NaamEftTransHfd, zadir), ztlib::YEAR2, false, false),
      m_Bonnen(SKAddDir(c_NaamEftTransBon, zadir), kBlokGrootte) {}

EftTransactieAccess::~EftTransactieAccess() {
    m_Records.CloseAll();
    m_Bonnen.CloseAll();
}

int EftTransactieAccess::Opslaan(EftTransactie& efttrans) {
    if (efttrans.m_Nr.jaar <= 0)
        throw ztlib::EMLogic("Voorwaarde niet voldaan: efttrans.m_Nr.m_Jaar > 0", ZT_SOURCE_LOCATION);
    const int jaar = efttrans.m_Nr.jaar;
    auto rec = ztlib::LeegRecord<tv_kas_eft_transactie>();
    rec.mutNr = static_cast<int32_t>(efttrans.m_MuNr);
    rec.bedrag = efttrans.m_Bedrag;
    rec.code = static_cast<int32_t>(static_cast<signed char>(efttrans.m_Code));
    ztlib::DateToDatumTijd(rec.kasTijd, efttrans.m_KasTijd);
    ztlib::DateToDatumTijd(rec.terminalTijd, efttrans.m_TerminalTijd);
    SchrijfVast(rec.terminal, efttrans.m_Terminal);
    SchrijfVast(rec.transactie, efttrans.m_Transactie);
    SchrijfVast(rec.kaart, efttrans.m_Kaart);
    rec.vlaggen = efttrans.m_Handtekening ? 1 : 0;
    const int nr = m_Records.RecordCount(jaar) + 1;

    std::string tekst;
    for (size_t i = 0; i < efttrans.m_Regels.size(); ++i) {
        if (i > 0) tekst += '\n';
        tekst += efttrans.m_Regels[i].str();
    }
    // The receipt text first, synced: a record on disk never names a blob
    // that is not.
    ztlib::BlobFile* bonnen = m_Bonnen.GetBlobFile(jaar);
    rec.blob = static_cast<int32_t>(bonnen->Nieuw(tekst.data(), static_cast<int>(tekst.size())));
    SyncBestand(bonnen->GetFullPath());
    m_Records.Store(jaar, nr, rec);
    // The year's file: the two-digit year before the extension.
    std::string naam = c_NaamEftTransHfd.str();
    char jj[3];
    std::snprintf(jj, sizeof jj, "%02d", jaar % 100);
    naam.insert(naam.rfind('.'), jj);
    SyncBestand(ztlib::RecordFileImpl::ResolveName(SKAddDir(AnsiString(naam), m_Zadir)));
    // A file made by this store is only durable once its folder is synced.
    const std::string map =
        sys::NativePath(ztlib::Administratie::Object()->Pad() + "\\" + SKAddDir("", m_Zadir));
    if (!sys::SyncFolder(map.substr(0, map.find_last_not_of('/') + 1))) Mislukt(AnsiString(map));
    return nr;
}

void EftTransactieAccess::Inlezen(const ztlib::JaarNr& key, EftTransactie& efttrans) {
    const tv_kas_eft_transactie rec = m_Records.Record(key);
    efttrans = EftTransactie();
    efttrans.m_Nr = key;
    efttrans.m_MuNr = rec.mutNr;
    efttrans.m_Bedrag = rec.bedrag;
    efttrans.m_Code = static_cast<char>(rec.code & 0xFF);
    efttrans.m_KasTijd = ztlib::DatumTijdToDate(rec.kasTijd);
    efttrans.m_TerminalTijd = ztlib::DatumTijdToDate(rec.terminalTijd);
    efttrans.m_Terminal = LeesVast(rec.terminal);
    efttrans.m_Transactie = LeesVast(rec.transactie);
    efttrans.m_Kaart = LeesVast(rec.kaart);
    efttrans.m_Handtekening = (rec.vlaggen & 1) != 0;
    if (rec.blob <= 0) return;
    ztlib::BlobFile* bonnen = m_Bonnen.GetBlobFile(key.jaar);
    const long grootte = bonnen->Grote(rec.blob);
    if (grootte <= 0) return;
    std::string tekst(static_cast<size_t>(grootte), '\0');
    bonnen->Inlezen(rec.blob, tekst.data());
    size_t begin = 0;
    for (size_t lf; (lf = tekst.find('\n', begin)) != std::string::npos; begin = lf + 1)
        efttrans.m_Regels.push_back(AnsiString(tekst.substr(begin, lf - begin)));
    efttrans.m_Regels.push_back(AnsiString(tekst.substr(begin)));
}

int EftTransactieAccess::Count(int jaar) {
    return m_Records.RecordCount(jaar);
}

void EftTransactieAccess::Connect(int jaar, const std::vector<long>& records, long mutNr) {
    const size_t n = records.size();
    for (size_t i = 0; i < n; ++i) {
        const int32_t nr = static_cast<int32_t>(records[i]);
        tv_kas_eft_transactie rec = m_Records.Record(jaar, nr);
        rec.mutNr = static_cast<int32_t>(mutNr);
        if (i > 0) rec.vorige = static_cast<int32_t>(records[i - 1]);
        if (n >= 2) rec.volgende = i + 1 < n ? static_cast<int32_t>(records[i + 1]) : 0;
        m_Records.Store(jaar, nr, rec);
    }
    m_Records.FlushAll();
}

EftKaartnaamNaarBetaalwijze::EftKaartnaamNaarBetaalwijze() {
    TMemIniFile* ini = ZadirSettings::GetAdminIni("eftkaart");
    m_Standaard = static_cast<t_TvBetaalWijze>(ini->ReadInteger("Algemeen", "Standaard", 1));
    const int secties[] = {1, 2, 3, 4, 13, 14, 15, 16, 17, 18, 19, 20};
    for (int n : secties) {
        const AnsiString sectie = "BW" + IntToStr(n);
        TStringList sleutels;
        ini->ReadSection(sectie, &sleutels);
        for (int i = 0; i < sleutels.GetCount(); ++i) {
            const AnsiString naam = AnsiLowerCase(Trim(ini->ReadString(sectie, sleutels.Get(i), "")));
            if (!naam.IsEmpty()) m_Kaarten[naam] = static_cast<t_TvBetaalWijze>(n);
        }
    }
}

t_TvBetaalWijze EftKaartnaamNaarBetaalwijze::GetBetaalwijzeVoorKaart(const AnsiString& kaartnaam) const {
    const auto it = m_Kaarten.find(AnsiLowerCase(kaartnaam));
    return it == m_Kaarten.end() ? m_Standaard : it->second;
}

}  // namespace Devudo

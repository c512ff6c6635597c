#include "Zelto/cards/BestSource.h"

#include <cstring>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"

#include "Zelto/text/Getallen.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/CodePage.h"
#include "rtl/SysUtils.h"
#include "system/IniFiles.h"

namespace ztlib {

namespace {

// A text read as a whole number; 0 when it is none.
long AlsGetal(const AnsiString& tekst) {
    return StrToIntDef(tekst.Trim(), 0);
}

}  // namespace

TBestSource::TBestSource(const AnsiString& naam) : TBestSource(0, naam) {}

TBestSource::TBestSource(int adminNr, const AnsiString& naam)
    : m_Velden(std::make_unique<TStringList>()), m_EValues(std::make_unique<TStringList>()) {
    for (int i = 0; i < AANTAL_VELDEN; ++i) m_Velden->Add("");
    SetBestandsNaam(adminNr, naam);
}

TBestSource::~TBestSource() {
    try {
        CloseBest();
    } catch (...) {
    }
}

void TBestSource::InitBestSource(const AnsiString& naam) {
    SetBestandsNaam(0, naam);
}

void TBestSource::InitBestSource(int adminNr, const AnsiString& naam) {
    SetBestandsNaam(adminNr, naam);
}

void TBestSource::SetBestandsNaam(int adminNr, const AnsiString& naam) {
    const AnsiString bestNaam = naam;  // may be our own GetBestNaam()
    const int slash = bestNaam.LastDelimiter("\\");
    m_Naam = bestNaam.SubString(slash + 1, bestNaam.Length() - slash);
    m_Dir = bestNaam.SubString(1, slash);
    if (adminNr > 0) m_Dir = AnsiString().sprintf("..\\admin%03d\\", adminNr) + m_Dir;

    m_DataFile.Close();
    m_EDataFile.Close();
    m_CurrentRecord = 0;

    ReadLayout();
    ReadExtraLayout();

    m_RelIndexKey = 0;
    m_RelIndexen.clear();
    CloseGroepIndex(0);
    m_GroepIndex = -1;
    m_GroepData = DOS_dbsgrp_strukt{};
    m_Filiaal.reset();
    m_SleutelVeld = m_SleutelRel = m_ZoekVeld = m_RecNr = m_ZoekRel = 0;
    m_Sleutel = m_Van = m_Tot = AnsiString();
    m_Filter = nullptr;
    ReadGroepenLayout();
    m_ExtraIndexVeld = -1;
    TIniFile ini(Administratie::Object()->Pad() + "\\roruzove.ini");
    const AnsiString extraIndex = ini.ReadString("BestSource" + m_Naam.UpperCase(), "ExtraIndex", "");
    if (!extraIndex.IsEmpty()) {
        const int veld = VeldZoek(extraIndex, zmBevat);
        if (veld > 0) m_ExtraIndexVeld = veld;
    }
    MaakFiliaal();
}

void TBestSource::CloseBest() {
    m_DataFile.Close();
    m_EDataFile.Close();
    for (auto& index : m_RelIndexen) index->SluitBestanden();
    for (auto& index : m_StdIndexen) index->SluitBestanden();
    m_GroepenFile.CloseAll();
    for (auto& set : m_GrpIndexen)
        for (auto& index : set)
            if (index) index->SluitBestanden();
    m_CurrentRecord = 0;
}

AnsiString TBestSource::GetBestNaam() const {
    return m_Dir + m_Naam;
}

AnsiString TBestSource::LayoutPad(const char* extensie) const {
    return Administratie::Object()->Pad() + "\\" + GetBestNaam() + extensie;
}

void TBestSource::OpenDataFile() {
    if (!m_DataFile.IsOpen())
        m_DataFile.Open(static_cast<uint32_t>(m_Layout.m_RecordLengte), GetBestNaam(), false, true);
}

void TBestSource::OpenEDataFile() {
    if (!m_EDataFile.IsOpen())
        m_EDataFile.Open(static_cast<uint32_t>(m_ELayout.RecordLengte), GetBestNaam() + ".exg", false, true);
}

long TBestSource::AantalRecords() const {
    const_cast<TBestSource*>(this)->OpenDataFile();
    return m_DataFile.GetAantal();
}

void TBestSource::Flush() {
    if (m_DataFile.IsOpen()) m_DataFile.Flush();
    for (auto& index : m_StdIndexen) index->Flush();
    if (m_ExtraIndexVeld > 0)
        for (auto& index : m_RelIndexen) index->Flush();
    m_GroepenFile.FlushAll();
    for (auto& set : m_GrpIndexen)
        for (auto& index : set)
            if (index) index->Flush();
}

void TBestSource::SetFlushMode(bool autoFlush) {
    m_DataFile.Close();
    m_DataFile.Open(static_cast<uint32_t>(m_Layout.m_RecordLengte), GetBestNaam(), false, autoFlush);
}

// ---- field orders

void TBestSource::TStringsPack(const TStrings* bron, bool synchroon, TStrings* doel) const {
    doel->Clear();
    for (int i = 0; i < AANTAL_VELDEN; ++i)
        if (synchroon || m_Layout.m_Velden[i].LenGeg > 0) doel->Add(bron->Get(i));
}

void TBestSource::TStringsUnpack(const TStrings* bron, bool synchroon, TStrings* doel) const {
    if (synchroon) {
        doel->Assign(bron);
        return;
    }
    if (doel->Count != AANTAL_VELDEN) {
        doel->Clear();
        for (int i = 0; i < AANTAL_VELDEN; ++i) doel->Add("");
    }
    int volgende = 0;
    for (int i = 0; i < AANTAL_VELDEN; ++i)
        doel->Put(i, m_Layout.m_Velden[i].LenGeg > 0 ? bron->Get(volgende++) : AnsiString());
}

// ---- raw records

int TBestSource::VeldOffset(int veldnr) const {
    int offset = 0;
    for (int i = 0; i < veldnr; ++i) offset += m_Layout.m_Velden[i].LenGeg;
    return offset;
}

AnsiString TBestSource::LeesVeld(const char* record, int veldnr) const {
    const char* begin = record + VeldOffset(veldnr);
    const size_t lengte = static_cast<size_t>(m_Layout.m_Velden[veldnr].LenGeg);
    const void* nul = std::memchr(begin, 0, lengte);
    const std::string oem(begin, nul ? static_cast<const char*>(nul) - begin : lengte);
    return AnsiString(rtl::OemToAnsi(oem)).Trim();
}

int TBestSource::Get(long record_nr) {
    ZT_PRECONDITION(record_nr > 0);
    OpenDataFile();
    std::string record(static_cast<size_t>(m_Layout.m_RecordLengte), '\0');
    const int aantal = m_DataFile.Get(static_cast<int32_t>(record_nr), record.data());
    for (int i = 0; i < AANTAL_VELDEN; ++i)
        m_Velden->Put(i, m_Layout.m_Velden[i].LenGeg > 0 ? LeesVeld(record.data(), i) : AnsiString());
    m_CurrentRecord = record_nr;
    return aantal;
}

int TBestSource::Put(long record_nr) {
    ZT_PRECONDITION(record_nr > 0);
    OpenDataFile();
    std::string record;
    record.reserve(static_cast<size_t>(m_Layout.m_RecordLengte));
    for (int i = 0; i < AANTAL_VELDEN; ++i) {
        const size_t lengte = static_cast<size_t>(m_Layout.m_Velden[i].LenGeg);
        if (lengte == 0) continue;
        std::string waarde = rtl::AnsiToOem(m_Velden->Get(i).str());
        waarde.resize(lengte, ' ');
        record += waarde;
    }
    return m_DataFile.Put(static_cast<int32_t>(record_nr), record.data());
}

AnsiString TBestSource::GetDirect(long recnr, int veldnr) {
    ZT_PRECONDITION(recnr > 0);
    ZT_PRECONDITION((veldnr >= 0) && (veldnr <= 47));
    OpenDataFile();
    std::string record(static_cast<size_t>(m_Layout.m_RecordLengte), '\0');
    m_DataFile.Get(static_cast<int32_t>(recnr), record.data());
    return m_Layout.m_Velden[veldnr].LenGeg > 0 ? LeesVeld(record.data(), veldnr) : AnsiString();
}

void TBestSource::GetExtra(long record_nr) {
    ZT_PRECONDITION(record_nr > 0);
    m_EValues->Clear();
    if (m_ELayout._Fields.empty()) return;
    OpenEDataFile();
    std::string record(static_cast<size_t>(m_ELayout.RecordLengte), '\0');
    m_EDataFile.Get(static_cast<int32_t>(record_nr), record.data());
    size_t offset = 0;
    for (const t_ELayoutField& veld : m_ELayout._Fields) {
        const size_t lengte = static_cast<size_t>(veld.Lengte);
        const char* begin = record.data() + offset;
        const void* nul = std::memchr(begin, 0, lengte);
        AnsiString waarde =
            AnsiString(std::string(begin, nul ? static_cast<const char*>(nul) - begin : lengte)).Trim();
        offset += lengte;
        if (waarde.IsEmpty()) {
            switch (veld.Veldtype) {
                case 1:
                case 2:
                    waarde = "0";
                    break;
                case 3:
                    waarde = Dbl2Str(0.0, veld.Lengte, veld.Decimalen, false);
                    break;
                case 4:
                    waarde = veld.StandaardJa ? "j" : "n";
                    break;
                case 5:
                    waarde = veld.Keuzes.empty() ? AnsiString() : veld.Keuzes.front();
                    break;
                default:
                    break;
            }
        }
        m_EValues->Add(waarde);
    }
}

long TBestSource::GetFreeRecord() {
    if (Get(1) == 0) {
        for (int i = 0; i < AANTAL_VELDEN; ++i) m_Velden->Put(i, "");
        m_Velden->Put(0, "1");
        m_Velden->Put(1, "0");
        Put(1);
    }
    const long vrij = AlsGetal(m_Velden->Get(1));
    long nieuw;
    if (vrij <= 0) {
        nieuw = AantalRecords() + 1;
        m_Velden->Put(0, AnsiString(nieuw));
    } else {
        // A head that points outside the file, or at a record holding a card,
        // would hand out a card's record: the new card would overwrite it.
        if (vrij < 2 || vrij > AantalRecords() || AlsGetal(GetDirect(vrij, VELD_KAARTNR)) != 0)
            throw EMRFileCorrupt(
                ZltFormat(_TAAL("De lijst met vrije records van {1} is beschadigd: record {2} is niet vrij."))
                    << GetBestNaam() << AnsiString(vrij),
                ZT_OPERATION_LOCATION("TBestSource::GetFreeRecord"));
        nieuw = vrij;
        Get(vrij);
        const AnsiString volgende = AnsiString(AlsGetal(m_Velden->Get(1)));
        Get(1);
        m_Velden->Put(1, volgende);
    }
    Put(1);
    return nieuw;
}

void TBestSource::VrijRecord(long recnr) {
    Get(1);
    const AnsiString vrij = m_Velden->Get(1).IsEmpty() ? AnsiString("0") : m_Velden->Get(1);
    m_Velden->Put(1, AnsiString(recnr));
    Put(1);
    for (int i = 0; i < AANTAL_VELDEN; ++i) m_Velden->Put(i, "");
    m_Velden->Put(1, vrij);
    m_Velden->Put(VELD_KAARTNR, AnsiString::StringOfChar('0', m_Layout.m_Velden[VELD_KAARTNR].LenGeg));
    Put(recnr);
    m_CurrentRecord = recnr;
}

// ---- reading cards

int TBestSource::ReadRecordBasis(TStrings* velden, long recnr, bool synchroon, long* kaartnr) {
    ZT_PRECONDITION(recnr > 0);
    const int aantal = Get(recnr);
    if (m_GroepenLayout.m_Actief) GetGroepen(recnr);
    if (kaartnr) *kaartnr = AlsGetal(m_Velden->Get(VELD_KAARTNR));
    if (velden) TStringsPack(m_Velden.get(), synchroon, velden);
    return aantal;
}

int TBestSource::ReadRecord(TStrings* velden, long recnr, long* kaartnr) {
    return ReadRecordBasis(velden, recnr, false, kaartnr);
}

int TBestSource::ReadRecordS(TStrings* velden, long recnr, long* kaartnr) {
    return ReadRecordBasis(velden, recnr, true, kaartnr);
}

void TBestSource::GetStringListS(TStrings* velden) const {
    if (velden) velden->Assign(m_Velden.get());
}

long TBestSource::ReadKaartNrBasis(long kaartnr, TStrings* velden, bool synchroon) {
    if (velden) velden->Clear();
    const long recnr = m_StdIndexen[1]->Zoek(AnsiString(kaartnr), true);
    if (recnr > 0 && velden) ReadRecordBasis(velden, recnr, synchroon, nullptr);
    return recnr;
}

long TBestSource::ReadKaartNr(long kaartnr, TStrings* velden) {
    return ReadKaartNrBasis(kaartnr, velden, false);
}

long TBestSource::ReadKaartNrS(long kaartnr, TStrings* velden) {
    return ReadKaartNrBasis(kaartnr, velden, true);
}

long TBestSource::ReadEKaart(long kaartnr, TStrings* velden) {
    const long recnr = ReadKaartNrBasis(kaartnr, nullptr, false);
    if (recnr > 0) ReadERecord(recnr, velden);
    return recnr;
}

// ---- index maintenance

std::vector<std::unique_ptr<BestIndex>> TBestSource::MaakIndexen(long relKey) {
    std::vector<std::unique_ptr<BestIndex>> indexen;
    indexen.push_back(std::make_unique<BestIndex>(this, VELD_MEMO, relKey, 0));
    indexen.push_back(std::make_unique<BestIndex>(this, VELD_KAARTNR, relKey, 0));
    for (int i = 43; i < AANTAL_VELDEN; ++i)
        if (m_Layout.m_Velden[i].LenGeg > 0)
            indexen.push_back(std::make_unique<BestIndex>(this, i, relKey, 0));
    return indexen;
}

void TBestSource::NaWijziging(BestIndex& index) {
    // Inside a change the journal's commit syncs every file once.
    if (m_DataFile.GetAutoFlush() && !m_Journaal) index.Flush();
}

void TBestSource::SetIndex(long relKey) {
    if (relKey == 0 || relKey == m_RelIndexKey) return;
    m_RelIndexen = MaakIndexen(relKey);
    m_RelIndexKey = relKey;
    if (m_Journaal) KoppelIndexen(m_RelIndexen);
}

void TBestSource::InsertStdIndexen(long recnr) {
    for (auto& index : m_StdIndexen) {
        index->VoegToe(recnr);
        NaWijziging(*index);
    }
}

void TBestSource::InsertRelIndexen(const TStrings* velden, long recnr) {
    if (m_ExtraIndexVeld <= 0) return;
    const long key = AlsGetal(velden->Get(m_ExtraIndexVeld));
    if (key <= 0) return;
    SetIndex(key);
    for (auto& index : m_RelIndexen) {
        index->VoegToe(recnr);
        NaWijziging(*index);
    }
}

void TBestSource::ReorderStdIndexen(long recnr, const TStrings* oud) {
    for (auto& index : m_StdIndexen) {
        index->Herschik(recnr, oud);
        NaWijziging(*index);
    }
}

void TBestSource::ReorderRelIndexen(long recnr, long nieuweKey, long oudeKey, const TStrings* oud) {
    if (nieuweKey != oudeKey) {
        if (oudeKey > 0) {
            SetIndex(oudeKey);
            for (auto& index : m_RelIndexen) {
                index->NeemUit(recnr, oud);
                NaWijziging(*index);
            }
        }
        if (nieuweKey > 0) {
            SetIndex(nieuweKey);
            for (auto& index : m_RelIndexen) {
                index->VoegToe(recnr);
                NaWijziging(*index);
            }
        }
    } else if (nieuweKey > 0) {
        SetIndex(nieuweKey);
        for (auto& index : m_RelIndexen) {
            index->Herschik(recnr, oud);
            NaWijziging(*index);
        }
    }
}

void TBestSource::ReadERecord(long recnr, TStrings* velden) {
    ZT_PRECONDITION(recnr > 0);
    GetExtra(recnr);
    if (velden) velden->Assign(m_EValues.get());
}

AnsiString TBestSource::GetEField(int veldnr) const {
    if (veldnr < 0) return AnsiString();
    ZT_PRECONDITION(veldnr < m_EValues->Count);
    return m_EValues->Get(veldnr);
}

}  // namespace ztlib

// Card filters, full-text scans over the raw records, ranged searches and
// positioning by key through the index sets.
#include <algorithm>
#include <cstring>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/text/TextUtil.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/CodePage.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

long AlsGetal(const AnsiString& tekst) {
    return StrToIntDef(tekst.Trim(), 0);
}

bool AlsDatum(const AnsiString& tekst, double& waarde) {
    TDateTime datum;
    if (!TryStrToDateTime(tekst, datum)) return false;
    waarde = datum.Val;
    return true;
}

}  // namespace

// ---- filters

void TBestSource::AbstractFilter::ClearFilters(std::vector<AbstractFilter*>& filters) {
    for (AbstractFilter* filter : filters) delete filter;
    filters.clear();
}

TBestSource::RangeFilter::RangeFilter(int veldnr, const AnsiString& van, const AnsiString& tot)
    : m_VeldNr(veldnr), m_Van(van.LowerCase()), m_Tot(tot.LowerCase()) {}

bool TBestSource::RangeFilter::TestCard(const TStrings* card) {
    ZT_PRECONDITION(card != 0);
    const AnsiString w = card->Get(m_VeldNr).LowerCase();
    return AnsiCompareStr(m_Van, w.SubString(1, m_Van.Length())) <= 0 &&
           AnsiCompareStr(w.SubString(1, m_Tot.Length()), m_Tot) <= 0;
}

TBestSource::DateRangeFilter::DateRangeFilter(int veldnr, double van, double tot)
    : m_VeldNr(veldnr), m_Van(van), m_Tot(tot) {}

bool TBestSource::DateRangeFilter::TestCard(const TStrings* card) {
    ZT_PRECONDITION(card != 0);
    double waarde;
    return AlsDatum(card->Get(m_VeldNr), waarde) && m_Van <= waarde && waarde <= m_Tot;
}

TBestSource::DateEqualFilter::DateEqualFilter(int veldnr, double datum) : m_VeldNr(veldnr), m_Datum(datum) {}

bool TBestSource::DateEqualFilter::TestCard(const TStrings* card) {
    ZT_PRECONDITION(card != 0);
    double waarde;
    return AlsDatum(card->Get(m_VeldNr), waarde) && waarde == m_Datum;
}

TBestSource::PartFilter::PartFilter(int veldnr, const AnsiString& deel)
    : m_VeldNr(veldnr), m_Deel(deel.LowerCase()) {}

bool TBestSource::PartFilter::TestCard(const TStrings* card) {
    ZT_PRECONDITION(card != 0);
    return !m_Deel.IsEmpty() && card->Get(m_VeldNr).LowerCase().Pos(m_Deel) > 0;
}

TBestSource::DblRangeFilter::DblRangeFilter(int veldnr, double van, double tot)
    : m_VeldNr(veldnr), m_Van(van), m_Tot(tot) {}

bool TBestSource::DblRangeFilter::TestCard(const TStrings* card) {
    ZT_PRECONDITION(card != 0);
    const double x = StrToDbl(card->Get(m_VeldNr));
    return m_Van <= x && x <= m_Tot;
}

TBestSource::DblEqualFilter::DblEqualFilter(int veldnr, double waarde) : m_VeldNr(veldnr), m_Waarde(waarde) {}

bool TBestSource::DblEqualFilter::TestCard(const TStrings* card) {
    ZT_PRECONDITION(card != 0);
    return StrToDbl(card->Get(m_VeldNr)) == m_Waarde;
}

TBestSource::EmptyFilter::EmptyFilter(int veldnr) : m_VeldNr(veldnr) {}

bool TBestSource::EmptyFilter::TestCard(const TStrings* card) {
    ZT_PRECONDITION(card != 0);
    return card->Get(m_VeldNr).IsEmpty();
}

TBestSource::NegateFilter::NegateFilter(AbstractFilter* filter) : m_Filter(filter) {}

TBestSource::NegateFilter::~NegateFilter() {
    delete m_Filter;
}

bool TBestSource::NegateFilter::TestCard(const TStrings* card) {
    ZT_PRECONDITION(card != 0);
    return !m_Filter->TestCard(card);
}

TBestSource::OrFilter::~OrFilter() {
    ClearFilters(m_Filters);
}

void TBestSource::OrFilter::AddFilter(AbstractFilter* filter) {
    ZT_PRECONDITION(filter != 0);
    m_Filters.push_back(filter);
}

bool TBestSource::OrFilter::TestCard(const TStrings* card) {
    ZT_PRECONDITION(card != 0);
    for (AbstractFilter* filter : m_Filters)
        if (filter->TestCard(card)) return true;
    return false;
}

TBestSource::AndFilter::~AndFilter() {
    ClearFilters(m_Filters);
}

void TBestSource::AndFilter::AddFilter(AbstractFilter* filter) {
    ZT_PRECONDITION(filter != NULL);
    m_Filters.push_back(filter);
}

bool TBestSource::AndFilter::TestCard(const TStrings* card) {
    ZT_PRECONDITION(card != 0);
    for (AbstractFilter* filter : m_Filters)
        if (!filter->TestCard(card)) return false;
    return true;
}

// ---- scans

bool TBestSource::ScanRecords(const AnsiString& tekst, std::vector<t_ScanResult>& resultaat,
                              const t_ScanCallback& voortgang, const bool* groepen) {
    std::vector<AnsiString> stukken;
    ExtractString(tekst, stukken, ' ');
    std::vector<std::string> woorden;
    for (const AnsiString& stuk : stukken)
        if (!stuk.Trim().IsEmpty()) woorden.push_back(rtl::AnsiToOem(stuk.Trim().str()));

    const size_t lengte = static_cast<size_t>(m_Layout.m_RecordLengte);
    if (lengte == 0) return !resultaat.empty();
    const size_t nummerOffset = static_cast<size_t>(VeldOffset(VELD_KAARTNR));
    const size_t nummerLengte = static_cast<size_t>(m_Layout.m_Velden[VELD_KAARTNR].LenGeg);
    const int32_t blok = std::max<int32_t>(static_cast<int32_t>(65536 / lengte), 16);
    std::string buffer(static_cast<size_t>(blok) * lengte, '\0');
    const bool metGroepen = groepen && m_GroepenLayout.m_Actief;

    const int32_t n = static_cast<int32_t>(AantalRecords());
    for (int32_t r = 2; r <= n;) {
        if (voortgang && !voortgang(r, n)) break;
        const int32_t gelezen = m_DataFile.Get(r, std::min(blok, n - r + 1), buffer.data());
        if (gelezen <= 0) break;
        for (int32_t j = 0; j < gelezen; ++j) {
            char* record = buffer.data() + static_cast<size_t>(j) * lengte;
            const std::string nummer(record + nummerOffset, nummerLengte);
            if (StrToIntDef(AnsiString(nummer.c_str()).Trim(), 0) <= 0) continue;
            for (size_t i = 0; i < lengte; ++i)
                if (record[i] >= 'A' && record[i] <= 'Z')
                    record[i] = static_cast<char>(record[i] - 'A' + 'a');
            t_ScanResult gevonden;
            gevonden.RecNr = r + j;
            bool alle = true;
            for (const std::string& woord : woorden) {
                bool ergens = false;
                size_t offset = 0;
                for (int s = 0; s <= 41 && m_Layout.m_Velden[s].LenGeg > 0; ++s) {
                    const size_t veldLengte = static_cast<size_t>(m_Layout.m_Velden[s].LenGeg);
                    if (std::string_view(record + offset, veldLengte).find(woord) != std::string_view::npos) {
                        gevonden.VeldNrs.push_back(s);
                        ergens = true;
                    }
                    offset += veldLengte;
                }
                if (!ergens) {
                    alle = false;
                    break;
                }
            }
            if (!alle) continue;
            if (metGroepen) {
                bool vlaggen[t_GroepenLayout::MAX_AANTAL_GROEPEN];
                GetGroepenData(r + j, vlaggen);
                bool lid = false;
                for (int g = 0; g < t_GroepenLayout::MAX_AANTAL_GROEPEN; ++g)
                    lid = lid || (vlaggen[g] && groepen[g]);
                if (!lid) continue;
            }
            resultaat.push_back(std::move(gevonden));
        }
        r += gelezen;
    }
    return !resultaat.empty();
}

bool TBestSource::ScanRecords(const AnsiString& tekst, std::vector<long>& recnrs,
                              const t_ScanCallback& voortgang, const bool* groepen) {
    std::vector<t_ScanResult> resultaat;
    ScanRecords(tekst, resultaat, voortgang, groepen);
    for (const t_ScanResult& r : resultaat) recnrs.push_back(r.RecNr);
    return !resultaat.empty();
}

bool TBestSource::ScanRecords(const AnsiString& tekst, std::vector<long>& recnrs,
                              const t_ScanCallback& voortgang) {
    return ScanRecords(tekst, recnrs, voortgang, nullptr);
}

// ---- searching through an index

BestIndex& TBestSource::ZoekIndex(int veldnr, long relKey) {
    const std::vector<std::unique_ptr<BestIndex>>* set = &m_StdIndexen;
    if (relKey != 0) {
        set = &m_RelIndexen;
    } else if (m_GroepIndex >= 0 && veldnr != VELD_KAARTNR) {
        OpenGroepIndex(m_GroepIndex);
        set = &m_GrpIndexen[static_cast<size_t>(m_GroepIndex)];
    }
    // By slot: the extra index slots need not form an unbroken run.
    for (const auto& index : *set)
        if (index && index->GetVeldNr() == veldnr) return *index;
    throw EMLOutOfRange(ZltFormat(_TAAL("{1} heeft geen index op veld {2}."))
                            << GetBestNaam() << AnsiString(veldnr),
                        ZT_OPERATION_LOCATION("TBestSource::ZoekIndex"));
}

bool TBestSource::VoorbijTot(int veldnr, const AnsiString& tot) const {
    if (veldnr == VELD_KAARTNR) return AlsGetal(m_Velden->Get(VELD_KAARTNR)) > AlsGetal(tot);
    return tot.str() < m_Velden->Get(veldnr).LowerCase().SubString(1, tot.Length()).str();
}

long TBestSource::FindFirst(const AnsiString& van, const AnsiString& tot, int veldnr, AbstractFilter* filter,
                            TStrings* velden, long relKey) {
    if (relKey != 0) SetIndex(relKey);
    BestIndex& index = ZoekIndex(veldnr, relKey);
    m_Van = van;
    m_Tot = tot;
    m_ZoekVeld = veldnr;
    m_ZoekRel = static_cast<int32_t>(relKey);
    m_Filter = filter;
    m_RecNr = 0;

    int32_t r;
    if (veldnr == VELD_KAARTNR) {
        const long n = AlsGetal(van);
        r = index.Zoek(AnsiString(n), false);
        if (r == 0) return 0;
        const long c = AlsGetal(m_Velden->Get(VELD_KAARTNR));
        if (c < n || c > AlsGetal(tot)) return 0;
    } else {
        r = index.Zoek(van.LowerCase(), false);
        if (r == 0) return 0;
        const AnsiString v = m_Velden->Get(veldnr);
        if (AnsiCompareText(van, v) > 0 || AnsiCompareText(tot, v.SubString(1, tot.Length())) < 0) return 0;
    }
    while (filter && !filter->TestCard(m_Velden.get())) {
        r = index.Volgende(r);
        if (r == 0) return 0;
        ReadRecord(nullptr, r);
        if (VoorbijTot(veldnr, tot)) return 0;
    }
    m_RecNr = r;
    if (velden) TStringsPack(m_Velden.get(), false, velden);
    return m_RecNr;
}

long TBestSource::FindNext(TStrings* velden) {
    ZT_PRECONDITION(m_RecNr > 0);
    BestIndex& index = ZoekIndex(m_ZoekVeld, m_ZoekRel);
    int32_t r = m_RecNr;
    m_RecNr = 0;
    do {
        r = index.Volgende(r);
        if (r == 0) return 0;
        ReadRecord(nullptr, r);
        if (VoorbijTot(m_ZoekVeld, m_Tot)) return 0;
    } while (m_Filter && !m_Filter->TestCard(m_Velden.get()));
    m_RecNr = r;
    if (velden) TStringsPack(m_Velden.get(), false, velden);
    return m_RecNr;
}

long TBestSource::FirstRecord(TStrings* velden, const AnsiString& sleutel, int veldnr, long relKey) {
    if (relKey != 0) SetIndex(relKey);
    BestIndex& index = ZoekIndex(veldnr, relKey);
    m_Sleutel = sleutel;
    m_SleutelVeld = veldnr;
    m_SleutelRel = static_cast<int32_t>(relKey);
    const int32_t r = index.Zoek(sleutel, false);
    if (r <= 0) return 0;
    ReadRecord(velden, r);
    return r;
}

long TBestSource::FirstRecordExact(TStrings* velden, const AnsiString& sleutel, int veldnr, long relKey) {
    const long r = FirstRecord(nullptr, sleutel, veldnr, relKey);
    if (r <= 0) {
        if (velden) velden->Clear();
        return r;
    }
    auto past = [&] {
        if (veldnr == VELD_KAARTNR) return AlsGetal(m_Velden->Get(VELD_KAARTNR)) == AlsGetal(sleutel);
        return m_Velden->Get(veldnr).TrimRight().AnsiCompareIC(sleutel) == 0;
    };
    long resultaat = 0;
    if (past()) {
        resultaat = r;
        const long volgende = NextRecord(nullptr, r);
        if (volgende > 0) {
            ReadRecord(nullptr, volgende);
            if (past()) resultaat = -r;
        }
    }
    if (resultaat != 0)
        ReadRecord(velden, r);
    else if (velden)
        velden->Clear();
    return resultaat;
}

long TBestSource::NextRecord(TStrings* velden, long recnr) {
    ZT_PRECONDITION(recnr > 0);
    const int32_t volgende = ZoekIndex(m_SleutelVeld, m_SleutelRel).Volgende(static_cast<int32_t>(recnr));
    ReadRecord(velden, recnr);
    return volgende;
}

long TBestSource::PrevRecord(TStrings* velden, long recnr) {
    ZT_PRECONDITION(recnr > 0);
    const int32_t vorige = ZoekIndex(m_SleutelVeld, m_SleutelRel).Vorige(static_cast<int32_t>(recnr));
    ReadRecord(velden, recnr);
    return vorige;
}

}  // namespace ztlib

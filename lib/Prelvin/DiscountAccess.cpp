#include "Prelvin/DiscountAccess.h"

#include <memory>

#include "Zelto/EZelto.h"
#include "Zelto/files/Bestanden.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordJournal.h"
#include "rtl/Exception.h"

namespace Discount {

const char* const c_DiscountLockNaam = "discount";

namespace {

const char* const kAlgemeen = "discount_algemeen.zltd";
const char* const kAlgemeenKopie = "discount_algemeen.~zltd";
const char* const kJournaal = "discount.jnl";

// Holds the lock "discount" for one save; recursive within the thread, so a
// caller that already holds it nests.
class DiscountLock {
public:
    DiscountLock() {
        if (!ztlib::LockFileNoGui(c_DiscountLockNaam))
            throw Exception("Kortingsbestanden zijn in gebruik [DiscountAccess]");
    }
    ~DiscountLock() { ztlib::UnlockFileNoGui(c_DiscountLockNaam); }
    DiscountLock(const DiscountLock&) = delete;
    DiscountLock& operator=(const DiscountLock&) = delete;
};

// Every rule is converted before the first write, so a rule without
// price kind changes nothing.
std::vector<WIN_discount_struct> Records(const std::vector<DiscountRule>& rules) {
    std::vector<WIN_discount_struct> records(rules.size());
    for (size_t i = 0; i < rules.size(); ++i) rules[i].AssignTo(records[i]);
    return records;
}

// Reports i * 100 / n after rule i when it differs from the last report, so
// 0 and 100 are never reported.
class Voortgang {
public:
    Voortgang(const DiscountAccess::ProgressCallback& progress, size_t n) : m_Progress(progress), m_N(n) {}
    void Na(size_t i) {
        const int percent = static_cast<int>(i * 100 / m_N);
        if (m_Progress && percent != m_Last) {
            m_Progress(percent);
            m_Last = percent;
        }
    }

private:
    const DiscountAccess::ProgressCallback& m_Progress;
    size_t m_N;
    int m_Last = 0;
};

bool IsArtRecord(const WIN_discount_struct& r, long artikelNr) {
    return r.artfilt_type == 3 && r.art_nr == artikelNr;
}

const ArticleFilterNumber* ArtNumber(const DiscountRule& rule) {
    return dynamic_cast<const ArticleFilterNumber*>(rule.GetArtFilter());
}

}  // namespace

DiscountAccess::DiscountAccess()
    : m_Algemeen(kAlgemeen, ztlib::NONE, false, false),
      m_Datum("discount_datum.zltd", ztlib::NONE, false, false),
      m_Klant("discount_klant.zltd", ztlib::NONE, false, false),
      m_KlantIdx("discount_klant_idx.zltd", ztlib::NONE, false, false),
      m_KlantGrpIdx("discount_klantgrp_idx.zltd", ztlib::NONE, false, false) {}

DiscountAccess::~DiscountAccess() = default;

void DiscountAccess::CloseAll() {
    m_Algemeen.CloseAll();
    m_Datum.CloseAll();
    m_Klant.CloseAll();
    m_KlantIdx.CloseAll();
    m_KlantGrpIdx.CloseAll();
}

void DiscountAccess::LoadGlobalRules(const LoadCallback& callback) {
    const int32_t total = m_Algemeen.RecordCount();
    const int32_t blok = ztlib::RecordCache<WIN_discount_struct>::ScanBlock();
    std::vector<WIN_discount_struct> buffer(static_cast<size_t>(blok));
    for (int32_t start = 1; start <= total; start += blok) {
        const int32_t n = m_Algemeen.Records(start, std::min(blok, total - start + 1), buffer.data());
        if (n <= 0) return;  // the file shrank under the scan
        for (int32_t i = 0; i < n; ++i) {
            DiscountRule rule;
            rule.LoadFrom(buffer[static_cast<size_t>(i)]);
            if (!callback(rule, start + i, total)) return;
        }
    }
}

void DiscountAccess::SaveGlobalRules(const std::vector<DiscountRule>& rules,
                                     const ProgressCallback& progress) {
    const std::vector<WIN_discount_struct> records = Records(rules);
    DiscountLock lock;
    ztlib::FileCopy(kAlgemeen, kAlgemeenKopie);  // a first save has nothing to copy
    ztlib::RecordJournal journaal(kJournaal);
    journaal.Attach(m_Algemeen);
    m_Algemeen.Clear();
    Voortgang voortgang(progress, records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        m_Algemeen.Store(static_cast<int32_t>(i + 1), records[i]);
        voortgang.Na(i);
    }
    journaal.Commit();
    UpdateDbGlobal(rules);
}

void DiscountAccess::WalkChain(int32_t first,
                               const std::function<bool(int32_t, const WIN_discount_struct&)>& visit) {
    if (first <= 0) return;
    m_Klant.LoopKeten(0, first,
                      [&](int32_t nr, const WIN_discount_struct__vrijelijst& r) { return visit(nr, r); });
}

void DiscountAccess::LoadRelationRules(long, long relIdx, const LoadCallback& callback) {
    const WIN_discount_relidx_struct idx = m_KlantIdx.Record(static_cast<int32_t>(relIdx));
    long nr = 0;
    WalkChain(idx.first, [&](int32_t, const WIN_discount_struct& r) {
        DiscountRule rule;
        rule.LoadFrom(r);
        return callback(rule, ++nr, idx.count);
    });
}

void DiscountAccess::LoadRelGroupRules(long group, const LoadCallback& callback) {
    const WIN_discount_relgrpidx_struct idx = m_KlantGrpIdx.Record(static_cast<int32_t>(group));
    long nr = 0;
    WalkChain(idx.first, [&](int32_t, const WIN_discount_struct& r) {
        DiscountRule rule;
        rule.LoadFrom(r);
        return callback(rule, ++nr, idx.count);
    });
}

void DiscountAccess::LoadRelGroupRules(long group, std::vector<DiscountRule>& rules) {
    LoadRelGroupRules(group, [&](DiscountRule& rule, long, long) {
        rules.push_back(rule);
        return true;
    });
}

void DiscountAccess::LoadRelGroupRules(long group, long artikelNr, std::vector<DiscountRule>& rules) {
    const WIN_discount_relgrpidx_struct idx = m_KlantGrpIdx.Record(static_cast<int32_t>(group));
    WalkChain(idx.first, [&](int32_t, const WIN_discount_struct& r) {
        if (IsArtRecord(r, artikelNr)) {
            rules.emplace_back();
            rules.back().LoadFrom(r);
        }
        return true;
    });
}

void DiscountAccess::WriteChain(int32_t& first, int32_t& last, const std::vector<DiscountRule>& rules,
                                const ProgressCallback& progress) {
    const std::vector<WIN_discount_struct> records = Records(rules);
    m_Klant.VerwijderKetting(0, first, last);
    Voortgang voortgang(progress, records.size());
    for (size_t i = 0; i < records.size(); ++i) {
        const int32_t nr = m_Klant.GetFreeRecord();
        WIN_discount_struct__vrijelijst rec{};
        static_cast<WIN_discount_struct&>(rec) = records[i];
        m_Klant.Store(nr, rec);
        m_Klant.VoegAchterKetting(nr, 0, first, last);
        voortgang.Na(i);
    }
}

void DiscountAccess::SaveRelationRules(long relatieNr, long relIdx, const std::vector<DiscountRule>& rules,
                                       const ProgressCallback& progress) {
    ZT_PRECONDITION(relIdx > 0);
    Records(rules);  // refuses a rule without price kind before the lock
    DiscountLock lock;
    ztlib::RecordJournal journaal(kJournaal);
    journaal.Attach(m_Klant);
    journaal.Attach(m_KlantIdx);
    WIN_discount_relidx_struct idx = m_KlantIdx.Record(static_cast<int32_t>(relIdx));
    WriteChain(idx.first, idx.last, rules, progress);
    idx.count = static_cast<int32_t>(rules.size());
    m_KlantIdx.Store(static_cast<int32_t>(relIdx), idx);
    journaal.Commit();
    UpdateDbRelation(relatieNr, relIdx, rules);
}

void DiscountAccess::SaveRelGroupRules(long group, const std::vector<DiscountRule>& rules,
                                       const ProgressCallback& progress) {
    ZT_PRECONDITION(group > 0);
    Records(rules);
    DiscountLock lock;
    ztlib::RecordJournal journaal(kJournaal);
    journaal.Attach(m_Klant);
    journaal.Attach(m_KlantGrpIdx);
    WIN_discount_relgrpidx_struct idx = m_KlantGrpIdx.Record(static_cast<int32_t>(group));
    WriteChain(idx.first, idx.last, rules, progress);
    idx.count = static_cast<int32_t>(rules.size());
    ++idx.changes;
    m_KlantGrpIdx.Store(static_cast<int32_t>(group), idx);
    journaal.Commit();
    UpdateDbRelGroup(group, rules);
}

namespace {

// Drops the rules with a number filter for the article, appends the new ones
// and sorts.
void VervangArtikel(std::vector<DiscountRule>& lijst, long artikelNr,
                    const std::vector<DiscountRule>& nieuw) {
    std::vector<DiscountRule> rest;
    rest.reserve(lijst.size() + nieuw.size());
    for (const DiscountRule& r : lijst) {
        const ArticleFilterNumber* f = ArtNumber(r);
        if (!f || f->GetNr() != artikelNr) rest.push_back(r);
    }
    for (const DiscountRule& r : nieuw) rest.push_back(r);
    SorteerDiscountLijst(rest);
    lijst.swap(rest);
}

}  // namespace

void DiscountAccess::SaveRelGroupArtRules(long group, long artikelNr, const std::vector<DiscountRule>& rules,
                                          const ProgressCallback& progress) {
    DiscountLock lock;  // the read and the save form one change
    std::vector<DiscountRule> lijst;
    LoadRelGroupRules(group, lijst);
    VervangArtikel(lijst, artikelNr, rules);
    SaveRelGroupRules(group, lijst, progress);
}

int32_t DiscountAccess::FindArtRecord(int32_t first, long artikelNr, double aantal) {
    int32_t gevonden = 0;
    WalkChain(first, [&](int32_t nr, const WIN_discount_struct& r) {
        if (IsArtRecord(r, artikelNr) && r.art_count == aantal) gevonden = nr;
        return gevonden == 0;
    });
    return gevonden;
}

void DiscountAccess::SaveRelGroupRule(long group, const DiscountRule& rule) {
    const ArticleFilterNumber* f = ArtNumber(rule);
    if (!f) return;
    ZT_PRECONDITION(group > 0);
    WIN_discount_struct check{};
    rule.AssignTo(check);
    DiscountLock lock;
    ztlib::RecordJournal journaal(kJournaal);
    journaal.Attach(m_Klant);
    journaal.Attach(m_KlantGrpIdx);
    WIN_discount_relgrpidx_struct idx = m_KlantGrpIdx.Record(static_cast<int32_t>(group));
    const int32_t nr = FindArtRecord(idx.first, f->GetNr(), f->GetCount());
    if (nr > 0) {
        WIN_discount_struct__vrijelijst rec = m_Klant.Record(nr);
        rule.AssignTo(rec);
        m_Klant.Store(nr, rec);
    } else {
        const int32_t vrij = m_Klant.GetFreeRecord();
        WIN_discount_struct__vrijelijst rec{};
        rule.AssignTo(rec);
        m_Klant.Store(vrij, rec);
        m_Klant.VoegAchterKetting(vrij, 0, idx.first, idx.last);
        ++idx.count;
    }
    ++idx.changes;
    m_KlantGrpIdx.Store(static_cast<int32_t>(group), idx);
    journaal.Commit();
    UpdateDbRelGroupRule(group, rule);
}

void DiscountAccess::DelRelGroupRule(long group, long artikelNr, double aantal) {
    ZT_PRECONDITION(group > 0);
    DiscountLock lock;
    ztlib::RecordJournal journaal(kJournaal);
    journaal.Attach(m_Klant);
    journaal.Attach(m_KlantGrpIdx);
    WIN_discount_relgrpidx_struct idx = m_KlantGrpIdx.Record(static_cast<int32_t>(group));
    const int32_t nr = FindArtRecord(idx.first, artikelNr, aantal);
    if (nr > 0) {
        m_Klant.NeemUitKetting(nr, 0, idx.first, idx.last);
        m_Klant.FreeRecord(nr);
        --idx.count;
    }
    ++idx.changes;
    m_KlantGrpIdx.Store(static_cast<int32_t>(group), idx);
    journaal.Commit();
    DeleteDbRelGroupRule(group, artikelNr, aantal);
}

std::optional<double> DiscountAccess::LoadRelGroupRule(long group, long artikelNr, double aantal,
                                                       e_DiscountType kind) {
    const WIN_discount_relgrpidx_struct idx = m_KlantGrpIdx.Record(static_cast<int32_t>(group));
    std::optional<double> waarde;
    WalkChain(idx.first, [&](int32_t, const WIN_discount_struct& r) {
        if (!IsArtRecord(r, artikelNr) || r.art_count != aantal) return true;
        if (r.spec_type == kind) waarde = r.spec_value;
        return false;
    });
    return waarde;
}

void DiscountAccess::LoadArtRules(long artikelNr, std::vector<DiscountRule>& rules) {
    LoadGlobalRules([&](DiscountRule& rule, long, long) {
        const ArticleFilterNumber* f = ArtNumber(rule);
        if (f && f->GetNr() == artikelNr && dynamic_cast<const DateTimeFilterNull*>(rule.GetDateTimeFilter()))
            rules.push_back(rule);
        return true;
    });
}

void DiscountAccess::SaveArtRules(long artikelNr, const std::vector<DiscountRule>& rules) {
    DiscountLock lock;  // the read and the save form one change
    std::vector<DiscountRule> lijst;
    LoadGlobalRules([&](DiscountRule& rule, long, long) {
        lijst.push_back(rule);
        return true;
    });
    VervangArtikel(lijst, artikelNr, rules);
    SaveGlobalRules(lijst);
}

}  // namespace Discount

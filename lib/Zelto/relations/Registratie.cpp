#include "Zelto/relations/Registratie.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "Zelto/admin/Administratie.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/files/Locks.h"
#include "Zelto/relations/RecordTekst.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/storage/TekstLijst.h"
#include "Zelto/text/TextUtil.h"
#include "Zelto/translation/Taal.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/ScopeExit.h"

namespace ztlib {

namespace {

const char* const kNamen[2][9] = {
    {"rgitems.dat", "rgpnt.dat", "rgdata.dat", "rgitem.lst", "rgdata.lst", "rgregist", "rgkeuze.dat",
     "rgkeuze.lst", "rgitemskv.dat"},
    {"cpitems.dat", "cppnt.dat", "cpdata.dat", "cpitem.lst", "cpdata.lst", "cpersoon", "cpkeuze.dat",
     "cpkeuze.lst", "cpitemskv.dat"},
};

}  // namespace

AnsiString clRegistratie::GetFileName(e_FileType type) const {
    if ((m_Soort != RtRegistratie && m_Soort != RtContactPersoon) || type < FtItems || type > FtItemsKv)
        return AnsiString();
    return kNamen[m_Soort][type];
}

bool clRegistratie::Lock() const {
    return LockFile(GetFileName(FtLock));
}

bool clRegistratie::Unlock() const {
    return UnlockFile(GetFileName(FtLock));
}

void clRegistratie::CheckItemsAanwezig() const {
    if (FileExists(Administratie::Object()->Pad() + "\\" + GetFileName(FtItems))) return;
    if (!Lock()) return;
    sys::ScopeExit vrij([this] { Unlock(); });
    // Another workstation may have made them while this one waited.
    if (FileExists(Administratie::Object()->Pad() + "\\" + GetFileName(FtItems))) return;
    const std::vector<const char*> namen = m_Soort == RtRegistratie
                                               ? std::vector<const char*>{"Werknummer"}
                                               : std::vector<const char*>{"Naam", "Mobiel", "E-mail"};
    RecordCache<WIN_cpitem_strukt> cache(GetFileName(FtItems), NONE, false, true);
    RecordJournal journaal(GetFileName(FtLock) + ".jnl");
    journaal.Attach(cache);
    int32_t nr = 0;
    for (const char* naam : namen) {
        auto rec = rel::LeegRecord<WIN_cpitem_strukt>();
        rel::ZetVeldTekst(rec.Naam, _TAAL(naam), 40);
        rec.Vlag = 1;
        cache.Store(++nr, rec);
    }
    journaal.Commit();
}

bool clRegistratie::GetItems(std::vector<AnsiString>& items) const {
    CheckItemsAanwezig();
    std::vector<stCpItem> lijst;
    std::vector<stCpKeuze> keuzes;
    LeesItems(lijst, keuzes);
    items.clear();
    for (const stCpItem& i : lijst) items.push_back(i.Naam);
    return !items.empty();
}

void clRegistratie::LeesItems(std::vector<stCpItem>& items, std::vector<stCpKeuze>& keuzes) const {
    items.clear();
    RecordCache<WIN_cpitem_strukt> cache(GetFileName(FtItems), NONE, true, true);
    cache.Scan(1, [&](int32_t, const WIN_cpitem_strukt& rec) {
        items.push_back({rel::VeldTekst(rec.Naam), rec.Vlag});
        return true;
    });
    keuzes.clear();
    RecordCache<WIN_cpkeuze_strukt> keuzeCache(GetFileName(FtKeuze), NONE, true, true);
    t_TekstCache lijsten(GetFileName(FtKeuzeLst), NONE, true, true);
    keuzeCache.Scan(1, [&](int32_t, const WIN_cpkeuze_strukt& rec) {
        stCpKeuze k;
        if (rec.Eerste != 0) LeesTekstLijstFile(lijsten, rec.Eerste, k.Keuzes);
        k.HeeftKeuzes = !k.Keuzes.empty();
        keuzes.push_back(std::move(k));
        return true;
    });
    if (keuzes.size() < items.size()) keuzes.resize(items.size());
}

void clRegistratie::OpslaanItems(const std::vector<stCpItem>& items,
                                 const std::vector<stCpKeuze>& keuzes) const {
    if (!Lock()) return;
    sys::ScopeExit vrij([this] { Unlock(); });
    // Items and pick lists are replaced together: a stop halfway leaves both old.
    RecordJournal journaal(GetFileName(FtLock) + ".jnl");
    RecordCache<WIN_cpitem_strukt> itemCache(GetFileName(FtItems), NONE, false, true);
    RecordCache<WIN_cpkeuze_strukt> keuzeCache(GetFileName(FtKeuze), NONE, false, true);
    t_TekstCache lijsten(GetFileName(FtKeuzeLst), NONE, false, true);
    journaal.Attach(itemCache);
    journaal.Attach(keuzeCache);
    journaal.Attach(lijsten);
    itemCache.Clear();
    keuzeCache.Clear();
    lijsten.Clear();
    int32_t nr = 0;
    for (const stCpItem& item : items) {
        auto rec = rel::LeegRecord<WIN_cpitem_strukt>();
        rel::ZetVeldTekst(rec.Naam, item.Naam.Trim(), 40);
        rec.Vlag = item.Vlag;
        itemCache.Store(++nr, rec);
    }
    nr = 0;
    for (const stCpKeuze& keuze : keuzes) {
        ++nr;
        WIN_cpkeuze_strukt rec{0};
        if (keuze.HeeftKeuzes && !keuze.Keuzes.empty())
            rec.Eerste = static_cast<int32_t>(SchrijfTekstLijstFile(lijsten, 0, keuze.Keuzes, nr));
        keuzeCache.Store(nr, rec);
    }
    journaal.Commit();
}

bool clRegistratie::LeesItemsKaartVelden(std::vector<stCpItemKaartVeld>& velden, int minimum) const {
    velden.clear();
    RecordCache<WIN_cpitem_kaartveld_strukt> cache(GetFileName(FtItemsKv), NONE, true, true);
    cache.Scan(1, [&](int32_t, const WIN_cpitem_kaartveld_strukt& rec) {
        velden.push_back({rel::VeldTekst(rec.Item), rel::VeldTekst(rec.KaartVeld)});
        return true;
    });
    while (static_cast<int>(velden.size()) < minimum) velden.emplace_back();
    return true;
}

bool clRegistratie::OpslaanItemsKaartVelden(const std::vector<stCpItemKaartVeld>& velden) const {
    if (!Lock()) return false;
    sys::ScopeExit vrij([this] { Unlock(); });
    RecordJournal journaal(GetFileName(FtLock) + ".jnl");
    RecordCache<WIN_cpitem_kaartveld_strukt> cache(GetFileName(FtItemsKv), NONE, false, true);
    journaal.Attach(cache);
    cache.Clear();
    int32_t nr = 0;
    for (const stCpItemKaartVeld& veld : velden) {
        auto rec = rel::LeegRecord<WIN_cpitem_kaartveld_strukt>();
        rel::ZetVeldTekst(rec.Item, veld.Item, 40);
        rel::ZetVeldTekst(rec.KaartVeld, veld.VeldLabel, 40);
        cache.Store(++nr, rec);
    }
    journaal.Commit();
    return true;
}

// ---- the registrations or persons of one relation

namespace {

// The four files of a kind's per-relation data, of the current
// administration or of another one (adminNr above 0).
struct DataBestanden {
    DataBestanden(const clRegistratie& reg, bool leesAlleen, int adminNr = 0) {
        if (adminNr > 0) {
            pnt.SetFileName(adminNr, reg.GetFileName(FtPnt), NONE, leesAlleen, true);
            data.SetFileName(adminNr, reg.GetFileName(FtData), NONE, leesAlleen, true);
            items.SetFileName(adminNr, reg.GetFileName(FtItemLst), NONE, leesAlleen, true);
            waarden.SetFileName(adminNr, reg.GetFileName(FtDataLst), NONE, leesAlleen, true);
        } else {
            pnt.SetFileName(reg.GetFileName(FtPnt), NONE, leesAlleen, true);
            data.SetFileName(reg.GetFileName(FtData), NONE, leesAlleen, true);
            items.SetFileName(reg.GetFileName(FtItemLst), NONE, leesAlleen, true);
            waarden.SetFileName(reg.GetFileName(FtDataLst), NONE, leesAlleen, true);
        }
    }
    void Attach(RecordJournal& j) {
        j.Attach(pnt);
        j.Attach(data);
        j.Attach(items);
        j.Attach(waarden);
    }
    // Empties the texts of the relation's chain and frees the chain; the
    // pointer record keeps its card number until the caller stores it.
    void Leeg(int32_t recNr) {
        std::vector<WIN_cpdata_strukt> keten;
        data.LoopKeten(0, pnt.Record(recNr).eerste, [&](int32_t, const WIN_cpdata_strukt& r) {
            keten.push_back(r);
            return true;
        });
        for (const WIN_cpdata_strukt& r : keten) {
            LeegTekstLijstFile(items, r.itemLijst);
            LeegTekstLijstFile(waarden, r.dataLijst);
        }
        data.VerwijderKetting(0, pnt, recNr, 0);
    }

    RecordCache<WIN_cppnt_strukt> pnt;
    RecordCache<WIN_cpdata_strukt> data;
    t_TekstCache items;
    t_TekstCache waarden;
};

}  // namespace

void clRegistratie::Inlezen(long, long recNr, std::vector<stCpPersoon>& lijst) const {
    lijst.clear();
    DataBestanden b(*this, true);
    if (m_Soort == RtContactPersoon) {
        std::vector<stCpItemKaartVeld> paren;
        LeesItemsKaartVelden(paren, 0);
        TBestSource kaart("best");
        kaart.ReadRecord(nullptr, recNr);
        stCpPersoon persoon;
        for (const stCpItemKaartVeld& paar : paren)
            if (!paar.VeldLabel.IsEmpty())
                persoon.Data.push_back({paar.Item, kaart.GetField(paar.VeldLabel, TBestSource::zmGelijk)});
        if (!persoon.Data.empty()) persoon.Naam = persoon.Data[0].Waarde;
        lijst.push_back(std::move(persoon));
    }
    InlezenEx(recNr, lijst, b.pnt, b.data, b.items, b.waarden);
}

void clRegistratie::InlezenEx(long recNr, std::vector<stCpPersoon>& lijst, RecordCache<WIN_cppnt_strukt>& pnt,
                              RecordCache<WIN_cpdata_strukt>& data, t_TekstCache& items,
                              t_TekstCache& waarden) const {
    int volgNr = 0;
    data.LoopKeten(0, pnt.Record(static_cast<int32_t>(recNr)).eerste,
                   [&](int32_t, const WIN_cpdata_strukt& r) {
                       std::vector<AnsiString> namen, inhoud;
                       if (r.itemLijst > 0) LeesTekstLijstFile(items, r.itemLijst, namen);
                       if (r.dataLijst > 0) LeesTekstLijstFile(waarden, r.dataLijst, inhoud);
                       stCpPersoon p;
                       p.VolgNr = ++volgNr;
                       p.Hoofdcontact = r.hoofdcontact == 1;
                       p.Naam = rel::VeldTekst(r.Naam);
                       const size_t n = std::max(namen.size(), inhoud.size());
                       for (size_t i = 0; i < n; ++i)
                           p.Data.push_back({i < namen.size() ? namen[i] : AnsiString(),
                                             i < inhoud.size() ? inhoud[i] : AnsiString()});
                       lijst.push_back(std::move(p));
                       return true;
                   });
}

int clRegistratie::Zoek(const std::vector<stCpPersoon>& lijst, const AnsiString& naam) const {
    for (size_t i = 0; i < lijst.size(); ++i)
        if (lijst[i].Naam == naam) return static_cast<int>(i);
    for (size_t i = 0; i < lijst.size(); ++i)
        if (AnsiSameText(lijst[i].Naam, naam)) return static_cast<int>(i);
    return -1;
}

int clRegistratie::ZoekVolgNr(const std::vector<stCpPersoon>& lijst, int volgNr) const {
    for (size_t i = 0; i < lijst.size(); ++i)
        if (lijst[i].VolgNr == volgNr) return static_cast<int>(i);
    return -1;
}

namespace {
bool ItemVan(const std::vector<stCpPersoon>& lijst, int index, const AnsiString& item, AnsiString& waarde) {
    waarde = AnsiString();
    if (index < 0) return false;
    for (const stCpData& d : lijst[static_cast<size_t>(index)].Data) {
        if (AnsiSameText(d.Item, item)) {
            waarde = d.Waarde;
            return true;
        }
    }
    return false;
}
}  // namespace

bool clRegistratie::GetItemData(const std::vector<stCpPersoon>& lijst, const AnsiString& naam,
                                const AnsiString& item, AnsiString& waarde) const {
    return ItemVan(lijst, Zoek(lijst, naam), item, waarde);
}

bool clRegistratie::GetItemDataVolgNr(const std::vector<stCpPersoon>& lijst, int volgNr,
                                      const AnsiString& item, AnsiString& waarde) const {
    return ItemVan(lijst, ZoekVolgNr(lijst, volgNr), item, waarde);
}

bool clRegistratie::Aanwezig(long recNr) const {
    RecordCache<WIN_cppnt_strukt> pnt(GetFileName(FtPnt), NONE, true, true);
    return pnt.Record(static_cast<int32_t>(recNr)).eerste > 0;
}

void clRegistratie::Verwijderen(long recNr) const {
    const int32_t nr = static_cast<int32_t>(recNr);
    RecordJournal journaal(GetFileName(FtLock) + ".jnl");
    DataBestanden b(*this, false);
    b.Attach(journaal);
    b.Leeg(nr);
    b.pnt.Store(nr, WIN_cppnt_strukt{0, 0, 0});
    journaal.Commit();
}

bool clRegistratie::Opslaan(long kaartNr, long recNr, const std::vector<stCpPersoon>& lijst) const {
    return OpslaanEx(kaartNr, recNr, lijst, true, true);
}

bool clRegistratie::OpslaanEx(long kaartNr, long recNr, const std::vector<stCpPersoon>& lijst, bool metLock,
                              bool zonderKaartPersoon) const {
    if (kaartNr == 0 || recNr == 0) return false;
    const bool contact = m_Soort == RtContactPersoon;
    // "cpersoon" before "best", given back in reverse order on every path.
    bool soortLock = false, kaartLock = false;
    sys::ScopeExit vrij([&] {
        if (kaartLock) UnlockFile("best");
        if (soortLock) Unlock();
    });
    if (metLock) {
        if (!(soortLock = Lock())) return false;
        if (contact && !(kaartLock = LockFile("best"))) return false;
    }

    // The persons, their texts and the card change as one whole.
    RecordJournal journaal(GetFileName(FtLock) + ".jnl");
    DataBestanden b(*this, false);
    b.Attach(journaal);
    const int32_t nr = static_cast<int32_t>(recNr);
    b.Leeg(nr);
    WIN_cppnt_strukt pnt{static_cast<int32_t>(kaartNr), 0, 0};
    int hoofd = -1;
    const size_t start = contact && zonderKaartPersoon ? 1 : 0;
    for (size_t i = start; i < lijst.size(); ++i) {
        const stCpPersoon& p = lijst[i];
        std::vector<AnsiString> namen, inhoud;
        for (const stCpData& d : p.Data) {
            namen.push_back(d.Item);
            inhoud.push_back(d.Waarde);
        }
        const int32_t dataNr = b.data.GetFreeRecord();
        auto rec = rel::LeegRecord<WIN_cpdata_strukt>();
        if (p.Hoofdcontact) {
            rec.hoofdcontact = 1;
            hoofd = static_cast<int>(i);
        }
        rec.kaartNr = static_cast<int32_t>(kaartNr);
        rel::ZetVeldTekst(rec.Naam, p.Naam, 40);
        // A person without data gets no lists (0).
        if (!namen.empty()) {
            rec.itemLijst = static_cast<int32_t>(SchrijfTekstLijstFile(b.items, 0, namen, dataNr));
            rec.dataLijst = static_cast<int32_t>(SchrijfTekstLijstFile(b.waarden, 0, inhoud, dataNr));
        }
        b.data.Store(dataNr, rec);
        b.data.VoegAchterKetting(dataNr, 0, pnt.eerste, pnt.laatste);
    }
    b.pnt.Store(nr, pnt);
    // A main contact anywhere in the list reaches the card, the first place
    // included.
    if (contact && hoofd >= 0) SchrijfKaart(recNr, lijst[static_cast<size_t>(hoofd)]);
    journaal.Commit();
    return true;
}

void clRegistratie::SchrijfKaart(long recNr, const stCpPersoon& hoofd) const {
    TBestSource kaart("best");
    kaart.ReadRecord(nullptr, recNr);
    std::vector<stCpItemKaartVeld> paren;
    LeesItemsKaartVelden(paren, 0);
    bool gewijzigd = false;
    for (const stCpItemKaartVeld& paar : paren) {
        if (paar.VeldLabel.IsEmpty()) continue;
        const int veld = kaart.VeldZoek(paar.VeldLabel, TBestSource::zmGelijk);
        if (veld < 1 || veld > 41) continue;
        auto d = std::find_if(hoofd.Data.begin(), hoofd.Data.end(),
                              [&](const stCpData& x) { return x.Item == paar.Item; });
        if (d == hoofd.Data.end()) continue;
        AnsiString waarde = d->Waarde;
        if (paar.VeldLabel.Pos("contactpers") > 0) omk_str(waarde);
        // Into the card's buffer only: the write below finds the card by
        // its stored values and moves its index entries along.
        kaart.SetFieldTekst(veld, waarde);
        gewijzigd = true;
    }
    if (gewijzigd) kaart.UpdateRecordIndex();
}

bool clRegistratie::Synchroniseren(int administratie, long bronRecNr, long doelRecNr,
                                   long doelKaartNr) const {
    std::vector<stCpPersoon> bron, doel;
    {
        DataBestanden daar(*this, true, administratie);
        InlezenEx(bronRecNr, bron, daar.pnt, daar.data, daar.items, daar.waarden);
        DataBestanden hier(*this, true);
        InlezenEx(doelRecNr, doel, hier.pnt, hier.data, hier.items, hier.waarden);
    }
    if (bron == doel) return false;
    OpslaanEx(doelKaartNr, doelRecNr, bron, false, false);
    return true;
}

// ---- the contact-person kind

bool ContactPersoonVasteItems() {
    return clRegistratie(RtContactPersoon).VasteItems();
}

void CheckContactPersoonItemsAanwezig() {
    clRegistratie(RtContactPersoon).CheckItemsAanwezig();
}

bool CpGetContactPersoonItems(std::vector<AnsiString>& items) {
    return clRegistratie(RtContactPersoon).GetItems(items);
}

void CpLeesItems(std::vector<stCpItem>& items) {
    std::vector<stCpKeuze> keuzes;
    clRegistratie(RtContactPersoon).LeesItems(items, keuzes);
}

void CpOpslaanItems(const std::vector<stCpItem>& items) {
    // Pick lists are stored by position: each item takes along the list that
    // was stored for its name, so storing the items erases none of them.
    const clRegistratie reg(RtContactPersoon);
    if (!reg.Lock()) return;
    sys::ScopeExit vrij([&] { reg.Unlock(); });
    std::vector<stCpItem> oud;
    std::vector<stCpKeuze> oudeKeuzes;
    reg.LeesItems(oud, oudeKeuzes);
    std::map<std::string, stCpKeuze> perNaam;
    for (size_t i = 0; i < oud.size(); ++i) perNaam.emplace(oud[i].Naam.Trim().str(), oudeKeuzes[i]);
    std::vector<stCpKeuze> keuzes;
    for (const stCpItem& item : items) {
        auto k = perNaam.find(item.Naam.Trim().str());
        keuzes.push_back(k == perNaam.end() ? stCpKeuze() : k->second);
    }
    reg.OpslaanItems(items, keuzes);
}

bool CpLeesItemsKaartVelden(std::vector<stCpItemKaartVeld>& velden, int minimum) {
    return clRegistratie(RtContactPersoon).LeesItemsKaartVelden(velden, minimum);
}

bool CpOpslaanItemsKaartVelden(const std::vector<stCpItemKaartVeld>& velden) {
    return clRegistratie(RtContactPersoon).OpslaanItemsKaartVelden(velden);
}

void CpInlezenContactPersonen(long kaartNr, long recNr, std::vector<stCpPersoon>& lijst) {
    clRegistratie(RtContactPersoon).Inlezen(kaartNr, recNr, lijst);
}

int CpZoekContactPersoon(const std::vector<stCpPersoon>& lijst, const AnsiString& naam) {
    return clRegistratie(RtContactPersoon).Zoek(lijst, naam);
}

bool CpGetContactPersoonItemData(const std::vector<stCpPersoon>& lijst, const AnsiString& naam,
                                 const AnsiString& item, AnsiString& waarde) {
    return clRegistratie(RtContactPersoon).GetItemData(lijst, naam, item, waarde);
}

bool CpGetContactPersoonItemDataVolgNr(const std::vector<stCpPersoon>& lijst, int volgNr,
                                       const AnsiString& item, AnsiString& waarde) {
    return clRegistratie(RtContactPersoon).GetItemDataVolgNr(lijst, volgNr, item, waarde);
}

bool CpContactPersonenAanwezig(long recNr) {
    return clRegistratie(RtContactPersoon).Aanwezig(recNr);
}

void CpContactPersonenVerwijderen(long recNr) {
    clRegistratie(RtContactPersoon).Verwijderen(recNr);
}

bool CpOpslaanContactPersonen(long kaartNr, long recNr, const std::vector<stCpPersoon>& lijst) {
    return clRegistratie(RtContactPersoon).Opslaan(kaartNr, recNr, lijst);
}

bool CpSynchroniseren(int administratie, long bronRecNr, long doelRecNr, long doelKaartNr) {
    return clRegistratie(RtContactPersoon).Synchroniseren(administratie, bronRecNr, doelRecNr, doelKaartNr);
}

}  // namespace ztlib

#pragma once
// Deleting a card together with what other packages keep for it. Each
// package contributes delete checks through its entry
// "_BestVerwijderControle_<package>"; a card file's register runs its own
// checks and then those for every card file, shows their objections or asks
// for confirmation, locks, lets each check delete its part and removes the
// card.
//
// The checks' deletions and the removal of the card run in one record
// journal scope: when a check or the removal raises, every record file of
// this library that was written through a check or the card file is rolled
// back, the locks are released and the checks torn down. A check that
// writes files outside the scope (a database, a file it writes without a
// record cache attached to the running journal) keeps those writes.
#include <map>
#include <vector>

#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "rtl/AnsiString.h"

namespace ztlib {

class BestVerwijderControle {
public:
    virtual ~BestVerwijderControle() = default;
    // Prepares for deletions in that card file.
    virtual void Setup(const AnsiString& bestNaam) = 0;
    // Releases what Setup opened.
    virtual void TearDown() = 0;
    // The card file the check belongs to; empty: every card file.
    virtual AnsiString GetBestNaam() = 0;
    // One more lock to hold while cards are deleted; empty: none.
    virtual AnsiString GetLockNaam() = 0;
    // 0 nothing to report, 1 the message names data deleted along with the
    // card, 2 the message says why the card cannot be deleted; other values
    // count as 0.
    virtual int Controleer(long kaartNr, long recNr, AnsiString& melding) = 0;
    // Deletes the check's data of the card. Writes through record caches
    // attach them to RecordJournal::Current() when there is one.
    virtual void Verwijder(long kaartNr, long recNr) = 0;
};

class BestVerwijderControleRegister {
public:
    using t_Controles = std::vector<BestVerwijderControle*>;

    // Loads "zelto.bpl", then "devudo.bpl", and calls their entries.
    static void Init();
    // Loads the package, calls "_BestVerwijderControle_" + its name before
    // the first "." in lower case when it exports that, and unloads it.
    static void InitBpl(const AnsiString& package);
    // The register of a card file; names that differ only in case share one,
    // named after the first caller.
    static BestVerwijderControleRegister* GetInstance(const AnsiString& bestNaam);
    // Takes the check over for the life of the process.
    static void Register(BestVerwijderControle* controle);
    void RegisterImpl(BestVerwijderControle* controle);

    // Deletes the card at record recNr; true when it was deleted. With stil
    // set no message box is shown.
    static bool Verwijder(const AnsiString& bestNaam, long recNr, bool stil);
    bool Verwijder(long recNr, bool stil);

    void SetupControles(const t_Controles& controles);
    static void TearDownControles(const t_Controles& controles);
    void ToonFoutmeldingen(const std::vector<AnsiString>& redenen) const;
    bool ToonBevestiging(const std::vector<AnsiString>& subgegevens) const;

    explicit BestVerwijderControleRegister(const AnsiString& bestNaam);
    ~BestVerwijderControleRegister();
    BestVerwijderControleRegister(const BestVerwijderControleRegister&) = delete;
    BestVerwijderControleRegister& operator=(const BestVerwijderControleRegister&) = delete;

    const AnsiString& GetNaam() const { return m_Naam; }
    const t_Controles& GetControles() const { return m_Controles; }

    // The registers by lower-case card-file name, and the checks for every
    // card file. Destroying these leaves the registers and checks alone.
    static std::map<AnsiString, BestVerwijderControleRegister*> s_Instances;
    static t_Controles s_Controles;

private:
    AnsiString m_Naam;
    t_Controles m_Controles;
};

// Removes a card's extra data: the pointer file <card file>.exp holds, at
// the card's record number, the first record of its text list in
// <card file>.exd (0 or less: none).
class ExtraGegevensVerwCtrl : public BestVerwijderControle {
public:
    void Setup(const AnsiString& bestNaam) override;
    void TearDown() override;
    AnsiString GetBestNaam() override { return AnsiString(); }
    AnsiString GetLockNaam() override { return AnsiString(); }
    int Controleer(long kaartNr, long recNr, AnsiString& melding) override;
    void Verwijder(long kaartNr, long recNr) override;

private:
    RecordCache<int32_t> m_Pointers;
    t_TekstCache m_Data;
};

}  // namespace ztlib

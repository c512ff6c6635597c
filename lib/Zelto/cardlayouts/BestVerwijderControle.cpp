#include "Zelto/cardlayouts/BestVerwijderControle.h"

#include "Zelto/cards/BestSource.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "forms/Dialogs.h"
#include "system/Packages.h"
#include "system/ScopeExit.h"

namespace ztlib {

std::map<AnsiString, BestVerwijderControleRegister*> BestVerwijderControleRegister::s_Instances;
BestVerwijderControleRegister::t_Controles BestVerwijderControleRegister::s_Controles;

namespace {

// Gives back the holds of a deletion: the checks' locks in their order, the
// card file's lock last. A lock that cannot be given back has been shown by
// the lock service; the others are still given back.
class LockHolds {
public:
    explicit LockHolds(std::vector<AnsiString> names) : m_Names(std::move(names)) {}
    LockHolds(const LockHolds&) = delete;
    LockHolds& operator=(const LockHolds&) = delete;
    ~LockHolds() {
        for (size_t i = 1; i < m_Names.size(); ++i) Unlock(m_Names[i]);
        if (!m_Names.empty()) Unlock(m_Names[0]);
    }

private:
    static void Unlock(const AnsiString& name) {
        try {
            UnlockFile(name);
        } catch (const Exception&) {
        }
    }
    std::vector<AnsiString> m_Names;
};

AnsiString Titel(const AnsiString& bestNaam) {
    return _TAAL("Verwijderen") + " " + TBestSource::GetBestOmschrijving(bestNaam, false);
}

}  // namespace

void BestVerwijderControleRegister::Init() {
    InitBpl("zelto.bpl");
    InitBpl("devudo.bpl");
}

void BestVerwijderControleRegister::InitBpl(const AnsiString& package) {
    HMODULE module = LoadPackage(package);
    sys::ScopeExit unload([&] { UnloadPackage(module); });
    const int punt = package.Pos(".");
    const AnsiString naam = punt > 0 ? package.SubString(1, punt - 1).LowerCase() : AnsiString();
    const AnsiString entry = "_BestVerwijderControle_" + naam;
    if (FARPROC adres = GetProcAddress(module, entry.c_str())) reinterpret_cast<void (*)()>(adres)();
}

BestVerwijderControleRegister* BestVerwijderControleRegister::GetInstance(const AnsiString& bestNaam) {
    const AnsiString sleutel = bestNaam.LowerCase();
    auto it = s_Instances.find(sleutel);
    if (it != s_Instances.end()) return it->second;
    auto* reg = new BestVerwijderControleRegister(bestNaam);
    s_Instances.emplace(sleutel, reg);
    return reg;
}

void BestVerwijderControleRegister::Register(BestVerwijderControle* controle) {
    const AnsiString naam = controle->GetBestNaam();
    if (naam.IsEmpty())
        s_Controles.push_back(controle);
    else
        GetInstance(naam)->RegisterImpl(controle);
}

void BestVerwijderControleRegister::RegisterImpl(BestVerwijderControle* controle) {
    m_Controles.push_back(controle);
}

bool BestVerwijderControleRegister::Verwijder(const AnsiString& bestNaam, long recNr, bool stil) {
    return GetInstance(bestNaam)->Verwijder(recNr, stil);
}

bool BestVerwijderControleRegister::Verwijder(long recNr, bool stil) {
    // Copies: a check that registers another while it runs changes neither.
    const t_Controles eigen = m_Controles;
    const t_Controles algemeen = s_Controles;
    t_Controles alle = eigen;
    alle.insert(alle.end(), algemeen.begin(), algemeen.end());

    std::vector<AnsiString> locks{m_Naam};
    for (BestVerwijderControle* c : alle) {
        AnsiString lock = c->GetLockNaam();
        if (!lock.IsEmpty()) locks.push_back(lock);
    }

    // Torn down on every path; a tear-down that fails while an exception is
    // on its way must not replace that exception.
    bool klaar = false;
    sys::ScopeExit afbreken([&] {
        if (klaar) return;
        try {
            TearDownControles(eigen);
            TearDownControles(algemeen);
        } catch (...) {
        }
    });
    SetupControles(eigen);
    SetupControles(algemeen);

    bool verwijderd = false;
    {
        TBestSource bron(m_Naam);
        long kaartNr = 0;
        bron.ReadRecord(nullptr, recNr, &kaartNr);

        std::vector<AnsiString> subgegevens;
        std::vector<AnsiString> redenen;
        for (BestVerwijderControle* c : alle) {
            AnsiString melding;
            const int uitslag = c->Controleer(kaartNr, recNr, melding);
            if (uitslag == 1)
                subgegevens.push_back(melding);
            else if (uitslag == 2)
                redenen.push_back(melding);
        }

        if (!redenen.empty()) {
            if (!stil) ToonFoutmeldingen(redenen);
        } else if ((stil || ToonBevestiging(subgegevens)) && MultiLockFile(locks)) {
            LockHolds holds(locks);
            // One scope over every check's deletion and the card's removal:
            // when any of them raises, the others are undone before the
            // locks are given back.
            RecordJournal journaal(m_Naam + ".jnl");
            for (BestVerwijderControle* c : alle) c->Verwijder(kaartNr, recNr);
            bron.RemoveRecord(recNr);
            journaal.Commit();
            verwijderd = true;
        }
    }

    klaar = true;
    TearDownControles(eigen);
    TearDownControles(algemeen);
    return verwijderd;
}

void BestVerwijderControleRegister::SetupControles(const t_Controles& controles) {
    for (BestVerwijderControle* c : controles) c->Setup(m_Naam);
}

void BestVerwijderControleRegister::TearDownControles(const t_Controles& controles) {
    for (BestVerwijderControle* c : controles) c->TearDown();
}

void BestVerwijderControleRegister::ToonFoutmeldingen(const std::vector<AnsiString>& redenen) const {
    AnsiString tekst =
        ZltFormat(_TAAL("De opgegeven {1}kaart kan niet verwijderd worden om de volgende reden(en):"))
        << TBestSource::GetBestOmschrijving(m_Naam, false);
    for (const AnsiString& reden : redenen) tekst += "\n - " + reden;
    ErrorMsg(tekst, Titel(m_Naam));
}

bool BestVerwijderControleRegister::ToonBevestiging(const std::vector<AnsiString>& subgegevens) const {
    AnsiString tekst = ZltFormat(_TAAL("Wilt u de opgegeven {1}kaart verwijderen?"))
                       << TBestSource::GetBestOmschrijving(m_Naam, false);
    if (!subgegevens.empty()) {
        tekst += "\n" + _TAAL("De volgende subgegevens worden ook verwijderd:");
        for (const AnsiString& item : subgegevens) tekst += "\n - " + item;
    }
    return WarningMsg(tekst, Titel(m_Naam), MB_YESNO) == IDYES;
}

BestVerwijderControleRegister::BestVerwijderControleRegister(const AnsiString& bestNaam) : m_Naam(bestNaam) {}

BestVerwijderControleRegister::~BestVerwijderControleRegister() {
    for (BestVerwijderControle* c : m_Controles) delete c;
}

// ---------------------------------------------------------------- extra data

void ExtraGegevensVerwCtrl::Setup(const AnsiString& bestNaam) {
    m_Pointers.SetFileName(bestNaam + ".exp", NONE, false, true);
    m_Data.SetFileName(bestNaam + ".exd", NONE, false, true);
}

void ExtraGegevensVerwCtrl::TearDown() {
    m_Pointers.CloseAll();
    m_Data.CloseAll();
}

int ExtraGegevensVerwCtrl::Controleer(long, long, AnsiString&) {
    return 0;
}

void ExtraGegevensVerwCtrl::Verwijder(long, long recNr) {
    if (RecordJournal* journaal = RecordJournal::Current()) {
        journaal->Attach(m_Pointers);
        journaal->Attach(m_Data);
    }
    const int32_t eerste = m_Pointers.Record(static_cast<int32_t>(recNr));
    if (eerste < 1) return;
    LeegTekstLijstFile(m_Data, eerste);
    m_Pointers.Store(static_cast<int32_t>(recNr), 0);
}

}  // namespace ztlib

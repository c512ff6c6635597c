// Adding, changing and deleting cards, with their indexes, groups and
// database mirror, and the locking wrappers around them.
//
// Every change that writes more than one record runs in one record-journal
// scope named after the card-file lock: a stop at any write leaves the data
// file, the index files and the group file as they were before the change
// or after it. Checks that can refuse a change (a free card number, the
// mirror) run before the first local write, so a refused change writes
// nothing: the record it would have taken stays on the free list.
#include <algorithm>
#include <mutex>

#include "Zelto/EZelto.h"
#include "Zelto/articles/Ean13.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/files/Locks.h"
#include "Zelto/files/ZtwLog.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/Settings.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoPostgres/PgException.h"
#include "rtl/SysUtils.h"
#include "system/ScopeExit.h"

namespace ztlib {

namespace {

long AlsGetal(const AnsiString& tekst) {
    return StrToIntDef(tekst.Trim(), 0);
}

std::mutex g_FabriekLock;
t_MaakFiliaal& Fabriek() {
    static t_MaakFiliaal fabriek;
    return fabriek;
}

// Values in synchronous order, always 48 of them.
void NaarSynchroon(const TBestSource& bron, const TStrings* velden, bool synchroon, TStringList& doel) {
    bron.TStringsUnpack(velden, synchroon, &doel);
    while (doel.Count < TBestSource::AANTAL_VELDEN) doel.Add("");
    while (doel.Count > TBestSource::AANTAL_VELDEN) doel.Delete(doel.Count - 1);
}

}  // namespace

// ---- the mirror hook

void SetFiliaalFabriek(t_MaakFiliaal fabriek) {
    std::lock_guard<std::mutex> lock(g_FabriekLock);
    Fabriek() = std::move(fabriek);
}

bool FiliaalBeheerActief() {
    if (g_ProductName != "Zelto" && g_ProductName != "ZeltoFB") return false;
    return ZeltoFBSettings("Instellingen").ReadBool("Activeer", false);
}

void TBestSource::MaakFiliaal() {
    m_Filiaal.reset();
    if (m_Naam != "best" && m_Naam != "voor" && m_Naam != "medew") return;
    t_MaakFiliaal fabriek;
    {
        std::lock_guard<std::mutex> lock(g_FabriekLock);
        fabriek = Fabriek();
    }
    if (fabriek && FiliaalBeheerActief()) m_Filiaal = fabriek(*this);
}

// ---- the journal scope of a change

void TBestSource::KoppelIndexen(std::vector<std::unique_ptr<BestIndex>>& indexen) {
    for (auto& index : indexen)
        if (index) index->KoppelJournaal(*m_Journaal);
}

void TBestSource::KoppelJournaal(RecordJournal& journaal) {
    m_Journaal = &journaal;
    OpenDataFile();
    journaal.Attach(m_DataFile);
    if (m_GroepenLayout.m_Actief) journaal.Attach(m_GroepenFile);
    KoppelIndexen(m_StdIndexen);
    KoppelIndexen(m_RelIndexen);
    for (auto& set : m_GrpIndexen) KoppelIndexen(set);
}

namespace {

// One change of a card file: the journal scope (joining the caller's when
// there is one) with every file the change writes attached to it.
class Wijziging {
public:
    Wijziging(TBestSource& bron, RecordJournal*& actief)
        : m_Journaal(bron.GetBestNaam() + ".jnl"), m_Actief(actief) {}
    ~Wijziging() { m_Actief = nullptr; }
    RecordJournal& Journaal() { return m_Journaal; }

private:
    RecordJournal m_Journaal;
    RecordJournal*& m_Actief;
};

}  // namespace

// ---- adding

void TBestSource::TruncateVelden(TStrings* velden) const {
    for (int i = 0; i < AANTAL_VELDEN && i < velden->Count; ++i) {
        AnsiString waarde = velden->Get(i);
        const int lengte = m_Layout.m_Velden[i].LenGeg;
        if (waarde.Length() > lengte)
            waarde = waarde.SubString(1, lengte);
        else
            waarde = waarde.TrimRight();
        velden->Put(i, waarde);
    }
}

long TBestSource::InsertRecordBasis(TStrings* velden, bool synchroon, const bool* groepen) {
    ZT_PRECONDITION(velden != nullptr);
    if (m_Filiaal) m_Filiaal->CheckConnected();

    TStringList w;
    NaarSynchroon(*this, velden, synchroon, w);
    TruncateVelden(&w);
    const long gewenst = AlsGetal(w.Get(VELD_KAARTNR));
    w.Put(VELD_KAARTNR, KaartNr2Str(gewenst));

    // The card number: the wanted one when it lies in the range of the first
    // group and is free, else a proposal.
    const int groep = EersteGroep(groepen);
    long min, max;
    Bereik(groep, min, max);
    const long nummer = gewenst < min || gewenst > max ? VoorstelNieuwKaartNummer(groep)
                                                       : BepaalGeldigKaartNummer(gewenst, groep);
    if (nummer == 0)
        throw Exception(_TAAL("Alle kaart nummers zijn in gebruik! Kan geen nieuwe kaarten toevoegen."));
    if (m_Filiaal && !m_Filiaal->CheckNummerVrij(nummer))
        throw Exception(_TAAL("In Filiaal DB is een artikel aanwezig dat niet lokaal aanwezig is!"));
    w.Put(VELD_KAARTNR, KaartNr2Str(nummer));

    const int barcode = GetFieldNr(veldBarcode);
    if (barcode > 0 && w.Get(barcode) == "$AUTO$")
        w.Put(barcode, GenEan13Code(0, static_cast<int>(nummer), 6));

    bool vlaggen[t_GroepenLayout::MAX_AANTAL_GROEPEN];
    ClearGroepenData(vlaggen);
    if (groepen) std::copy(groepen, groepen + t_GroepenLayout::MAX_AANTAL_GROEPEN, vlaggen);
    if (m_Filiaal) {
        try {
            m_Filiaal->Insert(&w, vlaggen);
        } catch (const ZeltoPostgres::PgException& e) {
            throw Exception(_TAAL("Kan kaart niet opslaan.") + "\n" + e.Message);
        }
    }

    long recnr = 0;
    try {
        Wijziging wijziging(*this, m_Journaal);
        KoppelJournaal(wijziging.Journaal());
        recnr = GetFreeRecord();
        Get(recnr);
        m_Velden->Assign(&w);
        GenereerMemoCode();
        Put(recnr);
        Get(1);
        m_Velden->Put(VELD_KAARTNR, w.Get(VELD_KAARTNR));
        Put(1);
        PutGroepen(recnr, vlaggen);
        // The index searches read other cards and their group records.
        const DOS_dbsgrp_strukt groepRecord = m_GroepData;
        InsertStdIndexen(recnr);
        InsertGrpIndexen(groepRecord, recnr);
        InsertRelIndexen(&w, recnr);
        wijziging.Journaal().Commit();
    } catch (...) {
        if (m_Filiaal) m_Filiaal->Opgeslagen(false);
        throw;
    }
    if (m_Filiaal) m_Filiaal->Opgeslagen(true);

    // Only a hint for the next proposal, so it is not part of the scope.
    BewaarLaatstIngevoerdeKaartNr(groep, nummer);
    TStringsPack(&w, synchroon, velden);
    return recnr;
}

// ---- changing

int TBestSource::WriteRecordBasis(TStrings* velden, long recnr, bool synchroon, const bool* groepen) {
    ZT_PRECONDITION(velden != nullptr);
    ZT_PRECONDITION(recnr > 0);
    if (m_Filiaal) m_Filiaal->CheckConnected();

    Get(recnr);
    TStringList oud;
    GetStringListS(&oud);
    TStringList nieuw;
    NaarSynchroon(*this, velden, synchroon, nieuw);
    TruncateVelden(&nieuw);
    GenereerMemoCode(&nieuw);

    // The card is found again by its number: a card deleted meanwhile on
    // another workstation is not there any more.
    const long nummer = AlsGetal(nieuw.Get(VELD_KAARTNR));
    const long gevonden = nummer > 0 ? m_StdIndexen[1]->Zoek(AnsiString(nummer), true) : 0;
    if (gevonden <= 0)
        throw Exception(
            AnsiString(ZltFormat(_TAAL("Kaart met nummer {1} kan niet worden gewijzigd, aangezien deze "
                                       "kaart zojuist vanaf een andere werkplek is verwijderd!"))
                       << nieuw.Get(VELD_KAARTNR)) +
            "\n");
    // A number that another card holds would overwrite that card.
    if (gevonden != recnr)
        throw Exception(
            ZltFormat(_TAAL("Kaartnummer {1} is al in gebruik bij een andere kaart; de kaart is niet "
                            "opgeslagen."))
            << nieuw.Get(VELD_KAARTNR));

    DOS_dbsgrp_strukt oudeGroepen{};
    if (m_GroepenLayout.m_Actief) {
        GetGroepen(recnr);
        oudeGroepen = m_GroepData;
    }
    if (m_Filiaal) {
        bool vlaggen[t_GroepenLayout::MAX_AANTAL_GROEPEN];
        if (groepen)
            std::copy(groepen, groepen + t_GroepenLayout::MAX_AANTAL_GROEPEN, vlaggen);
        else
            GroepVlaggen(oudeGroepen, vlaggen);
        m_Filiaal->Update(&nieuw, &oud, vlaggen, oudeGroepen);
    }

    try {
        Wijziging wijziging(*this, m_Journaal);
        KoppelJournaal(wijziging.Journaal());
        m_Velden->Assign(&nieuw);
        m_CurrentRecord = recnr;
        Put(recnr);
        ReorderStdIndexen(recnr, &oud);
        if (m_GroepenLayout.m_Actief) {
            ReorderGrpIndexen(recnr, groepen, &oud, oudeGroepen);
            if (groepen) PutGroepen(recnr, groepen);
        }
        if (m_ExtraIndexVeld > 0)
            ReorderRelIndexen(recnr, AlsGetal(nieuw.Get(m_ExtraIndexVeld)),
                              AlsGetal(oud.Get(m_ExtraIndexVeld)), &oud);
        wijziging.Journaal().Commit();
    } catch (...) {
        if (m_Filiaal) m_Filiaal->Opgeslagen(false);
        throw;
    }
    if (m_Filiaal) m_Filiaal->Opgeslagen(true);
    return 0;
}

void TBestSource::UpdateRecordIndex() {
    ZT_PRECONDITION(m_CurrentRecord > 0);
    TStringList velden;
    GetStringListS(&velden);
    WriteRecordBasis(&velden, m_CurrentRecord, true, nullptr);
}

// ---- deleting

int TBestSource::RemoveRecord(long recnr) {
    if (m_Filiaal)
        throw Exception(_TAAL("Bij gebruik making van dombrin kunnen er geen kaarten verwijderd worden."));
    return RemoveRecordEx(recnr);
}

int TBestSource::RemoveRecordEx(long recnr) {
    ZT_PRECONDITION(recnr > 0);
    Get(recnr);
    const AnsiString nummerTekst = m_Velden->Get(VELD_KAARTNR);
    try {
        WriteLog(1, "DELETE " + m_Dir + m_Naam + " rec: " + AnsiString(recnr) + " nr: " + nummerTekst);
    } catch (const Exception&) {
        // Without a log the card is deleted all the same.
    }
    TStringList oud;
    GetStringListS(&oud);

    // Only the card the index knows under that number is deleted: a free
    // record, or one whose number leads to another card, is left alone.
    const long nummer = AlsGetal(oud.Get(VELD_KAARTNR));
    const long gevonden = nummer > 0 ? m_StdIndexen[1]->Zoek(AnsiString(nummer), true) : 0;
    if (gevonden != recnr)
        throw Exception(
            ZltFormat(_TAAL("Kaart {1} in record {2} staat niet in de index en is niet verwijderd."))
            << nummerTekst << AnsiString(recnr));

    Wijziging wijziging(*this, m_Journaal);
    KoppelJournaal(wijziging.Journaal());
    VrijRecord(recnr);
    DOS_dbsgrp_strukt oudeGroepen{};
    if (m_GroepenLayout.m_Actief) {
        GetGroepen(recnr);
        oudeGroepen = m_GroepData;
        m_GroepData = DOS_dbsgrp_strukt{};
        PutGroepen(recnr);
    }
    const int32_t r = static_cast<int32_t>(recnr);
    for (auto& index : m_StdIndexen) {
        index->NeemUit(r, &oud);
        NaWijziging(*index);
    }
    for (int g = 0; g < t_GroepenLayout::MAX_AANTAL_GROEPEN; ++g) {
        if (!IsLid(oudeGroepen, g)) continue;
        OpenGroepIndex(g);
        for (auto& index : m_GrpIndexen[static_cast<size_t>(g)]) {
            if (!index) continue;
            index->NeemUit(r, &oud);
            NaWijziging(*index);
        }
    }
    const long relKey = m_ExtraIndexVeld > 0 ? AlsGetal(oud.Get(m_ExtraIndexVeld)) : 0;
    if (relKey > 0) {
        SetIndex(relKey);
        for (auto& index : m_RelIndexen) {
            index->NeemUit(r, &oud);
            NaWijziging(*index);
        }
    }
    wijziging.Journaal().Commit();
    return 1;
}

// ---- the locking wrappers

namespace {

// Runs a change under the card-file lock. A failure of the change is shown
// with the lead text and gives 0; the lock is given back on every path.
template <class F>
long OnderSlot(const AnsiString& lock, const AnsiString& foutTekst, F wijziging) {
    if (!LockFile(lock)) return 0;
    sys::ScopeExit vrij([&] {
        try {
            UnlockFile(lock);
        } catch (const Exception&) {
            // UnlockFile has shown what went wrong.
        }
    });
    try {
        return wijziging();
    } catch (const Exception& e) {
        ErrorMsg(foutTekst + "\n" + e.Message, _TAAL("Fout"), MB_OK);
        return 0;
    }
}

}  // namespace

long TBestSource::InsertRecord(TStrings* velden, const bool* groepen) {
    return OnderSlot(GetBestNaam(), _TAAL("Fout tijdens toevoegen van kaart."),
                     [&] { return InsertRecordBasis(velden, false, groepen); });
}

long TBestSource::InsertRecordS(TStrings* velden, const bool* groepen) {
    return OnderSlot(GetBestNaam(), _TAAL("Fout tijdens toevoegen van kaart."),
                     [&] { return InsertRecordBasis(velden, true, groepen); });
}

int TBestSource::WriteRecord(TStrings* velden, long recnr, const bool* groepen) {
    OnderSlot(GetBestNaam(), _TAAL("Fout tijdens opslaan van kaart."),
              [&] { return static_cast<long>(WriteRecordBasis(velden, recnr, false, groepen)); });
    return 0;
}

int TBestSource::WriteRecordS(TStrings* velden, long recnr, const bool* groepen) {
    OnderSlot(GetBestNaam(), _TAAL("Fout tijdens opslaan van kaart."),
              [&] { return static_cast<long>(WriteRecordBasis(velden, recnr, true, groepen)); });
    return 0;
}

}  // namespace ztlib

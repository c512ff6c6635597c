// The test and the reorganisation of a card file.
#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <vector>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordJournal.h"
#include "rtl/SysUtils.h"
#include "system/Paths.h"
#include "system/ScopeExit.h"

namespace ztlib {

namespace {

long AlsGetal(const AnsiString& tekst) {
    return StrToIntDef(tekst.Trim(), 0);
}

enum : uint8_t { VRIJ = 1, IN_VRIJE_LIJST = 2 };

}  // namespace

bool TBestSource::Test(const BestIndex::t_Voortgang& voortgang, const BestIndex::t_Melding& melding) {
    auto meld = [&](const AnsiString& regel) {
        if (melding) melding(regel);
    };
    auto stap = [&](int gedaan, int totaal) {
        if (voortgang) voortgang(gedaan, totaal);
    };
    bool goed = true;
    OpenDataFile();
    meld("MSG: Start controle.");
    const int32_t n = static_cast<int32_t>(AantalRecords());
    std::vector<uint8_t> vlaggen(static_cast<size_t>(std::max(n, 1)) + 1, 0);
    std::map<long, long> nummers;
    std::map<long, std::vector<uint8_t>> relaties;
    int inGebruik = 0, vrij = 0;

    for (int32_t r = 2; r <= n; ++r) {
        Get(r);
        const long c = AlsGetal(m_Velden->Get(VELD_KAARTNR));
        if (c != 0) {
            const auto [plek, nieuw] = nummers.emplace(c, r);
            if (!nieuw)
                meld("ERR: kaartnummer " + AnsiString(c) + " komt vaker voor record " + AnsiString(r) + ", " +
                     AnsiString(plek->second));
            if (m_ExtraIndexVeld > 0) {
                const long key = AlsGetal(m_Velden->Get(m_ExtraIndexVeld));
                if (key > 0) {
                    auto& lijst = relaties.try_emplace(key, vlaggen.size(), uint8_t{1}).first->second;
                    lijst[static_cast<size_t>(r)] &= static_cast<uint8_t>(~1);
                }
            }
            ++inGebruik;
        } else {
            vlaggen[static_cast<size_t>(r)] |= VRIJ;
            ++vrij;
        }
        stap(r, n);
    }
    meld("OK: Er zijn: " + AnsiString(std::max(n - 1, 0)) + " bestandskaarten waarvan: " +
         AnsiString(inGebruik) + " ingebruik en " + AnsiString(vrij) + " vrij.");

    // The free list; a pointer outside the records is never followed.
    int stappen = 0;
    for (long p = n > 0 ? AlsGetal(GetDirect(1, 1)) : 0; p != 0;) {
        if (p < 2 || p > n) {
            goed = false;
            meld("ERR: Vrijelijst wijst buiten het bestand, pnt: " + AnsiString(p));
            break;
        }
        uint8_t& vlag = vlaggen[static_cast<size_t>(p)];
        if (vlag & IN_VRIJE_LIJST) {
            goed = false;
            meld("ERR: Vrijelijst is oneindig, lus begint bij pnt: " + AnsiString(p));
            break;
        }
        if (!(vlag & VRIJ)) {
            goed = false;
            meld("ERR: Vrijelijst bevat gebruikte kaart, pnt: " + AnsiString(p));
        }
        vlag |= IN_VRIJE_LIJST;
        p = AlsGetal(GetDirect(p, 1));
        stap(++stappen, vrij);
    }

    if (m_GroepenLayout.m_Actief) {
        for (int32_t r = 2; r <= n; ++r) {
            if (!(vlaggen[static_cast<size_t>(r)] & VRIJ)) continue;
            GetGroepen(r);
            for (char byte : m_GroepData.Groep)
                if (byte != 0)
                    meld("ERR: Van lege kaart, pnt: " + AnsiString(r) + " zijn de groepen niet leeg.");
        }
    }

    bool gemist = false;
    for (int32_t r = 2; r <= n; ++r) {
        if ((vlaggen[static_cast<size_t>(r)] & (VRIJ | IN_VRIJE_LIJST)) == VRIJ) {
            goed = false;
            gemist = true;
            meld("ERR: Kaart pnt: " + AnsiString(r) + " mist in de vrijelijst.");
        }
        stap(r, n);
    }
    if (!gemist) meld("OK: Alle lege kaarten bevinden zich in de vrijelijst");

    for (auto& index : m_StdIndexen)
        if (!index->Test(vlaggen, inGebruik, voortgang, melding)) goed = false;

    if (m_ExtraIndexVeld > 0) {
        for (auto& [key, lijst] : relaties) {
            meld("MSG RelIndex rel: " + AnsiString(key));
            SetIndex(key);
            const int aantal = static_cast<int>(
                std::count_if(lijst.begin() + 2, lijst.end(), [](uint8_t v) { return (v & 1) == 0; }));
            for (auto& index : m_RelIndexen)
                if (!index->Test(lijst, aantal, voortgang, melding)) goed = false;
        }
    }

    if (m_GroepenLayout.m_Actief) {
        for (int g = 0; g < t_GroepenLayout::MAX_AANTAL_GROEPEN; ++g) {
            const t_Groep& groep = m_GroepenLayout.m_Groepen[static_cast<size_t>(g)];
            if (groep.Letter == 0) continue;
            meld("MSG Groep: " + groep.Omschrijving);
            std::vector<uint8_t> lijst(vlaggen.size(), 0);
            // The members are counted: with all cards in use as the count, a
            // group without members would be reported as a broken chain.
            int leden = 0;
            for (int32_t r = 2; r <= n; ++r) {
                const bool isVrij = vlaggen[static_cast<size_t>(r)] & VRIJ;
                if (isVrij || m_GroepenFile.Record(r).Groep[g] == 0)
                    lijst[static_cast<size_t>(r)] = 1;
                else
                    ++leden;
            }
            OpenGroepIndex(g);
            for (auto& index : m_GrpIndexen[static_cast<size_t>(g)])
                if (index && !index->Test(lijst, leden, voortgang, melding)) goed = false;
        }
    }
    meld("MSG: Einde controle.");
    return goed;
}

int TBestSource::Reorg(const BestIndex::t_Voortgang& voortgang, const BestIndex::t_Melding& melding,
                       int vlaggen) {
    auto meld = [&](const AnsiString& regel) {
        if (melding) melding(regel);
    };
    SetFlushMode(false);
    const AnsiString lock = GetBestNaam();
    if (!LockFile(lock)) return -1;
    sys::ScopeExit vrij([&] {
        try {
            UnlockFile(lock);
        } catch (const Exception&) {
            // UnlockFile has shown what went wrong.
        }
    });
    {
        // A renumbering stopped part-way is rolled back before anything is read.
        RecordJournal herstel(GetBestNaam() + ".jnl");
        herstel.Commit();
    }
    meld("Start reorg");

    const bool metStd = vlaggen & REORG_STD;
    const bool rel = (vlaggen & REORG_REL) && m_ExtraIndexVeld > 0;
    const bool grp = (vlaggen & REORG_GRP) && m_GroepenLayout.m_Actief;
    if (metStd)
        for (auto& index : m_StdIndexen) index->MaakLeeg();
    if (grp) {
        for (int g = 0; g < t_GroepenLayout::MAX_AANTAL_GROEPEN; ++g) {
            if (m_GroepenLayout.m_Groepen[static_cast<size_t>(g)].Letter == 0) continue;
            OpenGroepIndex(g);
            for (auto& index : m_GrpIndexen[static_cast<size_t>(g)])
                if (index) index->MaakLeeg();
        }
    }
    if (rel) {
        for (auto& index : m_RelIndexen) index->SluitBestanden();
        m_RelIndexen.clear();
        m_RelIndexKey = 0;
        // Only the index files of the relation sets: p + six digits (+ ".pnt").
        std::string map;
        if (sys::MapPath(Administratie::Object()->Pad() + "\\" + GetBestNaam() + "_dir", map)) {
            static const std::regex kIndexNaam("[mn3-7][0-9]{6}(\\.pnt)?", std::regex::icase);
            std::error_code fout;
            for (const auto& e : std::filesystem::directory_iterator(map, fout))
                if (e.is_regular_file() && std::regex_match(e.path().filename().string(), kIndexNaam))
                    std::filesystem::remove(e.path());
        }
    }

    const int32_t n = static_cast<int32_t>(AantalRecords());
    const long max = MaxKaartNr();
    const long start = (max + 1) / 10 * 9;
    // Every number a card holds, before any renumbering: a duplicate never
    // takes the number of a card further on.
    std::set<long> gehouden;
    for (int32_t r = 2; r <= n; ++r) {
        const long c = AlsGetal(GetDirect(r, VELD_KAARTNR));
        if (c != 0) gehouden.insert(c);
    }
    std::set<long> gezien;
    std::map<long, std::vector<int32_t>> relaties;
    const int lengte = m_Layout.m_Velden[VELD_KAARTNR].LenGeg;
    for (int32_t r = 2; r <= n; ++r) {
        Get(r);
        GenereerMemoCode();
        Put(r);
        long c = AlsGetal(m_Velden->Get(VELD_KAARTNR));
        if (c == 0) {
            if (voortgang) voortgang(r, n);
            continue;
        }
        const long oud = c;
        if (gezien.count(c)) {
            c = start;
            for (long stappen = 0; (gezien.count(c) || gehouden.count(c)) && stappen <= max; ++stappen)
                c = c >= max ? 1 : c + 1;
        }
        if (c != oud || m_Velden->Get(VELD_KAARTNR).Length() != lengte) {
            TStringList oudeKaart;
            GetStringListS(&oudeKaart);
            m_Velden->Put(VELD_KAARTNR, KaartNr2Str(c));
            if (c != oud) {
                // A new number goes to the mirror and is stored in one scope.
                TStringList nieuweKaart;
                GetStringListS(&nieuweKaart);
                GetGroepen(r);
                bool groepen[t_GroepenLayout::MAX_AANTAL_GROEPEN];
                ClearGroepenData(groepen);
                GetGroepenData(groepen);
                if (m_Filiaal) m_Filiaal->Update(&nieuweKaart, &oudeKaart, groepen, m_GroepData);
                RecordJournal journaal(GetBestNaam() + ".jnl");
                journaal.Attach(m_DataFile);
                Put(r);
                journaal.Commit();
                if (m_Filiaal) m_Filiaal->Opgeslagen(true);
                gehouden.insert(c);
            } else {
                Put(r);
            }
        }
        gezien.insert(c);
        // The index searches below read other cards into the buffer.
        const long relKey = m_ExtraIndexVeld > 0 ? AlsGetal(m_Velden->Get(m_ExtraIndexVeld)) : 0;

        if (metStd)
            for (auto& index : m_StdIndexen) index->VoegToe(r);
        if (grp) {
            GetGroepen(r);
            const DOS_dbsgrp_strukt groepRecord = m_GroepData;
            for (int g = 0; g < t_GroepenLayout::MAX_AANTAL_GROEPEN; ++g) {
                if (!IsLid(groepRecord, g)) continue;
                for (auto& index : m_GrpIndexen[static_cast<size_t>(g)])
                    if (index) index->VoegToe(r);
            }
        }
        if (rel && relKey > 0) relaties[relKey].push_back(r);
        if (voortgang) voortgang(r, n);
    }

    if (rel) {
        int gedaan = 0;
        for (const auto& [key, records] : relaties) {
            SetIndex(key);
            for (int32_t r : records) {
                ReadRecord(nullptr, r);
                for (auto& index : m_RelIndexen) index->VoegToe(r);
                if (voortgang) voortgang(++gedaan, n);
            }
        }
    }
    meld("Einde reorg");
    CloseBest();
    return 0;
}

}  // namespace ztlib

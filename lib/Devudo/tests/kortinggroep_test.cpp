// Discount groups: listing the groups, their entry chains in the record
// files with the free list, and the lookups of a customer's groups.
#include "Devudo/KortingGroep.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "Zelto/admin/Administratie.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordJournal.h"
#include "devudo_fixture.h"

namespace {

using Devudo::KortingGroep;
using stArt = KortingGroep::stArt;

stArt Perc(long nr, long pnt, double perc) {
    return {nr, pnt, false, perc, 0};
}
stArt Prijs(long nr, long pnt, double prijs) {
    return {nr, pnt, true, 0, prijs};
}

class KortingGroepTest : public devudotest::AdminTest {
protected:
    // Headers written as the maintenance screen does: number, name, count.
    void Hoofden(const std::vector<std::pair<std::string, int>>& groepen) {
        std::string bytes;
        int nr = 0;
        for (const auto& [naam, aantal] : groepen) {
            std::string rec(138, '\0');
            ++nr;
            std::memcpy(&rec[0], &nr, 4);
            std::memcpy(&rec[4], naam.data(), naam.size());
            std::memcpy(&rec[86], &aantal, 4);
            bytes += rec;
        }
        devudotest::WriteFile(Data("orvkortgrp_hfd.dat"), bytes);
    }
    static std::vector<int> Nummers(const std::vector<KortingGroep::stGroep>& groepen) {
        std::vector<int> n;
        for (const auto& g : groepen) n.push_back(g.Nr);
        return n;
    }
    static std::string Lijst(const std::vector<stArt>& a) {
        std::string s;
        for (const stArt& x : a)
            s += std::to_string(x.ArtNr) + "/" + std::to_string(x.ArtNrPnt) + (x.IsPrijs ? "p" : "k") + " ";
        return s;
    }
    std::string Groep(int nr) {
        KortingGroep k;
        KortingGroep::stGroep g;
        std::vector<stArt> a;
        EXPECT_TRUE(k.LeesGroep(nr, g, a));
        return Lijst(a);
    }
};

TEST_F(KortingGroepTest, ListingTheGroups) {
    KortingGroep k;
    std::vector<KortingGroep::stGroep> groepen;
    EXPECT_TRUE(k.LeesGroepen(groepen, true)) << "no header file";
    ASSERT_EQ(groepen.size(), 99u);
    EXPECT_EQ(groepen.front().Nr, 1);
    EXPECT_EQ(groepen.back().Nr, 99);
    groepen.clear();
    EXPECT_FALSE(k.LeesGroepen(groepen, false));
    EXPECT_TRUE(groepen.empty());

    std::vector<std::pair<std::string, int>> hoofden(120, {"", 0});
    hoofden[1] = {"Personeel", 0};
    hoofden[4] = {"", 3};  // entries but no name
    hoofden[119] = {"Laatste", 0};
    Hoofden(hoofden);
    EXPECT_TRUE(k.LeesGroepen(groepen, false));
    EXPECT_EQ(Nummers(groepen), (std::vector<int>{2, 5, 120}));
    EXPECT_EQ(groepen[0].Naam, "Personeel");
    EXPECT_EQ(groepen[1].Aantal, 3);
    groepen.clear();
    k.LeesGroepen(groepen, true);
    EXPECT_EQ(groepen.size(), 120u);
}

TEST_F(KortingGroepTest, AWholeListIsWrittenAsThisChain) {
    Hoofden({{"Een", 0}, {"Twee", 0}});
    KortingGroep k;
    ASSERT_TRUE(k.SchrijfArtikelLijst(2, {Perc(100, 7, 10), Prijs(200, 8, 4.5)}));

    auto art = [](int32_t vorige, int32_t volgende, int32_t nr, int32_t pnt, int16_t soort, double perc,
                  double prijs) {
        std::string r(78, '\0');
        std::memcpy(&r[4], &vorige, 4);
        std::memcpy(&r[8], &volgende, 4);
        std::memcpy(&r[12], &nr, 4);
        std::memcpy(&r[16], &pnt, 4);
        std::memcpy(&r[20], &soort, 2);
        std::memcpy(&r[22], &perc, 8);
        std::memcpy(&r[30], &prijs, 8);
        return r;
    };
    EXPECT_EQ(devudotest::ReadFile(Data("orvkortgrp_art.dat")),
              std::string(78, '\0') + art(0, 3, 100, 7, 0, 10, 0) + art(2, 0, 200, 8, 1, 0, 4.5));
    const std::string hfd = devudotest::ReadFile(Data("orvkortgrp_hfd.dat"));
    int32_t aantal = 0, eerste = 0, laatste = 0;
    std::memcpy(&aantal, &hfd[138 + 86], 4);
    std::memcpy(&eerste, &hfd[138 + 90], 4);
    std::memcpy(&laatste, &hfd[138 + 94], 4);
    EXPECT_EQ(aantal, 2);
    EXPECT_EQ(eerste, 2);
    EXPECT_EQ(laatste, 3);
    EXPECT_EQ(hfd.substr(138 + 4, 4), std::string("Twee"));

    // An empty list frees the chain; the freed records are taken first.
    ASSERT_TRUE(k.SchrijfArtikelLijst(2, {}));
    EXPECT_EQ(Groep(2), "");
    ASSERT_TRUE(k.SchrijfArtikelLijst(1, {Perc(1, 1, 5), Perc(2, 2, 5), Perc(3, 3, 5)}));
    EXPECT_EQ(devudotest::ReadFile(Data("orvkortgrp_art.dat")).size(), 4u * 78) << "two reused, one new";
    EXPECT_EQ(Groep(1), "1/1k 2/2k 3/3k ");
    EXPECT_FALSE(devudotest::Exists(Data("orvkortgrp.jnl")));
}

TEST_F(KortingGroepTest, SingleEntriesAreUpdatedAddedAndTakenOut) {
    KortingGroep k;
    k.SchrijfArtikel(3, Perc(10, 1, 5));
    k.SchrijfArtikel(3, Prijs(10, 1, 2.25));
    k.SchrijfArtikel(3, Perc(10, 2, 7));
    k.SchrijfArtikel(3, Perc(11, 3, 8));
    EXPECT_EQ(Groep(3), "10/1p 10/2k 11/3k ")
        << "same number and record: updated; another record: a second entry";
    stArt a;
    ASSERT_TRUE(k.LeesArtikel(3, 10, 1, a));
    EXPECT_TRUE(a.IsPrijs);
    EXPECT_EQ(a.KortPrijs, 2.25);
    EXPECT_FALSE(k.LeesArtikel(3, 10, 9, a));

    std::vector<KortingGroep::stGroep> groepen;
    EXPECT_FALSE(k.LeesGroepen(groepen, false))
        << "single writes leave the count 0, and the group has no name";

    EXPECT_TRUE(k.VerwijderArtikel(3, 10, 2));
    EXPECT_EQ(Groep(3), "10/1p 11/3k ") << "the neighbours are joined";
    EXPECT_FALSE(k.VerwijderArtikel(3, 99, 99));
    EXPECT_TRUE(k.VerwijderArtikel(3, 10, 1));
    EXPECT_TRUE(k.VerwijderArtikel(3, 11, 3));
    EXPECT_EQ(Groep(3), "");
    k.SchrijfArtikel(3, Perc(12, 4, 1));
    EXPECT_EQ(Groep(3), "12/4k ") << "an emptied chain starts again";
}

TEST_F(KortingGroepTest, LookupsInTheLoadedGroups) {
    KortingGroep k;
    k.SchrijfArtikelLijst(
        1, {Perc(1, 10, 10), Prijs(2, 20, 4.50), Perc(3, 30, 0), Prijs(4, 40, 3.00), Perc(5, 50, 0)});
    k.SchrijfArtikelLijst(2, {Perc(1, 10, 25), Prijs(2, 20, 3.95), Perc(4, 40, 12), Prijs(5, 50, 2.75)});
    k.SchrijfArtikelLijst(3, {Perc(6, 60, 99)});

    KortingGroep klant;
    double korting = -1, prijs = -1;
    EXPECT_FALSE(klant.BepaalKorting(10, korting, prijs)) << "nothing loaded";
    EXPECT_EQ(korting, 0);
    EXPECT_EQ(prijs, 0);

    klant.InlezenKortingen({2, 1});
    struct Geval {
        const char* reden;
        long pnt;
        bool gevonden;
        double korting, prijs;
    } gevallen[] = {
        {"the highest percentage of two groups", 10, true, 25, 0},
        {"the lowest price of two groups", 20, true, 0, 3.95},
        {"a single entry of 0 %", 30, false, 0, 0},
        {"a percentage beside a price", 40, true, 12, 3.00},
        {"a price beside 0 %", 50, true, 0, 2.75},
        {"a group not loaded", 60, false, 0, 0},
        {"an article in no group", 70, false, 0, 0},
    };
    for (const Geval& g : gevallen) {
        EXPECT_EQ(klant.BepaalKorting(g.pnt, korting, prijs), g.gevonden) << g.reden;
        EXPECT_EQ(korting, g.korting) << g.reden;
        if (g.korting == 0) {
            EXPECT_EQ(prijs, g.prijs) << g.reden;
        }
    }
    klant.InlezenKortingen({3});
    EXPECT_TRUE(klant.BepaalKorting(60, korting, prijs)) << "loading replaces what was loaded";
    EXPECT_FALSE(klant.BepaalKorting(10, korting, prijs));
}

TEST_F(KortingGroepTest, AStopWhileWritingAListLeavesTheOldListOrTheNewOne) {
    KortingGroep k;
    k.SchrijfArtikelLijst(1, {Perc(1, 1, 5), Perc(2, 2, 5), Perc(3, 3, 5)});
    k.SchrijfArtikelLijst(2, {Prijs(9, 9, 1)});
    const std::string hfd = devudotest::ReadFile(Data("orvkortgrp_hfd.dat"));
    const std::string art = devudotest::ReadFile(Data("orvkortgrp_art.dat"));
    const std::string nieuw = "4/4p 5/5p 6/6p 7/7p ";
    for (ztlib::StorageEvent soort :
         {ztlib::StorageEvent::JournalWrite, ztlib::StorageEvent::RecordWrite, ztlib::StorageEvent::Sync}) {
        bool klaar = false;
        int gestopt = 0;
        for (int n = 1; n < 40 && !klaar; ++n) {
            devudotest::WriteFile(Data("orvkortgrp_hfd.dat"), hfd);
            devudotest::WriteFile(Data("orvkortgrp_art.dat"), art);
            const pid_t kind = fork();
            if (kind == 0) {
                ztlib::ArmStorageFault(soort, n, ztlib::StorageFault::Die);
                int rc = 0;
                try {
                    KortingGroep schrijver;
                    KortingGroep::KortingGroep_Lock();
                    schrijver.SchrijfArtikelLijst(
                        1, {Prijs(4, 4, 1), Prijs(5, 5, 1), Prijs(6, 6, 1), Prijs(7, 7, 1)});
                } catch (...) {
                    rc = 2;
                }
                _exit(rc);
            }
            int status = 0;
            ASSERT_EQ(waitpid(kind, &status, 0), kind);
            ASSERT_TRUE(WIFEXITED(status));
            const int uitkomst = WEXITSTATUS(status);
            ASSERT_TRUE(uitkomst == 0 || uitkomst == ztlib::kStorageFaultExit) << uitkomst;
            klaar = uitkomst == 0;
            if (!klaar) ++gestopt;
            // The stopped till's lock is given free, as after its restart.
            devudotest::WriteFile(Data("orvkortgrp.lck"), "0   ");
            ztlib::RecordJournal::Recover(ztlib::Administratie::Object()->Pad());
            const std::string gelezen = Groep(1);
            EXPECT_TRUE(gelezen == "1/1k 2/2k 3/3k " || gelezen == nieuw)
                << "stop at event " << static_cast<int>(soort) << " #" << n << ": " << gelezen;
            EXPECT_EQ(Groep(2), "9/9p ") << "the other group is untouched";
            if (klaar) {
                EXPECT_EQ(gelezen, nieuw);
            }
        }
        EXPECT_TRUE(klaar);
        EXPECT_GT(gestopt, 0);
    }
}

}  // namespace

// Promotion sets: the value classes and their checks, and the three set
// files with their chains, search, free lists, golden bytes and a stop at
// every write.
#include "Devudo/ActieSets.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "Devudo/ActieDataAccess.h"
#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/articles/ArtikelOmzetLijst.h"
#include "Zelto/cardlayouts/BestLayout.h"
#include "Zelto/files/Locks.h"
#include "Zelto/storage/FaultHook.h"
#include "Zelto/storage/RecordJournal.h"
#include "devudo_fixture.h"
#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"

namespace {

using Devudo::ActieDataAccess;
using Devudo::ActieSet;
using Devudo::ActieSetGroep;
using Devudo::ArtikelId;
using Devudo::SetItem;

SetItem Item(long artnr, long pnt, double aantal, SetItem::KortingsType type, double waarde) {
    SetItem i;
    i.setArtikel(ArtikelId(artnr, pnt));
    i.setAantal(aantal);
    i.setKorting(type, waarde);
    return i;
}

TEST(ActieSetModel, DefaultsAndTheExModeGuard) {
    ActieSet set;
    EXPECT_TRUE(set.getEx()) << "a new set is in EX mode";
    EXPECT_EQ(set.getBtwCode(), 2);
    EXPECT_THROW(set.setPrijs(1), ztlib::EMLogic);
    for (auto op : {+[](ActieSet& s) { s.getOmzetGroep(); }, +[](ActieSet& s) { s.setOmzetGroep(1); },
                    +[](ActieSet& s) { s.setBtwCode(1); }, +[](ActieSet& s) { s.getType(); },
                    +[](ActieSet& s) { s.setType(ActieSet::stKorting); },
                    +[](ActieSet& s) { s.getKorting(); }, +[](ActieSet& s) { s.setKorting(5); }}) {
        try {
            op(set);
            ADD_FAILURE() << "EX mode let an operation through";
        } catch (const ztlib::EMLogic& e) {
            EXPECT_EQ(AnsiString(e.what()).Pos("Logische fout: set staat in EX modus"), 1);
        }
    }
    EXPECT_FALSE(set.getIsGewijzigd()) << "a refused operation changes nothing";

    set.setEx(false);
    set.setPrijs(9.95);
    EXPECT_EQ(set.getType(), ActieSet::stVastePrijs);
    set.setKorting(15);
    EXPECT_EQ(set.getType(), ActieSet::stKorting);
    set.setPrijs(9.95);
    EXPECT_EQ(set.getType(), ActieSet::stVastePrijs);
    EXPECT_EQ(set.getKorting(), 15) << "the discount stays in the set";
    EXPECT_EQ(set.getPrijs(0), 9.95);
    set.setBtwCode(3);
    EXPECT_EQ(set.getBtwCode(), 3);
    set.setEx(true);
    EXPECT_EQ(set.getBtwCode(), 2) << "EX mode always answers 2";
}

TEST(ActieSetModel, RangeChecks) {
    struct Geval {
        const char* reden;
        std::function<void()> op;
        bool fout;
    };
    ActieSet set;
    set.setEx(false);
    SetItem item;
    const Geval gevallen[] = {
        {"quantity 0", [&] { item.setAantal(0); }, true},
        {"negative quantity", [&] { item.setAantal(-1); }, true},
        {"half a piece", [&] { item.setAantal(0.5); }, false},
        {"revenue group 0", [&] { set.setOmzetGroep(0); }, false},
        {"revenue group 99", [&] { set.setOmzetGroep(99); }, false},
        {"revenue group 100", [&] { set.setOmzetGroep(100); }, true},
        {"revenue group -1", [&] { set.setOmzetGroep(-1); }, true},
        {"VAT code 4", [&] { set.setBtwCode(4); }, false},
        {"VAT code 5", [&] { set.setBtwCode(5); }, true},
    };
    for (const Geval& g : gevallen) {
        if (g.fout)
            EXPECT_THROW(g.op(), ztlib::EMLOutOfRange) << g.reden;
        else
            EXPECT_NO_THROW(g.op()) << g.reden;
    }
    EXPECT_EQ(item.getAantal(), 0.5) << "refused quantities left the item as it was";
    EXPECT_EQ(set.getOmzetGroep(), 99);
    EXPECT_EQ(set.getBtwCode(), 4);
    try {
        SetItem().setAantal(0);
    } catch (const ztlib::EMLOutOfRange& e) {
        EXPECT_EQ(AnsiString(e.what()), "Aantal moet groter dan 0 zijn.\n");
    }
}

TEST(ActieSetModel, ItemsFindAndTheExPriceOfFixedItems) {
    ActieSet set;
    set.AddItem(Item(10, 1, 2, SetItem::ktPrijs, 2.50));
    set.AddItem(Item(10, 2, 1, SetItem::ktPrijs, 1.25));
    SetItem gevonden;
    ASSERT_TRUE(set.Find(10, gevonden));
    EXPECT_EQ(gevonden.getArtikel().getArtNrPnt(), 1) << "the first item of the number";
    EXPECT_FALSE(set.Find(2, gevonden)) << "Find looks at article numbers, not records";
    EXPECT_THROW(set.getItem(2), std::out_of_range);
    EXPECT_EQ(set.getPrijs(0), 6.25);
    EXPECT_EQ(ActieSet().getPrijs(0), 0) << "a set without items costs nothing";

    ActieSet schoon;
    schoon.ClearItems();
    EXPECT_FALSE(schoon.getIsGewijzigd());
}

// ---- files

class ActieFilesTest : public devudotest::AdminTest {
protected:
    static TDateTime Dag(int j, int m, int d) { return EncodeDate(j, m, d); }

    static ActieSetGroep Groep(const char* oms, TDateTime b, TDateTime e, bool actief) {
        ActieSetGroep g;
        g.setOmschrijving(oms);
        g.setBeginDatum(b);
        g.setEindDatum(e);
        g.setActief(actief);
        return g;
    }

    // Records built by hand from the layout.
    struct Rec {
        explicit Rec(size_t n) : b(n, '\0') {}
        Rec& I32(size_t off, int32_t v) {
            std::memcpy(&b[off], &v, 4);
            return *this;
        }
        Rec& U16(size_t off, uint16_t v) {
            std::memcpy(&b[off], &v, 2);
            return *this;
        }
        Rec& D(size_t off, double v) {
            std::memcpy(&b[off], &v, 8);
            return *this;
        }
        Rec& B(size_t off, uint8_t v) {
            b[off] = static_cast<char>(v);
            return *this;
        }
        Rec& S(size_t off, const std::string& s) {
            std::memcpy(&b[off], s.data(), s.size());
            return *this;
        }
        std::string b;
    };
};

TEST_F(ActieFilesTest, AFirstGroupWithASetWritesTheseBytes) {
    ActieDataAccess toegang;
    ActieSetGroep groep;
    EXPECT_FALSE(toegang.FindFirst(groep, {Devudo::agroActief}, {}, 0, 0)) << "empty files";

    groep = Groep("Zomer", Dag(2024, 6, 1), Dag(2024, 8, 31), true);
    toegang.Write(groep);
    EXPECT_EQ(groep.getRecNr(), 3);

    ActieSet set;
    set.setEx(false);
    set.setOmschrijving("Duo");
    set.setOmzetGroep(5);
    set.setBtwCode(2);
    set.setKorting(10);
    set.AddItem(Item(100, 7, 2, SetItem::ktPercentage, 0));
    set.AddItem(Item(200, 8, 1, SetItem::ktPrijs, 4.5));
    toegang.Write(groep, set);
    EXPECT_EQ(set.getRecNr(), 2);
    EXPECT_EQ(set.getItem(0).getRecNr(), 2);
    EXPECT_EQ(set.getItem(1).getRecNr(), 3);

    const std::string grp = Rec(88).b + Rec(88).I32(64, 3).I32(68, 3).b +
                            Rec(88)
                                .S(0, "Zomer")
                                .U16(40, 1)
                                .U16(42, 6)
                                .U16(44, 2024)
                                .U16(46, 31)
                                .U16(48, 8)
                                .U16(50, 2024)
                                .B(52, 1)
                                .I32(56, 2)
                                .I32(60, 2)
                                .b;
    const std::string sets =
        Rec(104).b +
        Rec(104).S(0, "Duo").I32(40, 5).B(44, 2).B(45, 1).D(56, 10).I32(64, 2).I32(68, 3).I32(80, 3).b;
    const std::string items = Rec(44).b + Rec(44).D(4, 2).I32(12, 100).I32(16, 7).I32(24, 3).b +
                              Rec(44).D(4, 1).I32(12, 200).I32(16, 8).I32(20, 2).D(28, 4.5).b;
    EXPECT_EQ(devudotest::ReadFile(Data("setprijs.grp")), grp);
    EXPECT_EQ(devudotest::ReadFile(Data("setprijs.set")), sets);
    EXPECT_EQ(devudotest::ReadFile(Data("setprijs.rgl")), items);
    EXPECT_FALSE(devudotest::Exists(Data("prijsset.jnl")));
}

TEST_F(ActieFilesTest, RecordsReadBackAsTheyWereWritten) {
    ActieDataAccess toegang;
    ActieSetGroep groep =
        Groep("Een heel lange omschrijving van vijfenveertig", Dag(2024, 1, 1), Dag(2024, 1, 31), false);
    toegang.Write(groep);
    ActieSet set;
    set.setEx(false);
    set.setKorting(12.5);
    set.AddItem(Item(1, 11, 1, SetItem::ktPrijs, 0));
    toegang.Write(groep, set);
    // Kind and mode change on the stored set.
    set.setPrijs(7.5);
    toegang.Write(groep, set);
    ActieSet ex;
    toegang.Write(groep, ex);

    ActieSetGroep gelezen;
    toegang.Read(groep.getRecNr(), gelezen, {Devudo::asroMetItems});
    EXPECT_EQ(gelezen.getOmschrijving(), "Een heel lange omschrijving van vijfenv");
    EXPECT_EQ(gelezen.getBeginDatum(), Dag(2024, 1, 1));
    EXPECT_FALSE(gelezen.getActief());
    ASSERT_EQ(gelezen.getAantalSets(), 2);
    ActieSet s = gelezen.getSet(0);
    EXPECT_FALSE(s.getEx());
    EXPECT_EQ(s.getType(), ActieSet::stVastePrijs);
    EXPECT_EQ(s.getPrijs(0), 7.5);
    EXPECT_EQ(s.getKorting(), 12.5);
    ASSERT_EQ(s.getItemCount(), 1) << "the items of the first write were replaced";
    double waarde = -1;
    EXPECT_EQ(s.getItem(0).getKorting(waarde), SetItem::ktPercentage) << "a price of 0 reads as 0 %";
    EXPECT_EQ(waarde, 0);
    EXPECT_TRUE(gelezen.getSet(1).getEx());
    EXPECT_EQ(gelezen.getSet(1).getItemCount(), 0);
    EXPECT_FALSE(toegang.FindNext(gelezen)) << "Read ends a search";

    toegang.Read(groep.getRecNr(), gelezen, {});
    EXPECT_EQ(gelezen.getSet(0).getItemCount(), 0) << "sets without their items";
}

TEST_F(ActieFilesTest, SearchByPeriodAndActiveFlag) {
    ActieDataAccess toegang;
    const TDateTime d = Dag(2024, 5, 10);
    struct Geval {
        const char* oms;
        TDateTime begin, eind;
        bool actief;
    } groepen[] = {
        {"voor", Dag(2024, 5, 1), Dag(2024, 5, 9), true},       // ends the day before
        {"op de dag", d, d, true},                              // valid that day only
        {"eromheen", Dag(2024, 5, 1), Dag(2024, 6, 1), true},   // runs across it
        {"inactief", Dag(2024, 5, 1), Dag(2024, 6, 1), false},  // inactive
        {"na", Dag(2024, 5, 11), Dag(2024, 6, 1), true},        // starts the day after
    };
    for (const Geval& g : groepen) {
        ActieSetGroep groep = Groep(g.oms, g.begin, g.eind, g.actief);
        toegang.Write(groep);
    }
    auto zoek = [&](Devudo::t_ActieSetGroepReadOptions opties, TDateTime b, TDateTime e) {
        std::vector<std::string> namen;
        ActieSetGroep groep;
        for (bool ok = toegang.FindFirst(groep, opties, {}, b, e); ok; ok = toegang.FindNext(groep))
            namen.push_back(groep.getOmschrijving().c_str());
        return namen;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(zoek({Devudo::agroActief}, d + 0.75, d), (V{"op de dag", "eromheen"})) << "whole days count";
    EXPECT_EQ(zoek({Devudo::agroActief, Devudo::agroNietActief}, 0, 0),
              (V{"voor", "op de dag", "eromheen", "inactief", "na"}));
    EXPECT_EQ(zoek({Devudo::agroNietActief}, d, d), V{"inactief"});
    EXPECT_EQ(zoek({Devudo::agroActief}, 0, Dag(2024, 5, 9)), (V{"voor", "eromheen"}));
    EXPECT_EQ(zoek({Devudo::agroActief}, Dag(2024, 5, 11), 0), (V{"eromheen", "na"}));

    ActieSetGroep g;
    EXPECT_THROW(toegang.FindFirst(g, {Devudo::agroMetSets}, {}, 0, 0), ztlib::EMLInvalidArgument);
    try {
        toegang.FindFirst(g, {Devudo::agroActief}, {}, d + 1, d);
        ADD_FAILURE();
    } catch (const ztlib::EMRuntime& e) {
        EXPECT_EQ(AnsiString(e.what()).Pos("Ongeldige periode opgegeven"), 1);
    }
    EXPECT_NO_THROW(toegang.FindFirst(g, {Devudo::agroActief}, {}, 0, d));
}

TEST_F(ActieFilesTest, RemovedRecordsGoToTheFreeListsAndAreTakenAgain) {
    ActieDataAccess toegang;
    ActieSetGroep a = Groep("a", Dag(2024, 1, 1), Dag(2024, 12, 31), true);
    ActieSetGroep b = Groep("b", Dag(2024, 1, 1), Dag(2024, 12, 31), true);
    toegang.Write(a);
    toegang.Write(b);
    ActieSet s1, s2;
    s1.AddItem(Item(1, 1, 1, SetItem::ktPrijs, 1));
    s1.AddItem(Item(2, 2, 1, SetItem::ktPrijs, 1));
    s2.AddItem(Item(3, 3, 1, SetItem::ktPrijs, 1));
    toegang.Write(a, s1);
    toegang.Write(b, s2);

    toegang.Remove(a);
    EXPECT_EQ(a.getRecNr(), 0);
    ActieSetGroep c = Groep("c", Dag(2024, 1, 1), Dag(2024, 12, 31), true);
    toegang.Write(c);
    EXPECT_EQ(c.getRecNr(), 3) << "the group record freed last";
    ActieSet s3;
    s3.AddItem(Item(4, 4, 1, SetItem::ktPrijs, 1));
    toegang.Write(c, s3);
    EXPECT_EQ(s3.getRecNr(), 2) << "the freed set record";
    EXPECT_EQ(s3.getItem(0).getRecNr(), 2) << "the head of the freed item chain";

    ActieSetGroep g;
    std::vector<std::string> namen;
    for (bool ok =
             toegang.FindFirst(g, {Devudo::agroActief, Devudo::agroMetSets}, {Devudo::asroMetItems}, 0, 0);
         ok; ok = toegang.FindNext(g))
        namen.push_back(g.getOmschrijving().c_str());
    EXPECT_EQ(namen, (std::vector<std::string>{"b", "c"}));

    toegang.Remove(c, s3);
    EXPECT_EQ(s3.getRecNr(), 0);
    toegang.Read(c.getRecNr(), g, {});
    EXPECT_EQ(g.getAantalSets(), 0);
}

TEST_F(ActieFilesTest, WritesUnderChosenNumbersAndTakingOutWithoutFreeing) {
    ActieDataAccess toegang;
    ActieSetGroep g = Groep("vast", Dag(2024, 1, 1), Dag(2024, 12, 31), true);
    g.setRecNr(5);
    toegang.WriteFB(g);
    ActieSet s;
    s.setRecNr(4);
    s.AddItem(Item(9, 9, 2, SetItem::ktPrijs, 3));
    toegang.WriteFB(5, s);
    s.setOmschrijving("opnieuw");
    toegang.WriteFB(5, s);  // stays in place
    g.setOmschrijving("vast 2");
    toegang.WriteFB(g);  // keeps its chain and sets

    ActieSetGroep gelezen;
    ASSERT_TRUE(
        toegang.FindFirst(gelezen, {Devudo::agroActief, Devudo::agroMetSets}, {Devudo::asroMetItems}, 0, 0));
    EXPECT_EQ(gelezen.getRecNr(), 5);
    EXPECT_EQ(gelezen.getOmschrijving(), "vast 2");
    ASSERT_EQ(gelezen.getAantalSets(), 1);
    EXPECT_EQ(gelezen.getSet(0).getOmschrijving(), "opnieuw");
    EXPECT_EQ(gelezen.getSet(0).getItemCount(), 1);
    EXPECT_FALSE(toegang.FindNext(gelezen));

    toegang.RemoveFB(5, 4);
    toegang.Read(5, gelezen, {});
    EXPECT_EQ(gelezen.getAantalSets(), 0);
    toegang.RemoveFB(5);
    EXPECT_FALSE(toegang.FindFirst(gelezen, {Devudo::agroActief}, {}, 0, 0));
    toegang.Read(5, gelezen, {});
    EXPECT_EQ(gelezen.getOmschrijving(), "vast 2") << "the record keeps its fields";
}

TEST_F(ActieFilesTest, PreconditionsOfTheWriters) {
    ActieDataAccess toegang;
    ActieSetGroep nieuw;
    ActieSet set;
    EXPECT_THROW(toegang.Write(nieuw, set), ztlib::EMLogic);
    EXPECT_THROW(toegang.Remove(nieuw), ztlib::EMLogic);
    EXPECT_THROW(toegang.WriteFB(0, set), ztlib::EMLogic);
    try {
        ActieSetGroep g = Groep("g", 0, 0, true);
        g.setRecNr(3);
        toegang.Remove(g, set);
        ADD_FAILURE();
    } catch (const ztlib::EMLogic& e) {
        EXPECT_EQ(AnsiString(e.what()).Pos("Voorwaarde niet voldaan: set.getRecNr()"), 1);
    }
    EXPECT_FALSE(devudotest::Exists(Data("setprijs.set"))) << "nothing was written";
}

// What the three files hold, as descriptions of groups, sets and items.
std::string Inhoud() {
    ActieDataAccess toegang;
    ActieSetGroep g;
    std::string s;
    for (bool ok = toegang.FindFirst(g, {Devudo::agroActief, Devudo::agroNietActief, Devudo::agroMetSets},
                                     {Devudo::asroMetItems}, 0, 0);
         ok; ok = toegang.FindNext(g)) {
        s += "[" + std::string(g.getOmschrijving().c_str());
        for (const ActieSet& set : g.getAllSets()) {
            s += " (" + std::string(set.getOmschrijving().c_str());
            for (int i = 0; i < set.getItemCount(); ++i)
                s += " " + std::to_string(set.getItem(i).getArtikel().getArtNr());
            s += ")";
        }
        s += "]";
    }
    return s;
}

TEST_F(ActieFilesTest, AStopWhileWritingLeavesTheOldSetsOrTheNewOnes) {
    ActieSetGroep groep = Groep("g", Dag(2024, 1, 1), Dag(2024, 12, 31), true);
    ActieSet set;
    set.setOmschrijving("oud");
    for (int a = 1; a <= 3; ++a) set.AddItem(Item(a, a, 1, SetItem::ktPrijs, 1));
    {
        ActieDataAccess toegang;
        toegang.Write(groep);
        toegang.Write(groep, set);
    }
    const std::string oud = Inhoud();
    const std::string bestanden[] = {Data("setprijs.grp"), Data("setprijs.set"), Data("setprijs.rgl")};
    std::string kopie[3];
    for (int i = 0; i < 3; ++i) kopie[i] = devudotest::ReadFile(bestanden[i]);

    ActieSet nieuw = set;
    nieuw.setOmschrijving("nieuw");
    nieuw.ClearItems();
    for (int a = 10; a <= 14; ++a) nieuw.AddItem(Item(a, a, 1, SetItem::ktPrijs, 2));
    std::string verwacht;
    for (ztlib::StorageEvent soort :
         {ztlib::StorageEvent::JournalWrite, ztlib::StorageEvent::RecordWrite, ztlib::StorageEvent::Sync}) {
        bool klaar = false;
        int gestopt = 0;
        for (int n = 1; n < 40 && !klaar; ++n) {
            for (int i = 0; i < 3; ++i) devudotest::WriteFile(bestanden[i], kopie[i]);
            const pid_t kind = fork();
            if (kind == 0) {
                ztlib::ArmStorageFault(soort, n, ztlib::StorageFault::Die);
                int rc = 0;
                try {
                    ztlib::LockFile("prijsset");
                    ActieDataAccess toegang;
                    ActieSet s = nieuw;
                    toegang.Write(groep, s);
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
            devudotest::WriteFile(Data("prijsset.lck"), "0   ");
            ztlib::RecordJournal::Recover(ztlib::Administratie::Object()->Pad());
            const std::string gelezen = Inhoud();
            if (klaar) verwacht = gelezen;
            EXPECT_TRUE(gelezen == oud || gelezen == "[g (nieuw 10 11 12 13 14)]")
                << "stop at event " << static_cast<int>(soort) << " #" << n << ": " << gelezen;
        }
        EXPECT_TRUE(klaar);
        EXPECT_GT(gestopt, 0);
        EXPECT_EQ(verwacht, "[g (nieuw 10 11 12 13 14)]");
    }
}

}  // namespace

namespace {

// EX sets priced from the article cards of their percentage items.
class ActieSetArtikelTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        devudotest::WriteFile(
            Data("voor.dbs"),
            "Artikel:\r\n20/01/01/20\r\nBruto:\r\n10/02/01/20\r\nOmzetgroep:\r\n04/03/01/20\r\n"
            "Btw.code:\r\n02/04/01/20\r\n[42]Nummer:\r\n06/60/01/20\r\n");
    }
    void TearDown() override {
        ztlib::BestLayoutRegistry::Reset();
        AdminTest::TearDown();
    }
    long Kaart(long nr, const char* bruto, const char* groep, const char* btw) {
        Devudo::ArtikelSource bron;
        TStringList velden;
        for (int i = 0; i < 48; ++i) velden.Add("");
        velden.Put(1, "Artikel");
        velden.Put(2, bruto);
        velden.Put(3, groep);
        velden.Put(4, btw);
        velden.Put(42, IntToStr(static_cast<int>(nr)));
        return bron.InsertRecordS(&velden);
    }
};

TEST_F(ActieSetArtikelTest, TheExPriceAndRevenueSplitComeFromTheItems) {
    const long a = Kaart(1, "1,00", "3", "2");
    const long b = Kaart(2, "3,99", "4", "1");
    ActieSet set;
    set.AddItem(Item(1, a, 2, SetItem::ktPrijs, 2.50));
    set.AddItem(Item(2, b, 1, SetItem::ktPercentage, 10));
    const TDateTime dag = EncodeDate(2024, 3, 1);
    EXPECT_EQ(set.getPrijs(dag), 8.59) << "5.00 + rondaf(90 x 3.99 x 0.01) = 5.00 + 3.59";

    ztlib::ArtikelOmzetLijst lijst;
    set.getOmzetten(dag, lijst);
    ASSERT_EQ(lijst.GetAantalRegels(), 2);
    EXPECT_EQ(lijst.GetOmzetRegel(0).omzetgroep, 3);
    EXPECT_EQ(lijst.GetOmzetRegel(0).btw, 2);
    EXPECT_NEAR(lijst.GetOmzetRegel(0).percentage, 500.0 / 8.59, 1e-9);
    EXPECT_EQ(lijst.GetOmzetRegel(1).omzetgroep, 4);
    EXPECT_EQ(lijst.GetOmzetRegel(1).btw, 1);
    EXPECT_NEAR(lijst.GetOmzetRegel(1).percentage, 359.0 / 8.59, 1e-9);

    ActieSet normaal;
    normaal.setEx(false);
    normaal.setOmzetGroep(12);
    normaal.setBtwCode(1);
    ztlib::ArtikelOmzetLijst eigen;
    normaal.getOmzetten(0, eigen);
    ASSERT_EQ(eigen.GetAantalRegels(), 1);
    EXPECT_EQ(eigen.GetOmzetRegel(0).omzetgroep, 12);
    EXPECT_EQ(eigen.GetOmzetRegel(0).percentage, 100);
}

}  // namespace

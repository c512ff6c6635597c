// Actions per relation: the store with its change counter and the list of
// open actions, the cursors, and the action kinds.
#include "Zelto/relations/Acties.h"

#include <gtest/gtest.h>

#include <thread>

#include "Zelto/files/Locks.h"
#include "forms/TestDriver.h"
#include "rsv_test_helper.h"

using namespace ztlib;
using zadmintest::Exists;
using zadmintest::ReadFile;
using zrsvtest::Rec;

namespace {

using Lijst = std::vector<AnsiString>;

class ActieTest : public zrsvtest::RsvTest {
protected:
    static ActieClass Actie(int relatie, bool gereed = false) {
        ActieClass a;
        a.RelatieKaartNr = 100 + relatie;
        a.RelatieRecNr = relatie;
        a.Omschr = "Terugbellen";
        a.Gereed = gereed;
        return a;
    }
    // Another thread gets the lock "actie" at once: nobody holds it.
    static bool Vrij() {
        bool vrij = false;
        std::thread([&] {
            int holder = 0;
            vrij = LockFileNoGui("actie", 995, holder, 1);
            if (vrij) UnlockFileNoGui("actie", 995);
        }).join();
        return vrij;
    }
    // The open list as (year, number) pairs from its head, record 2.
    std::vector<JaarNr> Open() {
        std::vector<JaarNr> lijst;
        RecordCache<WIN_actie_open_strukt> open("actopen.lst", NONE, true, true);
        if (open.RecordCount() < 2) return lijst;
        open.LoopKeten(0, open.Record(2).an, [&](int32_t, const WIN_actie_open_strukt& e) {
            lijst.emplace_back(e.jaar, e.nr);
            return true;
        });
        return lijst;
    }
};

TEST_F(ActieTest, TheFirstActionOfAYearIsNumberOneAndStoredAtItsOffsets) {
    ActieClass a = Actie(5);
    a.Contact = "Piet";
    a.Regist = std::string(45, 'r');
    a.ActieSoort = "BELLEN";
    a.Datum = EncodeDate(2026, 3, 4);
    a.Tijd = EncodeTime(14, 35, 20, 0);
    a.Medew1KaartNr = 11;
    a.Medew2KaartNr = 12;
    a.Medew1RecNr = 21;
    a.Medew2RecNr = 22;
    a.Doc = "offerte-7";
    a.ExtraRegel = "notitie";
    a.Tekst = {"regel 1", "regel 2"};
    a.AflAdres = {"Dorpsstraat 1"};
    ASSERT_TRUE(a.OpslaanActie(2026, 0));
    EXPECT_EQ(a.Nr, 1);
    EXPECT_EQ(a.WijzigTeller, 1);
    EXPECT_EQ(GetActieCount(2026), 1);
    EXPECT_EQ(GetActieCount(2027), 0);

    Rec rec(257);
    rec.I32(0, 1).I32(4, 1).I32(8, 105).I32(12, 5).Txt(24, "Piet").Txt(66, std::string(40, 'r'));
    rec.Txt(108, "Terugbellen")
        .Txt(150, "BELLE")
        .I16(156, 4)
        .I16(158, 3)
        .I16(160, 2026)
        .I16(162, 14)
        .I16(164, 35);
    rec.I32(166, 11).I32(170, 21).I32(174, 12).I32(178, 22).U8(182, 0);
    rec.I16(183, 30).I16(185, 12).I16(187, 1899).Txt(189, "offerte-7");
    rec.I32(221, 2).I32(225, 3).I32(229, 4);
    EXPECT_EQ(ReadFile(Data("actie26")), rec.Bytes());
    EXPECT_EQ(ReadFile(Data("actie26.pnt")),
              std::string(5 * 24 - 24, '\0') + Rec(24).I32(0, 1).I32(4, 1).Bytes());
    EXPECT_TRUE(Exists(Data("actie26.txt")));
    EXPECT_EQ(Open(), std::vector<JaarNr>({JaarNr(2026, 1)}));
    EXPECT_TRUE(Vrij());

    ActieCursorRandom cursor;
    ASSERT_TRUE(cursor.At(2026, 1, e_actieReadOptions{LeesAlles}));
    const ActieClass& b = *cursor;
    EXPECT_EQ(b.Jaar, 2026);
    EXPECT_EQ(b.Regist, std::string(40, 'r'));
    EXPECT_EQ(b.ActieSoort, "BELLE");
    EXPECT_EQ(b.Datum, EncodeDate(2026, 3, 4));
    EXPECT_EQ(b.Tijd, EncodeTime(14, 35, 0, 0));
    EXPECT_EQ(b.DatumGereed, 0.0);
    EXPECT_EQ(b.Medew2RecNr, 22);
    EXPECT_EQ(b.ExtraRegel, "notitie");
    EXPECT_EQ(b.Tekst, Lijst({"regel 1", "regel 2"}));
    EXPECT_EQ(b.AflAdres, Lijst({"Dorpsstraat 1"}));
}

TEST_F(ActieTest, TheOpenListFollowsTheDoneMark) {
    ActieClass a = Actie(5, true);
    ASSERT_TRUE(a.OpslaanActie(2026, 0));
    EXPECT_FALSE(Exists(Data("actopen.lst")));
    ActieClass b = Actie(6);
    ASSERT_TRUE(b.OpslaanActie(2026, 0));
    a.Gereed = false;
    ASSERT_TRUE(a.OpslaanActie(2026, a.Nr));
    EXPECT_EQ(a.WijzigTeller, 2);
    EXPECT_EQ(Open(), std::vector<JaarNr>({JaarNr(2026, 2), JaarNr(2026, 1)}));
    // Done again: off the list, its entry freed and taken by the next one.
    b.Gereed = true;
    ASSERT_TRUE(b.OpslaanActie(2026, b.Nr));
    EXPECT_EQ(Open(), std::vector<JaarNr>({JaarNr(2026, 1)}));
    ActieClass c = Actie(7);
    ASSERT_TRUE(c.OpslaanActie(2027, 0));
    EXPECT_EQ(Open(), std::vector<JaarNr>({JaarNr(2026, 1), JaarNr(2027, 1)}));
    RecordCache<WIN_actie_open_strukt> open("actopen.lst", NONE, true, true);
    EXPECT_EQ(open.RecordCount(), 4);
    const int32_t nr = open.Record(3).nr;
    EXPECT_EQ(nr, 1);  // the freed entry of (2026, 2) now holds (2027, 1)
}

TEST_F(ActieTest, AnActionStoredMeanwhileElsewhereIsRefused) {
    ActieClass a = Actie(5);
    ASSERT_TRUE(a.OpslaanActie(2026, 0));
    ASSERT_TRUE(a.OpslaanActie(2026, 1));
    ASSERT_TRUE(a.OpslaanActie(2026, 1));
    EXPECT_EQ(a.WijzigTeller, 3);
    ActieClass hier = a, daar = a;
    daar.Omschr = "eerst";
    ASSERT_TRUE(daar.OpslaanActie(2026, 1));
    const std::string opgeslagen = ReadFile(Data("actie26"));
    hier.Omschr = "later";
    TestDriver drv;
    drv.expectMessage("Kan actie niet opslaan omdat deze tussentijds (op een andere werkplek) is gewijzigd!",
                      IDOK);
    EXPECT_FALSE(hier.OpslaanActie(2026, 1));
    ASSERT_EQ(drv.messages().size(), 1u);
    EXPECT_EQ(drv.messages()[0].caption, "Opslaan actie");
    EXPECT_EQ(hier.WijzigTeller, 3);
    EXPECT_EQ(ReadFile(Data("actie26")), opgeslagen);
    EXPECT_TRUE(Vrij());
}

TEST_F(ActieTest, TheExtraLineHasAListOnlyWhileItIsSet) {
    ActieClass a = Actie(5);
    ASSERT_TRUE(a.OpslaanActie(2026, 0));
    auto lijst1 = [&] {
        RecordCache<WIN_actie_strukt> acties("actie", YEAR2, true, true);
        return acties.Record(2026, 1).ExtraRegelLijst;
    };
    EXPECT_EQ(lijst1(), 0);
    a.ExtraRegel = "bellen na vijf";
    ASSERT_TRUE(a.OpslaanActie(2026, 1));
    EXPECT_GT(lijst1(), 1);
    a.ExtraRegel = "";
    ASSERT_TRUE(a.OpslaanActie(2026, 1));
    EXPECT_EQ(lijst1(), 0);
}

// A store interrupted by a record-file error gives the lock back and leaves
// the files as they were.
TEST_F(ActieTest, AFailedStoreGivesTheLockBackAndWritesNothing) {
    ActieClass a = Actie(5);
    ASSERT_TRUE(a.OpslaanActie(2026, 0));
    const std::string acties = ReadFile(Data("actie26"));
    const std::string teksten = ReadFile(Data("actie26.txt"));
    const std::string open = ReadFile(Data("actopen.lst"));

    // A new action without a relation record: its chain cannot be built,
    // after the record and its texts were written in the scope.
    ActieClass zonder = Actie(0);
    zonder.Tekst = {"weg"};
    EXPECT_THROW(zonder.OpslaanActie(2026, 0), EMLogic);
    EXPECT_EQ(zonder.Nr, 0);
    EXPECT_EQ(ReadFile(Data("actie26")), acties);
    EXPECT_EQ(ReadFile(Data("actie26.txt")), teksten);
    EXPECT_EQ(ReadFile(Data("actopen.lst")), open);
    EXPECT_FALSE(Exists(Data("actie.jnl")));
    EXPECT_TRUE(Vrij());

    // A damaged action file.
    zadmintest::WriteFile(Data("actie26"), acties + "x");
    EXPECT_THROW(a.OpslaanActie(2026, 1), EMRFile);
    EXPECT_TRUE(Vrij());
}

TEST_F(ActieTest, CursorsReadTheOptionsTextsAndWalkARelation) {
    for (int relatie : {5, 6, 5, 5}) {
        ActieClass a = Actie(relatie);
        a.ExtraRegel = "extra";
        a.Tekst = {"tekst"};
        a.AflAdres = {"adres"};
        ASSERT_TRUE(a.OpslaanActie(2026, 0));
    }
    ActieCursorRandom r;
    EXPECT_FALSE(r.At(2026, 0, e_actieReadOptions{LeesAlles}));
    EXPECT_FALSE(r.At(2026, 5, e_actieReadOptions{LeesAlles}));
    ASSERT_TRUE(r.At(2026, 4, e_actieReadOptions{LeesTekst}));
    EXPECT_EQ(r->ExtraRegel, "");
    EXPECT_EQ(r->Tekst, Lijst({"tekst"}));
    EXPECT_TRUE(r->AflAdres.empty());
    EXPECT_FALSE(r.Next());

    ActieCursorRelatie c;
    std::vector<int> volgorde;
    for (bool ok = c.First(2026, 5, e_actieReadOptions{LeesExtraRegel}); ok; ok = c.Next()) {
        volgorde.push_back(c->Nr);
        EXPECT_EQ(c->ExtraRegel, "extra");
        EXPECT_TRUE(c->Tekst.empty());
    }
    EXPECT_EQ(volgorde, std::vector<int>({1, 3, 4}));
    EXPECT_FALSE(c.Next());
    EXPECT_FALSE(c.Prev());
    volgorde.clear();
    for (bool ok = c.Last(2026, 5, e_actieReadOptions{}); ok; ok = c.Prev()) volgorde.push_back(c->Nr);
    EXPECT_EQ(volgorde, std::vector<int>({4, 3, 1}));
    EXPECT_FALSE(c.First(2026, 7, e_actieReadOptions{}));
    EXPECT_FALSE(c.First(2027, 5, e_actieReadOptions{}));
}

// ---- action kinds

TEST_F(ActieTest, ActionKindsAreStoredWholeInListOrder) {
    std::vector<stActieSoort> soorten = {{"BELLEN", std::string(41, 'o'), akWord, "lang"},
                                         {"ab", "klein", akBestand, ""},
                                         {"AB", "groot", akGeen, ""}};
    ASSERT_TRUE(OpslaanActieSoorten(soorten));
    EXPECT_EQ(ReadFile(Data("actiesrt")).substr(0, 254),
              Rec(254).Txt(0, "BELLE").Txt(6, std::string(40, 'o')).Txt(48, "lang").I32(250, 1).Bytes());
    std::vector<stActieSoort> terug;
    ASSERT_TRUE(InlezenActieSoorten(terug));
    ASSERT_EQ(terug.size(), 3u);
    EXPECT_EQ(terug[0].Code, "BELLE");
    EXPECT_EQ(terug[0].Omschr, std::string(40, 'o'));
    EXPECT_EQ(terug[0].Koppeling, akWord);
    EXPECT_EQ(terug[1].Koppeling, akBestand);
    stActieSoort gevonden;
    ASSERT_TRUE(GetActieSoort(terug, "Ab", gevonden));
    EXPECT_EQ(gevonden.Omschr, "klein");
    EXPECT_FALSE(GetActieSoort(terug, "XY", gevonden));
    EXPECT_EQ(gevonden.Omschr, "klein");

    ASSERT_TRUE(OpslaanActieSoorten({}));
    EXPECT_FALSE(InlezenActieSoorten(terug));
    EXPECT_TRUE(terug.empty());
}

TEST_F(ActieTest, LinkKindTexts) {
    EXPECT_EQ(GetActieKoppelingOmschr(akGeen), "(geen)");
    EXPECT_EQ(GetActieKoppelingOmschr(akWord), "Word-document");
    EXPECT_EQ(GetActieKoppelingOmschr(akBestand), "Bestand");
    EXPECT_EQ(GetActieKoppelingOmschr(static_cast<e_ActieKoppeling>(3)), "");
}

}  // namespace

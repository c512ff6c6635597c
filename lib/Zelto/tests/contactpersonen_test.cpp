// Registrations and contact persons of a relation: reading with the person
// built from the card, searching, storing as a whole with the main contact
// written into the card, deleting and copying from another administration.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "Zelto/cards/BestSource.h"
#include "Zelto/files/Locks.h"
#include "Zelto/relations/Registratie.h"
#include "Zelto/settings/Config.h"
#include "bestsource_test_helper.h"
#include "forms/TestDriver.h"
#include "rsv_test_helper.h"
#include "system/Files.h"
#include "testsupport/ProductNameGuard.h"

using namespace ztlib;
using zadmintest::Exists;
using zadmintest::ReadFile;
using zrsvtest::Rec;

namespace {

using Personen = std::vector<stCpPersoon>;

// Name, contact person, place and phone; the card number and a search key
// of the place's first 5 characters.
const std::string kBest = zcardtest::Crlf({"Naam:", "10/03/01/11", "Contactpersoon:", "20/04/01/11",
                                           "Plaats:", "08/05/01/11", "Telefoon:", "10/06/01/11",
                                           "[42]Nummer:", "06/19/01/11", "[43]Zoek:", "05/20/01/20*0305"});

class ContactTest : public zcardtest::CardTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        CardTest::SetUp();
        product_.Set("ZeltoFB");
        Layout("best", kBest);
        TBestSource bron("best");
        for (const auto& [naam, nummer, plaats] :
             {std::tuple{"Bakker", 7, "Ede"}, std::tuple{"Visser", 8, "Assen"}}) {
            TStringList velden;
            for (int i = 0; i < TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
            velden.Put(1, naam);
            velden.Put(3, plaats);
            velden.Put(4, "0318-1");
            velden.Put(42, AnsiString(nummer));
            bron.InsertRecordBasis(&velden, true, nullptr);
        }
        // The cards lie in records 2 and 3 (record 1 is the header).
        ASSERT_TRUE(CpOpslaanItemsKaartVelden({{"Naam", "Naam"},
                                               {"Telefoon", "Telefoon"},
                                               {"Contact", "contactpersoon"},
                                               {"Plaats", "Plaats"},
                                               {"Hoog", "Nummer"},  // field 42: never written
                                               {"Vrij", ""}}));
    }
    void TearDown() override { CardTest::TearDown(); }
    static stCpPersoon Persoon(const char* naam, std::vector<stCpData> data, bool hoofd = false) {
        stCpPersoon p;
        p.Naam = naam;
        p.Data = std::move(data);
        p.Hoofdcontact = hoofd;
        return p;
    }
    void Bestand(const std::string& naam, const std::vector<Rec>& recs) {
        std::string bytes;
        for (const Rec& r : recs) bytes += r.Bytes();
        zadmintest::WriteFile(Data(naam), bytes);
    }
    static bool Vrij(const char* lock) {
        bool vrij = false;
        std::thread([&] {
            int holder = 0;
            vrij = LockFileNoGui(lock, 995, holder, 1);
            if (vrij) UnlockFileNoGui(lock, 995);
        }).join();
        return vrij;
    }
};

TEST_F(ContactTest, WithoutStoredPersonsOnlyTheCardPersonIsRead) {
    Personen lijst(3);
    CpInlezenContactPersonen(7, 2, lijst);
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_EQ(lijst[0].VolgNr, 0);
    EXPECT_FALSE(lijst[0].Hoofdcontact);
    EXPECT_EQ(lijst[0].Naam, "Bakker");
    EXPECT_EQ(
        lijst[0].Data,
        (std::vector<stCpData>{
            {"Naam", "Bakker"}, {"Telefoon", "0318-1"}, {"Contact", ""}, {"Plaats", "Ede"}, {"Hoog", ""}}));
    EXPECT_FALSE(CpContactPersonenAanwezig(2));
    // Registrations have no card person.
    clRegistratie(RtRegistratie).Inlezen(7, 2, lijst);
    EXPECT_TRUE(lijst.empty());
}

TEST_F(ContactTest, StoredPersonsComeBackAfterTheCardPersonInOrder) {
    Personen lijst;
    CpInlezenContactPersonen(7, 2, lijst);
    lijst.push_back(Persoon("Jansen", {{"Naam", "Jansen"}, {"Mobiel", "06-1"}}));
    lijst.push_back(Persoon("jansen", {{"Naam", "jansen"}}));
    ASSERT_TRUE(CpOpslaanContactPersonen(7, 2, lijst));
    EXPECT_EQ(ReadFile(Data("cppnt.dat")).substr(12, 12), Rec(12).I32(0, 7).I32(4, 2).I32(8, 3).Bytes());
    EXPECT_TRUE(CpContactPersonenAanwezig(2));
    EXPECT_FALSE(CpContactPersonenAanwezig(3));

    Personen terug;
    CpInlezenContactPersonen(7, 2, terug);
    ASSERT_EQ(terug.size(), 3u);
    EXPECT_EQ(terug[1].VolgNr, 1);
    EXPECT_EQ(terug[1].Naam, "Jansen");
    EXPECT_EQ(terug[2].VolgNr, 2);
    EXPECT_EQ(CpZoekContactPersoon(terug, "jansen"), 2);
    EXPECT_EQ(CpZoekContactPersoon(terug, "JANSEN"), 1);
    EXPECT_EQ(CpZoekContactPersoon(terug, "Smit"), -1);
    AnsiString waarde = "oud";
    EXPECT_TRUE(CpGetContactPersoonItemData(terug, "Jansen", "mobiel", waarde));
    EXPECT_EQ(waarde, "06-1");
    EXPECT_FALSE(CpGetContactPersoonItemData(terug, "Jansen", "Fax", waarde));
    EXPECT_EQ(waarde, "");
    EXPECT_TRUE(CpGetContactPersoonItemDataVolgNr(terug, 2, "NAAM", waarde));
    EXPECT_EQ(waarde, "jansen");
    EXPECT_FALSE(CpGetContactPersoonItemDataVolgNr(terug, 5, "Naam", waarde));

    // Stored again unchanged: the same persons, in new records.
    ASSERT_TRUE(CpOpslaanContactPersonen(7, 2, terug));
    Personen weer;
    CpInlezenContactPersonen(7, 2, weer);
    EXPECT_EQ(weer, terug);
    // Only the card person: no chain left.
    ASSERT_TRUE(CpOpslaanContactPersonen(7, 2, {weer[0]}));
    EXPECT_FALSE(CpContactPersonenAanwezig(2));
    EXPECT_EQ(ReadFile(Data("cppnt.dat")).substr(12, 12), Rec(12).I32(0, 7).Bytes());
}

TEST_F(ContactTest, ALongerItemListGivesEmptyValues) {
    const long items = SchrijfTekstLijst("rgitem.lst", 0, std::vector<AnsiString>{"A", "B", "C"}, 2);
    const long waarden = SchrijfTekstLijst("rgdata.lst", 0, std::vector<AnsiString>{"1", "2"}, 2);
    Bestand("rgpnt.dat", {Rec(12), Rec(12).I32(0, 7).I32(4, 2).I32(8, 2)});
    Bestand("rgdata.dat", {Rec(78), Rec(78)
                                        .I32(0, 7)
                                        .Txt(4, "Werk")
                                        .I32(54, static_cast<int32_t>(items))
                                        .I32(58, static_cast<int32_t>(waarden))
                                        .U8(62, 1)});
    Personen lijst;
    clRegistratie(RtRegistratie).Inlezen(7, 2, lijst);
    ASSERT_EQ(lijst.size(), 1u);
    EXPECT_TRUE(lijst[0].Hoofdcontact);
    EXPECT_EQ(lijst[0].Data, (std::vector<stCpData>{{"A", "1"}, {"B", "2"}, {"C", ""}}));
}

TEST_F(ContactTest, TheMainContactIsWrittenIntoTheCardAndItsIndexes) {
    Personen lijst;
    CpInlezenContactPersonen(7, 2, lijst);
    lijst.push_back(Persoon("Klaas", {{"Contact", "Dijk, Klaas"}}));
    lijst.push_back(
        Persoon("Piet", {{"Contact", "Jansen, Piet"}, {"Plaats", "Zwolle"}, {"Hoog", "x"}}, true));
    const AnsiString nummer = TBestSource("best").GetDirect(2, 42);
    ASSERT_TRUE(CpOpslaanContactPersonen(7, 2, lijst));
    TBestSource bron("best");
    EXPECT_EQ(bron.GetDirect(2, 2), "Piet Jansen");
    EXPECT_EQ(bron.GetDirect(2, 3), "Zwolle");
    EXPECT_EQ(bron.GetDirect(2, 4), "0318-1");  // the main contact has no "Telefoon"
    EXPECT_EQ(bron.GetDirect(2, 42), nummer);
    // The search key follows the new place.
    EXPECT_EQ(bron.GetDirect(2, 43), "zwoll");
    EXPECT_EQ(zcardtest::Gebreken(bron), "");
    EXPECT_TRUE(Vrij("cpersoon"));
    EXPECT_TRUE(Vrij("best"));
}

TEST_F(ContactTest, AMainContactInTheFirstPlaceReachesTheCardToo) {
    Personen lijst = {Persoon("Eerste", {{"Plaats", "Gouda"}}, true)};
    ASSERT_TRUE(clRegistratie(RtContactPersoon).OpslaanEx(7, 2, lijst, true, false));
    TBestSource bron("best");
    EXPECT_EQ(bron.GetDirect(2, 3), "Gouda");
    Personen terug;
    CpInlezenContactPersonen(7, 2, terug);
    ASSERT_EQ(terug.size(), 2u);
    EXPECT_EQ(terug[1].Naam, "Eerste");
}

TEST_F(ContactTest, NothingIsStoredWithoutNumbersOrLocks) {
    Personen lijst = {Persoon("", {}), Persoon("Jansen", {{"Naam", "Jansen"}})};
    EXPECT_FALSE(CpOpslaanContactPersonen(0, 2, lijst));
    EXPECT_FALSE(CpOpslaanContactPersonen(7, 0, lijst));
    EXPECT_FALSE(Exists(Data("cpdata.dat")));

    // "best" refused: "cpersoon", taken first, is given back too.
    static std::vector<std::string> geclaimd;
    geclaimd.clear();
    const t_ZtLockFileFunc gewoon = ZtLockFile;
    ZtLockFile = [](const AnsiString& f, int32_t o, int32_t& h) -> int32_t {
        geclaimd.push_back(f.SubString(f.LastDelimiter("\\") + 1, f.Length()).str());
        if (f.Pos("best.lck") > 0) return -6;
        int holder = 0;
        const int r = ClaimLockFile(f, o, &holder);
        h = holder;
        return r;
    };
    {
        TestDriver drv;
        drv.expectMessage("lock", IDOK);
        EXPECT_FALSE(CpOpslaanContactPersonen(7, 2, lijst));
    }
    ZtLockFile = gewoon;
    EXPECT_EQ(geclaimd, (std::vector<std::string>{"cpersoon.lck", "best.lck"}));
    EXPECT_FALSE(Exists(Data("cpdata.dat")));
    EXPECT_TRUE(Vrij("cpersoon"));
}

TEST_F(ContactTest, AFailingCardWriteUndoesTheStoreAndGivesBothLocksBack) {
    Personen lijst;
    CpInlezenContactPersonen(7, 2, lijst);
    lijst.push_back(Persoon("Jansen", {{"Naam", "Jansen"}}));
    ASSERT_TRUE(CpOpslaanContactPersonen(7, 2, lijst));
    const std::string data = ReadFile(Data("cpdata.dat"));
    const std::string pnt = ReadFile(Data("cppnt.dat"));
    // Record 9 is no card: its number leads nowhere.
    Personen ander = {Persoon("", {}), Persoon("Smit", {{"Plaats", "Urk"}}, true)};
    EXPECT_ANY_THROW(CpOpslaanContactPersonen(70, 9, ander));
    EXPECT_EQ(ReadFile(Data("cpdata.dat")), data);
    EXPECT_EQ(ReadFile(Data("cppnt.dat")), pnt);
    EXPECT_TRUE(Vrij("cpersoon"));
    EXPECT_TRUE(Vrij("best"));
}

TEST_F(ContactTest, DeletingAndCopyingFromAnotherAdministration) {
    const clRegistratie rg(RtRegistratie);
    ASSERT_TRUE(rg.Opslaan(7, 2, {Persoon("Werk 1", {{"Werknummer", "11"}}), Persoon("Werk 2", {})}));
    // Administration 2 holds a copy of these files.
    std::filesystem::create_directories(Basis("Admin002"));
    for (const char* f : {"rgpnt.dat", "rgdata.dat", "rgitem.lst", "rgdata.lst"})
        std::filesystem::copy_file(Data(f), Basis(std::string("Admin002/") + f));
    ASSERT_TRUE(rg.Lock());
    EXPECT_TRUE(rg.Synchroniseren(2, 2, 3, 8));
    EXPECT_FALSE(rg.Synchroniseren(2, 2, 3, 8));
    Personen drie;
    rg.Inlezen(8, 3, drie);
    ASSERT_EQ(drie.size(), 2u);
    EXPECT_EQ(drie[0].Data, (std::vector<stCpData>{{"Werknummer", "11"}}));

    rg.Verwijderen(2);
    EXPECT_FALSE(rg.Aanwezig(2));
    EXPECT_EQ(ReadFile(Data("rgpnt.dat")).substr(12, 12), std::string(12, '\0'));
    EXPECT_TRUE(rg.Aanwezig(3));
    rg.Unlock();
    // The freed records are taken again by the next store.
    ASSERT_TRUE(rg.Opslaan(7, 2, {Persoon("Nieuw", {})}));
    RecordCache<WIN_cpdata_strukt> cache("rgdata.dat", NONE, true, true);
    EXPECT_EQ(cache.RecordCount(), 5);
}

}  // namespace

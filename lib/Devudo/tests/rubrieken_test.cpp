// Rubrics and season codes: the numbered text files, the locks of their
// writers, re-reading at a change of administration, and the season codes'
// re-entrant critical section.
#include "Devudo/Rubrieken.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "devudo_fixture.h"
#include "forms/TestDriver.h"
#include "testsupport/LockWait.h"

namespace {

using Devudo::Rubrieken;
using Devudo::SeizoenCodes;

class RubriekenTest : public devudotest::AdminTest {
protected:
    void TearDown() override {
        Rubrieken::DestroyObject();
        SeizoenCodes::DestroyObject();
        AdminTest::TearDown();
    }
    std::string Bestand(const char* naam) { return devudotest::ReadFile(Data(naam)); }
    void AnderHoudtLock(TestDriver& driver, const char* lock) {
        zttest::AnnuleerLockWacht(driver, Data(std::string(lock) + ".lck"));
    }
};

TEST_F(RubriekenTest, SeasonCodesReadOnlyLinesWithATabAndANumberInRange) {
    devudotest::WriteFile(Data("seizoencodes.zltt"),
                          "5\tZomer\r\n999\tRestant\r\n1000\tX\r\n-1\tY\r\nzonder tab\r\nabc\tZ\r\n"
                          "7\t  Winter \tlaat\r\n5\tZomer 2\r\n");
    SeizoenCodes* s = SeizoenCodes::GetObjectA();
    EXPECT_EQ(SeizoenCodes::GetObjectA(), s);
    EXPECT_EQ(s->GetAantal(), 1000);
    EXPECT_EQ(s->GetOmschrijving(5), "Zomer 2") << "a later line replaces an earlier one";
    EXPECT_EQ(s->GetOmschrijving(999), "Restant");
    EXPECT_EQ(s->GetOmschrijving(7), "  Winter \tlaat") << "the rest of the line, unchanged";
    EXPECT_EQ(s->GetOmschrijving(0), "");
    try {
        s->GetOmschrijving(1000);
        FAIL() << "no precondition error";
    } catch (const ztlib::EMLogic& e) {
        EXPECT_EQ(e.Message.str().substr(0, e.Message.str().find('\n')),
                  "Voorwaarde niet voldaan: groep >= 0 && groep < 1000");
    }
    EXPECT_THROW(s->SetOmschrijving(-1, "x"), ztlib::EMLogic);

    // The critical section was left on the way out: another thread gets in.
    std::atomic<bool> klaar{false};
    AnsiString gelezen;
    std::thread t([&] {
        gelezen = s->GetOmschrijving(999);
        klaar = true;
    });
    for (int i = 0; i < 500 && !klaar; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(klaar) << "the other thread blocked";
    t.join();
    EXPECT_EQ(gelezen, "Restant");
}

TEST_F(RubriekenTest, WritingKeepsTrimmedDescriptionsInOrder) {
    SeizoenCodes* s = SeizoenCodes::GetObjectA();
    s->SetOmschrijving(999, "Restant");
    s->SetOmschrijving(1, "  Voorjaar ");
    s->SetOmschrijving(2, "   ");
    s->Opslaan();
    EXPECT_EQ(Bestand("seizoencodes.zltt"), "1\tVoorjaar\r\n999\tRestant\r\n");
    s->ClearAll();
    EXPECT_EQ(s->GetOmschrijving(999), "");
    s->Inlezen();
    EXPECT_EQ(s->GetOmschrijving(1), "Voorjaar");

    Rubrieken* r = Rubrieken::GetObjectA();
    EXPECT_EQ(r->GetAantal(), 100);
    r->SetOmschrijving(0, " Omzet ");
    r->SetOmschrijving(3, "   ");
    r->SetOmschrijving(99, "Overig");
    r->Opslaan();
    EXPECT_EQ(Bestand("rubrieken.zltt"), "0\tOmzet\r\n99\tOverig\r\n");
    r->Inlezen();
    EXPECT_EQ(r->GetOmschrijving(3), "") << "blanks only are not written";
    EXPECT_EQ(r->GetOmschrijving(0), "Omzet");
    try {
        r->GetOmschrijving(100);
        FAIL() << "no precondition error";
    } catch (const ztlib::EMLogic& e) {
        EXPECT_EQ(e.Message.str().substr(0, e.Message.str().find('\n')),
                  "Voorwaarde niet voldaan: groep >= 0 && groep < 100");
    }
}

TEST_F(RubriekenTest, LockedWritersWriteNothingTheSynchronisationWritesAnyway) {
    devudotest::WriteFile(Data("seizoencodes.zltt"), "1\tOud\r\n");
    devudotest::WriteFile(Data("rubrieken.zltt"), "1\tOud\r\n");
    SeizoenCodes* s = SeizoenCodes::GetObjectA();
    s->SetOmschrijving(1, "Nieuw");
    {
        TestDriver driver;
        AnderHoudtLock(driver, "orv_seizoencodes");
        s->Opslaan();
        EXPECT_EQ(driver.pendingExpectations(), 0);
    }
    EXPECT_EQ(Bestand("seizoencodes.zltt"), "1\tOud\r\n");
    s->Opslaan(false);
    EXPECT_EQ(Bestand("seizoencodes.zltt"), "1\tNieuw\r\n") << "the synchronisation takes no lock";

    Rubrieken* r = Rubrieken::GetObjectA();
    r->SetOmschrijving(1, "Nieuw");
    {
        TestDriver driver;
        AnderHoudtLock(driver, "orv_rubrieken");
        r->Opslaan();
        EXPECT_EQ(driver.pendingExpectations(), 0);
    }
    EXPECT_EQ(Bestand("rubrieken.zltt"), "1\tOud\r\n");
}

TEST_F(RubriekenTest, AChangeOfAdministrationRereadsTheSeasonCodesInsideTheirSection) {
    devudotest::WriteFile(Data("seizoencodes.zltt"), "1\tEen\r\n");
    devudotest::WriteFile(Data("rubrieken.zltt"), "1\tEen\r\n");
    std::filesystem::create_directories(dir_ / "zelto/Admin002");
    devudotest::WriteFile(dir_ / "zelto/Admin002/seizoencodes.zltt", "1\tTwee\r\n");
    devudotest::WriteFile(dir_ / "zelto/Admin002/rubrieken.zltt", "1\tTwee\r\n");
    SeizoenCodes* s = SeizoenCodes::GetObjectA();
    Rubrieken* r = Rubrieken::GetObjectA();

    // The callback re-reads (and Inlezen empties through ClearAll) while this
    // thread already holds the section: re-entry, no deadlock.
    std::atomic<bool> klaar{false};
    std::thread t([&] {
        ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 2);
        ztlib::Administratie::Object()->CallCallbacks();
        klaar = true;
    });
    for (int i = 0; i < 500 && !klaar; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(klaar) << "the change of administration blocked";
    t.join();
    EXPECT_EQ(s->GetOmschrijving(1), "Twee");
    EXPECT_EQ(r->GetOmschrijving(1), "Een") << "the rubrics keep what they first read";
    r->Inlezen();
    EXPECT_EQ(r->GetOmschrijving(1), "Twee");
}

}  // namespace

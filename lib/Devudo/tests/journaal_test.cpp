// The electronic journal: line bytes of every kind, reading lines back with
// the printed flags, files per booking day and year, a reader thread that
// runs while a writer appends, and a text file that cannot be opened.
#include "Devudo/Journaal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "Zelto/EZelto.h"
#include "devudo_fixture.h"
#include "system/Clock.h"

namespace {

using namespace Devudo;

// 14-02-2024 14:05 in Amsterdam (13:05 UTC).
constexpr int64_t kMoment = 1707915900LL * 1000000000LL;

class JournaalTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        clock_ = std::make_unique<sys::ScopedClock>(klok_);
    }
    void TearDown() override {
        clock_.reset();
        AdminTest::TearDown();
    }
    TDateTime Dag(int jaar, int maand, int dag) { return EncodeDate(jaar, maand, dag); }
    std::string Csv(const std::string& jaarDag) {
        return ReadFileAt("tolva007/journaal/" + jaarDag + ".csv");
    }
    std::string ReadFileAt(const std::string& rel) { return devudotest::ReadFile(Data(rel)); }
    std::vector<orv_journaal_pnt> Index(const std::string& jaarDag) {
        const std::string bytes = ReadFileAt("tolva007/journaal/" + jaarDag + ".zlt");
        std::vector<orv_journaal_pnt> recs(bytes.size() / sizeof(orv_journaal_pnt));
        std::memcpy(recs.data(), bytes.data(), recs.size() * sizeof(orv_journaal_pnt));
        return recs;
    }

    sys::ManualClock klok_{1000000, kMoment};
    std::unique_ptr<sys::ScopedClock> clock_;
};

TEST_F(JournaalTest, EveryKindWritesItsLineWithCrLfQuotesTwoDecimalsAndTheTime) {
    JournaalAccess j(7, false);
    j.Open(Dag(2024, 2, 14));  // day 45
    j.AddMutatie(45, 12, 3, "Contant", 12.5);
    j.AddMutatie(45, 13, 3, "PIN", 0);                 // no cash: amount empty
    j.AddMutatie(45, 14, 3, "Zeg \"hallo\"", -3);      // quotes doubled
    j.AddCorrectie(45, 12, 3, "PIN", 12.5, 0);         // CR1 minus the old cash
    j.AddBeginSaldo(45, 3, 100, 150);                  // BS1/BS2
    j.AddBeginSaldo(45, 3, 0, 25.004);                 // old balance 0: "0.00", never "-0.00"
    j.AddInUitgave(45, 15, 3, "Wisselgeld", 25);       // IN
    j.AddInUitgave(45, 16, 3, "Niets", 0);             // 0 is UIT
    j.AddInUitgave(45, 17, 3, "Afroming", -10);        // UIT
    j.AddBoeking(45, 18, 3, "Aanbetalingen", -7.255);  // BK, half away from zero
    const std::string verwacht =
        "\"MUT\",45,12,3,\"14:05\",\"Contant\",12.50,\r\n"
        "\"MUT\",45,13,3,\"14:05\",\"PIN\",,\r\n"
        "\"MUT\",45,14,3,\"14:05\",\"Zeg \"\"hallo\"\"\",-3.00,\r\n"
        "\"CR1\",45,12,3,\"14:05\",,-12.50,\r\n"
        "\"CR2\",45,12,3,\"14:05\",\"PIN\",,\r\n"
        "\"BS1\",45,,3,\"14:05\",\"Afboeking oude beginsaldo\",-100.00,\r\n"
        "\"BS2\",45,,3,\"14:05\",\"Opboeking nieuwe beginsaldo\",150.00,\r\n"
        "\"BS1\",45,,3,\"14:05\",\"Afboeking oude beginsaldo\",0.00,\r\n"
        "\"BS2\",45,,3,\"14:05\",\"Opboeking nieuwe beginsaldo\",25.00,\r\n"
        "\"IN\",45,15,3,\"14:05\",\"Wisselgeld\",25.00,\r\n"
        "\"UIT\",45,16,3,\"14:05\",\"Niets\",0.00,\r\n"
        "\"UIT\",45,17,3,\"14:05\",\"Afroming\",-10.00,\r\n"
        "\"BK\",45,18,3,\"14:05\",\"Aanbetalingen\",-7.26,\r\n";
    EXPECT_EQ(Csv("2024/045"), verwacht);

    // One index record per line, at the line's start, not printed.
    const auto index = Index("2024/045");
    ASSERT_EQ(index.size(), 13u);
    size_t start = 0;
    for (const auto& rec : index) {
        EXPECT_EQ(rec.offset, static_cast<int32_t>(start));
        EXPECT_EQ(rec.geprint, 0);
        for (uint8_t b : rec.reserve) EXPECT_EQ(b, 0);
        start = verwacht.find("\r\n", start) + 2;
    }
}

TEST_F(JournaalTest, LinesReadBackAsTheirFieldsInOrderOfThePrintedFlags) {
    JournaalAccess schrijver(7, false);
    schrijver.Open(Dag(2024, 2, 14));
    schrijver.AddMutatie(45, 12, 3, "Zeg \"hallo\", zei hij", 0);
    schrijver.AddBeginSaldo(45, 3, 100, 150);

    JournaalAccess printer(7, true);
    printer.Open(Dag(2024, 2, 14));
    ztlib::StringList velden;
    ASSERT_EQ(printer.GetEersteTePrintenRegel(0, velden), 1);
    // The trailing "," gives no last field: a sale without cash has seven,
    // the seventh empty.
    EXPECT_EQ(velden, (ztlib::StringList{"MUT", "45", "12", "3", "14:05", "Zeg \"hallo\", zei hij", ""}));
    printer.SetGeprint(1);
    ASSERT_EQ(printer.GetEersteTePrintenRegel(1, velden), 2);
    EXPECT_EQ(velden,
              (ztlib::StringList{"BS1", "45", "", "3", "14:05", "Afboeking oude beginsaldo", "-100.00"}));
    printer.SetGeprint(2);
    ASSERT_EQ(printer.GetEersteTePrintenRegel(2, velden), 3);
    printer.SetGeprint(3);
    EXPECT_EQ(printer.GetEersteTePrintenRegel(3, velden), 0);  // 3 was the last

    // Printed records are skipped from any start.
    EXPECT_EQ(printer.GetEersteTePrintenRegel(0, velden), 0);
    EXPECT_EQ(Index("2024/045")[1].geprint, 1);

    // A line written after the printer looked is found on its next call.
    schrijver.AddInUitgave(45, 13, 3, "Wisselgeld", 25);
    ASSERT_EQ(printer.GetEersteTePrintenRegel(3, velden), 4);
    EXPECT_EQ(velden, (ztlib::StringList{"IN", "45", "13", "3", "14:05", "Wisselgeld", "25.00"}));
}

TEST_F(JournaalTest, EachBookingDayHasItsOwnFilesAndANewYearItsFolder) {
    {
        JournaalAccess j(7, false);
        j.Open(Dag(2024, 12, 31));  // day 366 of a leap year
        j.AddMutatie(366, 1, 3, "Contant", 1);
        j.Open(Dag(2025, 1, 1));
        j.AddMutatie(1, 1, 3, "Contant", 2);
    }
    EXPECT_EQ(Csv("2024/366"), "\"MUT\",366,1,3,\"14:05\",\"Contant\",1.00,\r\n");
    EXPECT_EQ(Csv("2025/001"), "\"MUT\",1,1,3,\"14:05\",\"Contant\",2.00,\r\n");
    EXPECT_EQ(Index("2025/001").size(), 1u);

    // Till 0 keeps its journal in the shared folder.
    JournaalAccess gedeeld(0, false);
    gedeeld.Open(Dag(2025, 1, 1));
    gedeeld.AddMutatie(1, 1, 3, "Contant", 2);
    EXPECT_TRUE(devudotest::Exists(Data("ZeltoKS/journaal/2025/001.csv")));

    // A reader of a day without lines finds nothing.
    JournaalAccess printer(7, true);
    printer.Open(Dag(2025, 1, 2));
    ztlib::StringList velden;
    EXPECT_EQ(printer.GetEersteTePrintenRegel(0, velden), 0);
}

TEST_F(JournaalTest, ALineFileThatCannotBeOpenedIsReportedAndGetsNoIndexRecord) {
    // A folder where the text file should be.
    std::filesystem::create_directories(Data("tolva007/journaal/2024/045.csv"));
    JournaalAccess j(7, false);
    j.Open(Dag(2024, 2, 14));
    EXPECT_THROW(j.AddMutatie(45, 12, 3, "Contant", 12.5), ztlib::EMRuntime);
    EXPECT_THROW(j.AddBeginSaldo(45, 3, 0, 10), ztlib::EMRuntime);
    EXPECT_EQ(Index("2024/045").size(), 0u);

    JournaalAccess printer(7, true);
    printer.Open(Dag(2024, 2, 14));
    ztlib::StringList velden;
    EXPECT_EQ(printer.GetEersteTePrintenRegel(0, velden), 0);
}

TEST_F(JournaalTest, AnIndexRecordWithoutLineIsSkippedByThePrinter) {
    JournaalAccess j(7, false);
    j.Open(Dag(2024, 2, 14));
    j.AddMutatie(45, 12, 3, "Contant", 12.5);
    // As another program leaves it when its text file could not be opened.
    orv_journaal_pnt leeg{};
    leeg.offset = -1;
    ztlib::RecordCache<orv_journaal_pnt> index("tolva007\\journaal\\2024\\045.zlt", ztlib::NONE, false, true);
    index.Store(2, leeg);
    j.AddMutatie(45, 13, 3, "Contant", 1);

    JournaalAccess printer(7, true);
    printer.Open(Dag(2024, 2, 14));
    ztlib::StringList velden;
    ASSERT_EQ(printer.GetEersteTePrintenRegel(1, velden), 3);
    EXPECT_EQ(velden[2], "13");
}

TEST_F(JournaalTest, APartlyWrittenIndexRecordIsCutOffByTheNextWriter) {
    {
        JournaalAccess j(7, false);
        j.Open(Dag(2024, 2, 14));
        j.AddMutatie(45, 12, 3, "Contant", 12.5);
    }
    // A stop in the middle of the next index record.
    const std::string zlt = Data("tolva007/journaal/2024/045.zlt");
    devudotest::WriteFile(zlt, devudotest::ReadFile(zlt) + std::string(18, '\x01'));
    JournaalAccess j(7, false);
    j.Open(Dag(2024, 2, 14));
    EXPECT_FALSE(j.HeeftMutatieRegel(13));
    EXPECT_TRUE(j.HeeftMutatieRegel(12));
    j.AddMutatie(45, 13, 3, "Contant", 1);
    const auto index = Index("2024/045");
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(devudotest::ReadFile(zlt).size(), 2 * sizeof(orv_journaal_pnt));
    EXPECT_EQ(index[1].offset, static_cast<int32_t>(Csv("2024/045").find("\"MUT\",45,13")));
}

TEST_F(JournaalTest, ThePrinterThreadReadsWhileTheWindowThreadAppendsAThousandLines) {
    constexpr int kRegels = 1000;
    const TDateTime dag = Dag(2024, 2, 14);
    JournaalAccess(7, false).Open(dag);  // the folder

    std::atomic<bool> klaar{false};
    std::vector<ztlib::StringList> gelezen;
    std::string fout;
    std::thread printer([&] {
        try {
            JournaalAccess p(7, true);
            p.Open(dag);
            long laatste = 0;
            for (;;) {
                const bool wasKlaar = klaar.load();
                ztlib::StringList velden;
                const long nr = p.GetEersteTePrintenRegel(laatste, velden);
                if (nr == 0) {
                    if (wasKlaar) break;
                    std::this_thread::yield();
                    continue;
                }
                if (nr != laatste + 1)
                    fout = "record " + std::to_string(nr) + " after " + std::to_string(laatste);
                gelezen.push_back(velden);
                p.SetGeprint(nr);
                laatste = nr;
            }
        } catch (const std::exception& e) {
            fout = e.what();
        }
    });
    for (int i = 1; i <= kRegels; ++i) {
        // An entry as the writers make it: one object per entry.
        JournaalAccess w(7, false);
        w.Open(dag);
        w.AddMutatie(45, i, 3, AnsiString(("Bon \"" + std::to_string(i) + "\", contant").c_str()), i / 100.0);
    }
    klaar = true;
    printer.join();
    ASSERT_EQ(fout, "");

    ASSERT_EQ(gelezen.size(), static_cast<size_t>(kRegels));
    for (int i = 1; i <= kRegels; ++i) {
        const auto& v = gelezen[static_cast<size_t>(i - 1)];
        ASSERT_EQ(v.size(), 7u) << i;
        EXPECT_EQ(v[2], std::to_string(i));
        EXPECT_EQ(v[5], "Bon \"" + std::to_string(i) + "\", contant");
        char bedrag[32];
        std::snprintf(bedrag, sizeof bedrag, "%d.%02d", i / 100, i % 100);
        EXPECT_EQ(v[6], bedrag);
    }
    // The index still matches the file: each record points at the start of
    // its own line, and every record is printed.
    const std::string csv = Csv("2024/045");
    const auto index = Index("2024/045");
    ASSERT_EQ(index.size(), static_cast<size_t>(kRegels));
    size_t start = 0;
    for (int i = 0; i < kRegels; ++i) {
        ASSERT_EQ(index[static_cast<size_t>(i)].offset, static_cast<int32_t>(start));
        EXPECT_EQ(index[static_cast<size_t>(i)].geprint, 1);
        const std::string kop = "\"MUT\",45," + std::to_string(i + 1) + ",";
        EXPECT_EQ(csv.compare(start, kop.size(), kop), 0);
        start = csv.find("\r\n", start) + 2;
    }
    EXPECT_EQ(start, csv.size());
}

TEST_F(JournaalTest, TheSwitchIsReadFromTheTillIniOnEveryCall) {
    EXPECT_FALSE(IsJournaalEnabled());
    devudotest::WriteFile(Common("Tolvar.ini"), "[Journaal]\r\nActiveer=1\r\n");
    EXPECT_TRUE(IsJournaalEnabled());
    devudotest::WriteFile(Common("Tolvar.ini"), "[Journaal]\r\nActiveer=0\r\n");
    EXPECT_FALSE(IsJournaalEnabled());
}

}  // namespace

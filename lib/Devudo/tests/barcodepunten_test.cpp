// Ticket barcodes and savings cards: the parts of a ticket, the register of
// processed tickets (once per ticket, under the lock), and the points per
// card.
#include "Devudo/BarcodePuntenReg.h"

#include <gtest/gtest.h>

#include <string>

#include "devudo_fixture.h"
#include "forms/TestDriver.h"
#include "rtl/SysUtils.h"
#include "testsupport/LockWait.h"

namespace {

using Devudo::clBarcodePuntenReg;

class BarcodePuntenTest : public devudotest::AdminTest {
protected:
    std::string Bestand(const char* naam) { return devudotest::ReadFile(Data(naam)); }
    static std::string Int32(int32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); }
    static std::string Int16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }

    void AnderHoudtLock(TestDriver& driver) { zttest::AnnuleerLockWacht(driver, Data("barcpreg.lck")); }

    clBarcodePuntenReg reg;
};

TEST_F(BarcodePuntenTest, TicketPartsAndSavingsCardNumbers) {
    struct Geval {
        const char* tekst;
        bool ok;
        long machine, code, ticket, punten;
        const char* waarom;
    };
    const Geval gevallen[] = {
        {" 00700120560025 ", true, 7, 12, 56, 25, "blanks around a ticket are dropped"},
        {"0070012056002", false, 0, 0, 0, 0, "13 characters"},
        {"007001205600255", false, 0, 0, 0, 0, "15 characters"},
        {"00A12340560025", true, 0, 1234, 56, 25, "a part that is no number reads as 0"},
    };
    for (const Geval& g : gevallen) {
        long machine = -1, code = -1, ticket = -1, punten = -1;
        EXPECT_EQ(reg.BarcodeOk(g.tekst), g.ok) << g.waarom;
        EXPECT_EQ(reg.SplitsBarcode(g.tekst, machine, code, ticket, punten), g.ok) << g.waarom;
        if (g.ok) {
            EXPECT_EQ(machine, g.machine) << g.waarom;
            EXPECT_EQ(code, g.code) << g.waarom;
            EXPECT_EQ(ticket, g.ticket) << g.waarom;
            EXPECT_EQ(punten, g.punten) << g.waarom;
        } else {
            EXPECT_EQ(machine + code + ticket + punten, -4) << g.waarom << ": outputs unchanged";
        }
    }
    AnsiString hfd, sub;
    reg.GetFileNames(7, hfd, sub);
    EXPECT_EQ(hfd, "machh007");
    EXPECT_EQ(sub, "machs007");

    EXPECT_EQ(reg.GetKaartNr("KRT000123"), 123);
    EXPECT_EQ(reg.GetKaartNr(" krt000123 "), 123);
    EXPECT_EQ(reg.GetKaartNr("krt12345"), 0) << "eight characters";
    EXPECT_EQ(reg.GetKaartNr("xkrt00012"), 0);
    EXPECT_EQ(reg.GetKaartNr("krt00x123"), 0) << "no number";
}

TEST_F(BarcodePuntenTest, ATicketIsRegisteredOnceWithItsDateAndTime) {
    const AnsiString ticket = " 00700120560025 ";
    clBarcodePuntenReg::stData data;
    data.KaartNr = 99;
    EXPECT_FALSE(reg.GetBarcodeData(ticket, data));
    EXPECT_EQ(data.MachineNr, 7);
    EXPECT_EQ(data.Code, 12);
    EXPECT_EQ(data.Receipt, 56);
    EXPECT_EQ(data.TicketAantal, 25);
    EXPECT_EQ(data.KaartNr, 0) << "reset";
    EXPECT_EQ(data.Datum, 0.0);

    const TDateTime datum = EncodeDate(2026, 12, 18);
    const TDateTime tijd = EncodeTime(14, 5, 59, 700);
    ASSERT_TRUE(reg.SaveBarcodeData(ticket, 123, 1, 1, datum, tijd));
    ASSERT_TRUE(reg.GetBarcodeData(ticket, data));
    EXPECT_EQ(data.KaartNr, 123);
    EXPECT_EQ(data.Waarde2, 1);
    EXPECT_EQ(data.Waarde3, 1);
    EXPECT_EQ(data.Datum, datum);
    EXPECT_EQ(data.Tijd, EncodeTime(14, 5, 59, 0)) << "milliseconds are not stored";
    // What the points-registration screen shows for a processed ticket.
    EXPECT_EQ("Ticket al verwerkt op " + FormatDateTime("dd-mm-yyyy", data.Datum) + " (" +
                  FormatDateTime("hh:nn", data.Tijd) + ")",
              "Ticket al verwerkt op 18-12-2026 (14:05)");

    // Header record 57 (ticket 56) holds the chain of registration record 2.
    EXPECT_EQ(Bestand("machh007").size(), 57u * 32);
    EXPECT_EQ(Bestand("machh007").substr(56 * 32), Int32(2) + Int32(2) + std::string(24, '\0'));
    const std::string sub = Bestand("machs007");
    ASSERT_EQ(sub.size(), 2u * 84);
    EXPECT_EQ(sub.substr(84), Int32(0) + Int32(0) + Int32(56) + Int32(12) + Int32(25) + Int32(123) +
                                  Int32(1) + Int32(1) + Int16(2026) + Int16(12) + Int16(18) + Int16(14) +
                                  Int16(5) + Int16(59) + std::string(40, '\0'));

    // The same ticket again is refused and adds nothing; another ticket of
    // that number (other points) joins the chain.
    EXPECT_FALSE(reg.SaveBarcodeData("00700120560025", 456, 1, 1, datum + 1, tijd));
    EXPECT_EQ(Bestand("machs007"), sub);
    ASSERT_TRUE(reg.GetBarcodeData(ticket, data));
    EXPECT_EQ(data.KaartNr, 123);
    ASSERT_TRUE(reg.SaveBarcodeData("00700120560030", 456, 1, 1, datum, tijd));
    EXPECT_EQ(Bestand("machh007").substr(56 * 32, 8), Int32(2) + Int32(3));
    ASSERT_TRUE(reg.GetBarcodeData("00700120560030", data));
    EXPECT_EQ(data.KaartNr, 456);
    EXPECT_FALSE(reg.GetBarcodeData("00800120560025", data)) << "another machine";
    EXPECT_FALSE(reg.SaveBarcodeData("0070012056002", 1, 1, 1, datum, tijd));
}

TEST_F(BarcodePuntenTest, RegisteringWaitsForTheLockAndWritesNothingWithoutIt) {
    const TDateTime datum = EncodeDate(2026, 12, 18);
    TestDriver driver;
    AnderHoudtLock(driver);
    EXPECT_FALSE(reg.SaveBarcodeData("00700120560025", 5, 1, 1, datum, datum));
    EXPECT_EQ(driver.pendingExpectations(), 0);
    EXPECT_FALSE(devudotest::Exists(Data("machs007")));
    clBarcodePuntenReg::stData data;
    EXPECT_FALSE(reg.GetBarcodeData("00700120560025", data));
}

TEST_F(BarcodePuntenTest, SavingsCardPointsChangeUnderTheLockOnly) {
    EXPECT_EQ(reg.GetSpaarKaartPunten(0), 0);
    EXPECT_FALSE(devudotest::Exists(Data("spaarkrt")));
    EXPECT_EQ(reg.GetSpaarKaartPunten(12), 0) << "never written";
    ASSERT_TRUE(reg.ChangeSpaarKaartPunten(12, 3));
    ASSERT_TRUE(reg.ChangeSpaarKaartPunten(12, -5));
    EXPECT_EQ(reg.GetSpaarKaartPunten(12), -2);
    EXPECT_EQ(Bestand("spaarkrt"), std::string(11 * 4, '\0') + Int32(-2));

    const std::string voor = Bestand("spaarkrt");
    EXPECT_FALSE(reg.ChangeSpaarKaartPunten(0, 10));
    EXPECT_FALSE(reg.ChangeSpaarKaartPunten(-1, 10));
    EXPECT_EQ(Bestand("spaarkrt"), voor);
    {
        TestDriver driver;
        AnderHoudtLock(driver);
        EXPECT_FALSE(reg.ChangeSpaarKaartPunten(12, 10));
        EXPECT_EQ(driver.pendingExpectations(), 0);
    }
    EXPECT_EQ(Bestand("spaarkrt"), voor);
    EXPECT_EQ(reg.GetSpaarKaartPunten(12), -2);
}

}  // namespace

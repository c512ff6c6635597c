#include <gtest/gtest.h>

#include "DevudoHardware/PrinterCom.h"
#include "played_device.h"

namespace {

using namespace Devudo;
using zttest::PlayedDevice;

std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s += static_cast<char>(b);
    return s;
}

const std::string Status1 = B({0x10, 0x04, 0x01});
const std::string Status2 = B({0x10, 0x04, 0x02});
const std::string Status4 = B({0x10, 0x04, 0x04});
const char* const GeenAntwoord =
    "Fout tijdens afdrukken, controleer of de printer aan staat en er voldoende papier inzit.\n";

// A ready printer on COM5: online (bit 3 clear), paper present.
class SerialPrinterTest : public ::testing::Test {
protected:
    void SetUp() override {
        device_.Answer(1, 0x16);
        device_.Answer(2, 0x12);
        device_.Answer(4, 0x12);
    }
    // A claimed driver of the model, with what Open sent taken away.
    std::unique_ptr<ZadirPrinterCom> Claimed(ZadirPrinterCom::t_Model model) {
        auto p = std::make_unique<ZadirPrinterCom>(5, 9600, model);
        EXPECT_TRUE(p->Initialize());
        EXPECT_EQ(p->GetInitState(), 2);
        const std::string init(ZadirPrinterCom::s_PrinterParams[model - 1].InitCommand);
        EXPECT_EQ(device_.Take(init.size()), init);
        return p;
    }
    PlayedDevice device_{5};
};

TEST_F(SerialPrinterTest, ADocumentGoesOutByteForByte) {
    auto p = std::make_unique<ZadirPrinterCom>(5, 9600, 1);
    ASSERT_TRUE(p->Open());
    EXPECT_EQ(device_.Take(2), B({0x1B, 0x40})) << "the model's initialisation";
    ASSERT_TRUE(p->Claim());

    p->Begin(ptReceipt);
    EXPECT_EQ(device_.Take(8), B({0x1B, 0x40}) + Status1 + Status4);
    p->Print(ptReceipt, "\033|cATotaal\r\n");
    p->Print(ptReceipt, "\033|4CX\r\n");
    p->Print(ptReceipt, std::string("A\0B\nC\r\n", 7));  // NUL goes out, LF is dropped
    p->Print(ptReceipt, "\033|1uCO\033|bC\033|zzzQ\r\n");
    p->Print(ptJournal, "journaal\r\n");
    p->Print(ptSlip, "slip\r\n");
    p->PrintLogo(2, 0, false);
    p->OpenLade();
    p->Buzzer(1, 2, 3);
    p->ScrollBack(0);
    p->ScrollForward(8);
    p->Cut();
    p->End(ptReceipt);

    const std::string reset = B({0x1B, 0x61, 0x30, 0x1B, 0x21, 0x00});  // left, normal: every line end
    std::string feed;                                                   // five lines to the cutter
    for (int i = 0; i < 5; ++i) feed += "\r\n" + reset;
    const std::string alles = B({0x1B, 0x61, 0x31}) + "Totaal\r\n" + reset +  // centred
                              B({0x1B, 0x21, 0x30}) + "X\r\n" + reset +       // double high and wide
                              std::string("A\0BC\r\n", 6) + reset +           //
                              B({0x1B, 0x21, 0x80}) + "OQ\r\n" +
                              reset +                              // underline; bold, unknown code dropped
                              B({0x1C, 0x70, 0x02, 0x00}) +        // logo 2
                              B({0x1B, 0x70, 0x00, 0x32, 0x32}) +  // drawer pulse
                              B({0x1B, 0x28, 0x41, 0x05, 0x00, 0x61, 0x64, 1, 2, 3}) +  // buzzer
                              B({0x1B, 0x64, 0x08}) +                                   // feed forward
                              feed + B({0x1B, 0x69}) + Status1 + Status4 +              // cut, acknowledged
                              Status1 + Status4;                                        // End
    EXPECT_EQ(device_.Take(alles.size()), alles);
    EXPECT_EQ(device_.TakeAll(100), "");
}

TEST_F(SerialPrinterTest, TwoColourModelsSwitchColourAndResetIt) {
    auto p = Claimed(2);
    p->Print(ptReceipt, "\033|2rCRood\r\n");
    const std::string verwacht = B({0x1B, 0x21, 0x00, 0x1B, 0x72, 0x31}) + "Rood\r\n" +
                                 B({0x1B, 0x61, 0x30, 0x1B, 0x21, 0x00, 0x1B, 0x72, 0x30, 0x1B, 0x72, 0x30});
    EXPECT_EQ(device_.Take(verwacht.size()), verwacht);

    // The line buffer waits for its line end or an attribute change.
    p->Print(ptReceipt, "half");
    EXPECT_EQ(device_.TakeAll(150), "");
    p->Print(ptReceipt, "\033|2C");
    const std::string breed = "half" + B({0x1B, 0x21, 0x20, 0x1B, 0x72, 0x30});
    EXPECT_EQ(device_.Take(breed.size()), breed);
}

TEST_F(SerialPrinterTest, CutCommandsAndScrolling) {
    auto citizen = Claimed(3);
    citizen->CutPaper(90);
    EXPECT_EQ(device_.Take(9), B({0x1D, 0x56, 0x01}) + Status1 + Status4);
    citizen->ScrollBack(8);
    std::string terug;
    for (int i = 0; i < 16; ++i) terug += B({0x1B, 0x65, 0x01});
    EXPECT_EQ(device_.Take(48), terug);
    EXPECT_EQ(device_.TakeAll(100), "");
}

TEST_F(SerialPrinterTest, LineWidthsFollowTheFont) {
    auto p = Claimed(1);
    EXPECT_EQ(p->getLineChars(ptReceipt), 42);
    EXPECT_EQ(p->getLineCharsList(ptReceipt), (std::vector<int>{42, 56}));
    p->setLineChars(ptReceipt, 56);
    EXPECT_EQ(p->getLineChars(ptReceipt), 56);
    EXPECT_EQ(p->getLineChars(ptReceipt, false, true), 28);
    p->setLineChars(ptReceipt, 50);  // a width the model lacks changes nothing
    EXPECT_EQ(p->getLineChars(ptReceipt), 56);
    // The small font stays across line ends.
    p->Print(ptReceipt, "x\r");
    const std::string verwacht =
        B({0x1B, 0x21, 0x01, 0x1B, 0x21, 0x01}) + "x\r\n" + B({0x1B, 0x61, 0x30, 0x1B, 0x21, 0x01});
    EXPECT_EQ(device_.Take(verwacht.size()), verwacht);
    p->setLineChars(ptReceipt, 42);
    EXPECT_EQ(device_.Take(3), B({0x1B, 0x21, 0x00}));
    EXPECT_EQ(p->getLineChars(ptReceipt), 42);

    ZadirPrinterCom tmU230(5, 9600, 2);
    EXPECT_EQ(tmU230.getLineChars(ptReceipt, false, true), 16);
    EXPECT_EQ(tmU230.getLinesToPaperCut(), 8);
    EXPECT_TRUE(tmU230.getCapDHeight(ptReceipt));
    EXPECT_TRUE(tmU230.getCapPaperCut());
}

TEST_F(SerialPrinterTest, StatusAnswersAreDecoded) {
    auto p = Claimed(1);
    struct Case {
        char request;
        int answer;
        int printer, cover, paper;
        const char* reason;
    } cases[] = {
        {1, 0x12, 1, -1, -1, "online"},
        {1, 0x28, 2, -1, -1, "offline, bit 5 set"},
        {1, 0x08, 3, -1, -1, "offline, bit 5 clear"},
        {1, -1, 3, -1, -1, "silent printer"},
        {2, 0x0D, -1, 1, -1, "cover open (a CR byte: the line does not turn it into LF)"},
        {2, 0x12, -1, 2, -1, "cover closed"},
        {2, -1, -1, 0, -1, "silent printer"},
        {4, 0x0C, -1, -1, 2, "near end"},
        {4, 0x64, -1, -1, 2, "near end wins over out"},
        {4, 0x60, -1, -1, 1, "roll out"},
        {4, 0x20, -1, -1, 1, "roll out, one bit"},
        {4, 0x12, -1, -1, 3, "paper present"},
        {4, -1, -1, -1, 0, "silent printer"},
    };
    for (const Case& c : cases) {
        device_.Answer(c.request, c.answer);
        if (c.printer >= 0) {
            EXPECT_EQ(p->GetPrinterState(), c.printer) << c.reason;
        }
        if (c.cover >= 0) {
            EXPECT_EQ(p->GetCoverState(), c.cover) << c.reason;
        }
        if (c.paper >= 0) {
            EXPECT_EQ(p->GetPaperState(), c.paper) << c.reason;
        }
        EXPECT_EQ(device_.Take(3), B({0x10, 0x04, c.request})) << c.reason;
    }
}

TEST_F(SerialPrinterTest, StaleInputIsClearedBeforeAStatusRequest) {
    auto p = Claimed(1);
    device_.Send(B({0x08}));  // an old "offline" nobody asked for
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(p->GetPrinterState(), 1);
    p->Begin(ptReceipt);  // would fail on the stale byte
}

TEST_F(SerialPrinterTest, PrintFailuresReachTheCaller) {
    auto p = Claimed(1);
    struct Case {
        int status1, status4;
        const char* message;
        bool paperOut;
        const char* reason;
    } cases[] = {
        {-1, 0x12, GeenAntwoord, false, "printer silent"},
        {0x08, 0x12, "Printer offline\n", false, "printer offline"},
        {0x12, -1, GeenAntwoord, false, "no paper answer"},
        {0x12, 0x40, "Bonrol leeg\n", true, "roll end"},
    };
    for (const Case& c : cases) {
        device_.Answer(1, c.status1);
        device_.Answer(4, c.status4);
        for (int stap = 0; stap < 3; ++stap) {
            try {
                if (stap == 0) p->Begin(ptReceipt);
                if (stap == 1) p->End(ptReceipt);
                if (stap == 2) p->CutPaper(90);
                ADD_FAILURE() << c.reason << ": step " << stap << " passed";
            } catch (const EMRPrintErrorPaperOut& e) {
                EXPECT_TRUE(c.paperOut) << c.reason;
                EXPECT_EQ(e.Message, c.message);
            } catch (const EMRPrintErrorNoConnection& e) {
                EXPECT_FALSE(c.paperOut) << c.reason;
                EXPECT_EQ(e.Message, c.message);
            }
        }
        device_.TakeAll(50);
    }
}

// The serial printer with a port whose writes give up quickly.
class QuickPrinter : public ZadirPrinterCom {
public:
    using ZadirPrinterCom::ZadirPrinterCom;
    void ShortWrites() { Port().SetTimeOuts(100, 10, 300, 0, 200); }
};

TEST(SerialPrinter, AWriteThePrinterDoesNotTakeIsReported) {
    zttest::PtyTerminal device(6);  // nobody reads: the line fills up
    QuickPrinter p(6, 9600, 1);
    ASSERT_TRUE(p.Initialize());
    p.ShortWrites();
    const std::string veel(4 << 20, 'w');
    try {
        p.Print(ptReceipt, veel + "\r\n");
        ADD_FAILURE() << "a lost line was taken as printed";
    } catch (const EMRPrintErrorNoConnection& e) {
        EXPECT_EQ(e.Message, GeenAntwoord);
    }
}

TEST(SerialPrinter, OpeningClaimingAndReleasing) {
    ZadirPrinterCom geenPoort(42, 9600, 1);
    try {
        geenPoort.Open();
        ADD_FAILURE() << "opened a port that does not exist";
    } catch (const EMRPrintConfig& e) {
        EXPECT_EQ(e.Message, "Kan COM-poort niet openen. Foutcode: 2\n");
    }
    EXPECT_EQ(geenPoort.GetInitState(), 0);
    try {
        geenPoort.Claim();
        ADD_FAILURE() << "claimed a closed printer";
    } catch (const EMRPrintConfig& e) {
        EXPECT_EQ(e.Message, "Printer is niet open\n");
    }

    PlayedDevice device(5);
    ZadirPrinterCom onbekend(5, 9600, 9);
    EXPECT_THROW(onbekend.Open(), EMRPrintConfig) << "a model without a row";
    EXPECT_EQ(onbekend.GetInitState(), 0);

    ComPort ander;
    {
        ZadirPrinterCom p(5, 9600, 3);
        ASSERT_TRUE(p.Initialize());
        EXPECT_EQ(device.TakeAll(100), "") << "this model has no initialisation";
        EXPECT_FALSE(ander.Open(5, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl))
            << "the printer holds its port";
        p.Close();
        EXPECT_EQ(p.GetInitState(), 0);
        EXPECT_TRUE(ander.Open(5, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
        ander.Close();
        ASSERT_TRUE(p.Initialize());
    }  // destroyed while claimed, without Uninitialize
    EXPECT_TRUE(ander.Open(5, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl))
        << "the destructor released the port";
}

TEST(SerialPrinter, TheModelTable) {
    EXPECT_EQ(ZadirPrinterCom::GetAantalModellen(), 5);
    const auto& citizen = ZadirPrinterCom::s_PrinterParams[2];
    EXPECT_EQ(citizen.Model, 3);
    EXPECT_STREQ(citizen.Maker, "CITIZEN");
    EXPECT_STREQ(citizen.Name, "CBM1000II");
    EXPECT_EQ(citizen.NormalChars, 48);
    EXPECT_TRUE(citizen.InitCommand.empty());
    EXPECT_TRUE(ZadirPrinterCom::s_PrinterParams[3].TwoColours);
    EXPECT_EQ(ZadirPrinterCom::s_PrinterParams[5].Model, 0);
}

}  // namespace

#include <gtest/gtest.h>

#include "DevudoHardware/Printer.h"

namespace {

using namespace Devudo;

// Records what reaches the driver, one entry per call.
class RecordingPrinter : public ZadirPrinter {
public:
    std::vector<std::string> Printed;
    std::vector<std::string> Calls;
    int Normal = 40;
    bool CanCut = true;
    int LinesToCut = 3;
    bool ClaimAnswer = true;

    bool Open() override {
        Calls.push_back("Open");
        m_InitState = 1;
        return true;
    }
    bool Claim() override {
        Calls.push_back("Claim");
        if (ClaimAnswer) m_InitState = 2;
        return ClaimAnswer;
    }
    void Disclaim() override {
        Calls.push_back("Disclaim");
        if (m_InitState == 2) m_InitState = 1;
    }
    void Close() override {
        Calls.push_back("Close");
        m_InitState = 0;
    }
    void Print(t_PrinterDest station, const AnsiString& text) override {
        Printed.push_back(std::to_string(station) + ":" + text.str());
    }
    using ZadirPrinter::Print;
    void CutPaper(int percentage) override { Calls.push_back("CutPaper " + std::to_string(percentage)); }
    int getLineChars(t_PrinterDest) const override { return Normal; }
    int getLineChars(t_PrinterDest, bool doubleHigh, bool doubleWide) const override {
        // Distinct widths, so each size choice shows.
        return Normal / (doubleWide ? 2 : 1) - (doubleHigh ? 1 : 0);
    }
    std::vector<int> getLineCharsList(t_PrinterDest) const override { return {Normal}; }
    bool getCapPaperCut() const override { return CanCut; }
    int getLinesToPaperCut() const override { return LinesToCut; }
    void OpenLade() override {}
    void Buzzer(const int, const int, const int) override {}
};

TEST(ZadirPrinter, TwoColumnLines) {
    struct Case {
        const char* left;
        const char* right;
        const char* codes;
        int width;
        std::vector<std::string> printed;
        const char* reason;
    } cases[] = {
        {"Kaas", "3,50", "\033|1C", 12, {"0:\033|1CKaas    3,50\r\n"}, "blanks fill the gap"},
        {"Kaas", "", "\033|4C", 12, {"0:Kaas\r\n"}, "no right text: left alone, codes dropped"},
        {"Kaasjes", "13,50", "", 12, {"0:Kaasjes\r\n13,50\r\n"}, "exactly the width goes on two lines"},
        {"Kaasjes", "3,50", "", 12, {"0:Kaasjes 3,50\r\n"}, "one less than the width fits"},
        {"Kaas", "1", "\033|2C", 12, {"0:\033|2CKaas 1\r\n"}, "double wide: half the width"},
        {"Kaa", "1", "\033|4C", 12, {"0:\033|4CKaa 1\r\n"}, "high and wide: its own width (5)"},
        {"Kaas", "1", "\033|4C", 12, {"0:\033|4CKaas\r\n\033|4C1\r\n"}, "... which the two just fill"},
        {"Ka", "1", "\033|3C", 12, {"0:\033|3CKa        1\r\n"}, "double high: its own width (11)"},
        {"Kaas", "1", "\033|bC", 12, {"0:\033|bCKaas       1\r\n"}, "other codes: normal width"},
    };
    for (const Case& c : cases) {
        RecordingPrinter p;
        p.Normal = c.width;
        p.Print(c.left, c.right, ptReceipt, c.codes);
        EXPECT_EQ(p.Printed, c.printed) << c.reason;
    }
    RecordingPrinter p;
    p.Normal = 12;
    p.Print("A", "B", ptJournal, "\033|2C");
    p.Print("Lang", "Ook lang", ptReceipt, "\033|2C");
    EXPECT_EQ(p.Printed,
              (std::vector<std::string>{"1:\033|2CA    B\r\n", "0:\033|2CLang\r\n\033|2COok lang\r\n"}))
        << "the station is kept; both lines of a split carry the codes";
}

TEST(ZadirPrinter, WordWrap) {
    struct Case {
        const char* text;
        std::vector<std::string> printed;
        const char* reason;
    } cases[] = {
        {"0123456789", {"0:0123456789\r\n"}, "exactly the width: one line"},
        {"", {"0:\r\n"}, "an empty text is an empty line"},
        {"aap noot mies",
         {"0:aap noot \r\n", "0:mies\r\n"},
         "broken after the last blank that fits, blank kept"},
        {"abcdefghijklmnopqrstuvwxy",
         {"0:abcdefghij\r\n", "0:klmnopqrst\r\n", "0:uvwxy\r\n"},
         "no blank: hard cut"},
        {"abcdefghi jk", {"0:abcdefghi \r\n", "0:jk\r\n"}, "blank at the width itself"},
        {"0123456789 ", {"0:0123456789\r\n", "0: \r\n"}, "a blank just past the width starts the next line"},
        {"a bcdefghijkl", {"0:a \r\n", "0:bcdefghijk\r\n", "0:l\r\n"}, "blank at position 2"},
    };
    for (const Case& c : cases) {
        RecordingPrinter p;
        p.Normal = 10;
        p.PrintTekst({c.text}, ptReceipt);
        EXPECT_EQ(p.Printed, c.printed) << c.reason;
    }
    RecordingPrinter p;
    p.Normal = 10;
    p.PrintTekst({"een", "twee drie vier"}, ptSlip);
    EXPECT_EQ(p.Printed, (std::vector<std::string>{"2:een\r\n", "2:twee drie \r\n", "2:vier\r\n"}));
}

TEST(ZadirPrinter, RulesAndCut) {
    RecordingPrinter p;
    p.Normal = 5;
    p.PrintSingleHR(ptReceipt);
    p.PrintDoubleHR(ptJournal);
    p.Cut();
    EXPECT_EQ(p.Printed, (std::vector<std::string>{"0:-----\r\n", "1:=====\r\n", "0:\r\n\r\n\r\n"}));
    EXPECT_EQ(p.Calls, std::vector<std::string>{"CutPaper 90"});

    RecordingPrinter zonderFeed;
    zonderFeed.LinesToCut = 0;
    zonderFeed.Cut();
    EXPECT_TRUE(zonderFeed.Printed.empty());
    EXPECT_EQ(zonderFeed.Calls, std::vector<std::string>{"CutPaper 90"});

    RecordingPrinter zonderMes;
    zonderMes.CanCut = false;
    zonderMes.Cut();
    EXPECT_TRUE(zonderMes.Printed.empty());
    EXPECT_TRUE(zonderMes.Calls.empty());
}

TEST(ZadirPrinter, InitializeClosesAPrinterWhoseClaimFails) {
    RecordingPrinter p;
    EXPECT_EQ(p.GetInitState(), 0);
    EXPECT_TRUE(p.Initialize());
    EXPECT_EQ(p.GetInitState(), 2);
    p.Uninitialize();
    EXPECT_EQ(p.GetInitState(), 0);
    EXPECT_EQ(p.Calls, (std::vector<std::string>{"Open", "Claim", "Disclaim", "Close"}));

    RecordingPrinter weigert;
    weigert.ClaimAnswer = false;
    EXPECT_FALSE(weigert.Initialize());
    EXPECT_EQ(weigert.GetInitState(), 0);
    EXPECT_EQ(weigert.Calls, (std::vector<std::string>{"Open", "Claim", "Close"}));
}

TEST(ZadirPrinter, BaseBehaviourOfTheOptionalOperations) {
    RecordingPrinter p;
    EXPECT_TRUE(p.getHeeftBon());
    EXPECT_FALSE(p.getHeeftJournaal());
    EXPECT_FALSE(p.getHeeftSlip());
    EXPECT_FALSE(p.getCapDHeight(ptReceipt));
    EXPECT_EQ(p.getSlipMaxLines(), 0);
    EXPECT_FALSE(p.getNearEnd());
    EXPECT_FALSE(p.BeginInsertion(100));
    EXPECT_FALSE(p.GetCapBarcode());
    EXPECT_EQ(p.GetPrinterState(), 0);
    EXPECT_EQ(p.GetPaperState(), 0);
    EXPECT_EQ(p.GetName(), "");
    EXPECT_FALSE(p.GetFeedOnly());
    p.SetFeedOnly(true);
    EXPECT_TRUE(p.GetFeedOnly());
    // A wide line goes out in the till's code page, without a line end.
    p.PrintLine(WideString(u"\u20ac 5 caf\u00e9"));
    EXPECT_EQ(p.Printed, std::vector<std::string>{"0:\x80 5 caf\xe9"});
}

TEST(ZadirPrinter, PrintExceptionsKeepTheirFamily) {
    try {
        throw EMRPrintErrorPaperOut("Bonrol leeg", "");
    } catch (const EMRPrintError& e) {
        EXPECT_EQ(e.Message, "Bonrol leeg\n");
    }
    EXPECT_THROW(throw EMRPrintConfig("x", "y"), ztlib::EMRuntime);
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>

#include "DevudoHardware/PrinterGDI.h"
#include "system/FileIo.h"
#include "system/Paths.h"
#include "testsupport/TempDir.h"

namespace {

using namespace Devudo;

// A printer that counts the jobs it gets, or refuses them.
class Bonprinter : public draw::PrintDestination {
public:
    AnsiString Name() const override { return "Bon"; }
    draw::Paper PaperOf() const override { return draw::Paper{203, 576, 4000, 0, 0}; }
    bool Deliver(const AnsiString&, int, bool, const std::vector<cairo_surface_t*>& pages, int, int, int,
                 std::string& error) override {
        if (Weigert) {
            error = "papier vast";
            return false;
        }
        ++Jobs;
        Pages += static_cast<int>(pages.size());
        return true;
    }
    bool Weigert = false;
    int Jobs = 0, Pages = 0;
};

const char* const Layout =
    "[Standaard]\r\nNSHSW=Courier New\r\nNSHSWs=10\r\nNDHSW=Courier New\r\nNDHSWs=20\r\n"
    "NSHDW=Courier New\r\nNSHDWs=20\r\nNDHDW=Courier New\r\nNDHDWs=20\r\n"
    "SSHSW=Courier New\r\nSSHSWs=7\r\nSDHSW=Courier New\r\nSDHSWs=14\r\nSSHDW=Courier New\r\nSSHDWs=14\r\n"
    "SDHDW=Courier New\r\nSDHDWs=14\r\n"
    "Ctrl=Control\r\nOpenDrawer=A\r\nCutter=P\r\nFeedsToCut=2\r\nLogo=L\r\n"
    "[Kaal]\r\nNSHSW=Courier New\r\nSSHSW=Courier New\r\nSSHSWs=7\r\nFeedsToCut=1\r\n";

class PrinterGDI : public ::testing::Test {
protected:
    void SetUp() override {
        sys::SetFolderPath(sys::Folder::CommonAppData, dir_ / "common");
        sys::SetFolderPath(sys::Folder::Install, dir_ / "install");
        std::filesystem::create_directories(dir_ / "common");
        ASSERT_TRUE(sys::ReplaceFileAtomically(dir_ / "common/Printer.ini", Layout));
        draw::PrinterList::Instance().Clear();
        draw::PrinterList::Instance().Add(std::make_shared<draw::PngFolderPrinter>("Kantoor", dir_.Path()));
        draw::PrinterList::Instance().Add(bon_);
    }
    void TearDown() override {
        draw::PrinterList::Instance().Clear();
        sys::SetFolderPath(sys::Folder::CommonAppData, "");
        sys::SetFolderPath(sys::Folder::Install, "");
    }
    // The texts drawn since the device was put in place.
    std::vector<std::string> Teksten() const {
        std::vector<std::string> uit;
        for (const TCanvasOp& op : rec_.Ops()) uit.push_back(op.text.str());
        return uit;
    }
    // Begins a document and records what is drawn on it.
    void Neem(ZadirPrinterGDI& p) {
        p.Begin(ptReceipt);
        p.GetPrinter()->Canvas()->SetDevice(&rec_);
    }

    zttest::TempDir dir_;
    std::shared_ptr<Bonprinter> bon_ = std::make_shared<Bonprinter>();
    TRecordingDevice rec_{TDeviceCaps{203, 203, 576, 4000, 0, 0, 0, 0, DT_RASPRINTER}};
};

TEST_F(PrinterGDI, OpeningMeasuresWithoutPrinting) {
    ZadirPrinterGDI p("Bon", "", dir_ / "common/Printer1.cfg");
    EXPECT_EQ(p.GetInitState(), 0);
    ASSERT_TRUE(p.Open());
    EXPECT_EQ(p.GetInitState(), 1);
    EXPECT_EQ(bon_->Jobs, 0) << "measured on an aborted document";
    EXPECT_EQ(p.GetPrinter()->PrinterName(), "Bon");

    const std::vector<int> lijst = p.getLineCharsList(ptReceipt);
    ASSERT_EQ(lijst.size(), 2u);
    const int normaal = lijst[0], klein = lijst[1];
    EXPECT_GT(normaal, 20);
    EXPECT_GT(klein, normaal);
    EXPECT_EQ(p.getLineChars(ptReceipt), klein) << "the small set stays selected";
    EXPECT_LT(p.getLineChars(ptReceipt, false, true), klein);
    p.setLineChars(ptReceipt, 999);
    EXPECT_EQ(p.getLineChars(ptReceipt), klein) << "a width of neither set changes nothing";
    p.setLineChars(ptReceipt, normaal);
    EXPECT_EQ(p.getLineChars(ptReceipt), normaal);
    EXPECT_EQ(p.getLineChars(ptReceipt, true, true), p.getLineChars(ptReceipt, false, true));
    EXPECT_TRUE(p.getCapDHeight(ptReceipt));
    EXPECT_EQ(p.getLinesToPaperCut(), 0);

    try {
        p.Close();
        p.Claim();
        ADD_FAILURE();
    } catch (const EMRPrintConfig& e) {
        EXPECT_EQ(e.Message, "Printer is niet open\n");
    }
}

TEST_F(PrinterGDI, EscapesApplyToTheWholeLineWhenItIsSent) {
    ZadirPrinterGDI p("Bon", "Standaard", "");
    ASSERT_TRUE(p.Initialize());
    Neem(p);
    p.Print(ptJournal, "journaal\r\n");
    EXPECT_TRUE(rec_.Ops().empty()) << "only the receipt station";
    // An unknown sequence is swallowed up to its fifth character.
    p.Print(ptReceipt, "ab\033|bCcd\r\n\033|cAMidden\r\n\033|4CGroot\033|xyzWeg\r\nrest");
    ASSERT_EQ(Teksten(), (std::vector<std::string>{"abcd", "Midden", "GrootWeg"}));
    const auto& ops = rec_.Ops();
    EXPECT_TRUE(ops[0].fontStyle.Contains(fsBold)) << "characters before the sequence too";
    EXPECT_FALSE(ops[1].fontStyle.Contains(fsBold)) << "attributes end with the line";
    EXPECT_EQ(ops[0].fontName, "Courier New");
    EXPECT_EQ(ops[0].origin.X, 0);
    EXPECT_NEAR(ops[1].origin.X, (576 - ops[1].cell.cx) / 2, 1) << "centred";
    EXPECT_GT(ops[2].fontEm, ops[1].fontEm * 1.5) << "double size";
    EXPECT_GT(ops[1].origin.Y, ops[0].origin.Y);
    // "rest" waits for its line end, or for PrintLine.
    p.PrintLine(WideString(u"\u20AC 5"));
    ASSERT_EQ(Teksten().size(), 5u);
    EXPECT_EQ(Teksten()[3], "rest");
    EXPECT_EQ(Teksten()[4], "\x80 5");
    EXPECT_EQ(rec_.Ops()[4].fontName, "Arial") << "a character above 255";
    p.End(ptReceipt);
    EXPECT_EQ(bon_->Jobs, 1);
}

TEST_F(PrinterGDI, ALineWiderThanThePageWraps) {
    ZadirPrinterGDI p("Bon", "", "");
    ASSERT_TRUE(p.Initialize());
    Neem(p);
    TCanvas* cv = p.GetPrinter()->Canvas();
    cv->Font()->SetName("Courier New");
    cv->Font()->SetSize(10);
    const int passen = 576 / cv->TextWidth("x");
    p.Print(ptReceipt, AnsiString(std::string(passen * 2 + 3, 'x')) + "\r\n");
    const std::vector<std::string> t = Teksten();
    ASSERT_EQ(t.size(), 3u);
    EXPECT_EQ(t[0].size(), static_cast<size_t>(passen))
        << "wrapped before the character that passes the edge";
    EXPECT_EQ(t[1].size(), static_cast<size_t>(passen)) << "the next line holds as much";
    EXPECT_EQ(t[2].size(), 3u);
}

TEST_F(PrinterGDI, ControlTextsCutOpenTheDrawerAndPrintTheLogo) {
    ZadirPrinterGDI p("Bon", "", "");
    ASSERT_TRUE(p.Initialize());
    Neem(p);
    p.PrintLogo(1, -2, false);
    p.CutPaper(90);
    p.OpenLade();
    EXPECT_EQ(Teksten(), (std::vector<std::string>{"L", "P", "A"}));
    EXPECT_EQ(rec_.Ops()[1].fontName, "Control");
    EXPECT_GT(rec_.Ops()[1].origin.Y, rec_.Ops()[0].origin.Y) << "two feed lines before the cut";
    p.End(ptReceipt);
    EXPECT_EQ(bon_->Jobs, 1);

    // Outside a document the drawer gets a document of its own.
    p.OpenLade();
    EXPECT_EQ(bon_->Jobs, 2);
}

TEST_F(PrinterGDI, WithoutControlTextsOnlyFeedsAndNoDrawerPage) {
    ZadirPrinterGDI p("Bon", "Kaal", "");
    ASSERT_TRUE(p.Initialize());
    p.OpenLade();
    EXPECT_EQ(bon_->Jobs, 0) << "started and aborted";
    Neem(p);
    p.Print(ptReceipt, "bon\r\n");
    p.CutPaper(90);
    p.OpenLade();
    EXPECT_EQ(Teksten(), (std::vector<std::string>{"bon"})) << "the feed lines are empty";
    p.End(ptReceipt);
    EXPECT_EQ(bon_->Jobs, 1) << "a receipt being printed is not dropped by the drawer";
}

TEST_F(PrinterGDI, BitmapsSendTheLineWithoutAnImage) {
    ZadirPrinterGDI p("Bon", "", "");
    ASSERT_TRUE(p.Initialize());
    Neem(p);
    p.SetBitmap(1, "a.bmp", ptReceipt);
    p.SetBitmap(1, "b.bmp", ptReceipt);
    p.Print(ptReceipt, "voor");
    p.PrintBitmap(2, ptReceipt);
    EXPECT_TRUE(rec_.Ops().empty()) << "no bitmap 2";
    p.PrintBitmap(1, ptReceipt);
    EXPECT_EQ(Teksten(), (std::vector<std::string>{"voor"}));
    p.End(ptReceipt);
}

TEST_F(PrinterGDI, FailuresReachTheCallerAndNothingPassesForPrinted) {
    {
        ZadirPrinterGDI p("Bon", "", "");
        ASSERT_TRUE(p.Initialize());
        try {
            p.Print(ptReceipt, "zonder document\r\n");
            ADD_FAILURE();
        } catch (const EMRPrintError& e) {
            EXPECT_EQ(e.Message, "Printer is niet gestart, de regel is niet afgedrukt\n");
        }
        p.Begin(ptReceipt);
        p.Print(ptReceipt, "bon\r\n");
        bon_->Weigert = true;
        try {
            p.End(ptReceipt);
            ADD_FAILURE();
        } catch (const EMRPrintError& e) {
            EXPECT_EQ(e.Message, "Afdrukken mislukt: papier vast\n");
        }
        EXPECT_EQ(bon_->Jobs, 0);
    }
    draw::PrinterList::Instance().Clear();
    ZadirPrinterGDI p("Bon", "", "");
    try {
        p.Open();
        ADD_FAILURE();
    } catch (const EMRPrintConfig& e) {
        EXPECT_EQ(e.Message.str().rfind("Printer kan niet worden geopend: Bon\nEr is geen printer ge", 0), 0u)
            << e.Message.str();
    }
    EXPECT_EQ(p.GetInitState(), 0);
}

}  // namespace

#include <gtest/gtest.h>

#include "DevudoHardware/PrinterUpos.h"
#include "opos_fixture.h"

namespace {

using namespace Devudo;
using dev::fake::FakeOposControl;
using zttest::InstalledControl;
using zttest::Raised;
using Calls = std::vector<std::string>;

// A claimed printer of class P over a fresh fake.
template <class P>
struct Claimed {
    InstalledControl dev{P::ClassId};
    P printer{"Bon"};
    FakeOposControl& c = *dev.control;
    Claimed() {
        EXPECT_TRUE(printer.Initialize());
        c.Calls.clear();
    }
};

// The class and message of what Print raises after the control answers
// PrintNormal with rc/ext.
template <class P>
std::string PrintAnswer(int rc, int ext) {
    Claimed<P> p;
    p.c.Script["PrintNormal"] = {{rc, ext}};
    p.c.Results["PrintNormal"] = {rc, ext};
    try {
        p.printer.Print(ptReceipt, "x\r\n");
    } catch (const EMRPrintErrorPaperOut& e) {
        return std::string("PaperOut:") + e.Message.str();
    } catch (const EMRPrintErrorNoConnection& e) {
        return std::string("NoConnection:") + e.Message.str();
    } catch (const EMRPrintErrorNotClaimed& e) {
        return std::string("NotClaimed:") + e.Message.str() + " state " +
               std::to_string(p.printer.GetInitState());
    } catch (const EMRPrintError& e) {
        return std::string("PrintError:") + e.Message.str();
    }
    return "printed";
}

TEST(PrinterUpos, AnEmptyDeviceNameOpensNothing) {
    InstalledControl dev(ZadirPrinterUpos::ClassId);
    ZadirPrinterUpos printer("");
    EXPECT_FALSE(printer.Initialize());
    EXPECT_EQ(dev.created, 0);
    EXPECT_EQ(printer.GetInitState(), 0);
}

TEST(PrinterUpos, OpeningFailsWithTheMessagesOfEachCause) {
    {
        ZadirPrinterUpos printer("Bon");
        EXPECT_EQ(Raised<EMRPrintConfig>([&] { printer.Open(); }),
                  "Probleem bij het benaderen van de printer hardware. Controleer of de benodigde UPOS "
                  "stuurprogramma's zijn is geinstalleerd en geconfigureerd.\n")
            << "no control installed";
        ZadirPrinterEpson260 epson("Bon");
        EXPECT_EQ(Raised<EMRPrintConfig>([&] { epson.Open(); }),
                  "Probleem bij het benaderen van de printer hardware. Controleer of de benodigde UPOS "
                  "stuurprogramma's geinstalleerd en geconfigureerd zijn.\n");
    }
    InstalledControl dev(ZadirPrinterUpos::ClassId);
    dev.control->Results["Open"] = {104, 0};
    ZadirPrinterUpos printer("Onbekend");
    EXPECT_EQ(Raised<EMRPrintConfig>([&] { printer.Open(); }),
              "Er is geen printer met naam Onbekend geinstalleerd.\n");
    EXPECT_EQ(printer.GetInitState(), 0);
}

TEST(PrinterUpos, ClaimRunsTheClaimAndEnableSequence) {
    InstalledControl dev(ZadirPrinterUpos::ClassId);
    ZadirPrinterUpos printer("Bon");
    EXPECT_EQ(Raised<EMRPrintError>([&] { printer.Claim(); }), "Printer nog niet geopend.\n");
    EXPECT_TRUE(dev.control->Calls.empty()) << "the control is not touched";
    ASSERT_TRUE(printer.Initialize());
    EXPECT_EQ(dev.control->Calls,
              (Calls{"Open(Bon)", "ClaimDevice(1000)", "DeviceEnabled=true", "AsyncMode=false"}));
    EXPECT_EQ(printer.GetInitState(), 2);

    dev.control->Calls.clear();
    printer.Close();
    EXPECT_TRUE(dev.control->Calls.empty()) << "closing a claimed printer needs a disclaim first";
    printer.Uninitialize();
    EXPECT_EQ(dev.control->Calls, (Calls{"DeviceEnabled=false", "ReleaseDevice()", "Close()"}));
    EXPECT_EQ(printer.GetInitState(), 0);

    struct {
        const char* stap;
        const char* message;
    } weigeringen[] = {{"ClaimDevice", "Geen toegang tot de printer.\n"},
                       {"DeviceEnabled", "Kan printer niet activeren.\n"}};
    for (const auto& w : weigeringen) {
        InstalledControl d(ZadirPrinterUpos::ClassId);
        d.control->Results[w.stap] = {106, 0};
        ZadirPrinterUpos p("Bon");
        ASSERT_TRUE(p.Open());
        EXPECT_EQ(Raised<EMRPrintErrorNotClaimed>([&] { p.Claim(); }), w.message);
        EXPECT_EQ(p.GetInitState(), 1) << w.stap;
    }
}

TEST(PrinterUpos, DestroyingLeavesTheDeviceToTheControl) {
    InstalledControl dev(ZadirPrinterUpos::ClassId);
    {
        ZadirPrinterUpos printer("Bon");
        ASSERT_TRUE(printer.Initialize());
        dev.control->Calls.clear();
    }
    EXPECT_TRUE(dev.control->Calls.empty());
}

TEST(PrinterUpos, ResultCodesBecomeTheirPrintExceptions) {
    struct {
        int rc, ext;
        const char* uit;
    } rijen[] = {
        {0, 0, "printed"},
        {103, 0, "NotClaimed:Printer niet geclaimed\n state 1"},
        {105, 7, "NotClaimed:Printer niet geclaimed\n state 1"},
        {106, 10019, "NoConnection:Geen verbinding of printer staat uit\n"},
        {106, 10020, "PrintError:Onbekend probleem tijdens het afdrukken, codes: 106, 10020\n"},
        {111, 100003, "NoConnection:Geen verbinding of printer staat uit\n"},
        {111, 100004, "PrintError:Onbekend probleem tijdens het afdrukken, codes: 111, 100004\n"},
        {114, 201, "PaperOut:Kap open\n"},
        {114, 202, "PaperOut:Journaal leeg\n"},
        {114, 203, "PaperOut:Bonrol leeg\n"},
        {114, 204, "PaperOut:Slip leeg\n"},
        {114, 205, "PrintError:Onbekend probleem tijdens het afdrukken, codes: 114, 205\n"},
    };
    for (const auto& r : rijen)
        EXPECT_EQ(PrintAnswer<ZadirPrinterUpos>(r.rc, r.ext), r.uit) << r.rc << "/" << r.ext;
}

TEST(PrinterUpos, TheOtherDriversHaveTablesOfTheirOwn) {
    struct {
        int rc, ext;
        const char* bizerba;
        const char* epson;
    } rijen[] = {
        {106, 1, "NoConnection:Geen verbinding of printer staat uit\n",
         "PrintError:Onbekend probleem tijdens het afdrukken, codes: 106, 1\n"},
        {111, 100004, "PrintError:Onbekend probleem tijdens het afdrukken, codes: 111, 100004\n", "printed"},
        {111, 100003, "NoConnection:Geen verbinding of printer staat uit\n",
         "NoConnection:Geen verbinding of printer staat uit\n"},
        {114, 201, "PrintError:Onbekend probleem tijdens het afdrukken, codes: 114, 201\n",
         "PaperOut:Kap open\n"},
        {114, 203, "PaperOut:Bonrol leeg\n", "PaperOut:Bonrol leeg\n"},
        {103, 0, "NotClaimed:Printer niet geclaimed\n state 1",
         "NotClaimed:Printer niet geclaimed\n state 1"},
    };
    for (const auto& r : rijen) {
        EXPECT_EQ(PrintAnswer<ZadirPrinterOposBizerba>(r.rc, r.ext), r.bizerba) << r.rc << "/" << r.ext;
        EXPECT_EQ(PrintAnswer<ZadirPrinterEpson260>(r.rc, r.ext), r.epson) << r.rc << "/" << r.ext;
    }
}

TEST(PrinterUpos, ADocumentIsOneTransaction) {
    Claimed<ZadirPrinterUpos> p;
    p.c.Properties["CapTransaction"] = true;
    p.c.Properties["RecLineCharsList"] = std::string("56,42");
    p.printer.Begin(ptReceipt);
    p.printer.Print(ptReceipt, "regel\r\n");
    p.printer.End(ptReceipt);
    EXPECT_EQ(p.c.Calls, (Calls{"RecLetterQuality=true", "TransactionPrint(2,11)", "RecLineChars=42",
                                "PrintNormal(2,regel\r\n)", "AsyncMode=false", "TransactionPrint(2,12)"}));

    p.c.Calls.clear();
    p.printer.Begin(ptSlip);
    p.printer.End(ptSlip);
    EXPECT_EQ(p.c.Calls, (Calls{"RecLetterQuality=true", "RecLineChars=42"})) << "no transaction on the slip";

    // A document the printer refuses at its end is dropped and reported.
    p.c.Calls.clear();
    p.c.Results["TransactionPrint"] = {114, 203};
    p.printer.Begin(ptJournal);
    EXPECT_EQ(Raised<EMRPrintErrorPaperOut>([&] { p.printer.End(ptJournal); }), "Bonrol leeg\n");
    EXPECT_EQ(p.c.CallsOf("ClearOutput").size(), 1u);
    p.c.Results["TransactionPrint"] = {111, 100004};
    EXPECT_EQ(Raised<EMRPrintError>([&] { p.printer.End(ptReceipt); }),
              "Onbekend probleem tijdens het afdrukken, codes: 111, 100004\n");

    Claimed<ZadirPrinterUpos> zonder;
    zonder.c.Properties["RecLineCharsList"] = std::string("42");
    zonder.printer.Begin(ptReceipt);
    zonder.printer.End(ptReceipt);
    EXPECT_EQ(zonder.c.Calls, (Calls{"RecLetterQuality=true"})) << "no transactions, one width";
}

TEST(PrinterUpos, LineWidthsComeFromTheStationsList) {
    InstalledControl dev(ZadirPrinterUpos::ClassId);
    ZadirPrinterUpos printer("Bon");
    EXPECT_EQ(printer.getLineChars(ptReceipt), 20) << "closed";
    ASSERT_TRUE(printer.Open());
    struct {
        const char* lijst;
        std::vector<int> uit;
    } lijsten[] = {{"56,42", {42, 56}}, {"", {0}}, {"40,,x,33", {0, 0, 33, 40}}};
    for (const auto& l : lijsten) {
        dev.control->Properties["RecLineCharsList"] = std::string(l.lijst);
        EXPECT_EQ(printer.getLineCharsList(ptReceipt), l.uit) << l.lijst;
    }
    dev.control->Properties["JrnLineCharsList"] = std::string("30,25");
    EXPECT_EQ(printer.getLineCharsList(ptJournal), (std::vector<int>{25, 30}));
    dev.control->Properties["RecLineCharsList"] = std::string("56,42");
    EXPECT_EQ(printer.getLineChars(ptReceipt), 42) << "opened: the narrowest";
    ASSERT_TRUE(printer.Claim());
    dev.control->Properties["RecLineChars"] = int32_t{43};
    EXPECT_EQ(printer.getLineChars(ptReceipt), 43);
    EXPECT_EQ(printer.getLineChars(ptReceipt, true, true), 21);
    EXPECT_EQ(printer.getLineChars(ptReceipt, true, false), 43);
    EXPECT_TRUE(printer.getNearEnd()) << "no slip near-end sensor";
    dev.control->Properties["CapSlpNearEndSensor"] = true;
    EXPECT_FALSE(printer.getNearEnd());
}

TEST(PrinterUpos, FeedOnlyKeepsLineEndsAndDoubleHighLines) {
    Claimed<ZadirPrinterUpos> p;
    EXPECT_EQ(p.printer.FeedOnlyString("abc\r\n"), "abc\r\n") << "off: unchanged";
    p.printer.SetFeedOnly(true);
    struct {
        const char* in;
        const char* uit;
        const char* reden;
    } rijen[] = {
        {"Kop\r\n\033|3CGroot\r\n", "\r\n\033|3C \r\n", "a plain line and a double-high line"},
        {"\033|4CX\n", "\033|4C \n", "double high and wide"},
        {"a\033|3C", "", "a marker with nothing after it is dropped"},
        {"\033|cAMidden\r\n", "\r\n", "other sequences go"},
        {"\033\r\nX\n", "\n", "a line end inside the four characters goes too"},
    };
    for (const auto& r : rijen) EXPECT_EQ(p.printer.FeedOnlyString(r.in), r.uit) << r.reden;
    p.printer.Print(ptSlip, "Kop\r\n");
    EXPECT_EQ(p.c.Calls, (Calls{"PrintNormal(4,\r\n)"}));
}

TEST(PrinterUpos, TextReachesTheControlInTheOemCodePage) {
    Claimed<ZadirPrinterUpos> p;
    p.printer.Print(ptJournal, "caf\xE9\r\n");
    EXPECT_EQ(p.c.Calls, (Calls{"PrintNormal(1,caf\x82\r\n)"}));

    Claimed<ZadirPrinterEpson260> e;
    e.printer.SetFeedOnly(true);
    e.printer.Print(ptReceipt, "x\r\n");
    e.printer.SetFeedOnly(false);
    e.printer.Print(ptReceipt, "caf\xE9\r\n");
    EXPECT_EQ(e.c.Calls, (Calls{"CharacterSet=1252", "PrintNormal(2,\r\n)", "CharacterSet=1252",
                                "PrintNormal(2,caf\u00E9\r\n)"}))
        << "Unicode text after the character set, in feed-only mode too";
}

TEST(PrinterUpos, BarcodesAreMappedAfterTheCapabilityTest) {
    Claimed<ZadirPrinterUpos> p;
    p.printer.PrintBarcode("{A123", bcPdf417, 70, 450, alCenter, tpNone);
    EXPECT_TRUE(p.c.Calls.empty()) << "no barcode capability: nothing, no error";
    p.c.Properties["CapRecBarCode"] = true;
    p.printer.PrintBarcode("{A123", bcCode128, 70, 450, alCenter, tpNone);
    EXPECT_EQ(p.c.Calls, (Calls{"PrintBarCode(2,{A123,110,70,450,-2,-11)"}));

    const std::pair<int, int> tabel[] = {{0, 101},  {1, 111},  {2, 102},  {3, 112},  {4, 113},  {8, 117},
                                         {9, 103},  {10, 103}, {11, 118}, {12, 104}, {13, 104}, {14, 119},
                                         {15, 120}, {16, 105}, {17, 106}, {18, 107}, {19, 108}, {20, 109},
                                         {21, 110}, {22, 121}, {23, 122}};
    for (auto [in, uit] : tabel) {
        EXPECT_EQ(ZadirPrinterUpos::ConvSymbology(static_cast<e_BarcodeSymbology>(in)), uit) << in;
        EXPECT_EQ(ZadirPrinterEpson260::ConvSymbology(static_cast<e_BarcodeSymbology>(in)), uit) << in;
    }
    EXPECT_EQ(ZadirPrinterEpson260::ConvSymbology(bcPdf417), 201);
    EXPECT_EQ(Raised<Exception>([&] { p.printer.PrintBarcode("x", bcPdf417, 1, 1, alLeft, tpNone); }),
              "[ZadirPrinterUpos::ConvSymbology] Onbekende barcode soort");
    EXPECT_EQ(
        Raised<Exception>([] { ZadirPrinterEpson260::ConvSymbology(static_cast<e_BarcodeSymbology>(25)); }),
        "[ZadirPrinterEpson260::ConvSymbology] Onbekende barcode soort");
    EXPECT_EQ(ZadirPrinterUpos::ConvAlignment(alRight), -3);
    EXPECT_EQ(ZadirPrinterUpos::ConvTextPosition(tpBelow), -13);
    EXPECT_EQ(Raised<Exception>([] { ZadirPrinterUpos::ConvAlignment(static_cast<e_Alignment>(3)); }),
              "[ZadirPrinterUpos::ConvAlignment] Onbekende aligment");
    EXPECT_EQ(Raised<Exception>([] { ZadirPrinterUpos::ConvTextPosition(static_cast<e_TextPosition>(3)); }),
              "[ZadirPrinterUpos::ConvTextPosition] Onbekende positie");
}

TEST(PrinterUpos, LogosSlipsAndNames) {
    Claimed<ZadirPrinterUpos> p;
    p.printer.PrintLogo(1, -2, false);
    p.printer.PrintLogo(2, -2, true);
    EXPECT_EQ(p.c.Calls, (Calls{"RecLetterQuality=true", "DirectIO(111,1,-2)", "RecLetterQuality=true",
                                "RecLetterQuality=false", "DirectIO(111,2,-2)", "RecLetterQuality=true"}));
    p.c.Script["BeginInsertion"] = {{111, 0}};
    EXPECT_FALSE(p.printer.BeginInsertion(500));
    EXPECT_TRUE(p.printer.BeginInsertion(500));
    EXPECT_TRUE(p.printer.EndInsertion());
    EXPECT_TRUE(p.printer.BeginRemoval(-1));
    EXPECT_EQ(p.printer.GetName(), "UPOS Bon");
    p.c.Calls.clear();
    p.printer.OpenLade();
    p.printer.Buzzer(1, 2, 3);
    EXPECT_TRUE(p.c.Calls.empty());
}

TEST(PrinterUpos, TheBizerbaPrinterIsAReducedOne) {
    InstalledControl dev(ZadirPrinterOposBizerba::ClassId);
    ZadirPrinterOposBizerba printer("Weegschaal");
    ASSERT_TRUE(printer.Open());
    EXPECT_EQ(printer.getLineChars(ptReceipt), 36);
    ASSERT_TRUE(printer.Claim());
    EXPECT_EQ(dev.control->Calls.back(), "PrintNormal(0,\033|48fT)") << "the typeface comes first";
    dev.control->Calls.clear();
    dev.control->Properties["RecLineCharsList"] = std::string("42");
    printer.Begin(ptSlip);
    printer.Print(ptJournal, "x\r\n");
    printer.End(ptSlip);
    EXPECT_EQ(dev.control->Calls,
              (Calls{"RecLetterQuality=true", "TransactionPrint(0,11)", "RecLineChars=36",
                     "PrintNormal(0,x\r\n)", "AsyncMode=false", "TransactionPrint(0,12)"}));
    dev.control->Results["TransactionPrint"] = {106, 3};
    EXPECT_EQ(Raised<EMRPrintError>([&] { printer.End(ptReceipt); }),
              "Onbekend probleem tijdens het afdrukken, codes: 106, 3\n");
    EXPECT_EQ(printer.getLineCharsList(ptReceipt), (std::vector<int>{36, 43}));
    EXPECT_EQ(printer.getLinesToPaperCut(), 5);
    EXPECT_TRUE(printer.getCapPaperCut());
    EXPECT_FALSE(printer.getNearEnd());
    EXPECT_FALSE(printer.BeginInsertion(500));
    EXPECT_EQ(printer.GetName(), "OPOS Bizerba Weegschaal");
    dev.control->Calls.clear();
    dev.control->Properties["CapRecBarCode"] = true;
    printer.PrintBarcode("x", bcCode128, 1, 1, alLeft, tpNone);
    printer.PrintLogo(1, -2, false);
    EXPECT_TRUE(dev.control->Calls.empty());
}

TEST(PrinterUpos, TheEpsonPrinterStoresBitmapsAndReportsItsState) {
    Claimed<ZadirPrinterEpson260> p;
    p.printer.SetBitmap(3, "logo.bmp", ptReceipt);
    p.printer.PrintBitmap(3, ptReceipt);
    p.printer.PrintBitmap(WideString(u"foto.bmp"), alRight, ptSlip);
    EXPECT_EQ(p.c.Calls, (Calls{"RecLetterQuality=true", "SetBitmap(3,2,logo.bmp,-11,-2)",
                                "PrintNormal(2,\033|3B)", "PrintBitmap(4,foto.bmp,-11,-3)"}));
    p.c.Results["SetBitmap"] = {106, 0};
    try {
        p.printer.SetBitmap(4, "groot.bmp", ptReceipt);
        ADD_FAILURE();
    } catch (const EMRPrintBitmapError& e) {
        EXPECT_EQ(e.Message,
                  "Ongeldige BITMAP indeling, of bitmap te groot.\n[ZadirPrinterEpson260::SetBitmap]");
    }

    EXPECT_EQ(p.printer.GetPrinterState(), 1);
    p.c.Results["CheckHealth"] = {111, 0};
    EXPECT_EQ(p.printer.GetPrinterState(), 2);
    EXPECT_EQ(p.printer.GetCoverState(), 0) << "no cover sensor";
    p.c.Properties["CapCoverSensor"] = true;
    p.c.Properties["CoverOpen"] = true;
    EXPECT_EQ(p.printer.GetCoverState(), 1);
    p.c.Properties["CoverOpen"] = false;
    EXPECT_EQ(p.printer.GetCoverState(), 2);
    p.c.Properties["RecEmpty"] = true;
    EXPECT_EQ(p.printer.GetPaperState(), 0) << "no empty sensor, even when empty";
    p.c.Properties["CapRecEmptySensor"] = true;
    EXPECT_EQ(p.printer.GetPaperState(), 1);
    p.c.Properties["RecEmpty"] = false;
    p.c.Properties["RecNearEnd"] = true;
    EXPECT_EQ(p.printer.GetPaperState(), 3) << "no near-end sensor";
    p.c.Properties["CapRecNearEndSensor"] = true;
    EXPECT_EQ(p.printer.GetPaperState(), 2);
}

TEST(PrinterUpos, PresenceTests) {
    EXPECT_TRUE(PrinterAanwezig("$COM1"));
    EXPECT_TRUE(PrinterAanwezig("$GDI:Kantoor"));
    EXPECT_FALSE(PrinterAanwezig("Bon")) << "no control installed";
    InstalledControl dev(ZadirPrinterUpos::ClassId);
    EXPECT_TRUE(PrinterAanwezig("Bon"));
    EXPECT_EQ(dev.control->Calls, (Calls{"Open(Bon)", "Close()"})) << "left closed again";
    dev.control->Calls.clear();
    dev.control->Results["Open"] = {104, 0};
    EXPECT_FALSE(UposPrinterAanwezig("Weg"));
    EXPECT_EQ(dev.control->Calls, (Calls{"Open(Weg)"}));
}

}  // namespace

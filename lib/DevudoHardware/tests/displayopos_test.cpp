#include <gtest/gtest.h>

#include "DevudoHardware/DisplayOpos.h"
#include "opos_fixture.h"

namespace {

using namespace Devudo;
using zttest::InstalledControl;
using zttest::Raised;
using Calls = std::vector<std::string>;

const char* const Hint = "U kunt dit vanuit het hoofdprogramma aanpassen bij menu > configuratie > hardware.";

template <class D>
void OpeningAndClaiming() {
    {
        D display("Klant");
        const std::string m = Raised<EMRDisplayConfig>([&] { display.Open(); });
        EXPECT_EQ(m.substr(0, m.find('\n')),
                  "Probleem bij het benaderen van de display hardware. Controleer of de EPSON OPOS ADK is "
                  "geinstalleerd.");
        EXPECT_NE(m.find("DisplayOpos.cpp"), std::string::npos) << "the source file is the location";
    }
    InstalledControl dev(D::ClassId);
    {
        dev.control->Results["Open"] = {104, 0};
        D display("Onbekend");
        const std::string m = Raised<EMRDisplayConfig>([&] { display.Open(); });
        EXPECT_EQ(m.substr(0, m.rfind('\n')),
                  std::string("Er is geen linedisplay met naam Onbekend geinstalleerd.\n") + Hint);
        EXPECT_EQ(display.GetState(), 0);
    }
    dev.control->Results.clear();
    dev.control->Calls.clear();
    {
        D display("Klant");
        display.Initialize();
        EXPECT_EQ(display.GetState(), 2);
        EXPECT_EQ(dev.control->Calls, (Calls{"Open(Klant)", "ClaimDevice(1000)", "DeviceEnabled=true",
                                             "ClearText()", "CursorType=0"}));
        dev.control->Calls.clear();
    }
    EXPECT_EQ(dev.control->Calls, (Calls{"DeviceEnabled=false", "ReleaseDevice()", "Close()"}));

    // Claimed by another program: the state stays open and deleting only
    // closes.
    dev.control->Calls.clear();
    dev.control->Results["ClaimDevice"] = {103, 0};
    {
        D display("Klant");
        display.Open();
        EXPECT_EQ(Raised<EMRDisplayConfig>([&] { display.Claim(); }),
                  std::string("Geen toegang tot de display.\n") + Hint + "\n");
        EXPECT_EQ(display.GetState(), 1);
        dev.control->Calls.clear();
    }
    EXPECT_EQ(dev.control->Calls, (Calls{"Close()"}));
    dev.control->Results.clear();
    dev.control->Results["DeviceEnabled"] = {106, 0};
    D display("Klant");
    display.Open();
    EXPECT_EQ(Raised<EMRDisplayConfig>([&] { display.Claim(); }), "Kan de display niet activeren\n");
}

TEST(DisplayOpos, OpeningAndClaimingOfBothKinds) {
    OpeningAndClaiming<ZadirDisplayUpos>();
    OpeningAndClaiming<ZadirDisplayEpson260>();
}

TEST(DisplayOpos, LinesAreFittedToTheColumnsAndSentInTheOemCodePage) {
    InstalledControl dev(ZadirDisplayEpson260::ClassId);
    ZadirDisplayEpson260 display("Klant");
    display.Initialize();
    dev.control->Calls.clear();
    dev.control->Properties["DeviceColumns"] = int32_t{8};
    display.SetTekst("Caf\xE9 au lait", "1,50");
    dev.control->Properties["DeviceColumns"] = int32_t{5};
    EXPECT_EQ(display.GetLineChars(), 5);
    display.SetTekst("abcdefg", "");
    display.Clear();
    // E9 is 82 in code page 850, carried as the wide character of that
    // byte read in the ANSI code page.
    EXPECT_EQ(dev.control->Calls,
              (Calls{"DisplayTextAt(0,0,Caf\u201A au ,0)", "DisplayTextAt(1,0,1,50    ,0)",
                     "DisplayTextAt(0,0,abcde,0)", "DisplayTextAt(1,0,     ,0)", "ClearText()"}));
    dev.control->Calls.clear();
    display.Disclaim();
    display.Disclaim();
    EXPECT_EQ(dev.control->Calls, (Calls{"DeviceEnabled=false", "ReleaseDevice()"})) << "only when claimed";
}

}  // namespace

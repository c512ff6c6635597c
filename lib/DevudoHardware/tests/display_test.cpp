#include <gtest/gtest.h>

#include "DevudoHardware/AveryBerkel.h"
#include "DevudoHardware/Display.h"
#include "devices/FakeDevices.h"
#include "played_device.h"

namespace {

using namespace Devudo;

std::string Bytes(const char* notation) {
    std::string b;
    ZadirDisplaySerial::StringToBytesequence(notation, b);
    return b;
}

TEST(Display, KindNames) {
    for (int k = 1; k <= 8; ++k) {
        const auto soort = static_cast<ZadirDisplaySoort>(k);
        EXPECT_EQ(StringToDisplaySoort(DisplaySoortToString(soort)), soort);
    }
    EXPECT_EQ(DisplaySoortToString(dsSerieel), "Serieel");
    EXPECT_EQ(StringToDisplaySoort("Gigatek DSP800"), dsGigatekDSP800);
    for (int k : {0, 9}) {
        try {
            DisplaySoortToString(static_cast<ZadirDisplaySoort>(k));
            ADD_FAILURE() << k;
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Onbekende kassadisplay soort");
        }
    }
    try {
        StringToDisplaySoort("serieel");
        ADD_FAILURE() << "case matters";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Onbekende kassadisplay soort string");
    }
}

TEST(Display, CodeNotation) {
    struct Case {
        const char* text;
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"\\x1BA",
         "\x1B"
         "A",
         "hex byte, then a plain character"},
        {"\\x0C", "\x0C", "a control byte"},
        {"\\x41\\x42", "AB", "two hex bytes"},
        {"\\x7q", "\x07", "reading stops at the first non-hex character"},
        {"\\xqq", std::string(1, '\0'), "no digits give 0"},
        {"AB\\", "AB", "a final backslash is dropped"},
        {"\\", "", "a lone backslash gives nothing"},
        {"\\x", "x", "x without two characters behind it is itself"},
        {"\\x4", "x4", "... and so with one"},
        {"\\\\x41", "\\x41", "two backslashes give one"},
        {"\\n", "n", "any other escaped character is itself"},
        {"\\x1FF",
         "\x1F"
         "F",
         "only two characters are read"},
        {"", "", "empty"},
    };
    for (const Case& c : cases) EXPECT_EQ(Bytes(c.text), c.bytes) << c.reason;
    std::string vol = "oud";
    ZadirDisplaySerial::StringToBytesequence("", vol);
    EXPECT_EQ(vol, "") << "the target is emptied first";
}

TEST(Display, SerialDisplayWithCodesFromTheSettings) {
    zttest::PlayedDevice device(2);
    {
        ZadirDisplaySerial d;
        d.SetComm(2, 8, 9600, ComPort::NoParity, ComPort::NoFlowControl, ComPort::OneStopBit);
        d.SetLineLength(8);
        d.SetInitCode("\\x1B@");
        d.SetClsCode("\\x0C\\x0B");
        d.SetLine1Prefix("<");
        d.SetLine2Prefix("\\x1F");
        d.SetLine1Postfix(">");
        d.SetLine2Postfix("");
        EXPECT_EQ(d.GetLineChars(), 8);
        d.Initialize();
        EXPECT_EQ(d.GetState(), 2);
        d.Claim();  // a second claim writes nothing more
        EXPECT_EQ(device.Take(2), "\x1B@");
        d.SetTekst("Kaas", "Totaal 12,50");
        EXPECT_EQ(device.Take(19), "<Kaas    >\x1FTotaal 1");
        d.Clear();
        EXPECT_EQ(device.Take(2), "\x0C\x0B");
        d.Close();
        EXPECT_EQ(d.GetState(), 2) << "closing a claimed display does nothing";
    }  // deleting it disclaims and closes
    ComPort poort;
    EXPECT_TRUE(poort.Open(2, 9600, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::NoFlowControl));
    poort.Close();
    EXPECT_EQ(device.TakeAll(100), "");

    ZadirDisplaySerial leeg;
    leeg.SetComm(2, 8, 9600, ComPort::NoParity, ComPort::NoFlowControl, ComPort::OneStopBit);
    leeg.SetInitCode("");
    leeg.SetLineLength(0);
    leeg.SetLine1Prefix("[");
    leeg.SetLine2Postfix("]");
    leeg.Initialize();
    EXPECT_EQ(leeg.GetState(), 2) << "an empty init code still claims";
    leeg.SetTekst("weg", "ook weg");
    EXPECT_EQ(device.Take(2), "[]") << "line length 0: only the codes";
    EXPECT_EQ(device.TakeAll(100), "");
}

TEST(Display, FixedSerialDisplays) {
    struct Case {
        std::function<std::unique_ptr<ZadirDisplay>()> maak;
        std::string start, regels, clear;
        const char* reason;
    } cases[] = {
        {[] { return std::make_unique<ZadirDisplayFirich>(1, 9600); },
         std::string("\x1B\x40\x1B\x11\x1B\x5F\x00\x0C", 8),
         "\x1B\x51\x41"
         "Brood               \r\x1B\x51\x42"
         "2,95                \r",
         "\x0C", "Firich: the start-up sends its 00 byte"},
        {[] { return std::make_unique<ZadirDisplayGigatekDSP800>(1, 9600); },
         "\x04\x01\x53\x17\x04\x01\x43\x17",
         "\x04\x01\x50\x31\x17"
         "Brood               \x04\x01\x50\x45\x17"
         "2,95                ",
         "\x04\x01\x43\x17", "Gigatek"},
        {[] { return std::make_unique<ZadirDisplayPoindus>(1, 9600); }, "\x1B\x40\x1F\x01\x0C",
         "\x1F\x24\x01\x01"
         "Brood               \x1F\x24\x01\x02"
         "2,95                ",
         "\x0C", "Poindus: exactly five start-up bytes"},
        {[] { return std::make_unique<ZadirDisplaySharp>(1, 9600); },
         "\x1B\x40\x1F\x01\x0C\x1F\x58\x04\x06\x01",
         "\x1F\x24\x01\x01"
         "Brood               \x1F\x24\x01\x02"
         "2,95                ",
         "\x0C", "Sharp: exactly ten start-up bytes"},
    };
    zttest::PlayedDevice device(1);
    for (const Case& c : cases) {
        auto d = c.maak();
        EXPECT_EQ(d->GetLineChars(), 20);
        d->Initialize();
        EXPECT_EQ(device.Take(c.start.size()), c.start) << c.reason;
        d->SetTekst("Brood", "2,95");
        EXPECT_EQ(device.Take(c.regels.size()), c.regels) << c.reason;
        d->Clear();
        EXPECT_EQ(device.Take(c.clear.size()), c.clear) << c.reason;
        EXPECT_FALSE(d->supportsHardwareDot());
        EXPECT_THROW(d->enableHardwareComma(true), ztlib::EMLogic);
        d.reset();  // releases the port for the next one
        EXPECT_EQ(device.TakeAll(50), "") << c.reason;
    }

    ZadirDisplayFirich lang(1, 9600);
    lang.Open();
    lang.SetTekst("Een veel te lange omschrijving", "");
    const std::string verwacht =
        std::string("\x1B\x51\x41") + "Een veel te lange om\r" + "\x1B\x51\x42" + std::string(20, ' ') + "\r";
    EXPECT_EQ(device.Take(verwacht.size()), verwacht) << "cut at the end, filled with blanks";
}

TEST(Display, APortThatDoesNotOpen) {
    struct Case {
        std::function<std::unique_ptr<ZadirDisplay>()> maak;
        const char* message;
    } cases[] = {
        {[] {
             auto d = std::make_unique<ZadirDisplaySerial>();
             d->SetComm(44, 8, 9600, ComPort::NoParity, ComPort::NoFlowControl, ComPort::OneStopBit);
             return d;
         },
         "Kan de COM-poort voor de aansturing van de klantendisplay niet openen."},
        {[] { return std::make_unique<ZadirDisplayFirich>(44, 9600); },
         "Kan de COM-poort voor de aansturing van de Firich klantendisplay niet openen."},
        {[] { return std::make_unique<ZadirDisplayGigatekDSP800>(44, 9600); },
         "Kan de COM-poort voor de aansturing van de Gigatek klantendisplay niet openen."},
        {[] { return std::make_unique<ZadirDisplayPoindus>(44, 9600); },
         "Kan de COM-poort voor de aansturing van de Klantendisplay niet openen."},
        {[] { return std::make_unique<ZadirDisplaySharp>(44, 9600); },
         "Kan de COM-poort voor de aansturing van de Sharp klantendisplay niet openen."},
    };
    for (const Case& c : cases) {
        auto d = c.maak();
        try {
            d->Initialize();
            ADD_FAILURE() << c.message;
        } catch (const EMRDisplayConfig& e) {
            EXPECT_EQ(e.Message.str().rfind(std::string(c.message) + "\n", 0), 0u) << e.Message.str();
        }
        EXPECT_EQ(d->GetState(), 0);
        try {
            d->SetTekst("a", "b");
            ADD_FAILURE() << "wrote on a closed port";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Write: Port not open");
        }
    }
}

TEST(Display, AveryBerkelScreenThroughTheScaleServer) {
    AveryBerkel::ReleaseMetro();
    {
        ZadirDisplayAveryBerkel d;
        try {
            d.Initialize();
            ADD_FAILURE() << "no scale server";
        } catch (const EMRDisplayConfig& e) {
            EXPECT_EQ(e.Message.str().rfind(
                          "Probleem bij het benaderen van de display hardware (Avery Berkel).\n", 0),
                      0u);
        }
        d.SetTekst("a", "b");  // ignored without a server
        d.Clear();
    }
    auto server = std::make_shared<dev::fake::FakeMetrology>();
    dev::fake::ScopedComClass klasse(Commetrolib_tlb::CLSID_Metrology, [&] { return server; });
    {
        ZadirDisplayAveryBerkel d;
        EXPECT_EQ(d.GetLineChars(), 30);
        d.Initialize();
        EXPECT_EQ(d.GetState(), 2);
        d.SetTekst("Appels", "Totaal: 3,50 \x80");
        d.Clear();
    }
    const std::vector<std::string> verwacht{
        "SetScreenField(1,1,140,196,0,319,tahoma bold,26,0,64)",
        "SetScreenField(2,1,196,252,0,319,tahoma bold,26,0,64)",
        "Show(2)",
        "SetScreenMsg(1,Appels                        )",
        "SetScreenMsg(2,Totaal: 3,50 \u20ac                )",
        "SetScreenState(1,1)",
        "SetScreenState(2,1)",
        "SetScreenState(1,0)",
        "SetScreenState(2,0)",
        "Hide(2)",
    };
    EXPECT_EQ(server->Calls, verwacht);
    AveryBerkel::ReleaseMetro();
}

TEST(Display, PresenceOfTheLineDisplayControl) {
    const GUID klasse = dev::GuidFromString("{49EDDE15-DE45-11D5-858D-006008C9A3C7}");
    EXPECT_FALSE(DisplayAanwezig("DISPLAY")) << "control not installed";
    std::shared_ptr<dev::fake::FakeDispatch> control;
    dev::fake::ScopedComClass geinstalleerd(klasse, [&] {
        control = std::make_shared<dev::fake::FakeDispatch>(7);
        return control;
    });
    EXPECT_TRUE(DisplayAanwezig("DISPLAY"));
    EXPECT_EQ(control->Calls, (std::vector<std::string>{"Invoke(44,DISPLAY)", "Get(7)", "Invoke(45)"}));
    std::shared_ptr<dev::fake::FakeDispatch> weigert;
    dev::fake::ScopedComClass fout(klasse, [&] {
        weigert = std::make_shared<dev::fake::FakeDispatch>(7);
        weigert->Fails[44] = 109;
        return weigert;
    });
    EXPECT_FALSE(DisplayAanwezig("ANDER"));
    EXPECT_EQ(weigert->Calls, (std::vector<std::string>{"Invoke(44,ANDER)", "Get(7)"}));
}

}  // namespace

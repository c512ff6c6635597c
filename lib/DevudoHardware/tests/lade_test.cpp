#include <gtest/gtest.h>

#include "DevudoHardware/AveryBerkel.h"
#include "DevudoHardware/Lade.h"
#include "DevudoHardware/PrinterCom.h"
#include "devices/FakeDevices.h"
#include "played_device.h"

namespace {

using namespace Devudo;
using dev::fake::ScopedComClass;
using dev::fake::ScopedVendorLibrary;

const char* const NietGeopend = "Lade niet geopend\n";

// The message of what f raises, or "" when it passes.
template <typename F>
std::string Fout(F f) {
    try {
        f();
    } catch (const EMRLade& e) {
        return e.Message.str();
    }
    return "";
}

TEST(Lade, KindNames) {
    const std::pair<int, const char*> namen[] = {
        {1, "Epson <= 2.50"},
        {2, "Serv/Prn"},
        {3, "Sharp UP-X500"},
        {4, "Avery Berkel"},
        {5, "Sharp UP-V5500 (Valcretec)"},
        {6, "Epson >= 2.60"},
        {7, "Serieel"},
    };
    for (const auto& [soort, naam] : namen)
        EXPECT_EQ(LadeSoortToString(static_cast<ZadirLadeSoort>(soort)), naam);
    for (int fout : {0, 8}) {
        try {
            LadeSoortToString(static_cast<ZadirLadeSoort>(fout));
            ADD_FAILURE() << fout;
        } catch (const ztlib::EMRuntime& e) {
            EXPECT_EQ(e.Message, "Onbekende kassalade soort\n");
        }
    }
}

TEST(Lade, APrinterDrawerKicksThroughItsPrinter) {
    zttest::PlayedDevice device(3);
    ZadirPrinterCom printer(3, 9600, 3);
    ASSERT_TRUE(printer.Initialize());
    ZadirLadePrn lade(&printer);
    EXPECT_EQ(Fout([&] { lade.Claim(); }), NietGeopend);
    ASSERT_TRUE(lade.Initialize());
    EXPECT_EQ(lade.GetState(), 2);
    EXPECT_TRUE(lade.OpenLade());
    EXPECT_EQ(device.Take(5), std::string("\x1B\x70\x00\x32\x32", 5));

    ZadirLadePrn zonder(nullptr);
    EXPECT_FALSE(zonder.Initialize());
    EXPECT_FALSE(zonder.OpenLade());
    EXPECT_TRUE(LadeAanwezig(lsPrinter, "wat dan ook"));
}

TEST(Lade, ASerialDrawerGetsThePulse) {
    zttest::PlayedDevice device(4);
    ZadirLadeSerial lade;
    lade.SetComm(4, 8, 9600, ComPort::NoParity, ComPort::NoFlowControl, ComPort::OneStopBit);
    EXPECT_EQ(Fout([&] { lade.Claim(); }), NietGeopend);
    ASSERT_TRUE(lade.Initialize());
    EXPECT_TRUE(lade.OpenLade());
    EXPECT_TRUE(lade.OpenLade());
    EXPECT_EQ(device.Take(10), std::string("\x1B\x70\x00\x32\x32\x1B\x70\x00\x32\x32", 10));
    lade.Uninitialize();
    EXPECT_EQ(lade.GetState(), 0);

    ZadirLadeSerial nergens;
    nergens.SetComm(43, 8, 9600, ComPort::NoParity, ComPort::NoFlowControl, ComPort::OneStopBit);
    EXPECT_EQ(Fout([&] { nergens.Open(); }),
              "Kan de COM-poort voor de aansturing van de kassalade niet openen.\nZadirLadeSerial");
    EXPECT_EQ(nergens.GetState(), 0);
    EXPECT_FALSE(LadeAanwezig(lsSerieel, "COM4"));
}

TEST(Lade, ASerialDrawerOnAHungUpLineSaysItDidNotOpen) {
    ZadirLadeSerial lade;
    {
        zttest::PtyTerminal device(4);
        lade.SetComm(4, 8, 9600, ComPort::NoParity, ComPort::NoFlowControl, ComPort::OneStopBit);
        ASSERT_TRUE(lade.Initialize());
        device.CloseMaster();
        EXPECT_FALSE(lade.OpenLade());
    }
}

TEST(Lade, OposDrawerOfTheOlderEpsonPackages) {
    EXPECT_EQ(
        Fout([] { ZadirLadeUpos("LADE1").Open(); }),
        "Probleem bij het benaderen van de kassalade. Controleer of de EPSON OPOS ADK is geinstalleerd.\n");
    EXPECT_FALSE(LadeAanwezig(lsEpsonUpos, "LADE1"));

    std::shared_ptr<dev::fake::FakeDispatch> control;
    ScopedComClass klasse(ZadirLadeUpos::ClassId, [&] {
        control = std::make_shared<dev::fake::FakeDispatch>(6);
        return control;
    });
    ZadirLadeUpos leeg("");
    EXPECT_FALSE(leeg.Initialize()) << "no device name: nothing to open";
    EXPECT_EQ(control, nullptr);

    {
        ZadirLadeUpos lade("LADE1");
        ASSERT_TRUE(lade.Open());
        EXPECT_FALSE(lade.OpenLade()) << "opened but not claimed";
        ASSERT_TRUE(lade.Claim());
        EXPECT_TRUE(lade.OpenLade());
        lade.Close();
        EXPECT_EQ(lade.GetState(), 0);
        const std::vector<std::string> verwacht{
            "Invoke(22,LADE1)", "Get(6)",     "Invoke(31,1000)", "Get(6)",     "Put(4,true)",
            "Get(6)",           "Invoke(33)", "Put(4,false)",    "Invoke(25)", "Invoke(23)",
        };
        EXPECT_EQ(control->Calls, verwacht);
    }

    struct Case {
        int32_t dispId;
        const char* message;
        std::vector<std::string> tail;
        const char* reason;
    } cases[] = {
        {22,
         "Er is geen kassalade met naam LADE2 geinstalleerd.\n",
         {"Invoke(22,LADE2)", "Get(6)"},
         "open refused"},
        {31, "Kan geen toegang krijgen tot de kassalade \n", {"Invoke(31,1000)", "Get(6)"}, "claim refused"},
        {4,
         "Kan geen toegang krijgen tot de kassalade \n",
         {"Put(4,true)", "Get(6)", "Invoke(25)"},
         "enable refused: released again"},
    };
    for (const Case& c : cases) {
        ZadirLadeUpos lade("LADE2");
        std::string fout = Fout([&] {
            lade.Open();
            control->Fails[c.dispId] = 1;  // the control is made by Open
            if (c.dispId == 22) {
                lade.Close();
                lade.Open();
            }
            lade.Claim();
        });
        EXPECT_EQ(fout, c.message) << c.reason;
        ASSERT_GE(control->Calls.size(), c.tail.size());
        EXPECT_EQ(std::vector<std::string>(control->Calls.end() - static_cast<long>(c.tail.size()),
                                           control->Calls.end()),
                  c.tail)
            << c.reason;
    }
}

TEST(Lade, OposCommonControlDrawer) {
    EXPECT_EQ(Fout([] { ZadirLadeEpson260("LADE").Open(); }),
              "Epson OPOS 2.60 of hoger voor lade niet geinstalleerd.\nZadirLadeEpson260::Open()");
    std::shared_ptr<dev::fake::FakeOposCashDrawer> control;
    ScopedComClass klasse(ZadirLadeEpson260::ClassId, [&] {
        control = std::make_shared<dev::fake::FakeOposCashDrawer>();
        return control;
    });
    EXPECT_FALSE(LadeAanwezig(lsEpson260, "LADE")) << "never asked, even when present";
    EXPECT_EQ(control, nullptr);

    ZadirLadeEpson260 lade("LADE");
    EXPECT_EQ(Fout([&] { lade.Claim(); }), NietGeopend);
    ASSERT_TRUE(lade.Open());
    EXPECT_FALSE(lade.OpenLade());
    ASSERT_TRUE(lade.Claim());
    EXPECT_TRUE(lade.Claim()) << "claimed: at once";
    EXPECT_TRUE(lade.OpenLade());
    lade.Close();
    EXPECT_EQ(lade.GetState(), 0);
    EXPECT_EQ(control->Calls, (std::vector<std::string>{
                                  "Open(LADE)", "ClaimDevice(1000)", "DeviceEnabled(true)", "OpenDrawer()",
                                  "DeviceEnabled(false)", "ReleaseDevice()", "Close()"}));

    ZadirLadeEpson260 weigert("LADE");
    ASSERT_TRUE(weigert.Open());
    control->Fails["DeviceEnabled"] = 106;
    EXPECT_EQ(Fout([&] { weigert.Claim(); }), "Kan geen toegang krijgen tot de kassalade \n");
    EXPECT_EQ(control->Calls.back(), "ReleaseDevice()");
    EXPECT_EQ(weigert.GetState(), 1);
}

TEST(Lade, SharpDrawerControl) {
    EXPECT_EQ(Fout([] { ZadirLadeSharp("X500").Open(); }),
              "Er is geen kassalade met naam X500 geinstalleerd.\n");
    EXPECT_FALSE(LadeAanwezig(lsSharp, "X500"));
    std::shared_ptr<dev::fake::FakeDDrawer> control;
    ScopedComClass klasse(ZadirLadeSharp::ClassId, [&] {
        control = std::make_shared<dev::fake::FakeDDrawer>();
        return control;
    });
    EXPECT_TRUE(LadeAanwezig(lsSharp, "X500"));
    {
        ZadirLadeSharp lade("X500");
        ASSERT_TRUE(lade.Initialize());
        EXPECT_TRUE(lade.OpenLade());
    }  // the destructor disclaims and closes
    EXPECT_EQ(control->Calls,
              (std::vector<std::string>{"Open(X500)", "Claim(1000)", "DeviceEnabled(true)", "OpenDrawer()",
                                        "DeviceEnabled(false)", "Release()", "Close()"}));
    ZadirLadeSharp nooitGemaakt("X500");
    EXPECT_FALSE(nooitGemaakt.OpenLade());
}

TEST(Lade, ValcretecLibrary) {
    EXPECT_EQ(Fout([] { ZadirLadeValcretec(1).Open(); }),
              "Kan VctDrawUPV5500.dll niet vinden (Valcretec).\nZadirLadeValcretec::Open");
    EXPECT_FALSE(LadeAanwezig(lsValcretec, ""));
    std::vector<std::string> geroepen;
    ScopedVendorLibrary gewoon("VctDrawUPV5500.dll",
                               {{"OpenDrawer", [&](int32_t nr) {
                                     geroepen.push_back("zoekpad " + std::to_string(nr));
                                     return 0;
                                 }}});
    ZadirLadeValcretec lade(3);
    EXPECT_EQ(Fout([&] { lade.Claim(); }), NietGeopend);
    ASSERT_TRUE(lade.Initialize());
    EXPECT_TRUE(lade.OpenLade()) << "the function's answer is not used";
    {
        ScopedVendorLibrary vast("C:\\Drivers\\Utility\\Dlls\\VctDrawUPV5500.dll",
                                 {{"OpenDrawer", [&](int32_t nr) {
                                       geroepen.push_back("vaste map " + std::to_string(nr));
                                       return 1;
                                   }}});
        ZadirLadeValcretec tweede(2);
        ASSERT_TRUE(tweede.Initialize());
        EXPECT_TRUE(tweede.OpenLade());
    }
    EXPECT_EQ(geroepen, (std::vector<std::string>{"zoekpad 3", "vaste map 2"}));

    ScopedVendorLibrary zonderFunctie("C:\\Drivers\\Utility\\Dlls\\VctDrawUPV5500.dll", {});
    EXPECT_EQ(
        Fout([] { ZadirLadeValcretec(1).Open(); }),
        "Kan vereiste functie niet vinden in VctDrawUPV5500.dll (Valcretec).\nZadirLadeValcretec::Open");
}

TEST(Lade, AveryBerkelDrawer) {
    AveryBerkel::ReleaseMetro();
    ZadirLadeAveryBerkel lade("Weegschaal 1");
    EXPECT_EQ(Fout([&] { lade.Claim(); }), "Lade AveryBerkel niet geopend\n");
    EXPECT_EQ(Fout([&] { lade.Open(); }), "Er is geen kassalade met naam Weegschaal 1 geinstalleerd.\n")
        << "no scale server";

    auto server = std::make_shared<dev::fake::FakeMetrology>();
    ScopedComClass klasse(Commetrolib_tlb::CLSID_Metrology, [&] { return server; });
    EXPECT_EQ(Fout([&] { lade.Open(); }), "Fout tijdens het laden van PRNAPIXP.DLL\n");
    {
        ScopedVendorLibrary zonder("prnapixp.dll", {});
        EXPECT_EQ(Fout([&] { lade.Open(); }),
                  "Kan functie niet registreren: ?SendCommandToPrinter@@YGHE@Z\n");
    }
    int32_t antwoord = 1;
    std::vector<int32_t> bytes;
    ScopedVendorLibrary lib("prnapixp.dll", {{"?SendCommandToPrinter@@YGHE@Z", [&](int32_t b) {
                                                  bytes.push_back(b);
                                                  return antwoord;
                                              }}});
    ZadirLadeAveryBerkel goed("Weegschaal 1");
    EXPECT_FALSE(goed.OpenLade()) << "not opened";
    ASSERT_TRUE(goed.Initialize());
    EXPECT_TRUE(goed.OpenLade());
    antwoord = 0;
    EXPECT_FALSE(goed.OpenLade());
    EXPECT_EQ(bytes, (std::vector<int32_t>{10, 10}));
    EXPECT_TRUE(LadeAanwezig(lsAveryBerkel, "Weegschaal 1"));
    AveryBerkel::ReleaseMetro();
}

}  // namespace

#include <gtest/gtest.h>

#include "DevudoHardware/MsrOpos.h"
#include "DevudoHardware/Opos.h"
#include "forms/TestDriver.h"
#include "opos_fixture.h"
#include "system/Registry.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

namespace {

using namespace Devudo;
using zttest::InstalledControl;
using zttest::Raised;
using Calls = std::vector<std::string>;

class OposRegistry : public ::testing::Test {
protected:
    zttest::TempDir dir_;
    zttest::ScopedRegistry registry_{dir_.Path()};

    // The class key with profiles and logical names (value -> data).
    void Installeer(const char* klasse, std::vector<const char*> profielen,
                    std::vector<std::pair<const char*, const char*>> namen) {
        TRegistry reg;
        reg.RootKey = HKEY_LOCAL_MACHINE;
        const AnsiString pad = AnsiString("\\Software\\OLEforRetail\\ServiceOPOS\\") + klasse;
        ASSERT_TRUE(reg.OpenKey(pad, true));
        for (const char* p : profielen) reg.CreateKey(p);
        for (const auto& [naam, data] : namen) reg.WriteString(naam, data);
    }
    static std::vector<std::string> Lijst(void (*f)(TStrings*)) {
        TStringList l;
        l.Add("oud");
        f(&l);
        std::vector<std::string> uit;
        for (int i = 0; i < l.GetCount(); ++i) uit.push_back(l.Get(i).str());
        return uit;
    }
};

TEST_F(OposRegistry, NamesAreProfilesThenLogicalNames) {
    EXPECT_TRUE(Lijst(GetOposPrinterNames).empty()) << "no key: empty, no error";
    Installeer("POSPrinter", {"A", "B"}, {{"L1", "A"}, {"L2", "A"}, {"L3", "X"}, {"L4", "a"}});
    {
        TRegistry reg;
        reg.RootKey = HKEY_LOCAL_MACHINE;
        ASSERT_TRUE(reg.OpenKey("\\Software\\OLEforRetail\\ServiceOPOS\\POSPrinter", false));
        reg.WriteInteger("L5", 1);
        reg.WriteString("L6", "");
    }
    Installeer("MSR", {"Lezer"}, {});
    EXPECT_EQ(Lijst(GetOposPrinterNames),
              (std::vector<std::string>{"A", "B", "L1", "L2", "L3", "L4", "L5", "L6"}));
    EXPECT_EQ(Lijst(GetOposMsrNames), (std::vector<std::string>{"Lezer"}));
    EXPECT_TRUE(Lijst(GetOposLadeNames).empty());
    EXPECT_TRUE(Lijst(GetOposDisplayNames).empty());

    std::vector<OposDevice> devices{{"oud", {}}};
    GetOposDevices("POSPrinter", devices);
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].name, "A");
    EXPECT_EQ(devices[0].logicalNames, (std::vector<AnsiString>{"L1", "L2"}))
        << "L3 names no profile, L4 differs in case, L5 is no text, L6 is empty";
    EXPECT_EQ(devices[1].name, "B");
    EXPECT_TRUE(devices[1].logicalNames.empty());
    GetOposDevices("LineDisplay", devices);
    EXPECT_TRUE(devices.empty());

    TRegistry reg;
    reg.RootKey = HKEY_LOCAL_MACHINE;
    EXPECT_FALSE(reg.KeyExists("\\Software\\OLEforRetail\\ServiceOPOS\\LineDisplay"))
        << "reading creates no key";
}

TEST(MsrOpos, OpeningAndClaimingFollowTheControl) {
    EXPECT_EQ(Raised<EMRMsr>([] { Msr_Opos msr("Lezer"); }),
              "De OPOS MSR driver is niet geinstalleerd. Controleer of de OPOS software van de kaartlezer is "
              "geinstalleerd.\n");

    InstalledControl dev(Msr_Opos::ClassId);
    {
        ZeltoUtility::KeyValueStore leeg;
        std::unique_ptr<MsrBase> msr(Msr_Opos::Create(leeg));
        dev.control->Results["Open"] = {104, 0};
        EXPECT_EQ(Raised<EMRMsrOpen>([&] { msr->Initialize(); }), "Er is geen MSR met naam  geinstalleerd.\n")
            << "no LDN: an empty name";
    }
    dev.control->Results.clear();
    dev.control->Calls.clear();
    {
        Msr_Opos msr("Lezer");
        ASSERT_TRUE(msr.Initialize());
        EXPECT_EQ(dev.control->Calls,
                  (Calls{"Open(Lezer)", "ClaimDevice(1000)", "DeviceEnabled=true", "TracksToRead=7",
                         "AutoDisable=false", "DataEventEnabled=true"}));
        dev.control->Calls.clear();
        msr.Enable(false);
        msr.Uninitialize();
        EXPECT_EQ(dev.control->Calls,
                  (Calls{"DataEventEnabled=false", "DeviceEnabled=false", "ReleaseDevice()", "Close()"}));
        dev.control->Calls.clear();
    }
    EXPECT_EQ(dev.control->Calls, (Calls{"DeviceEnabled=false", "ReleaseDevice()", "Close()"}))
        << "the destructor uninitializes once more, harmlessly";

    dev.control->Calls.clear();
    dev.control->Results["ClaimDevice"] = {103, 0};
    Msr_Opos bezet("Lezer");
    EXPECT_EQ(Raised<EMRMsrClaim>([&] { bezet.Initialize(); }), "Kan geen toegang krijgen tot de MSR \n");
    dev.control->Results.clear();
    dev.control->Results["DeviceEnabled"] = {106, 0};
    dev.control->Calls.clear();
    EXPECT_EQ(Raised<EMRMsrClaim>([&] { bezet.Claim(); }), "Kan geen toegang krijgen tot de MSR \n");
    EXPECT_EQ(dev.control->Calls, (Calls{"ClaimDevice(1000)", "DeviceEnabled=true", "ReleaseDevice()"}))
        << "released before the error";
}

TEST(MsrOpos, EveryCardReachesOnDataAndReenablesEvents) {
    InstalledControl dev(Msr_Opos::ClassId);
    Msr_Opos msr("Lezer");
    std::vector<std::string> reads;
    dev.control->Fire("DataEvent", 0);  // nobody listens yet: dropped
    msr.OnData = [&](AnsiString t1, AnsiString t2, AnsiString t3) {
        reads.push_back(t1.str() + "|" + t2.str() + "|" + t3.str());
    };
    ASSERT_TRUE(msr.Initialize());
    for (const char* kaart : {"1234", "5678"}) {
        dev.control->Calls.clear();
        dev.control->Properties["Track2Data"] = std::string(kaart);
        dev.control->Properties["Track1Data"] = std::u16string(u"%B\u00E9");
        dev.control->Fire("DataEvent", 3);
        EXPECT_EQ(dev.control->Calls, (Calls{"ClearInputProperties()", "DataEventEnabled=true"}));
    }
    EXPECT_EQ(reads, (std::vector<std::string>{"%B\xE9|1234|", "%B\xE9|5678|"}));
}

TEST_F(OposRegistry, TheSettingsDialogEditsDeviceAndTrack) {
    Installeer("MSR", {"NCR"}, {{"Lezer1", "NCR"}});
    InstalledControl dev(Msr_Opos::ClassId);
    ZeltoUtility::KeyValueStore settings;
    settings.SetValue("LDN", "Lezer1");
    settings.SetValue("KlantTrack", int32_t{2});
    settings.SetValue("Type", "oposmsr");

    TestDriver td;
    td.expectModal<TdlgMsrOpos>([&](TdlgMsrOpos* d) {
        EXPECT_EQ(d->Caption(), "Instelling OPOS MSR");
        EXPECT_EQ(d->cmbbxMsrLdn->Text(), "Lezer1");
        EXPECT_EQ(d->cmbbxMsrLdn->Items()->GetCount(), 2);
        EXPECT_EQ(d->cmbbxMsrKlantTrack->Text(), "Track 2");
        d->cmbbxMsrLdn->SetText("");
        td.type(d->cmbbxMsrLdn, "Anders");
        td.select(d->cmbbxMsrKlantTrack, "(geen)");
        td.click(d->btnAnnuleren);
    });
    EXPECT_FALSE(Msr_Opos::Dialog(nullptr, settings));
    EXPECT_EQ(settings.GetAnsiStringDef("LDN", ""), "Lezer1") << "cancelled: unchanged";
    EXPECT_EQ(settings.GetIntDef("KlantTrack", -1), 2);

    td.expectModal<TdlgMsrOpos>([&](TdlgMsrOpos* d) {
        d->cmbbxMsrLdn->SetText("");
        td.type(d->cmbbxMsrLdn, "Anders");
        td.select(d->cmbbxMsrKlantTrack, "Track 3");
        td.click(d->btnOk);
    });
    EXPECT_TRUE(Msr_Opos::Dialog(nullptr, settings));
    EXPECT_EQ(settings.GetAnsiStringDef("LDN", ""), "Anders") << "a name not in the list, as typed";
    EXPECT_EQ(settings.GetIntDef("KlantTrack", -1), 3);
    EXPECT_EQ(settings.GetAnsiStringDef("Type", ""), "oposmsr");
    EXPECT_EQ(td.pendingExpectations(), 0);
}

}  // namespace

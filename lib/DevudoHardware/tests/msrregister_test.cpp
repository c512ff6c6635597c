#include <gtest/gtest.h>

#include <filesystem>

#include "DevudoHardware/MsrDialogs.h"
#include "DevudoHardware/MsrOpos.h"
#include "forms/TestDriver.h"
#include "opos_fixture.h"
#include "system/FileIo.h"
#include "testsupport/PtyTerminal.h"
#include "testsupport/TempDir.h"

namespace {

using namespace Devudo;

TEST(MsrRegister, RowsInTheirOrderWithSepcardSixth) {
    const auto& rows = GetMsrDriverRegister()->drivers;
    const std::pair<const char*, const char*> verwacht[] = {
        {"oposmsr", "OPOS MSR"},
        {"sharpmsr", "Sharp MSR UP-X500"},
        {"gigatek", "Gigatek 210/NCR"},
        {"smartid", "SmartID"},
        {"acr120u", "ACS ACR120 USB"},
        {"sepcard", "SepCard"},
        {"megapos_msb51", "MegaPOS MSB51"},
        {"sharpmsr2", "Sharp RZ-X650"},
        {"orderman_columbus", "Orderman Columbus bediende sleutel"},
        {"orderman_columbus_ordercard", "Orderman Columbus Ordercard"},
        {"pcsc", "PC/SC (standaard windows)"},
    };
    ASSERT_EQ(rows.size(), std::size(verwacht));
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].id, verwacht[i].first) << i;
        EXPECT_EQ(rows[i].name, verwacht[i].second) << i;
        EXPECT_TRUE(rows[i].description.IsEmpty());
        EXPECT_EQ(static_cast<bool>(rows[i].create), i != 5) << i;
    }
    EXPECT_FALSE(rows[5].dialog);
    EXPECT_EQ(GetMsrDriverRegister(), GetMsrDriverRegister()) << "one register for the process";

    const auto& q = QGetMsrDriverRegister()->drivers;
    std::vector<std::string> ids;
    for (const QMsrInfo& r : q) ids.push_back(r.id.str());
    EXPECT_EQ(ids, (std::vector<std::string>{"acr120u", "gigatek", "megapos_msb51", "oposmsr",
                                             "orderman_columbus", "orderman_columbus_ordercard", "smartid",
                                             "sharpmsr", "sharpmsr2", "pcsc"}));
    EXPECT_EQ(q[8].name, "Sharp MSR RZ");
    EXPECT_EQ(q[8].description, "Ondersteund oa: Sharp RZ-X650, Sharp RZ-X750");
    EXPECT_EQ(q[9].name, "Windows smartcardlezer");
    EXPECT_EQ(q[1].description, "Ondersteund oa: Gigatek 210, NCR RealPOS 21");
}

// A reader whose Open and Claim answer what the test says.
class Lezer : public MsrBase {
public:
    bool open = true, claim = true;
    std::vector<std::string> calls;
    bool Open() override {
        calls.push_back("Open");
        return open;
    }
    bool Claim() override {
        calls.push_back("Claim");
        return claim;
    }
    void Disclaim() override { calls.push_back("Disclaim"); }
    void Close() override { calls.push_back("Close"); }
    void Enable(bool) override {}
};

TEST(MsrRegister, InitializeClosesAReaderThatWouldNotClaim) {
    Lezer l;
    l.claim = false;
    EXPECT_FALSE(l.Initialize());
    EXPECT_EQ(l.calls, (std::vector<std::string>{"Open", "Claim", "Close"}));
    Lezer dicht;
    dicht.open = false;
    EXPECT_FALSE(dicht.Initialize());
    EXPECT_EQ(dicht.calls, (std::vector<std::string>{"Open"}));
    dicht.DoOnData("a", "b", "c");  // no OnData: nothing
    std::string gelezen;
    dicht.OnData = [&](AnsiString a, AnsiString b, AnsiString c) { gelezen = (a + b + c).str(); };
    dicht.DoOnData("a", "b", "c");
    EXPECT_EQ(gelezen, "abc");
}

class MsrSection : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sys::ReplaceFileAtomically(
            pad_, "[MSR]\r\nType=gigatek\r\nCOM=7\r\nLDN=Lezer\r\n[Ander]\r\nX=1\r\n"));
    }
    std::string Bestand() {
        std::string s;
        EXPECT_TRUE(sys::ReadFile(pad_, s));
        return s;
    }
    zttest::TempDir dir_;
    std::string pad_ = dir_ / "Tolvar.ini";
    zttest::PtyTerminal com5_{5};  // the machine's only serial port
};

TEST_F(MsrSection, TheCreateAdapterReadsTheSection) {
    zttest::InstalledControl dev(Msr_Opos::ClassId);
    TMemIniFile ini{AnsiString(pad_)};
    std::unique_ptr<MsrBase> msr(GetMsrDriverRegister()->drivers[0].create(&ini, "MSR"));
    ASSERT_TRUE(msr->Open());
    EXPECT_EQ(dev.control->Calls, (std::vector<std::string>{"Open(Lezer)"}));
}

TEST_F(MsrSection, ADialogWritesTheSectionOnlyWhenConfirmed) {
    const std::string voor = Bestand();
    TestDriver td;
    const MsrInfo& gigatek = GetMsrDriverRegister()->drivers[2];
    td.expectModal<TdlgInstMsrGigatek>([&](TdlgInstMsrGigatek* d) {
        td.click(d->chkbxHex);
        td.click(d->btnAnnuleren);
    });
    {
        TMemIniFile ini{AnsiString(pad_)};
        EXPECT_FALSE(gigatek.dialog(nullptr, &ini, "MSR"));
    }
    EXPECT_EQ(Bestand(), voor) << "cancelled: the file stays";

    td.expectModal<TdlgInstMsrGigatek>([&](TdlgInstMsrGigatek* d) {
        EXPECT_EQ(d->Caption(), "Gigatek RFID");
        EXPECT_FALSE(d->chkbxHex->Checked());
        td.click(d->chkbxHex);
        td.select(d->cmbbxBaudRate, "19200");
        td.click(d->btnOk);
    });
    {
        TMemIniFile ini{AnsiString(pad_)};
        EXPECT_TRUE(gigatek.dialog(nullptr, &ini, "MSR"));
    }
    TMemIniFile terug{AnsiString(pad_)};
    EXPECT_EQ(terug.ReadString("MSR", "Type", ""), "gigatek") << "keys the dialog does not know stay";
    EXPECT_EQ(terug.ReadString("MSR", "LDN", ""), "Lezer");
    EXPECT_EQ(terug.ReadString("MSR", "hexmode", ""), "-1");
    EXPECT_EQ(terug.ReadInteger("MSR", "Baud", 0), 19200);
    EXPECT_EQ(terug.ReadInteger("MSR", "COM", -1), 0) << "port 7 is not on this machine: none selected";
    EXPECT_EQ(terug.ReadString("Ander", "X", ""), "1");
    EXPECT_EQ(td.pendingExpectations(), 0);
}

TEST(MsrDialogs, DefaultsApplyOnlyToMissingKeys) {
    zttest::PtyTerminal com5(5);  // the machine's only serial port
    TestDriver td;
    ZeltoUtility::KeyValueStore leeg;
    td.expectModal<TdlgInstMsrOrdermanColumbusOrdercard>([&](TdlgInstMsrOrdermanColumbusOrdercard* d) {
        EXPECT_EQ(d->Caption(), "Orderman Columbus Ordercard");
        EXPECT_EQ(d->cmbbxBaudRate->Text(), "115200");
        EXPECT_EQ(d->cmbbxBaudRate->Items()->GetCount(), 8);
        td.click(d->btnOk);
    });
    EXPECT_TRUE(TdlgInstMsrOrdermanColumbusOrdercard::Instellen(nullptr, leeg));
    EXPECT_EQ(leeg.GetIntDef("OmCol_Ordercard_Baud", 0), 115200);
    EXPECT_EQ(leeg.GetIntDef("OmCol_Ordercard_COM", -1), 5);

    ZeltoUtility::KeyValueStore s;
    s.SetValue("Baud", int32_t{1200});
    td.expectModal<TdlgInstMsrSmartID>([&](TdlgInstMsrSmartID* d) {
        EXPECT_EQ(d->Caption(), "Smart ID");
        EXPECT_EQ(d->cmbbxBaudRate->ItemIndex(), -1) << "1200 is not listed";
        EXPECT_EQ(d->cmbbxBaudRate->Items()->GetCount(), 5);
        EXPECT_EQ(d->cmbbxComPoort->ItemIndex(), -1) << "port 1 is not on this machine";
        td.click(d->btnOk);
    });
    EXPECT_TRUE(TdlgInstMsrSmartID::Instellen(nullptr, s));
    EXPECT_EQ(s.GetIntDef("Baud", 0), 1200) << "an unlisted rate stays";
    EXPECT_EQ(s.GetIntDef("COM", -1), 0) << "no port selected writes 0";

    struct {
        const char* caption;
        bool (*toon)(TComponent*, ZeltoUtility::KeyValueStore&);
        const char* vlag;
    } vinkjes[] = {
        {"Instelling MegaPOS MiFare reader", TdlgMsrMegapos::Instellen, "Msr_Megapos_Reverse"},
        {"Instelling ACR ACS120/128 MiFARE", TdlgMsrAcsAcr120::Instellen, "Msr_AcsAcr_Reverse"},
    };
    for (auto& v : vinkjes) {
        ZeltoUtility::KeyValueStore k;
        td.expectModal<TdlgMsrPoort>([&](TdlgMsrPoort* d) {
            EXPECT_EQ(d->Caption(), v.caption);
            ASSERT_NE(d->chkbxOmgekeerd, nullptr);
            EXPECT_EQ(d->chkbxOmgekeerd->Caption(), "Omgekeerde byte volgorde");
            td.click(d->chkbxOmgekeerd);
            td.click(d->btnOk);
        });
        EXPECT_TRUE(v.toon(nullptr, k));
        EXPECT_TRUE(k.GetBoolDef(v.vlag, false)) << v.caption;
    }

    ZeltoUtility::KeyValueStore sharp;
    sharp.SetValue("KlantTrack", int32_t{1});
    td.expectModal<TdlgMsrSharp>([&](TdlgMsrSharp* d) {
        EXPECT_EQ(d->Caption(), "Instelling Sharp UPX500 MSR");
        EXPECT_EQ(d->cmbbxMsrKlantTrack->Text(), "Track 1");
        td.type(d->edtMsrLdn, "MSR1");
        td.click(d->btnAnnuleren);
    });
    EXPECT_FALSE(TdlgMsrSharp::Instellen(nullptr, sharp));
    EXPECT_FALSE(sharp.GetAnsiString("LDN"));
    EXPECT_EQ(td.pendingExpectations(), 0);
}

}  // namespace

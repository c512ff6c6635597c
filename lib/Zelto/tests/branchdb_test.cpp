// Connection settings, their dialog, the branch functions per product and the
// notification queue; everything that needs no database server.
#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/branchdb/NotificatieService.h"
#include "Zelto/branchdb/PgSettings.h"
#include "Zelto/branchdb/PgSettingsDlg.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/Settings.h"
#include "Zelto/settings/ZtRegistry.h"
#include "admin_fixture.h"
#include "forms/TestDriver.h"
#include "rtl/Exception.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

using ZeltoPostgres::PgSettings;

namespace {

// The keywords and values libpq itself reads from a connection string.
std::map<std::string, std::string> Parse(const AnsiString& conninfo) {
    char* error = nullptr;
    PQconninfoOption* options = PQconninfoParse(conninfo.c_str(), &error);
    if (!options) {
        std::string text = error ? error : "";
        PQfreemem(error);
        ADD_FAILURE() << "libpq cannot read " << conninfo.str() << ": " << text;
        return {};
    }
    std::map<std::string, std::string> set;
    for (PQconninfoOption* o = options; o->keyword; o++)
        if (o->val) set[o->keyword] = o->val;
    PQconninfoFree(options);
    return set;
}

class PgSettingsTest : public ::testing::Test {
protected:
    zttest::TempDir dir_;
    zttest::ScopedRegistry registry_{dir_ / "reg"};
    std::string iniPad_ = dir_ / "db.ini";
    ztlib::IniSettings store_{"Dombrin", AnsiString(iniPad_)};
};

TEST_F(PgSettingsTest, ConnectionStringTable) {
    struct Case {
        const char* why;
        const char* host;
        int port;
        const char* user;
        const char* pw;
        const char* db;
        int ssl;
        const char* expected;
    } cases[] = {
        {"name with letters", "server1", 5432, "beheer", "", "winkel data", 3,
         "host=server1 port=5432 user=beheer dbname='winkel data' sslmode=require"},
        {"numeric address", "192.168.1.20", 5433, "u", "", "d", 0,
         "hostaddr=192.168.1.20 port=5433 user=u dbname=d sslmode=disable"},
        {"name with a hyphen", "db-server", 5432, "u", "", "d", 1,
         "host=db-server port=5432 user=u dbname=d sslmode=allow"},
        {"IPv6 without letters", "::1", 5432, "u", "", "d", 2,
         "hostaddr=::1 port=5432 user=u dbname=d sslmode=prefer"},
        {"mode out of range reads as prefer", "h", 5432, "u", "", "d", 7,
         "host=h port=5432 user=u dbname=d sslmode=prefer"},
        {"negative mode reads as prefer", "h", 5432, "u", "", "d", -1,
         "host=h port=5432 user=u dbname=d sslmode=prefer"},
        {"a password only when set", "h", 5432, "u", "geheim", "d", 2,
         "host=h port=5432 user=u password=geheim dbname=d sslmode=prefer"},
        {"blank in user and password quoted", "h", 5432, "de baas", "a b", "d", 2,
         "host=h port=5432 user='de baas' password='a b' dbname=d sslmode=prefer"},
        {"quote and backslash escaped", "h", 5432, "u", "it's\\x", "d", 2,
         "host=h port=5432 user=u password='it\\'s\\\\x' dbname=d sslmode=prefer"},
        {"empty values quoted, so none swallows the next keyword", "", 5432, "", "", "", 2,
         "hostaddr='' port=5432 user='' dbname='' sslmode=prefer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PgSettings s(store_);
        s.HostAdres = c.host;
        s.Poort = c.port;
        s.User = c.user;
        s.Pw = c.pw;
        s.DbNaam = c.db;
        s.Ssl = static_cast<PgSettings::t_Ssl>(c.ssl);
        EXPECT_EQ(s.GetConnectionStr(), c.expected);
    }
}

// Whatever the values hold, libpq reads back exactly the six values given and
// no keyword of their making.
TEST_F(PgSettingsTest, NoValueCanEndEarlyOrAddAKeyword) {
    const char* hostile[] = {"x sslmode=disable", "a'b", "a\\", "\\' host=evil", "tab\there", "'", " ", "=",
                             "x\nport=1"};
    for (const char* v : hostile) {
        SCOPED_TRACE(v);
        PgSettings s(store_);
        s.HostAdres = "db.example";
        s.Poort = 5432;
        s.User = v;
        s.Pw = v;
        s.DbNaam = v;
        s.Ssl = PgSettings::sslRequire;
        std::map<std::string, std::string> set = Parse(s.GetConnectionStr());
        EXPECT_EQ(set["host"], "db.example");
        EXPECT_EQ(set["port"], "5432");
        EXPECT_EQ(set["user"], v);
        EXPECT_EQ(set["password"], v);
        EXPECT_EQ(set["dbname"], v);
        EXPECT_EQ(set["sslmode"], "require");
        EXPECT_EQ(set.count("hostaddr"), 0u);
    }
    // The unquoted form lost the host to the next keyword.
    EXPECT_EQ(Parse("hostaddr= port=5432")["hostaddr"], "port=5432");
    EXPECT_EQ(Parse("hostaddr='' port=5432")["port"], "5432");
}

TEST_F(PgSettingsTest, AStoreWithoutKeysReadsTheDefaults) {
    PgSettings s(store_);
    EXPECT_EQ(s.HostAdres, "127.0.0.1");  // only until Get
    s.Get();
    EXPECT_EQ(s.HostAdres, "");
    EXPECT_EQ(s.Poort, 5432);
    EXPECT_EQ(s.DbNaam, "");
    EXPECT_EQ(s.User, "");
    EXPECT_EQ(s.Pw, "");
    EXPECT_EQ(s.Ssl, PgSettings::sslPrefer);
}

TEST_F(PgSettingsTest, PasswordsRoundTripThroughTheCipherInWholeBlocks) {
    struct Case {
        const char* why;
        std::string pw;
        size_t hexLength;
        std::string back;
    } cases[] = {
        {"empty: no bytes, stored as empty text", "", 0, ""},
        {"one block exactly: no blanks added", std::string("0123456789abcdef"), 32, "0123456789abcdef"},
        {"17 characters: filled to two blocks", std::string("0123456789abcdefg"), 64, "0123456789abcdefg"},
        {"trailing blanks are not kept", "geheim   ", 32, "geheim"},
        {"inner blanks and 8-bit characters are", "g\xE9 h\xEBim", 32, "g\xE9 h\xEBim"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PgSettings out(store_);
        out.HostAdres = "h";
        out.Pw = c.pw;
        out.Put();
        const AnsiString stored = store_.ReadString("pw", "<none>");
        EXPECT_EQ(stored.Length(), static_cast<int>(c.hexLength));
        if (!c.pw.empty()) {
            EXPECT_EQ(stored.str().find(c.back), std::string::npos) << "stored in clear";
        }
        PgSettings in(store_);
        in.Get();
        EXPECT_EQ(in.Pw, c.back);
    }
}

TEST_F(PgSettingsTest, PutWritesEveryKeyAndGetReadsThemBack) {
    PgSettings out(store_);
    out.HostAdres = "server1";
    out.Poort = 6543;
    out.DbNaam = "winkel data";
    out.User = "beheer";
    out.Pw = "pw";
    out.Ssl = static_cast<PgSettings::t_Ssl>(7);
    out.Put();
    EXPECT_EQ(store_.ReadInteger("ssl", 0), 7);  // written back unchanged
    PgSettings in(store_);
    in.Get();
    EXPECT_EQ(in.HostAdres, "server1");
    EXPECT_EQ(in.Poort, 6543);
    EXPECT_EQ(in.DbNaam, "winkel data");
    EXPECT_EQ(in.User, "beheer");
    EXPECT_EQ(in.Pw, "pw");
    EXPECT_EQ(in.Ssl, 7);
    // Only the low byte of "ssl" is read.
    store_.WriteInteger("ssl", 0x101);
    in.Get();
    EXPECT_EQ(in.Ssl, PgSettings::sslAllow);
}

TEST_F(PgSettingsTest, TheCipherKeyIsAnInstallationSetting) {
    EXPECT_EQ(PgSettings::CipherKey(), "B82E4C07D15A96F3E0C8D4A71B53F62E");
    const AnsiString standaard = PgSettings::Encipher("geheim");
    ztlib::ZtRegistry reg;
    ASSERT_TRUE(reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\" + ztlib::g_CompanyName, KEY_ALL_ACCESS));
    ASSERT_TRUE(reg.WriteString("PgSleutel", "00112233445566778899AABBCCDDEEFF"));
    EXPECT_EQ(PgSettings::CipherKey(), "00112233445566778899AABBCCDDEEFF");
    const AnsiString eigen = PgSettings::Encipher("geheim");
    EXPECT_NE(eigen, standaard);
    EXPECT_EQ(PgSettings::Decipher(eigen), "geheim");
}

TEST_F(PgSettingsTest, AStoredPasswordThatIsNoCipherTextThrowsAfterTheOtherFields) {
    store_.WriteString("hostadres", "server1");
    store_.WriteString("pw", "ABC");
    PgSettings s(store_);
    EXPECT_THROW(s.Get(), Exception);
    EXPECT_EQ(s.HostAdres, "server1");
    store_.WriteString("pw", "00112233");  // whole bytes, but no whole block
    EXPECT_THROW(s.Get(), Exception);
}

// ---- the dialog ----

class PgSettingsDlgTest : public PgSettingsTest {
protected:
    std::string IniText() { return zadmintest::ReadFile(iniPad_); }
};

TEST_F(PgSettingsDlgTest, ShowsTheStoreAndOkStoresTheEdits) {
    PgSettings s(store_);
    s.HostAdres = "server1";
    s.Poort = 5433;
    s.DbNaam = "winkel";
    s.User = "beheer";
    s.Pw = "geheim";
    s.Ssl = PgSettings::sslRequire;
    s.Put();

    TestDriver td;
    td.expectModal<ztlib::TdlgPgSettings>([&](ztlib::TdlgPgSettings* d) {
        TframePgSettings* f = d->framePgSettings;
        EXPECT_EQ(d->Caption(), "PostgreSQL instellingen");
        EXPECT_EQ(f->edtServer->Text(), "server1");
        EXPECT_EQ(f->edtPoort->Text(), "5433");
        EXPECT_EQ(f->cmbbxSsl->Text(), "Vereist");
        EXPECT_EQ(f->edtGebruiker->Text(), "beheer");
        EXPECT_EQ(f->edtWachtwoord->Text(), "geheim");
        EXPECT_EQ(f->edtWachtwoord->PasswordChar(), '*');
        EXPECT_EQ(f->edtDatabase->Text(), "winkel");
        f->edtServer->SetText("");
        td.type(f->edtServer, "db-server");
        f->edtPoort->SetText("");
        td.type(f->edtPoort, "abc");
        td.select(f->cmbbxSsl, "Geen");
        f->edtWachtwoord->SetText("");
        td.type(f->edtWachtwoord, "n ieuw'");
        td.click(d->btnOk);
    });
    ztlib::DisplayPgSettings(nullptr, store_);
    EXPECT_EQ(td.pendingExpectations(), 0);

    PgSettings in(store_);
    in.Get();
    EXPECT_EQ(in.HostAdres, "db-server");
    EXPECT_EQ(in.Poort, 5432);  // "abc" is no whole number
    EXPECT_EQ(in.Ssl, PgSettings::sslDisable);
    EXPECT_EQ(in.User, "beheer");
    EXPECT_EQ(in.Pw, "n ieuw'");
    EXPECT_EQ(in.DbNaam, "winkel");
}

TEST_F(PgSettingsDlgTest, CancelAndEscapeStoreNothing) {
    store_.WriteString("hostadres", "server1");
    store_.WriteInteger("ssl", 3);
    const std::string voor = IniText();
    for (bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Annuleren");
        TestDriver td;
        td.expectModal<ztlib::TdlgPgSettings>([&](ztlib::TdlgPgSettings* d) {
            d->framePgSettings->edtServer->SetText("");
            td.type(d->framePgSettings->edtServer, "anders");
            if (escape)
                td.pressKey(VK_ESCAPE);
            else
                td.click(d->btnAnnuleren);
        });
        ztlib::DisplayPgSettings(nullptr, store_);
        EXPECT_EQ(td.pendingExpectations(), 0);
        EXPECT_EQ(IniText(), voor);
    }
}

TEST_F(PgSettingsDlgTest, AnEmptyStoreShowsDefaultsAndOkWritesAllSixKeys) {
    TestDriver td;
    td.expectModal<ztlib::TdlgPgSettings>([&](ztlib::TdlgPgSettings* d) {
        TframePgSettings* f = d->framePgSettings;
        EXPECT_EQ(f->edtServer->Text(), "");
        EXPECT_EQ(f->edtPoort->Text(), "5432");
        EXPECT_EQ(f->cmbbxSsl->Text(), "Geprefereerd");
        EXPECT_EQ(f->edtGebruiker->Text(), "");
        EXPECT_EQ(f->edtWachtwoord->Text(), "");
        EXPECT_EQ(f->edtDatabase->Text(), "");
        td.click(d->btnOk);
    });
    ztlib::DisplayPgSettings(nullptr, store_);
    for (const char* key : {"hostadres", "poort", "dbnaam", "user", "ssl", "pw"})
        EXPECT_NE(store_.ReadString(key, "<none>"), "<none>") << key;
}

TEST_F(PgSettingsDlgTest, AModeOutsideTheListSelectsNothingAndOkStoresMinusOne) {
    store_.WriteInteger("ssl", 7);
    TestDriver td;
    td.expectModal<ztlib::TdlgPgSettings>([&](ztlib::TdlgPgSettings* d) {
        EXPECT_EQ(d->framePgSettings->cmbbxSsl->ItemIndex(), -1);
        td.click(d->btnOk);
    });
    ztlib::DisplayPgSettings(nullptr, store_);
    EXPECT_EQ(store_.ReadInteger("ssl", 0), -1);
    PgSettings in(store_);
    in.Get();
    EXPECT_EQ(PgSettings::SslToString(in.Ssl), "prefer");
}

// ---- branch functions per product ----

class DombrinProductTest : public zadmintest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        ztlib::IniSettings kassa("Dombrin", "C:\\zelto\\Admin001\\Tolvar.ini");
        kassa.WriteBool("Activeer", true);
        kassa.WriteBool("ConnectieAan", false);
        kassa.WriteInteger("Filiaalnummer", 7);
        kassa.WriteInteger("FiliaalRelNr", 70);
        kassa.WriteString("hostadres", "kassahost");
        kassa.WriteString("dbnaam", "kassadb");
        ztlib::ZeltoFBSettings kantoor("Instellingen");
        kantoor.WriteBool("Activeer", true);
        kantoor.WriteInteger("FiliaalNr", 3);
        kantoor.WriteInteger("FiliaalRelNr", 30);
        kantoor.WriteString("hostadres", "kantoorhost");
        kantoor.WriteString("dbnaam", "kantoordb");
        ztlib::SetFiliaalNr(12, 5);
    }
    zttest::ProductNameGuard product_;
    void TearDown() override { AdminTest::TearDown(); }
    zttest::ScopedRegistry registry_{dir_ / "reg"};
};

TEST_F(DombrinProductTest, EachProductReadsItsOwnStore) {
    struct Case {
        const char* product;
        bool actief, verbinding;
        const char* conn;  // the host, or "-" when there are no settings
        const char* db;
        int filiaal, relatie;  // -1: "Onbekend product"
    } cases[] = {
        {"Orvane", true, false, "kassahost", "kassadb", 7, 70},
        {"PvZadir", true, false, "kassahost", "kassadb", 7, 70},
        {"LauncherORVPVK", true, false, "kassahost", "kassadb", 7, 70},
        {"Zelto", true, true, "kantoorhost", "kantoordb", 3, 30},
        {"ZeltoFB", false, false, "-", "", 3, 30},
        {"ZeltoQ", true, true, "-", "", 5, 12},
        {"ZeltoQservice", false, false, "-", "", 5, 12},
        {"Lexvoro", false, false, "-", "", 5, 12},
        {"orvane", false, false, "-", "", -1, -1},  // names count case
        {"test", false, false, "-", "", -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.product);
        ztlib::g_ProductName = c.product;
        EXPECT_EQ(ztlib::DombrinActief(), c.actief);
        EXPECT_EQ(ztlib::IsDombrinConnectionEnabled(), c.verbinding);
        if (std::string(c.conn) == "-") {
            try {
                ztlib::GetDombrinConnString();
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, "ztlib::OpenDombrinConnection() in deze context niet ondersteund.");
            }
        } else {
            EXPECT_EQ(
                ztlib::GetDombrinConnString(),
                "host=" + std::string(c.conn) + " port=5432 user='' dbname=" + c.db + " sslmode=prefer");
        }
        int32_t filiaal = -9, relatie = -9;
        if (c.filiaal < 0) {
            try {
                ztlib::GetFiliaalNr(nullptr, nullptr);
                ADD_FAILURE() << "no exception";
            } catch (const Exception& e) {
                EXPECT_EQ(e.Message, "Onbekend product");
            }
        } else {
            ztlib::GetFiliaalNr(&relatie, &filiaal);
            EXPECT_EQ(filiaal, c.filiaal);
            EXPECT_EQ(relatie, c.relatie);
            relatie = -9;
            ztlib::GetFiliaalNr(nullptr, &filiaal);
            EXPECT_EQ(relatie, -9);
        }
    }
}

TEST_F(DombrinProductTest, ATillWithBranchManagementOffHasNoConnection) {
    ztlib::g_ProductName = "Orvane";
    ztlib::IniSettings kassa("Dombrin", "C:\\zelto\\Admin001\\Tolvar.ini");
    kassa.WriteBool("Activeer", false);
    EXPECT_FALSE(ztlib::DombrinActief());
    EXPECT_EQ(ztlib::GetDombrinConnString(), "");
    try {
        ztlib::OpenDombrinConnection();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Dombrin is niet geactiveerd.");
    }
}

TEST_F(DombrinProductTest, SetFiliaalNrRefusesARelationNumberBeyond32Bits) {
    ztlib::g_ProductName = "ZeltoQ";
    ztlib::SetFiliaalNr(2147483647, 9);
    int32_t relatie = 0, filiaal = 0;
    ztlib::GetFiliaalNr(&relatie, &filiaal);
    EXPECT_EQ(relatie, 2147483647);
    EXPECT_EQ(filiaal, 9);
    EXPECT_THROW(ztlib::SetFiliaalNr(2147483648LL, 1), ERangeError);
    EXPECT_THROW(ztlib::SetFiliaalNr(-2147483649LL, 1), ERangeError);
    ztlib::GetFiliaalNr(&relatie, &filiaal);
    EXPECT_EQ(relatie, 2147483647);  // nothing changed
    EXPECT_EQ(filiaal, 9);
    ztlib::SetFiliaalNr(-2147483648LL, 2);
    ztlib::GetFiliaalNr(&relatie, &filiaal);
    EXPECT_EQ(relatie, -2147483647 - 1);
}

// ---- notifications ----

class NotificatieTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnsiString oud;
        while (service_->GetVolgendeNotificatie(oud)) {
        }
        hoofd_ = std::make_unique<TForm>(nullptr);
        hoofd_->SetMessageHandler(ztlib::NotificatieService::WM_NOTIFICATIE, [this](TMessage&) {
            berichten_++;
            AnsiString tekst;
            while (service_->GetVolgendeNotificatie(tekst)) getoond_.push_back(tekst.str());
        });
        Application->SetMainForm(hoofd_.get());
    }
    void TearDown() override { Application->SetMainForm(nullptr); }

    TestDriver td_;
    ztlib::NotificatieService* service_ = ztlib::NotificatieService::GetService();
    std::unique_ptr<TForm> hoofd_;
    int berichten_ = 0;
    std::vector<std::string> getoond_;
};

TEST_F(NotificatieTest, OneMessagePerTextAndTheFirstHandsOutAll) {
    EXPECT_EQ(service_, ztlib::NotificatieService::GetService());
    AnsiString onaangeroerd = "x";
    EXPECT_FALSE(service_->GetVolgendeNotificatie(onaangeroerd));
    EXPECT_EQ(onaangeroerd, "x");

    service_->NotificatiteToevoegen("Verbinding met terminal verbroken");
    service_->NotificatiteToevoegen("");
    service_->NotificatiteToevoegen("Terug");
    td_.runUntil([&] { return berichten_ == 3; });
    EXPECT_EQ(getoond_, (std::vector<std::string>{"Verbinding met terminal verbroken", "", "Terug"}));
}

TEST_F(NotificatieTest, TextsFromManyThreadsComeOutFirstInFirstOut) {
    constexpr int kThreads = 4, kPerThread = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; t++)
        threads.emplace_back([this, t] {
            for (int i = 0; i < kPerThread; i++)
                service_->NotificatiteToevoegen(AnsiString(std::to_string(t) + ":" + std::to_string(i)));
        });
    for (auto& th : threads) th.join();
    td_.runUntil([&] { return berichten_ == kThreads * kPerThread; });
    ASSERT_EQ(getoond_.size(), static_cast<size_t>(kThreads * kPerThread));
    std::vector<int> volgende(kThreads, 0);
    for (const std::string& tekst : getoond_) {
        const int t = std::stoi(tekst.substr(0, tekst.find(':')));
        const int i = std::stoi(tekst.substr(tekst.find(':') + 1));
        EXPECT_EQ(i, volgende[static_cast<size_t>(t)]) << "out of order: " << tekst;
        volgende[static_cast<size_t>(t)] = i + 1;
    }
}

TEST_F(NotificatieTest, ATextAddedWithoutAMainFormStaysQueued) {
    Application->SetMainForm(nullptr);
    service_->NotificatiteToevoegen("later");
    std::thread([this] { service_->NotificatiteToevoegen("ook later"); }).join();
    td_.processMessages();
    EXPECT_EQ(berichten_, 0);
    AnsiString tekst;
    ASSERT_TRUE(service_->GetVolgendeNotificatie(tekst));
    EXPECT_EQ(tekst, "later");
    ASSERT_TRUE(service_->GetVolgendeNotificatie(tekst));
    EXPECT_EQ(tekst, "ook later");
}

}  // namespace

// The branch-management connection against the private cluster: connections
// from the stored settings, their set-up, the connect time-out, and the
// per-thread pool with its property cache.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

#include "Zelto/branchdb/DBPool.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/branchdb/PgSettings.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/GlobalSettings.h"
#include "ZeltoPostgres/PgException.h"
#include "admin_fixture.h"
#include "dombrin_fixture.h"
#include "system/FileIo.h"
#include "testsupport/PgRows.h"
#include "testsupport/PgTestDb.h"
#include "testsupport/ProductNameGuard.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

using ztlib::DBPool;
using zttest::Rows;

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? v : "";
}

std::string Str(int n) {
    return std::to_string(n);
}

// The value of one option libpq used for the connection, "<unset>" when none.
std::string Option(const PgConnShrdPtr& conn, const char* keyword) {
    PQconninfoOption* options = PQconninfo(conn->Handle());
    std::string value = "<unset>";
    for (PQconninfoOption* o = options; o && o->keyword; o++)
        if (std::string(o->keyword) == keyword && o->val) value = o->val;
    PQconninfoFree(options);
    return value;
}

// Waits for a condition that another process brings about.
bool Eventually(const std::function<bool()>& cond) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (cond()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return cond();
}

template <class F>
auto OnThread(F f) {
    return std::async(std::launch::async, f).get();
}

class BranchDbPgTest : public ::testing::Test {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        product_.Set("Zelto");
        db_.ApplyBranchSchema();
        admin_.Connect(db_.ConnInfo().c_str());
        DBPool::SetConnString(db_.ConnInfo().c_str());
    }
    void TearDown() override { DBPool::FreeAllConnections(); }
    bool BackendLives(int pid) {
        return Rows(admin_, "SELECT count(*) FROM pg_stat_activity WHERE pid = " + Str(pid)) == "1";
    }

    zttest::PgTestDb db_;
    ZeltoPostgres::PgConnection admin_;
};

// ---- connections from the settings ----

TEST_F(BranchDbPgTest, BothFormsOfTheConnectionStringConnect) {
    zttest::TempDir dir;
    ztlib::IniSettings store("Dombrin", AnsiString(dir / "db.ini"));
    struct Case {
        const char* why;
        std::string host;
        const char* pw;
        ZeltoPostgres::PgSettings::t_Ssl ssl;
    } cases[] = {
        {"a host name (the socket folder) goes as host=", Env("PGHOST"), "",
         ZeltoPostgres::PgSettings::sslPrefer},
        {"a numeric address goes as hostaddr=", "127.0.0.1", "", ZeltoPostgres::PgSettings::sslDisable},
        // The server offers no SSL: a require that slipped out of the password
        // would refuse the connection.
        {"a password cannot switch SSL on", "127.0.0.1", "x sslmode=require",
         ZeltoPostgres::PgSettings::sslDisable},
        {"nor end early or escape its quotes", "127.0.0.1", "a'b\\' sslmode=require",
         ZeltoPostgres::PgSettings::sslDisable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ZeltoPostgres::PgSettings out(store);
        out.HostAdres = c.host.c_str();
        out.Poort = std::stoi(Env("PGPORT"));
        out.User = Env("PGUSER").c_str();
        out.Pw = c.pw;
        out.DbNaam = db_.Name().c_str();
        out.Ssl = c.ssl;
        out.Put();
        ZeltoPostgres::PgSettings in(store);
        in.Get();
        PgConnShrdPtr conn = ztlib::OpenDombrinConnection(in.GetConnectionStr(), 5);
        EXPECT_EQ(Rows(conn, "SELECT current_database()"), db_.Name());
        EXPECT_EQ(Option(conn, "password"), std::string(c.pw).empty() ? "<unset>" : c.pw);
        EXPECT_EQ(Option(conn, "sslmode"), ZeltoPostgres::PgSettings::SslToString(c.ssl).str());
    }
}

TEST_F(BranchDbPgTest, EveryConnectionSpeaksUtf8AndCarriesTheProgramName) {
    PgConnShrdPtr conn = ztlib::OpenDombrinConnection(db_.ConnInfo().c_str(), -1);
    EXPECT_EQ(Rows(conn, "SHOW client_encoding"), "UTF8");
    EXPECT_EQ(Rows(conn, "SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid()"),
              std::filesystem::read_symlink("/proc/self/exe").stem().string());
    EXPECT_EQ(Rows(conn, "SHOW search_path"), "\"$user\", public");
    EXPECT_EQ(Option(conn, "connect_timeout"), "<unset>");
    EXPECT_EQ(Option(ztlib::OpenDombrinConnection(db_.ConnInfo().c_str(), 0), "connect_timeout"), "0");
    EXPECT_EQ(Option(ztlib::OpenDombrinConnection(db_.ConnInfo().c_str(), 3), "connect_timeout"), "3");

    ztlib::g_ProductName = "ZeltoQservice";
    EXPECT_EQ(Rows(ztlib::OpenDombrinConnection(db_.ConnInfo().c_str(), -1), "SHOW search_path"),
              "public, fin, cfg");
}

// The program name travels as a connection parameter: quotes, blanks and
// backslashes in it reach the server as they are and never as SQL.
TEST_F(BranchDbPgTest, AProgramNameWithQuotesAndBlanksArrivesUnchanged) {
    zttest::TempDir dir;
    const std::string copy = dir / "Kas'sa x\\y.bin";
    std::filesystem::copy_file(std::filesystem::read_symlink("/proc/self/exe"), copy);
    const std::string command =
        "'" + std::string(copy).replace(copy.find('\''), 1, "'\\''") +
        "' --gtest_filter=BranchDbPgTest.EveryConnectionSpeaksUtf8AndCarriesTheProgramName"
        " >/dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST_F(BranchDbPgTest, ConnectingToAListenerThatNeverAnswersTimesOut) {
    sys::UniqueFd listener(::socket(AF_INET, SOCK_STREAM, 0));
    ASSERT_TRUE(listener.Valid());
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener.Get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ASSERT_EQ(::listen(listener.Get(), 4), 0);
    socklen_t len = sizeof addr;
    ASSERT_EQ(::getsockname(listener.Get(), reinterpret_cast<sockaddr*>(&addr), &len), 0);
    // The kernel completes the handshake; nobody ever reads or answers.
    const AnsiString conn = "hostaddr=127.0.0.1 port=" + AnsiString(Str(ntohs(addr.sin_port))) +
                            " user=x dbname=y sslmode=disable";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(ztlib::OpenDombrinConnection(conn, 2), ZeltoPostgres::PgConnectionError);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The time-out counts whole seconds of the wall clock: it ends on the
    // second boundary two seconds after the one the attempt began in, so a
    // little over one second is all that is sure to pass. An attempt that
    // does not wait at all ends within milliseconds.
    EXPECT_GE(seconds, 1.0);
    EXPECT_LT(seconds, 15.0);
}

// ---- the pool ----

TEST_F(BranchDbPgTest, EachThreadHasItsOwnConnectionAndKeepsIt) {
    PgConnShrdPtr mine = DBPool::Conn();
    EXPECT_EQ(DBPool::Conn().get(), mine.get());
    int otherPid = OnThread([] {
        PgConnShrdPtr a = DBPool::Conn();
        EXPECT_EQ(DBPool::Conn().get(), a.get());
        EXPECT_EQ(Rows(a, "SELECT 1"), "1");
        return a->GetPID();
    });
    EXPECT_NE(otherPid, mine->GetPID());
    EXPECT_EQ(Rows(mine, "SELECT current_database()"), db_.Name());
}

TEST_F(BranchDbPgTest, AThreadGetsANewConnectionAfterItsBackendWasTerminated) {
    PgConnShrdPtr oud = DBPool::Conn();
    const int pid = oud->GetPID();
    // Another thread's connection is left alone.
    std::promise<void> klaar;
    std::promise<PgConnShrdPtr> anderGezien;
    std::thread ander([&] {
        PgConnShrdPtr c = DBPool::Conn();
        klaar.get_future().wait();
        anderGezien.set_value(DBPool::Conn());
        (void)c;
    });
    Rows(admin_, "SELECT pg_terminate_backend(" + Str(pid) + ")");
    ASSERT_TRUE(Eventually([&] { return !BackendLives(pid); }));
    EXPECT_THROW(oud->Query("SELECT 1"), ZeltoPostgres::PgException);
    EXPECT_FALSE(oud->IsConnected());

    PgConnShrdPtr nieuw = DBPool::Conn();
    EXPECT_NE(nieuw.get(), oud.get());
    EXPECT_NE(nieuw->GetPID(), pid);
    EXPECT_EQ(Rows(nieuw, "SELECT 1"), "1");
    klaar.set_value();
    PgConnShrdPtr c = anderGezien.get_future().get();
    ander.join();
    EXPECT_EQ(Rows(c, "SELECT 1"), "1");
}

TEST_F(BranchDbPgTest, ANewConnectionStringDropsEveryPooledConnection) {
    zttest::PgTestDb tweede;
    tweede.ApplyBranchSchema();
    PgConnShrdPtr mijn = DBPool::Conn();
    const int mijnPid = mijn->GetPID();

    std::mutex m;
    std::condition_variable cv;
    int stap = 0;
    int anderPid = 0;
    std::string anderDb;
    std::thread ander([&] {
        anderPid = DBPool::Conn()->GetPID();
        std::unique_lock<std::mutex> l(m);
        stap = 1;
        cv.notify_all();
        cv.wait(l, [&] { return stap == 2; });
        anderDb = Rows(DBPool::Conn(), "SELECT current_database()");
    });
    {
        std::unique_lock<std::mutex> l(m);
        cv.wait(l, [&] { return stap == 1; });
    }

    DBPool::SetConnString(db_.ConnInfo().c_str());  // the same text changes nothing
    EXPECT_EQ(DBPool::Conn().get(), mijn.get());

    DBPool::SetConnString(tweede.ConnInfo().c_str());
    PgConnShrdPtr nieuw = DBPool::Conn();
    EXPECT_NE(nieuw.get(), mijn.get());
    EXPECT_EQ(Rows(nieuw, "SELECT current_database()"), tweede.Name());
    // The other thread's connection had no holder and closed at once; this
    // thread's old one closes when its last copy goes.
    EXPECT_TRUE(Eventually([&] { return !BackendLives(anderPid); }));
    EXPECT_TRUE(BackendLives(mijnPid));
    mijn.reset();
    EXPECT_TRUE(Eventually([&] { return !BackendLives(mijnPid); }));
    {
        std::lock_guard<std::mutex> l(m);
        stap = 2;
    }
    cv.notify_all();
    ander.join();
    EXPECT_EQ(anderDb, tweede.Name());
    DBPool::FreeAllConnections();
}

TEST_F(BranchDbPgTest, ThePropertyCacheAnswersWithoutAQuery) {
    Rows(admin_,
         "INSERT INTO eigenschappen VALUES ('Q_SCHEMA_VERSIE', '12'), ('q_schema_versie', 'klein'), "
         "('SLAVE', '1'), ('LEEG', NULL)");
    // The first question opens this thread's connection, which fills the cache.
    EXPECT_EQ(DBPool::GetEigenschap("Q_SCHEMA_VERSIE"), "12");
    // Without the table any query for it would fail now.
    Rows(admin_, "DROP TABLE eigenschappen");
    EXPECT_EQ(DBPool::GetEigenschap("q_schema_versie"), "klein");
    EXPECT_EQ(DBPool::GetEigenschap("LEEG"), "");
    EXPECT_EQ(DBPool::GetEigenschap("ONBEKEND"), "");
    EXPECT_TRUE(ztlib::GetIsQSlave());
    // A new thread opens its own connection and still asks nothing.
    EXPECT_EQ(OnThread([] { return DBPool::GetEigenschap("Q_SCHEMA_VERSIE"); }), "12");
    EXPECT_EQ(Rows(DBPool::Conn(), "SELECT count(*) FROM pg_tables WHERE tablename = 'eigenschappen'"), "0");
}

TEST_F(BranchDbPgTest, AnEndingThreadFreesItsConnection) {
    const int pid = OnThread([] { return DBPool::Conn()->GetPID(); });
    // The thread is gone; its entry and, without holders, its connection too.
    EXPECT_TRUE(Eventually([&] { return !BackendLives(pid); }));
    // This thread's entry stays.
    PgConnShrdPtr mijn = DBPool::Conn();
    DBPool::Free();
    EXPECT_NE(DBPool::Conn().get(), mijn.get());
}

TEST_F(BranchDbPgTest, WithoutAConnectionStringEveryConnFails) {
    DBPool::Conn();  // the pool exists from here on
    DBPool::SetConnString("");
    for (int i = 0; i < 2; i++) {
        try {
            DBPool::Conn();
            ADD_FAILURE() << "no exception";
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message, "Dombrin is niet geactiveerd.");
        }
    }
    ztlib::g_ProductName = "ZeltoQ";
    try {
        DBPool::Conn();
        ADD_FAILURE() << "no exception";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Nog geen connectie geselecteerd.");
    }
}

TEST_F(BranchDbPgTest, TheMasterConnectionIsNewEachTimeAndNotPooled) {
    EXPECT_FALSE(DBPool::GetMasterConnectie(3));
    DBPool::SetMasterConnString(db_.ConnInfo().c_str());
    PgConnShrdPtr a = DBPool::GetMasterConnectie(3);
    PgConnShrdPtr b = DBPool::GetMasterConnectie(-1);
    DBPool::SetMasterConnString("");
    ASSERT_TRUE(a && b);
    EXPECT_NE(a->GetPID(), b->GetPID());
    EXPECT_NE(a.get(), DBPool::Conn().get());
    EXPECT_EQ(Option(a, "connect_timeout"), "3");
}

// ---- the pool's first use in a process ----

// The pool lives as long as its process; these cases run their body in a
// fresh copy of the test program, where it does not exist yet.
void InFreshProcess(const std::function<void()>& body) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            body();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

std::string Melding(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message.str();
    }
    return "<no exception>";
}

class PoolStartPgTest : public zadmintest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        db_.ApplyBranchSchema();
        zadmintest::KassaOpDatabase(db_);
    }
    zttest::ProductNameGuard product_;
    void TearDown() override { AdminTest::TearDown(); }
    void Activeer(bool aan) {
        ztlib::IniSettings("Dombrin", "C:\\zelto\\Admin001\\Tolvar.ini").WriteBool("Activeer", aan);
    }

    zttest::ScopedRegistry registry_{dir_ / "reg"};
    zttest::PgTestDb db_;
};

TEST_F(PoolStartPgTest, ATillTakesThePoolsStringFromItsSettingsOnce) {
    InFreshProcess([&] {
        // Neither makes the pool: made here, without its string, the Conn below would fail.
        DBPool::Free();
        DBPool::FreeAllConnections();
        EXPECT_EQ(Rows(DBPool::Conn(), "SELECT current_database()"), db_.Name());
        EXPECT_EQ(DBPool::GetConnString(), ztlib::GetDombrinConnString());
        // Later changes of the settings reach the pool only through SetConnString.
        Activeer(false);
        EXPECT_EQ(Rows(DBPool::Conn(), "SELECT current_database()"), db_.Name());
    });
}

TEST_F(PoolStartPgTest, ATillWithBranchManagementOffHasNoPoolConnection) {
    Activeer(false);
    InFreshProcess([&] {
        EXPECT_EQ(Melding([] { DBPool::Conn(); }), "Dombrin is niet geactiveerd.");
        Activeer(true);
        EXPECT_EQ(Melding([] { DBPool::Conn(); }), "Dombrin is niet geactiveerd.");
        EXPECT_FALSE(ztlib::GetIsVized());  // switched on now, but the pool cannot answer
        DBPool::SetConnString(db_.ConnInfo().c_str());
        EXPECT_EQ(Rows(DBPool::Conn(), "SELECT current_database()"), db_.Name());
    });
}

TEST_F(PoolStartPgTest, AProductWithoutConnectionSettingsFailsFirstThenAsNotActivated) {
    InFreshProcess([&] {
        ztlib::g_ProductName = "ZeltoFB";
        EXPECT_EQ(Melding([] { DBPool::Conn(); }),
                  "ztlib::OpenDombrinConnection() in deze context niet ondersteund.");
        EXPECT_EQ(Melding([] { DBPool::Conn(); }), "Dombrin is niet geactiveerd.");
        ztlib::g_ProductName = "ZeltoQ";
        EXPECT_EQ(Melding([] { DBPool::GetEigenschap("SLAVE"); }), "Nog geen connectie geselecteerd.");
    });
}

// ---- the schema variant ----

class VizedPgTest : public zadmintest::AdminTest {
protected:
    zttest::ProductNameGuard product_;
    void SetUp() override {
        AdminTest::SetUp();
        db_.ApplyBranchSchema();
        product_.Set("Orvane");
        ztlib::IniSettings("Dombrin", "C:\\zelto\\Admin001\\Tolvar.ini").WriteBool("Activeer", true);
        DBPool::SetConnString(db_.ConnInfo().c_str());
        admin_.Connect(db_.ConnInfo().c_str());
    }
    void TearDown() override {
        DBPool::FreeAllConnections();
        AdminTest::TearDown();
    }
    AnsiString Vized() { return ztlib::GlobalSettings("Algemeen").ReadString("Vized", "<none>"); }

    zttest::ScopedRegistry registry_{dir_ / "reg"};
    zttest::PgTestDb db_;
    ZeltoPostgres::PgConnection admin_;
};

TEST_F(VizedPgTest, TheDatabaseIsAskedOnceAndTheAnswerKept) {
    Rows(admin_, "INSERT INTO eigenschappen VALUES ('Q_SCHEMA_VERSIE', '3')");
    EXPECT_TRUE(ztlib::GetIsVized());
    EXPECT_EQ(Vized(), "1");
    // Kept: the property is gone from the cache and the table, the answer stays.
    Rows(admin_, "DELETE FROM eigenschappen");
    DBPool::FreeAllConnections();
    EXPECT_TRUE(ztlib::GetIsVized());
    ztlib::GlobalSettings("Algemeen").WriteInteger("Vized", 0);
    EXPECT_FALSE(ztlib::GetIsVized());
}

TEST_F(VizedPgTest, AFailingDatabaseAnswersFalseAndKeepsNothing) {
    DBPool::SetConnString("hostaddr=127.0.0.1 port=1 user=x dbname=y connect_timeout=2");
    EXPECT_FALSE(ztlib::GetIsVized());
    EXPECT_EQ(Vized(), "<none>");
    // Without branch management the pool is not asked at all.
    ztlib::IniSettings("Dombrin", "C:\\zelto\\Admin001\\Tolvar.ini").WriteBool("Activeer", false);
    DBPool::SetConnString(db_.ConnInfo().c_str());
    Rows(admin_, "INSERT INTO eigenschappen VALUES ('Q_SCHEMA_VERSIE', '3')");
    EXPECT_FALSE(ztlib::GetIsVized());
    EXPECT_EQ(Vized(), "<none>");
    ztlib::g_ProductName = "ZeltoQ";
    EXPECT_TRUE(ztlib::GetIsVized());
}

}  // namespace

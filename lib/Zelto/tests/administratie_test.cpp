#include "Zelto/admin/Administratie.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "admin_fixture.h"
#include "rtl/Classes.h"

namespace {

using namespace zadmintest;
namespace fs = std::filesystem;
using ztlib::Administratie;

std::string MessageOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message.str();
    }
    return "<nothing raised>";
}

TEST(Administratie, UnselectedHasNumberMinusOneAndRefusesItsFolders) {
    Administratie::Destroy();
    Administratie* a = Administratie::Object();
    EXPECT_EQ(a->Nummer(), -1);
    EXPECT_THROW(a->Pad(), ztlib::EMLogic);
    EXPECT_THROW(a->BasisPad(), ztlib::EMLogic);
    EXPECT_THROW(a->Name(), ztlib::EMLogic);
    EXPECT_EQ(MessageOf([&] { a->Pad(); }).rfind("Voorwaarde niet voldaan: m_AdminNr > 0\n", 0), 0u);
    Administratie::Destroy();
}

class AdministratieTest : public AdminTest {};

TEST_F(AdministratieTest, SelectsTheFolderAndMakesItsSubFolders) {
    Administratie* a = Administratie::Object();
    EXPECT_EQ(a->Nummer(), 1);
    EXPECT_EQ(a->Pad().str(), "C:\\zelto\\Admin001");
    EXPECT_EQ(a->BasisPad().str(), "C:\\zelto");
    for (const char* sub : {"ah", "prod", "kas_dir"}) EXPECT_TRUE(fs::is_directory(Data(sub))) << sub;

    // A folder spelled "admin" on disk is the same administration, and the
    // basis is kept exactly as given.
    fs::create_directories(Basis("admin999"));
    a->SetAdmin("C:\\zelto\\", 999);
    EXPECT_EQ(a->Nummer(), 999);
    EXPECT_EQ(a->Pad().str(), "C:\\zelto\\\\Admin999");
    EXPECT_EQ(a->BasisPad().str(), "C:\\zelto\\");
    EXPECT_TRUE(fs::is_directory(Basis("admin999/kas_dir")));
    EXPECT_FALSE(Exists(Basis("Admin999")));
}

TEST_F(AdministratieTest, FailedSelectionKeepsThePreviousOne) {
    Administratie* a = Administratie::Object();
    EXPECT_EQ(MessageOf([&] {
                  a->SetAdmin("C:\\zelto", 0);
              }).rfind("Voorwaarde niet voldaan: (nr > 0) && (nr < 1000)", 0),
              0u);
    EXPECT_THROW(a->SetAdmin("C:\\zelto", 1000), ztlib::EMLogic);

    EXPECT_EQ(MessageOf([&] { a->SetAdmin("C:\\zelto", 4); }),
              "Administratie niet gevonden, error code: 2\nAdministratie::SetAdmin");
    WriteFile(Basis("Admin005"), "not a folder");
    EXPECT_THROW(a->SetAdmin("C:\\zelto", 5), ztlib::EMRChangeAdmin);
    EXPECT_EQ(MessageOf([&] { a->SetAdmin("C:\\zelto", 5); }),
              "Administratie niet gevonden, attribuut: 32\nAdministratie::SetAdmin");
    EXPECT_EQ(a->Nummer(), 1);
    EXPECT_EQ(a->Pad().str(), "C:\\zelto\\Admin001");
}

struct Listener {
    std::vector<std::string>* log;
    std::string name;
    Listener* victim = nullptr;
    void Changed(int nr, AnsiString pad) {
        log->push_back(name + ":" + std::to_string(nr) + ":" + pad.str());
    }
    void Other(int, const AnsiString&) { log->push_back(name + ":other"); }
    void DropVictim(int, const AnsiString&) {
        log->push_back(name + ":drop");
        Administratie::Object()->UnregisterCallback(victim, &Listener::Changed);
    }
};

std::vector<std::string>* g_ResetLog = nullptr;
void ResetLayouts() {
    if (g_ResetLog) g_ResetLog->push_back("reset");
}

TEST_F(AdministratieTest, CallbacksRunInOrderAfterTheLayoutReset) {
    std::vector<std::string> log;
    g_ResetLog = &log;
    Administratie::SetLayoutResetHook(&ResetLayouts);
    Listener a{&log, "a"}, b{&log, "b"};
    Administratie* adm = Administratie::Object();
    adm->RegisterCallback(&a, &Listener::Changed);
    adm->RegisterCallback(&b, &Listener::Changed);
    adm->RegisterCallback(&a, &Listener::Changed);
    adm->RegisterCallback(&Listener::Other, &a);
    adm->UnregisterCallback(&a, &Listener::Changed);  // the first of the two
    adm->UnregisterCallback(&b, &Listener::Other);    // never registered: nothing
    adm->CallCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"reset", "b:1:C:\\zelto\\Admin001", "a:1:C:\\zelto\\Admin001",
                                             "a:other"}));
    Administratie::SetLayoutResetHook(nullptr);
    g_ResetLog = nullptr;
}

TEST_F(AdministratieTest, ACallbackThatUnregistersAnotherStopsItsCall) {
    std::vector<std::string> log;
    Listener victim{&log, "v"}, killer{&log, "k", &victim};
    Administratie* adm = Administratie::Object();
    adm->RegisterCallback(&killer, &Listener::DropVictim);
    adm->RegisterCallback(&victim, &Listener::Changed);
    adm->CallCallbacks();
    EXPECT_EQ(log, (std::vector<std::string>{"k:drop"}));
}

class CheckCreateDirTest : public AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        fs::create_directories(dir_ / "share");
        sys::SetUncMount("\\\\server\\share", dir_ / "share");
    }
    void TearDown() override {
        sys::SetUncMount("\\\\server\\share", "");
        AdminTest::TearDown();
    }
};

TEST_F(CheckCreateDirTest, NetworkPaths) {
    EXPECT_EQ(
        MessageOf([] { ztlib::CheckCreateDir("\\\\server"); }),
        "Opgegeven pad (\\\\server) lijkt een netwerk share te zijn maar is niet volledig verwachte syntax "
        "\\\\server\\sharenaam\nCheckCreateDir");
    EXPECT_NO_THROW(ztlib::CheckCreateDir("\\\\server\\share"));
    EXPECT_NO_THROW(ztlib::CheckCreateDir("\\\\server\\share\\"));
    EXPECT_NO_THROW(ztlib::CheckCreateDir("\\\\nowhere\\share"));  // a share is not looked at
    ztlib::CheckCreateDir("\\\\server\\share\\a\\b");
    EXPECT_TRUE(fs::is_directory(dir_ / "share/a/b"));
}

TEST_F(CheckCreateDirTest, DrivePathsRelativePathsAndFilesInTheWay) {
    ztlib::CheckCreateDir("C:\\x\\y\\");
    EXPECT_TRUE(fs::is_directory(dir_ / "x/y"));
    ztlib::CheckCreateDir("export\\2024");
    EXPECT_TRUE(fs::is_directory(Data("export/2024")));
    ztlib::CheckCreateDir("export\\2024");  // present already: nothing changes

    WriteFile(Data("export/file"), "x");
    EXPECT_EQ(MessageOf([] { ztlib::CheckCreateDir("export\\file\\sub"); }),
              "Kan directory export\\file\\sub niet maken\n");
    EXPECT_THROW(ztlib::CheckCreateDir("export\\file\\sub"), ztlib::EMRuntime);
    EXPECT_EQ(MessageOf([] { ztlib::CheckCreateDir("\\\\nowhere\\share\\a"); }),
              "Kan directory \\\\nowhere\\share\\a niet maken. Error code: 53\nCheckCreateDir");
}

}  // namespace

#include "Zelto/admin/Gebruikers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Zelto/admin/Autorisatie.h"
#include "Zelto/formats/NestedFile.h"
#include "admin_fixture.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"

namespace {

using namespace zadmintest;
using ztlib::Users;

std::string ProcessUser() {
    return getpwuid(geteuid())->pw_name;
}

class UsersTest : public AdminTest {
protected:
    std::string File() const { return Basis("win_usr/users.dat"); }
    Users* U() { return Users::GetObjectA(); }
};

TEST_F(UsersTest, WithoutUsersFileNothingIsKnownAndLogOnIsFree) {
    EXPECT_FALSE(U()->TestWachtwoord("piet", ""));
    EXPECT_FALSE(U()->ZeltoAanmelding());
    EXPECT_FALSE(U()->IsAdminWijzigenToegestaan());
    TStringList list;
    list.Add("blijft");
    U()->GetUserList(&list);
    EXPECT_EQ(list.Count, 1);
    EXPECT_FALSE(U()->DeleteUser("piet"));
    EXPECT_FALSE(U()->WijzigWachtwoord("piet", "x"));
    EXPECT_FALSE(Exists(File()));

    EXPECT_EQ(ztlib::UserName().str(), ProcessUser());
    EXPECT_TRUE(U()->Login("  Wie Dan Ook ", "fout"));
    EXPECT_EQ(U()->GetUserNaam().str(), "  Wie Dan Ook ");
    EXPECT_EQ(ztlib::UserName().str(), "Wie Dan Ook");
    ASSERT_NE(ztlib::Autor::s_UserObject, nullptr);
    EXPECT_EQ(ztlib::Autor::s_UserObject->GetNaam().str(), "  Wie Dan Ook ");
    U()->Logout();
    EXPECT_EQ(ztlib::UserName().str(), ProcessUser());
}

TEST_F(UsersTest, CreateUserStoresTheUnsaltedMd5OfThePassword) {
    EXPECT_TRUE(U()->CreateUser("Piet", "geheim"));
    ztlib::NestedFile file;
    file.Inlezen(AnsiString(File()));
    ASSERT_NE(file.GetTop(), nullptr);
    EXPECT_EQ(file.GetTop()->GetName().str(), "Users");
    ztlib::NestedFile::Group* user = file.GetTop()->GetGroup("User");
    ASSERT_NE(user, nullptr);
    AnsiString id, digest;
    EXPECT_TRUE(user->GetTextValue("ID", id));
    EXPECT_TRUE(user->GetTextValue("Wachtwoord", digest));
    EXPECT_EQ(id.str(), "Piet");
    EXPECT_EQ(digest.str(), "e8636ea013e682faf61f56ce1cb1ab5c");
}

TEST_F(UsersTest, PasswordsAndIdsCompareAsStored) {
    U()->CreateUser("Piet", "geheim");
    U()->CreateUser("Klaas", "");
    EXPECT_TRUE(U()->TestWachtwoord("piet", "geheim"));
    EXPECT_FALSE(U()->TestWachtwoord("piet", "GEHEIM"));
    EXPECT_TRUE(U()->TestWachtwoord("klaas", ""));
    EXPECT_FALSE(U()->TestWachtwoord("jan", "geheim"));

    TStringList list;
    U()->GetUserList(&list);
    ASSERT_EQ(list.Count, 2);
    EXPECT_EQ(list[0].str(), "Piet");
    EXPECT_EQ(list[1].str(), "Klaas");

    EXPECT_TRUE(U()->WijzigWachtwoord("pIeT", "nieuw"));
    EXPECT_TRUE(U()->TestWachtwoord("Piet", "nieuw"));
    EXPECT_TRUE(U()->DeleteUser("piet"));
    EXPECT_FALSE(U()->DeleteUser("piet"));
    EXPECT_TRUE(U()->TestWachtwoord("klaas", ""));
}

TEST_F(UsersTest, CreateUserRefusesAnIdThatExistsInAnyCapitals) {
    ASSERT_TRUE(U()->CreateUser("Piet", "geheim"));
    const std::string before = ReadFile(File());
    for (const char* id : {"Piet", "PIET", "piet"}) {
        EXPECT_FALSE(U()->CreateUser(id, "ander")) << id;
        EXPECT_EQ(ReadFile(File()), before) << id << ": nothing is written";
    }
    EXPECT_TRUE(U()->TestWachtwoord("piet", "geheim"));

    // A file that holds the ID twice already: the first user still decides.
    WriteFile(File(),
              "Users {\r\n    User {\r\n        ID = \"Jan\";\r\n    }\r\n    User {\r\n        ID = "
              "\"JAN\";\r\n    }\r\n}\r\n");
    EXPECT_FALSE(U()->CreateUser("jan", "x"));
}

// Runs a scope with this thread's file-system user set to "nobody", so a file
// of mode 0200 cannot be read also when the tests run as root (root's file
// rights are dropped with the file-system user id).
class AlsNiemand {
public:
    AlsNiemand() : m_Root(::geteuid() == 0) {
        if (m_Root) ::setfsuid(65534);
    }
    ~AlsNiemand() {
        if (m_Root) ::setfsuid(0);
    }
    AlsNiemand(const AlsNiemand&) = delete;
    AlsNiemand& operator=(const AlsNiemand&) = delete;

private:
    bool m_Root;
};

TEST_F(UsersTest, AUsersFileThatCannotBeReadRaisesAndIsNeverReplaced) {
    ASSERT_TRUE(U()->CreateUser("Piet", "geheim"));
    U()->SetZeltoAanmelding(true);
    const std::string before = ReadFile(File());
    // Others may pass and write the folders, so only the file's own rights stop the read.
    for (const std::string& folder : {dir_.Path(), Basis(), Basis("win_usr")})
        ASSERT_EQ(::chmod(folder.c_str(), 0777), 0) << folder;
    ASSERT_EQ(::chmod(File().c_str(), 0222), 0);
    {
        AlsNiemand niemand;
        ASSERT_NE(::faccessat(AT_FDCWD, File().c_str(), R_OK, AT_EACCESS), 0);
        EXPECT_THROW(U()->CreateUser("Jan", "x"), Exception);
        EXPECT_THROW(U()->SetZeltoAanmelding(false), Exception);
        EXPECT_THROW(U()->SetAdminWijzigenToegestaan(false), Exception);
        EXPECT_THROW(U()->DeleteUser("Piet"), Exception);
        EXPECT_THROW(U()->WijzigWachtwoord("Piet", "x"), Exception);
        EXPECT_THROW(U()->ZeltoAanmelding(), Exception);
        EXPECT_THROW(U()->TestWachtwoord("Piet", "geheim"), Exception);
    }
    ASSERT_EQ(::chmod(File().c_str(), 0644), 0);
    EXPECT_EQ(ReadFile(File()), before);
    EXPECT_TRUE(U()->TestWachtwoord("Piet", "geheim"));
}

TEST_F(UsersTest, AUserWithoutPasswordValueRejectsEveryPassword) {
    WriteFile(File(), "Users {\r\n    User {\r\n        ID = \"Jan\";\r\n    }\r\n}\r\n");
    EXPECT_FALSE(U()->TestWachtwoord("jan", ""));
    EXPECT_FALSE(U()->TestWachtwoord("jan", "x"));
    EXPECT_TRUE(U()->IsAdminWijzigenToegestaan());  // no "Adw": allowed
}

TEST_F(UsersTest, LogOnRequiredChecksThePasswordAndAFailureClearsTheUser) {
    U()->CreateUser("Piet", "geheim");
    U()->SetZeltoAanmelding(true);
    U()->SetAdminWijzigenToegestaan(false);
    EXPECT_TRUE(U()->ZeltoAanmelding());
    EXPECT_FALSE(U()->IsAdminWijzigenToegestaan());
    ztlib::NestedFile file;
    file.Inlezen(AnsiString(File()));
    ztlib::NestedFile::Group* top = file.GetTop();
    ASSERT_EQ(top->GetAantalValues(), 2);
    EXPECT_EQ(top->GetValueByIdx(1)->GetName().str(), "Adw");
    U()->SetZeltoAanmelding(true);
    file.Inlezen(AnsiString(File()));
    EXPECT_EQ(file.GetTop()->GetValueByIdx(1)->GetName().str(), "Aanmelding");  // moved to the end

    EXPECT_TRUE(U()->Login("piet", "geheim"));
    EXPECT_EQ(ztlib::UserName().str(), "piet");
    EXPECT_FALSE(U()->Login("piet", "fout"));
    EXPECT_EQ(U()->GetUserNaam().str(), "");
    EXPECT_EQ(ztlib::UserName().str(), ProcessUser());
    EXPECT_EQ(ztlib::Autor::s_UserObject->GetNaam().str(), "piet");  // the rights stay
}

}  // namespace

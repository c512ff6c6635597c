#include "Zelto/admin/Gebruikers.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Zelto/admin/Autorisatie.h"
#include "Zelto/formats/NestedFile.h"
#include "admin_fixture.h"
#include "rtl/Classes.h"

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
    U()->CreateUser("PIET", "ander");
    U()->CreateUser("Klaas", "");
    EXPECT_TRUE(U()->TestWachtwoord("piet", "geheim"));
    EXPECT_FALSE(U()->TestWachtwoord("piet", "ander"));  // only the first Piet counts
    EXPECT_FALSE(U()->TestWachtwoord("piet", "GEHEIM"));
    EXPECT_TRUE(U()->TestWachtwoord("klaas", ""));
    EXPECT_FALSE(U()->TestWachtwoord("jan", "geheim"));

    TStringList list;
    U()->GetUserList(&list);
    ASSERT_EQ(list.Count, 3);
    EXPECT_EQ(list[0].str(), "Piet");
    EXPECT_EQ(list[1].str(), "PIET");
    EXPECT_EQ(list[2].str(), "Klaas");

    EXPECT_TRUE(U()->WijzigWachtwoord("pIeT", "nieuw"));
    EXPECT_TRUE(U()->TestWachtwoord("Piet", "nieuw"));
    EXPECT_TRUE(U()->DeleteUser("piet"));  // the first one
    EXPECT_TRUE(U()->TestWachtwoord("Piet", "ander"));
    EXPECT_TRUE(U()->DeleteUser("piet"));
    EXPECT_FALSE(U()->DeleteUser("piet"));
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

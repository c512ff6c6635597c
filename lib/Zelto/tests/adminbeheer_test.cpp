#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Zelto/admin/Administratie.h"
#include "admin_fixture.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"

namespace {

using namespace zadmintest;
namespace fs = std::filesystem;
using ztlib::Administratie;

class AdminBeheerTest : public AdminTest {
protected:
    void MakeTemplate() {
        WriteFile(Basis("orig/menu_00.bst"), "&Hoofdmenu \"Sjabloon\"\r\nregel 2\r\n");
        WriteFile(Basis("orig/best.dbs"), "dbs");
        WriteFile(Basis("orig/lijst.sel"), "sel");
        WriteFile(Basis("orig/bon.def"), "def");
        WriteFile(Basis("orig/bon.prn"), "prn");
        WriteFile(Basis("orig/other.txt"), "txt");
        WriteFile(Basis("orig/win_pl/a.lay"), "lay");
        WriteFile(Basis("orig/aanmtext/t.txt"), "tekst");
    }
};

TEST_F(AdminBeheerTest, CreatesFromTheTemplateWithoutSelecting) {
    MakeTemplate();
    EXPECT_TRUE(Administratie::CreateAdmin("C:\\zelto", 2, "Winkel"));
    EXPECT_EQ(ReadFile(Basis("admin002/menu_00.bst")), "&Hoofdmenu \"Winkel\"\r\nregel 2\r\n");
    EXPECT_EQ(ReadFile(Basis("admin002/best.dbs")), "dbs");
    EXPECT_EQ(ReadFile(Basis("admin002/lijst.sel")), "sel");
    EXPECT_EQ(ReadFile(Basis("admin002/win_pl/a.lay")), "lay");
    EXPECT_EQ(ReadFile(Basis("admin002/aanmtext/t.txt")), "tekst");
    for (const char* absent : {"bon.def", "bon.prn", "other.txt", "usr", "ord_temp"})
        EXPECT_FALSE(Exists(Basis(std::string("admin002/") + absent))) << absent;
    EXPECT_EQ(Administratie::Object()->Nummer(), 1);

    // The installation mark adds the folders and the layout files.
    WriteFile(Basis("prog/menu_00.exe"), "");
    EXPECT_TRUE(Administratie::CreateAdmin("C:\\zelto", 3, "Oud"));
    for (const char* present : {"bon.def", "bon.prn", "usr", "ord_temp"})
        EXPECT_TRUE(Exists(Basis(std::string("admin003/") + present))) << present;

    // An existing folder, in any case, is refused and left alone.
    EXPECT_FALSE(Administratie::CreateAdmin("C:\\zelto", 1, "Nieuw"));
    EXPECT_FALSE(Exists(Data("menu_00.bst")));
}

TEST_F(AdminBeheerTest, AFailedCreationRemovesWhatItMadeSoARetryWorks) {
    MakeTemplate();
    fs::remove(Basis("orig/menu_00.bst"));
    EXPECT_FALSE(Administratie::CreateAdmin("C:\\zelto", 4, "Vier"));
    EXPECT_FALSE(Exists(Basis("admin004")));
    WriteFile(Basis("orig/menu_00.bst"), "&Hoofdmenu \"x\"\r\n");
    EXPECT_TRUE(Administratie::CreateAdmin("C:\\zelto", 4, "Vier"));
    EXPECT_EQ(ReadFile(Basis("admin004/menu_00.bst")), "&Hoofdmenu \"Vier\"\r\n");
}

TEST_F(AdminBeheerTest, NameReadsOnlyATitleLineAtTheStart) {
    const std::pair<std::string, std::string> cases[] = {
        {"&Hoofdmenu \"Shop\"\r\n", "Shop"},
        {"x\r\n&Hoofdmenu \"Tweede regel\"\r\n", "Tweede regel"},
        {"&Hoofdmenu \"\"\r\n", ""},
        {"&Hoofdmenu \"\r\n", ""},
        {"  &Hoofdmenu \"Ingesprongen\"\r\n", ""},
        {"&Hoofdmenu \"Zonder regeleinde\"", "Zonder regeleinde"},
        {std::string(300, 'x') + "\r\n&Hoofdmenu \"Na lange regel\"\r\n", ""},
    };
    for (const auto& [bytes, name] : cases) {
        WriteFile(Data("menu_00.bst"), bytes);
        EXPECT_EQ(Administratie::Object()->Name().str(), name) << bytes;
    }
    fs::remove(Data("menu_00.bst"));
    EXPECT_EQ(Administratie::Object()->Name().str(), "");
}

TEST_F(AdminBeheerTest, SetNameReplacesTheFirstLineHoldingTheWord) {
    WriteFile(Data("menu_00.bst"), "eerste\r\n  &Hoofdmenu \"Oud\"\r\n&Hoofdmenu \"Ook\"\r\n");
    Administratie::Object()->SetName("Nieuw");
    EXPECT_EQ(ReadFile(Data("menu_00.bst")), "eerste\r\n&Hoofdmenu \"Nieuw\"\r\n&Hoofdmenu \"Ook\"\r\n");
    EXPECT_EQ(Administratie::Object()->Name().str(), "Nieuw");
    fs::remove(Data("menu_00.bst"));
    EXPECT_THROW(Administratie::Object()->SetName("x"), EFOpenError);
}

TEST_F(AdminBeheerTest, ListsAdministrationFoldersWithTheirNames) {
    WriteFile(Data("menu_00.bst"), "&Hoofdmenu \"Shop\"\r\n");
    fs::create_directories(Basis("Admin002"));
    WriteFile(Basis("ADMIN003/menu_00.bst"), "&Hoofdmenu \"\"\r\n");
    fs::create_directories(Basis("adminabc"));
    fs::create_directories(Basis("admin0004"));
    fs::create_directories(Basis("admin12"));
    WriteFile(Basis("admin005"), "a file");
    TStringList list;
    list.Add("stale");
    ztlib::AdminList(&list, "");
    std::vector<std::string> got;
    for (int i = 0; i < list.Count; ++i) got.push_back(list[i].str());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<std::string>{"001  Shop", "002 ", "003  "}));
    ztlib::AdminList(nullptr, "");  // nothing happens
    ztlib::AdminList(&list, "C:\\elders");
    EXPECT_EQ(list.Count, 0);
}

TEST_F(AdminBeheerTest, NamesOfOtherAdministrations) {
    AnsiString name = "onveranderd";
    EXPECT_FALSE(ztlib::AdminNaam(7, name));
    EXPECT_EQ(name.str(), "onveranderd");

    fs::create_directories(Basis("admin007"));
    ztlib::SetAdminNaam("C:\\zelto", 7, "Zeven");
    EXPECT_EQ(ReadFile(Basis("admin007/menu_00.bst")), "&Hoofdmenu \"Zeven\"\r\n");
    EXPECT_TRUE(ztlib::AdminNaam(7, name));
    EXPECT_EQ(name.str(), "Zeven");

    WriteFile(Basis("admin007/menu_00.bst"), "kop\r\n&Hoofdmenu \"Zeven\"\r\nvoet\r\n");
    ztlib::SetAdminNaam("C:\\zelto", 7, "Acht");
    EXPECT_EQ(ReadFile(Basis("admin007/menu_00.bst")), "kop\r\n&Hoofdmenu \"Acht\"\r\nvoet\r\n");
}

}  // namespace

#include "Zelto/Package.h"

#include <gtest/gtest.h>

#include <map>

#include "Zelto/text/ZltDatum.h"
#include "forms/TestDriver.h"
#include "system/Packages.h"

using namespace ztlib;

namespace {

std::map<std::string, std::string>* g_Texts = nullptr;

void Collect(const AnsiString& key, const AnsiString& text) {
    (*g_Texts)[key.str()] = text.str();
}

bool Ok() {
    return true;
}
bool Fails() {
    return false;
}

}  // namespace

TEST(PackageTest, EntriesAreFoundThroughPackageLoading) {
    TestDriver drv;
    HMODULE h = LoadPackage("C:\\Orvane\\Zelto.bpl");
    ASSERT_NE(h, nullptr);
    auto started = reinterpret_cast<int (*)()>(GetProcAddress(h, "ZtPackageStarted"));
    ASSERT_NE(started, nullptr);
    EXPECT_EQ(started(), 1);

    auto extract =
        reinterpret_cast<bool (*)(t_TaalExtractFunc)>(GetProcAddress(h, "_ExtractStringEntry_zelto"));
    ASSERT_NE(extract, nullptr);
    std::map<std::string, std::string> texts;
    g_Texts = &texts;
    int forms = Screen->FormCount();
    EXPECT_TRUE(extract(&Collect));
    EXPECT_EQ(Screen->FormCount(), forms);  // the dialog is gone again
    EXPECT_EQ(texts["LockForm: LockForm->Caption"], "Lock");
    EXPECT_EQ(texts["LockForm: Label2->Caption"], "Wacht op lock:");
    EXPECT_EQ(texts["LockForm: Label1->Caption"], "Deze werkplek:");
    EXPECT_EQ(texts["LockForm: Label3->Caption"], "Lock eigenaar:");
    EXPECT_EQ(texts["LockForm: btnAfbreken->Caption"], "&Afbreken");
    g_Texts = nullptr;
    UnloadPackage(h);
}

TEST(PackageTest, AFailedStartIsShownAndRefusesTheLoad) {
    TestDriver drv;
    drv.expectMessage("RecordFileInit failed", IDOK);
    drv.expectMessage("LogInit failed", IDOK);
    EXPECT_FALSE(detail::RunPackageStart(&Fails, &Fails, &Ok));
    ASSERT_EQ(drv.messages().size(), 2u);
    for (const auto& m : drv.messages()) {
        EXPECT_EQ(m.caption, "Init");
        EXPECT_EQ(m.flags & MB_ICONERROR, static_cast<UINT>(MB_ICONERROR));
    }
    EXPECT_FALSE(PackageStarted());
    EXPECT_THROW(LoadPackage("Zelto.bpl"), EPackageError);
    EXPECT_EQ(LoadLibrary("Zelto.dll"), nullptr);

    drv.expectMessage("LogInit failed", IDOK);
    EXPECT_FALSE(detail::RunPackageStart(&Ok, &Fails, &Ok));
    EXPECT_EQ(drv.messages().size(), 3u);

    EXPECT_TRUE(PackageStart());
    EXPECT_EQ(drv.messages().size(), 3u);
    HMODULE h = LoadPackage("Zelto.bpl");
    EXPECT_NE(h, nullptr);
    UnloadPackage(h);
}

TEST(PackageTest, StopFreesTheCurrentDate) {
    HuidigeDatum::Object()->Instellen(EncodeDate(2020, 2, 29));
    ASSERT_EQ(HuidigeDatum::Object()->Jaar(), 2020);
    PackageStop();
    EXPECT_EQ(HuidigeDatum::_Object.load(), nullptr);
    EXPECT_EQ(HuidigeDatum::Object()->Huidige(), Date());
    EXPECT_TRUE(PackageStart());
}

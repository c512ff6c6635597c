#include "system/Packages.h"

#include <gtest/gtest.h>

#include "system/Paths.h"

namespace {

TEST(Packages, LoadsByWindowsNameAndFindsEntries) {
    // Another case and a Windows folder: only the file name counts.
    HMODULE m = LoadPackage("C:\\Orvane\\bin\\zttestpackage.BPL");
    ASSERT_NE(m, nullptr);
    auto calls = reinterpret_cast<int (*)()>(GetProcAddress(m, "ZtTestPackageCalls"));
    ASSERT_NE(calls, nullptr);
    // The exported-name form with a leading underscore finds the plain entry.
    auto check = reinterpret_cast<void (*)()>(GetProcAddress(m, "_BestVerwijderControle_zttestpackage"));
    ASSERT_NE(check, nullptr);
    int before = calls();
    check();
    EXPECT_EQ(calls(), before + 1);
    UnloadPackage(m);
}

TEST(Packages, MissingEntryIsReported) {
    HMODULE m = LoadLibraryA("ZtTestPackage.dll");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(GetProcAddress(m, "_DisplayAutorMedew"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_PROC_NOT_FOUND);
    EXPECT_TRUE(FreeLibrary(m));
}

TEST(Packages, MissingPackageRaisesPackageError) {
    try {
        LoadPackage("OrvBestaatNiet.bpl");
        FAIL() << "no error";
    } catch (const EPackageError& e) {
        EXPECT_EQ(e.Message.str().rfind("Kan package OrvBestaatNiet.bpl niet laden.", 0), 0u);
        EXPECT_STREQ(e.ClassName(), "EPackageError");
    }
    EXPECT_EQ(LoadLibraryA("OrvBestaatNiet.dll"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_MOD_NOT_FOUND);
    EXPECT_EQ(sys::FindPackageFile("OrvBestaatNiet.bpl"), "");
}

}  // namespace

// The VAT table: built-in table, per-year text files, monthly records, gaps,
// the lookups and their preconditions, and writing a year's rates back.
#include "Zelto/articles/BtwGroepen.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

#include "Zelto/EZelto.h"
#include "btw_fixture.h"
#include "rtl/Exception.h"

namespace {

using ztlib::BtwGroepen;

class BtwGroepenTest : public zbtwtest::BtwTest {};

TEST_F(BtwGroepenTest, WithoutFilesTheBuiltInTableOf2012Stands) {
    const BtwGroepen* btw = BtwGroepen::GetObjectA();
    EXPECT_EQ(btw->GetEersteJaar(), 2012);
    EXPECT_EQ(btw->GetLaatsteJaar(), 2012);
    EXPECT_EQ(btw->getBtwPerc(2, 2012, 9), 19.0);
    EXPECT_EQ(btw->getBtwPerc(2, 2012, 10), 21.0);
    EXPECT_EQ(btw->getBtwPerc(2, 2030, 5), 21.0) << "after the table: its last December";
    EXPECT_EQ(btw->getBtwPerc(1, 2005, 7), 6.0) << "before the table: its first January";
    EXPECT_EQ(btw->getBtwPerc(2, EncodeDate(2012, 9, 30)), 19.0);
    EXPECT_EQ(btw->getBtwPerc(3, 2012, 1), 0.0);
    EXPECT_EQ(btw->getAantal(EncodeDate(2000, 1, 1)), 2);
    EXPECT_EQ(btw->getAantal(2012, 6), 2);
    EXPECT_EQ(btw->getAantal(2040, 12), 2);
    EXPECT_EQ(BtwGroepen::GetObjectA(), btw) << "read once";
}

TEST_F(BtwGroepenTest, AGapYearTakesThePreviousDecember) {
    StdGrb(2019, 9, 21);
    StdGrb(2021, 9, 22);
    MaandTarieven(2019, 2, 1, {21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 21, 20});
    const BtwGroepen* btw = BtwGroepen::GetObjectA();
    EXPECT_EQ(btw->GetEersteJaar(), 2019);
    EXPECT_EQ(btw->GetLaatsteJaar(), 2021);
    for (int mnd = 1; mnd <= 12; ++mnd) {
        EXPECT_EQ(btw->getBtwPerc(2, 2020, mnd), 20.0) << mnd;
        EXPECT_EQ(btw->getBtwPerc(1, 2020, mnd), 9.0) << mnd;
    }
    EXPECT_EQ(btw->getBtwPerc(2, 2021, 1), 22.0);
}

TEST_F(BtwGroepenTest, MonthlyRecordsApplyOnlyWhenActive) {
    StdGrb(2024, 9, 21, 5);
    MaandTarieven(2024, 1, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    MaandTarieven(2024, 3, 1, {5, 5, 5, 5, 5, 5, 0, 0, 0, 0, 0, 0});
    const BtwGroepen* btw = BtwGroepen::GetObjectA();
    EXPECT_EQ(btw->getBtwPerc(1, 2024, 4), 9.0) << "Actief 0: the text file's rate in every month";
    EXPECT_EQ(btw->getBtwPerc(3, 2024, 6), 5.0);
    EXPECT_EQ(btw->getBtwPerc(3, 2024, 7), 0.0) << "zero months of an active record count";
    EXPECT_EQ(btw->getAantal(2024, 6), 3);
    EXPECT_EQ(btw->getAantal(2024, 7), 2);
}

TEST_F(BtwGroepenTest, IncompleteFirstYearIsAllZeros) {
    StdGrb(2023, 9, 21, 0, 0, 12);
    StdGrb(2024, 9, 0, 21);
    const BtwGroepen* btw = BtwGroepen::GetObjectA();
    EXPECT_EQ(btw->GetEersteJaar(), 2023);
    EXPECT_EQ(btw->getBtwPerc(1, 2023, 5), 0.0);
    EXPECT_EQ(btw->getAantal(2023, 5), 0);
    EXPECT_EQ(btw->getAantal(2024, 5), 1) << "counting stops at the first code without a rate";
}

TEST_F(BtwGroepenTest, MonthIsCheckedBeforeCodeAndBothBeforeCodeZero) {
    const BtwGroepen* btw = BtwGroepen::GetObjectA();
    EXPECT_EQ(btw->getBtwPerc(0, 1990, 3), 0.0);
    struct Geval {
        short code;
        int mnd;
        const char* voorwaarde;
    } gevallen[] = {
        {0, 13, "Voorwaarde niet voldaan: mnd >= 1 && mnd <= 12\n"},
        {9, 0, "Voorwaarde niet voldaan: mnd >= 1 && mnd <= 12\n"},
        {5, 1, "Voorwaarde niet voldaan: code >= 0 && code <= 4\n"},
        {-1, 12, "Voorwaarde niet voldaan: code >= 0 && code <= 4\n"},
    };
    for (const Geval& g : gevallen) {
        try {
            btw->getBtwPerc(g.code, 2012, g.mnd);
            ADD_FAILURE() << g.code << "/" << g.mnd;
        } catch (const ztlib::EMLogic& e) {
            EXPECT_EQ(std::string(e.Message.c_str()).rfind(g.voorwaarde, 0), 0u) << e.Message;
        }
    }
}

TEST_F(BtwGroepenTest, ReadingAndWritingAYearsTextFile) {
    double perc[5] = {9, 9, 9, 9, 9};
    EXPECT_FALSE(BtwGroepen::GetBtwPerJaar(2024, perc));
    EXPECT_EQ(perc[1], 0.0);

    // A file of 13 lines is rebuilt whole before the rates go in.
    StdGrb(2024, 1, 2, 3, 4, 13);
    const double nieuw[5] = {99, 9, 21, 0, 12.345};
    BtwGroepen::PutBtwPerJaar(2024, nieuw);
    EXPECT_EQ(zadmintest::ReadFile(Data("stdgrb24.bst")),
              "0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n0000\r\n"
              "0000 0000 9.00\r\n0000 0000 21.00\r\n0000 0000 0.00\r\n0000 0000 12.35\r\n0\r\n");
    ASSERT_TRUE(BtwGroepen::GetBtwPerJaar(2024, perc));
    EXPECT_EQ(perc[0], 0.0);
    EXPECT_EQ(perc[2], 21.0);
    EXPECT_EQ(perc[4], 12.35);

    // A complete file keeps the bookkeeping's lines and accounts.
    StdGrb(2025, 6, 21);
    BtwGroepen::PutBtwPerJaar(2025, nieuw);
    const std::string tekst = zadmintest::ReadFile(Data("stdgrb25.bst"));
    EXPECT_NE(tekst.find("0009\r\n8010 8110 9.00\r\n8011 8111 21.00\r\n"), std::string::npos) << tekst;
    EXPECT_NE(tekst.find("8013 8113 12.35\r\n7\r\n"), std::string::npos) << tekst;

    // A line with another number of fields reads as 0.
    zadmintest::WriteFile(Data("stdgrb26.bst"),
                          "1\n2\n3\n4\n5\n6\n7\n8\n9\n8000 6.00\n1 2 19\n1 2 x\n1 2 3 4\n");
    ASSERT_TRUE(BtwGroepen::GetBtwPerJaar(2026, perc));
    EXPECT_EQ(perc[1], 0.0);
    EXPECT_EQ(perc[2], 19.0);
    EXPECT_EQ(perc[3], 0.0);
    EXPECT_EQ(perc[4], 0.0);
}

TEST_F(BtwGroepenTest, AFileTheWriterCannotFillIsLeftAlone) {
    std::string kort;
    for (int r = 1; r <= 14; ++r) kort += r == 11 ? "8000 19\r\n" : "0000 0000 1.00\r\n";
    zadmintest::WriteFile(Data("stdgrb24.bst"), kort);
    const double nieuw[5] = {0, 9, 21, 0, 0};
    EXPECT_THROW(BtwGroepen::PutBtwPerJaar(2024, nieuw), EStringListError);
    EXPECT_EQ(zadmintest::ReadFile(Data("stdgrb24.bst")), kort);
}

TEST_F(BtwGroepenTest, InlezenReplacesTheTableAndDestroyMakesANewOne) {
    BtwGroepen* btw = BtwGroepen::GetObjectA();
    StdGrb(2024, 9, 21);
    EXPECT_EQ(btw->getBtwPerc(1, 2024, 1), 6.0) << "files are read only when asked";
    btw->Inlezen();
    EXPECT_EQ(btw->getBtwPerc(1, 2024, 1), 9.0);
    BtwGroepen::DestroyObject();
    StdGrb(2024, 8, 21);
    EXPECT_EQ(BtwGroepen::GetObjectA()->getBtwPerc(1, 2024, 1), 8.0);
}

TEST_F(BtwGroepenTest, ThreadsAskingAtOnceShareOneTable) {
    StdGrb(2024, 9, 21);
    std::vector<std::thread> threads;
    std::vector<BtwGroepen*> gezien(8, nullptr);
    for (size_t i = 0; i < gezien.size(); ++i)
        threads.emplace_back([&, i] { gezien[i] = BtwGroepen::GetObjectA(); });
    for (auto& t : threads) t.join();
    EXPECT_EQ(std::set<BtwGroepen*>(gezien.begin(), gezien.end()).size(), 1u);
    EXPECT_EQ(gezien[0]->getBtwPerc(2, 2024, 3), 21.0);
}

}  // namespace

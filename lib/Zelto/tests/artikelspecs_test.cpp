// Specifications of one article: the block layout, the pointer records and
// storing, reading and removing a list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/articles/ArtikelSpecs.h"
#include "Zelto/storage/BlobFile.h"
#include "admin_fixture.h"

namespace {

using ztlib::ArtikelSpecs;

std::string Int(int32_t v) {
    return std::string(reinterpret_cast<const char*>(&v), 4);
}

std::string Bin(const ArtikelSpecs& s) {
    uint8_t* blok = nullptr;
    s.MaakBin(blok);
    std::unique_ptr<uint8_t[]> eigen(blok);
    return std::string(reinterpret_cast<const char*>(blok), static_cast<size_t>(s.getTotalBinSize()));
}

class ArtikelSpecsTest : public zadmintest::AdminTest {
protected:
    std::string Pnt() { return zadmintest::ReadFile(Data("artspec.pnt")); }
};

TEST_F(ArtikelSpecsTest, BlockLayout) {
    ArtikelSpecs s;
    s.artikelNr = 1234;
    s.recordNr = 7;
    EXPECT_EQ(Bin(s), Int(7) + Int(1234) + Int(0));
    s.Add("kleur", "rood");
    s.Add("maat", "L");
    const std::string blok = Bin(s);
    EXPECT_EQ(blok.size(), 50u);
    EXPECT_EQ(blok, Int(7) + Int(1234) + Int(2) + Int(20) + Int(37) + Int(5) + Int(4) + "kleurrood" + Int(4) +
                        Int(1) + "maatL");

    ArtikelSpecs t;
    t.Add("oud", "weg");
    t.VanBin(reinterpret_cast<const uint8_t*>(blok.data()), static_cast<int32_t>(blok.size()));
    EXPECT_EQ(t.recordNr, 7);
    EXPECT_EQ(t.artikelNr, 1234);
    ASSERT_EQ(t.getSpecCount(), 2);
    EXPECT_EQ(t.getSpecName(1), "maat");
    EXPECT_EQ(t.getSpecValue(0), "rood");
}

TEST_F(ArtikelSpecsTest, DamagedBlocksAreRefusedAndLeaveTheList) {
    ArtikelSpecs s;
    s.Add("kleur", "rood");
    const std::string goed = Bin(s);  // 12 + 4 + 8 + 9 = 33 bytes
    struct {
        const char* reden;
        std::string blok;
    } gevallen[] = {
        {"shorter than the header", goed.substr(0, 8)},
        {"count beyond the block", goed.substr(0, 8) + Int(1000) + goed.substr(12)},
        {"negative count", goed.substr(0, 8) + Int(-1) + goed.substr(12)},
        {"offset beyond the block", goed.substr(0, 12) + Int(40) + goed.substr(16)},
        {"negative offset", goed.substr(0, 12) + Int(-4) + goed.substr(16)},
        {"name longer than the block", goed.substr(0, 16) + Int(100) + goed.substr(20)},
        {"negative value length", goed.substr(0, 20) + Int(-1) + goed.substr(24)},
        {"cut short", goed.substr(0, 30)},
    };
    for (const auto& geval : gevallen) {
        ArtikelSpecs t;
        t.Add("blijft", "staan");
        EXPECT_THROW(t.VanBin(reinterpret_cast<const uint8_t*>(geval.blok.data()),
                              static_cast<int32_t>(geval.blok.size())),
                     ztlib::EMRCorrupt)
            << geval.reden;
        ASSERT_EQ(t.getSpecCount(), 1) << geval.reden;
        EXPECT_EQ(t.getSpecName(0), "blijft");
    }
}

TEST_F(ArtikelSpecsTest, StoreReadAndRemove) {
    ArtikelSpecs s;
    EXPECT_FALSE(s.LeesSpecs(1001, 3));  // no files yet
    s.Add("kleur", "rood");
    s.Add("", "");
    s.Add("kleur", "blauw");
    s.OpslaanSpecs();
    // Records 1 and 2 are zeros; record 3 points at the first data block.
    EXPECT_EQ(Pnt(), std::string(24, '\0') + Int(1001) + Int(3) + Int(2));

    ArtikelSpecs t;
    t.Add("oud", "x");
    EXPECT_FALSE(t.LeesSpecs(1002, 3));  // the card record now belongs to another article
    EXPECT_EQ(t.getSpecCount(), 1);
    EXPECT_FALSE(t.LeesSpecs(1001, 9));  // beyond the pointer file
    ASSERT_TRUE(t.LeesSpecs(1001, 3));
    ASSERT_EQ(t.getSpecCount(), 3);
    EXPECT_EQ(t.getSpecNr("kleur"), 0);
    EXPECT_EQ(t.getSpecNr("Kleur"), -1);
    EXPECT_EQ(t.getSpecNr(""), 1);
    EXPECT_EQ(t.getSpecValue(2), "blauw");
    EXPECT_THROW(t.getSpecName(3), ztlib::EMLogic);
    EXPECT_THROW(t.getSpecValue(-1), ztlib::EMLogic);

    // Another article on the same card record reuses the block.
    ArtikelSpecs u;
    EXPECT_FALSE(u.LeesSpecs(2002, 3));
    u.Add("stof", std::string(600, 'k'));
    u.OpslaanSpecs();
    EXPECT_EQ(Pnt().substr(24), Int(2002) + Int(3) + Int(2));
    ASSERT_TRUE(u.LeesSpecs(2002, 3));
    EXPECT_EQ(u.getSpecValue(0).Length(), 600);

    u.Clear();
    u.OpslaanSpecs();
    EXPECT_EQ(Pnt().substr(24), std::string(12, '\0'));
    EXPECT_FALSE(u.LeesSpecs(2002, 3));
    // The freed blocks are used again.
    const std::string dat = zadmintest::ReadFile(Data("artspec.dat"));
    ArtikelSpecs w;
    w.LeesSpecs(5, 4);
    w.Add("a", "b");
    w.OpslaanSpecs();
    EXPECT_EQ(zadmintest::ReadFile(Data("artspec.dat")).size(), dat.size());
}

TEST_F(ArtikelSpecsTest, EmptyListOfACardWithoutSpecsWritesAZeroPointer) {
    ArtikelSpecs s;
    s.LeesSpecs(8, 2);
    s.OpslaanSpecs();
    EXPECT_EQ(Pnt(), std::string(24, '\0'));
    EXPECT_THROW(s.LeesSpecs(8, 0), ztlib::EMLogic);
}

TEST_F(ArtikelSpecsTest, ADamagedStoredBlockIsRefused) {
    ArtikelSpecs s;
    s.LeesSpecs(1, 2);
    s.Add("kleur", "rood");
    s.OpslaanSpecs();
    {
        ztlib::BlobFile dat("artspec.dat", 256);
        const std::string kapot = Int(2) + Int(1) + Int(1) + Int(12) + Int(200) + Int(0);
        dat.Vervang(2, kapot.data(), static_cast<int>(kapot.size()));
    }
    ArtikelSpecs t;
    EXPECT_THROW(t.LeesSpecs(1, 2), ztlib::EMRCorrupt);
}

}  // namespace

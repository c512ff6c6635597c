#include "ZeltoService/TekstLijst.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <vector>

#include "Zelto/EZelto.h"
#include "system/Paths.h"
#include "testsupport/TempDir.h"

namespace {

// Writes records by hand in the file's layout: 80 text bytes, list number,
// place, next record.
class TextFile {
public:
    explicit TextFile(const std::string& path) : path_(path) { records_.resize(1); }
    int32_t Add(const std::string& text, int32_t lijst, int32_t volgend) {
        std::string rec(89, '\0');
        std::memcpy(rec.data(), text.data(), std::min<size_t>(text.size(), 80));
        std::memcpy(&rec[80], &lijst, 4);
        rec[84] = 1;
        std::memcpy(&rec[85], &volgend, 4);
        records_.push_back(rec);
        return static_cast<int32_t>(records_.size());
    }
    void SetNext(int32_t nr, int32_t volgend) { std::memcpy(&records_[nr - 1][85], &volgend, 4); }
    void Write() {
        std::ofstream out(path_, std::ios::binary);
        records_[0].resize(89, '\0');
        for (const auto& r : records_) out.write(r.data(), 89);
    }

private:
    std::string path_;
    std::vector<std::string> records_;
};

}  // namespace

TEST(TekstLijst, AttributesBecomeSpansAcrossRecords) {
    zttest::TempDir dir;
    sys::SetDriveRoot('C', dir.Path());
    const std::string path = "C:\\tekst.dat";
    TextFile f(dir / "tekst.dat");
    // The escape is the last byte of record 2 and applies to record 3's first byte.
    std::string part1 = "Regel 1\r" + std::string(71, 'x') + "\x1b";
    ASSERT_EQ(part1.size(), 80u);
    int32_t r2 = f.Add(part1, 44, 3);
    f.Add(std::string("\x0b") + "vet\x1b\x07\r\x1b\x0e" + "a\x1b\x04" + "b\x1b\x10" + "c", 44, 0);
    f.Write();

    ztlib::StringList lines{"al"};
    EXPECT_EQ(LeesTekstLijstHtml(path, r2, lines), 44);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[1], "Regel 1");
    EXPECT_EQ(lines[2], std::string(71, 'x') + "</span><span style='font-weight: bold;'>vet</span>");
    EXPECT_EQ(lines[3],
              "</span><span style='font-weight: bold;color: blue;'>a</span><span style='color: blue;'>b"
              "</span><span style='font-weight: bold;text-decoration: blink;color: blue;'>c");
    sys::SetDriveRoot('C', "");
}

TEST(TekstLijst, ListNumbersRangesAndLoops) {
    zttest::TempDir dir;
    sys::SetDriveRoot('C', dir.Path());
    const std::string path = "C:\\tekst.dat";
    TextFile f(dir / "tekst.dat");
    int32_t a = f.Add("een\r", 5, 3);
    f.Add("twee", 6, 0);
    int32_t empty = f.Add("", 9, 0);
    int32_t loop = f.Add("rond", 1, 0);
    f.SetNext(loop, loop);
    f.Write();

    ztlib::StringList lines;
    EXPECT_EQ(LeesTekstLijstHtml(path, a, lines), 0);  // the records disagree
    EXPECT_EQ(lines, (ztlib::StringList{"een", "twee"}));
    lines.clear();
    EXPECT_EQ(LeesTekstLijstHtml(path, empty, lines), 9);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(LeesTekstLijstHtml(path, 1, lines), 0);
    EXPECT_EQ(LeesTekstLijstHtml(path, 99, lines), 0);
    EXPECT_TRUE(lines.empty());
    EXPECT_THROW(LeesTekstLijstHtml(path, loop, lines), ztlib::EMRCorrupt);
    sys::SetDriveRoot('C', "");
}

// Whether an article offers supplements: its group field and the group file.
#include "Zelto/articles/SupplGroep.h"

#include <gtest/gtest.h>

#include <cstring>

#include "Zelto/cards/BestSource.h"
#include "bestsource_test_helper.h"
#include "rtl/Classes.h"

namespace {

class SupplGroepTest : public zcardtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        // Groups 1 (no members), 2 (three members); group 3 lies beyond the end.
        std::string hfd(2 * 129, '\0');
        const int32_t drie = 3;
        std::memcpy(&hfd[129 + 4], &drie, 4);
        zadmintest::WriteFile(Data("suppgroep.hfd"), hfd);
    }
    // Adds an article with its group to card file best and asks for it.
    bool Artikel(const char* best, const char* groep) {
        ztlib::TBestSource bron(best);
        TStringList velden;
        for (int i = 0; i < ztlib::TBestSource::AANTAL_VELDEN; ++i) velden.Add("");
        velden.Put(1, "art");
        velden.Put(2, groep);
        velden.Put(42, AnsiString(++m_Nummer));
        const long rec = bron.InsertRecordBasis(&velden, true, nullptr);
        bron.ReadRecord(nullptr, rec);
        return ztlib::IsSupplementArtikel(bron);
    }
    long m_Nummer = 0;
};

const char* const kMet = "Naam:\r\n10/03/01/11\r\nSuppl.groep:\r\n08/04/01/11\r\n[42]Nr:\r\n06/19/01/11\r\n";
const char* const kZonder = "Naam:\r\n10/03/01/11\r\nGroep:\r\n08/04/01/11\r\n[42]Nr:\r\n06/19/01/11\r\n";

TEST_F(SupplGroepTest, GroupNumbersOfTheFile) {
    EXPECT_FALSE(ztlib::SupplGroepHeeftArtikelen(0));
    EXPECT_FALSE(ztlib::SupplGroepHeeftArtikelen(-2));
    EXPECT_FALSE(ztlib::SupplGroepHeeftArtikelen(1));
    EXPECT_TRUE(ztlib::SupplGroepHeeftArtikelen(2));
    EXPECT_FALSE(ztlib::SupplGroepHeeftArtikelen(3));
}

TEST_F(SupplGroepTest, TheCardField) {
    struct Geval {
        const char* waarom;
        const char* best;
        const char* groep;
        bool uitslag;
    } gevallen[] = {
        {"a group with members", "voor", "2", true},
        {"blanks around the number", "voor", " 2  ", true},
        {"a group without members", "voor", "1", false},
        {"a group beyond the end of the file", "voor", "3", false},
        {"an empty field", "voor", "", false},
        {"not a number", "voor", "twee", false},
        {"no such field", "zonder", "2", false},
    };
    Layout("voor", kMet);
    Layout("zonder", kZonder);
    for (const auto& g : gevallen) {
        EXPECT_EQ(Artikel(g.best, g.groep), g.uitslag) << g.waarom;
    }
}

}  // namespace

// Index chains of card files: trie and chain files, search, insert, remove,
// re-sort and the test of an index.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "bestsource_test_helper.h"
#include "rtl/Classes.h"

using ztlib::BestIndex;
using ztlib::BestSourceTestAccess;
using ztlib::TBestSource;

namespace {

// Memo code 6, name 5, card number 3.
const std::string kLayout =
    zcardtest::Crlf({"[0]Memo:", "06/18/01/11", "Naam:", "05/03/01/11", "[42]Nr:", "03/19/01/11"});

std::string Int32s(std::initializer_list<int32_t> waarden, size_t aantal) {
    std::vector<int32_t> v(waarden);
    v.resize(aantal, 0);
    return std::string(reinterpret_cast<const char*>(v.data()), v.size() * 4);
}

class BestIndexTest : public zcardtest::CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        Layout("kaart", kLayout);
        bron_ = std::make_unique<TBestSource>("kaart");
    }
    // Writes a card at recnr as the card writes do, without any index.
    void Kaart(long recnr, const char* memo, long nummer = 0) {
        bron_->Get(recnr);
        bron_->SetFieldTekst(0, memo);
        bron_->SetFieldTekst(42, nummer > 0 ? AnsiString().sprintf("%03ld", nummer) : AnsiString());
        bron_->Put(recnr);
    }
    std::unique_ptr<TStringList> Waarden(long recnr) {
        auto velden = std::make_unique<TStringList>();
        bron_->ReadRecordS(velden.get(), recnr);
        return velden;
    }
    std::string Bytes(const char* naam) { return zadmintest::ReadFile(Data(naam)); }
    BestIndex& Memo() { return *bron_->GetStdIndexen()[0]; }
    BestIndex& Nummer() { return *bron_->GetStdIndexen()[1]; }

    std::unique_ptr<TBestSource> bron_;
};

TEST_F(BestIndexTest, StandardSetFollowsTheLayout) {
    ASSERT_EQ(bron_->GetStdIndexen().size(), 2u);
    EXPECT_EQ(Memo().GetVeldNr(), 0);
    EXPECT_EQ(Nummer().GetVeldNr(), 42);
    Layout("extra", kLayout + zcardtest::Crlf({"[45]Zoek:", "04/20/01/11", "[43]Postcode:", "06/21/01/11"}));
    TBestSource extra("extra");
    ASSERT_EQ(extra.GetStdIndexen().size(), 4u);
    EXPECT_EQ(extra.GetStdIndexen()[2]->GetVeldNr(), 43);
    EXPECT_EQ(extra.GetStdIndexen()[3]->GetVeldNr(), 45);
}

TEST_F(BestIndexTest, SearchingAnIndexWithoutFilesFindsNothing) {
    EXPECT_EQ(Memo().Zoek("jan", false), 0);
    EXPECT_EQ(bron_->ReadKaartNr(12), 0);
    EXPECT_FALSE(zadmintest::Exists(Data("mkaart.pnt")));
}

TEST_F(BestIndexTest, EqualKeysPutTheNewestFirstAndTheseBytes) {
    Kaart(2, "jansen");
    Kaart(3, "jansen");
    Kaart(4, "janssn");
    for (long r : {2, 3, 4}) Memo().VoegToe(r);
    EXPECT_EQ(Memo().Volgende(3), 2);
    EXPECT_EQ(Memo().Volgende(2), 4);
    EXPECT_EQ(Memo().Vorige(3), 0);
    // Chain: (previous, next) per record; record 1 is never linked.
    EXPECT_EQ(Bytes("mkaart"), Int32s({0, 0, 3, 4, 0, 2, 2, 0}, 8));
    // One root node; "j" is class 23 and its bucket starts at the first card in key order.
    EXPECT_EQ(Bytes("mkaart.pnt"),
              Int32s({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3}, 41));
}

TEST_F(BestIndexTest, CardNumberBucketSplitsAtFiveFollowersWithTheseBytes) {
    // Card numbers 001..006 in records 2..7: the sixth makes five cards follow
    // the bucket's first, so the bucket of "0" at level 0 becomes node 2.
    for (long nr = 1; nr <= 6; ++nr) {
        Kaart(nr + 1, "x", nr);
        Nummer().VoegToe(nr + 1);
    }
    EXPECT_EQ(Bytes("nkaart.pnt"), Int32s({0, -2}, 11) + Int32s({2, 2}, 11));
    // "010": class 2 at level 1 gets its own bucket in node 2.
    Kaart(8, "x", 10);
    Nummer().VoegToe(8);
    EXPECT_EQ(Bytes("nkaart.pnt"), Int32s({0, -2}, 11) + Int32s({2, 2, 8}, 11));
    EXPECT_EQ(Bytes("nkaart"), Int32s({0, 0, 0, 3, 2, 4, 3, 5, 4, 6, 5, 7, 6, 8, 7, 0}, 16));

    EXPECT_EQ(bron_->ReadKaartNr(4), 5);
    EXPECT_EQ(bron_->GetRecordNummer(), 5);
    TStringList velden;
    EXPECT_EQ(bron_->ReadKaartNr(10, &velden), 8);
    EXPECT_EQ(velden.GetCommaText(), "x,,010");
    velden.Add("oud");
    EXPECT_EQ(bron_->ReadKaartNr(7, &velden), 0);
    EXPECT_EQ(velden.Count, 0);
    EXPECT_EQ(Nummer().Zoek("12", false), 8);  // looks for 012: the last card
    EXPECT_EQ(Nummer().Zoek("9", false), 8);   // 009 lies between 006 and 010
}

TEST_F(BestIndexTest, SearchIsALowerBoundAndExactIgnoresCase) {
    const char* keys[] = {"jan", "janus", "jap", "kees"};
    for (long r = 2; r <= 5; ++r) {
        Kaart(r, keys[r - 2]);
        Memo().VoegToe(r);
    }
    const struct {
        const char* zoek;
        bool exact;
        long recnr;
    } gevallen[] = {
        {"JAN", true, 2}, {"jan", false, 2}, {"jana", false, 3}, {"jao", false, 4}, {"jao", true, 0},
        {"a", false, 2},  {"zz", false, 5},  {"kees", true, 5},  {"jap", false, 4}, {"janus", true, 3},
    };
    for (const auto& geval : gevallen)
        EXPECT_EQ(Memo().Zoek(geval.zoek, geval.exact), geval.recnr)
            << geval.zoek << (geval.exact ? " exact" : "");
}

TEST_F(BestIndexTest, KeysOfOneClassShareTheirPathButKeepByteOrder) {
    // "-" (45) and "/" (47) are both class 2.
    const char* keys[] = {"a/b", "a-b", "a-c", "a/a", "a-a", "a/c", "a-d"};
    for (long r = 2; r <= 8; ++r) {
        Kaart(r, keys[r - 2]);
        Memo().VoegToe(r);
    }
    std::vector<std::string> volgorde;
    long r = Memo().Zoek("a", false);
    for (int i = 0; r != 0 && i < 10; ++i, r = Memo().Volgende(r))
        volgorde.push_back(bron_->GetDirect(r, 0).str());
    EXPECT_EQ(volgorde, (std::vector<std::string>{"a-a", "a-b", "a-c", "a-d", "a/a", "a/b", "a/c"}));
    EXPECT_EQ(Memo().Zoek("a/", false), 5);
    EXPECT_EQ(Memo().Zoek("a/a", true), 5);
}

TEST_F(BestIndexTest, EveryByteHasTheClassOfItsTable) {
    BestIndex& tekst = Memo();
    BestIndex& nummer = Nummer();
    for (int b = 0; b < 256; ++b) {
        const std::string s(1, static_cast<char>(b));
        int verwacht;
        if (b == 0)
            verwacht = 0;
        else if (b <= 32)
            verwacht = 1;
        else if (b <= 47)
            verwacht = 2;
        else if (b <= 57)
            verwacht = 3 + b - '0';
        else if (b >= 'A' && b <= 'Z')
            verwacht = 14 + b - 'A';  // lower-cased first
        else if (b <= 96)
            verwacht = 13;
        else if (b <= 122)
            verwacht = 14 + b - 'a';
        else
            verwacht = 40;  // "{" and above, 0x80..0xFF included
        EXPECT_EQ(tekst.Klasse(s, 0), verwacht) << b;
        EXPECT_EQ(nummer.Klasse(s, 0), b >= '0' && b <= '9' ? b - '0' + 1 : 1) << b;
    }
    EXPECT_EQ(tekst.Klasse("ab", 2), 1);  // beyond the end
    EXPECT_EQ(nummer.Klasse("12", 5), 1);
}

// ---- model

struct Model {
    struct Kaart {
        std::string sleutel;
        long volg;  // insertion order: higher is newer
    };
    std::map<long, Kaart> kaarten;  // by record number

    std::vector<long> Volgorde() const {
        std::vector<long> v;
        for (const auto& [r, k] : kaarten) v.push_back(r);
        std::sort(v.begin(), v.end(), [&](long a, long b) {
            const Kaart &ka = kaarten.at(a), &kb = kaarten.at(b);
            if (ka.sleutel != kb.sleutel) return ka.sleutel < kb.sleutel;
            return ka.volg > kb.volg;
        });
        return v;
    }
    long OndergrensVan(const std::string& zoek) const {
        const std::vector<long> v = Volgorde();
        for (long r : v)
            if (kaarten.at(r).sleutel >= zoek) return r;
        return v.empty() ? 0 : v.back();
    }
};

TEST_F(BestIndexTest, RandomInsertsRewritesAndDeletesKeepChainTrieAndTestInStep) {
    std::mt19937 rng(20261217);
    const char letters[] = {'a', 'b', 'j', '-', '/', '1', ' '};
    auto sleutel = [&] {
        std::string s = "ja";  // a shared prefix pushes buckets deep
        const int lengte = static_cast<int>(rng() % 5);
        for (int i = 0; i < lengte; ++i) s += letters[rng() % sizeof(letters)];
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    };

    Model model;
    std::vector<long> vrij;
    long laatste = 1;
    long volg = 0;
    int32_t meesteKnopen = 0;
    auto controleer = [&](int stap) {
        // The chain from its start equals the model's order.
        std::vector<long> keten;
        const std::vector<long> verwacht = model.Volgorde();
        if (!verwacht.empty()) {
            long r = verwacht.front();
            EXPECT_EQ(Memo().Vorige(r), 0) << stap;
            for (int i = 0; r != 0 && i <= laatste; ++i, r = Memo().Volgende(r)) keten.push_back(r);
        }
        ASSERT_EQ(keten, verwacht) << "step " << stap;
        for (int i = 0; i < 4; ++i) {
            const std::string zoek = sleutel();
            EXPECT_EQ(Memo().Zoek(zoek, false), model.OndergrensVan(zoek)) << "step " << stap << " " << zoek;
        }
        std::vector<uint8_t> vlaggen(static_cast<size_t>(laatste) + 1, 0);
        vlaggen[1] = BestIndex::KAART_LEEG;
        for (long r : vrij) vlaggen[static_cast<size_t>(r)] = BestIndex::KAART_VRIJ;
        std::vector<std::string> meldingen;
        const bool goed = Memo().Test(vlaggen, static_cast<int32_t>(model.kaarten.size()), nullptr,
                                      [&](const AnsiString& m) { meldingen.push_back(m.str()); });
        ASSERT_TRUE(goed) << "step " << stap << ": "
                          << (meldingen.size() > 2 ? meldingen[2] : meldingen.back());
        EXPECT_EQ(meldingen.back(), "OK: Index CORRECT");

        // Every node is reached once: from the root or on the free list.
        const std::string pnt = zadmintest::ReadFile(Data("mkaart.pnt"));
        const int32_t knopen = static_cast<int32_t>(pnt.size() / 164);
        auto entry = [&](int32_t n, int c) {
            int32_t v;
            std::memcpy(&v, pnt.data() + (n - 1) * 164 + c * 4, 4);
            return v;
        };
        std::set<int32_t> bereikt;
        std::vector<int32_t> open = {1};
        while (!open.empty() && knopen > 0) {
            const int32_t n = open.back();
            open.pop_back();
            ASSERT_TRUE(bereikt.insert(n).second) << "step " << stap << ": node " << n << " reached twice";
            for (int c = 1; c < 41; ++c)
                if (entry(n, c) < 0) open.push_back(-entry(n, c));
        }
        for (int32_t n = knopen > 0 ? -entry(1, 0) : 0; n > 0; n = -entry(n, 0))
            ASSERT_TRUE(bereikt.insert(n).second)
                << "step " << stap << ": free node " << n << " reached twice";
        EXPECT_EQ(static_cast<int32_t>(bereikt.size()), std::max(knopen, 1))
            << "step " << stap << ": nodes lost";
    };

    for (int stap = 0; stap < 700; ++stap) {
        const unsigned keuze = rng() % 10;
        if (keuze < 5 || model.kaarten.size() < 3) {
            long r;
            if (!vrij.empty()) {
                r = vrij.back();
                vrij.pop_back();
            } else {
                r = ++laatste;
            }
            const std::string s = sleutel();
            Kaart(r, s.c_str());
            Memo().VoegToe(r);
            model.kaarten[r] = {s, ++volg};
        } else {
            auto it = model.kaarten.begin();
            std::advance(it, static_cast<long>(rng() % model.kaarten.size()));
            const long r = it->first;
            auto oud = Waarden(r);
            if (keuze < 8) {
                const std::string s = sleutel();
                Kaart(r, s.c_str());
                Memo().Herschik(r, oud.get());
                if (s != it->second.sleutel) it->second = {s, ++volg};
            } else {
                Memo().NeemUit(r, oud.get());
                BestSourceTestAccess::VrijRecord(*bron_, r);
                model.kaarten.erase(it);
                vrij.push_back(r);
            }
        }
        if (stap % 7 == 0 || stap > 650) controleer(stap);
        if (HasFatalFailure()) return;
        meesteKnopen = std::max(meesteKnopen,
                                static_cast<int32_t>(zadmintest::ReadFile(Data("mkaart.pnt")).size() / 164));
    }

    // Emptying the index puts every node but the root on the free list; the
    // next splits take them from there, so the file does not grow.
    for (auto it = model.kaarten.begin(); it != model.kaarten.end();) {
        auto oud = Waarden(it->first);
        Memo().NeemUit(it->first, oud.get());
        BestSourceTestAccess::VrijRecord(*bron_, it->first);
        vrij.push_back(it->first);
        it = model.kaarten.erase(it);
    }
    controleer(-1);
    EXPECT_GT(meesteKnopen, 1);
    const std::string pnt = zadmintest::ReadFile(Data("mkaart.pnt"));
    int32_t vrijeKnopen = 0;
    int32_t kop;
    std::memcpy(&kop, pnt.data(), 4);
    for (int32_t n = -kop; n > 0 && vrijeKnopen <= meesteKnopen; ++vrijeKnopen) {
        int32_t volgende;
        std::memcpy(&volgende, pnt.data() + (n - 1) * 164, 4);
        n = -volgende;
    }
    EXPECT_EQ(vrijeKnopen + 1, static_cast<int32_t>(pnt.size() / 164));
    for (int i = 0; i < 200; ++i) {
        const long r = vrij.back();
        vrij.pop_back();
        const std::string s = sleutel();
        Kaart(r, s.c_str());
        Memo().VoegToe(r);
        model.kaarten[r] = {s, ++volg};
    }
    controleer(-2);
    EXPECT_EQ(zadmintest::ReadFile(Data("mkaart.pnt")).size(), pnt.size());
}

// ---- damage

TEST_F(BestIndexTest, ALoopingChainIsReportedAndNeverWalkedForEver) {
    for (long r = 2; r <= 4; ++r) {
        Kaart(r, r == 2 ? "aa" : r == 3 ? "bb" : "cc");
        Memo().VoegToe(r);
    }
    // Record 4 ("cc") links forward to 2 again.
    zadmintest::WriteFile(Data("mkaart"), Int32s({0, 0, 0, 3, 2, 4, 3, 2}, 8));
    EXPECT_THROW(Memo().Zoek("zz", false), ztlib::EMRCorrupt);

    std::vector<uint8_t> vlaggen = {0, BestIndex::KAART_LEEG, 0, 0, 0};
    std::vector<std::string> meldingen;
    EXPECT_FALSE(
        Memo().Test(vlaggen, 3, nullptr, [&](const AnsiString& m) { meldingen.push_back(m.str()); }));
    EXPECT_NE(std::find(meldingen.begin(), meldingen.end(), "ERR: Ketting corrupt, lus begint bij: 2"),
              meldingen.end());
    EXPECT_EQ(meldingen.back(), "ERR: Index CORRUPT");
    EXPECT_EQ(vlaggen, (std::vector<uint8_t>{0, BestIndex::KAART_LEEG, 0, 0, 0}));  // marks cleared

    // A link outside the data file.
    zadmintest::WriteFile(Data("mkaart"), Int32s({0, 0, 0, 3, 2, 4, 3, 99}, 8));
    meldingen.clear();
    EXPECT_FALSE(
        Memo().Test(vlaggen, 3, nullptr, [&](const AnsiString& m) { meldingen.push_back(m.str()); }));
    EXPECT_NE(std::find(meldingen.begin(), meldingen.end(),
                        "ERR: Kaart 4 verwijst naar record 99 buiten het bestand."),
              meldingen.end());
    EXPECT_THROW(Memo().Zoek("zz", false), ztlib::EMRCorrupt);
}

TEST_F(BestIndexTest, ABucketSplitOverALoopingChainIsReportedAndNeverWalkedForEver) {
    // Five cards of one bucket ("a" at level 0) in records 2..6, the last
    // linking forward to the first again: the chain runs in a circle of
    // cards that all share the bucket's path.
    const char* memos[] = {"aa", "ab", "ac", "ad", "ae"};
    for (long r = 2; r <= 6; ++r) {
        Kaart(r, memos[r - 2]);
        Memo().VoegToe(r);
    }
    std::string ketting = Bytes("mkaart");
    ASSERT_EQ(ketting.size(), 6u * 8);
    const int32_t terug = 2;
    std::memcpy(&ketting[5 * 8 + 4], &terug, 4);  // record 6 ("ae") -> 2
    zadmintest::WriteFile(Data("mkaart"), ketting);
    // "a0" goes in front of the bucket without walking the circle; counting
    // the followers then sees six and splits the bucket, and gathering the
    // cards of the new node must stop at the file's size.
    Kaart(7, "a0");
    EXPECT_THROW(Memo().VoegToe(7), ztlib::EMRCorrupt);
}

TEST_F(BestIndexTest, TestReportsTrieEntriesThatNameWrongCards) {
    for (long r = 2; r <= 3; ++r) {
        Kaart(r, r == 2 ? "aa" : "bb");
        Memo().VoegToe(r);
    }
    // "a" is class 14, "b" class 15: point b's bucket at card 2, add an entry to the header record.
    std::string pnt = Int32s({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 2, 0, 0, 0, 0, 0, 0, -7}, 41);
    zadmintest::WriteFile(Data("mkaart.pnt"), pnt);
    std::vector<uint8_t> vlaggen = {0, BestIndex::KAART_LEEG, 0, 0};
    std::vector<std::string> meldingen;
    EXPECT_FALSE(
        Memo().Test(vlaggen, 2, nullptr, [&](const AnsiString& m) { meldingen.push_back(m.str()); }));
    const std::vector<std::string> verwacht = {
        "MSG: Start test ketting: Memo",
        "MSG: Start test pointer bestand: Memo",
        "ERR: Pnt: 1,13 rec: 1 niv: 1 verwijst naar gereserveerde kaart.",
        "ERR: Pnt: 2,15 rec: 1 niv: 1 verwijst naar verkeerde kaart (memocode klopt niet (b)).",
        "ERR: Pnt: -7,22 rec: 1 niv: 1 verwijst buiten pnt bestand.",
        "ERR: Index CORRUPT",
    };
    EXPECT_EQ(meldingen, verwacht);
}

TEST_F(BestIndexTest, RemovingTheLastCardOfANodeFreesItForTheNextSplit) {
    // Six numbers split node 2 off the root; removing them all frees it.
    for (long nr = 1; nr <= 6; ++nr) {
        Kaart(nr + 1, "x", nr);
        Nummer().VoegToe(nr + 1);
    }
    ASSERT_EQ(Bytes("nkaart.pnt").size(), 2u * 44);
    for (long nr = 1; nr <= 6; ++nr) {
        auto oud = Waarden(nr + 1);
        Nummer().NeemUit(nr + 1, oud.get());
    }
    EXPECT_EQ(Bytes("nkaart.pnt"), Int32s({-2}, 11) + Int32s({}, 11));
    EXPECT_EQ(Bytes("nkaart"), std::string(7 * 8, '\0'));
    for (long nr = 1; nr <= 6; ++nr) Nummer().VoegToe(nr + 1);
    EXPECT_EQ(Bytes("nkaart.pnt").size(), 2u * 44);
    EXPECT_EQ(Bytes("nkaart.pnt").substr(0, 8), Int32s({0, -2}, 2));
}

TEST_F(BestIndexTest, GroupIndexKeepsAKeyCopyInItsChainRecords) {
    BestIndex groep(bron_.get(), 0, 0, 'a');
    Kaart(2, "jansen");
    Kaart(3, "anna");
    groep.VoegToe(2);
    groep.VoegToe(3);
    auto record = [](int32_t vorige, int32_t volgende, const char* sleutel) {
        std::string r = Int32s({vorige, volgende}, 2) + sleutel;
        r.resize(32, '\0');
        return r;
    };
    EXPECT_EQ(Bytes("amkaart"), record(0, 0, "") + record(3, 0, "jansen") + record(0, 2, "anna"));
    // The memo code is shorter than the copy: searches use the copies, so a
    // card changed in the data file is still found under its old key.
    Kaart(2, "zorro");
    EXPECT_EQ(groep.Zoek("jansen", false), 2);
    EXPECT_EQ(groep.Zoek("b", false), 2);
}

TEST_F(BestIndexTest, StandardMaintenanceInsertsAndResortsEveryIndex) {
    Kaart(2, "piet", 2);
    Kaart(3, "anna", 1);
    bron_->InsertStdIndexen(2);
    bron_->InsertStdIndexen(3);
    EXPECT_EQ(Memo().Zoek("a", false), 3);
    EXPECT_EQ(bron_->ReadKaartNr(2), 2);

    auto oud = Waarden(2);
    Kaart(2, "aaron", 5);
    bron_->ReorderStdIndexen(2, oud.get());
    EXPECT_EQ(Memo().Zoek("a", false), 2);
    EXPECT_EQ(bron_->ReadKaartNr(2), 0);
    EXPECT_EQ(bron_->ReadKaartNr(5), 2);

    bron_->CloseBest();
    EXPECT_EQ(bron_->ReadKaartNr(1), 3);
}

TEST_F(BestIndexTest, RelationIndexSetsLiveInTheirOwnFolder) {
    Layout("best", kLayout + zcardtest::Crlf({"Relatienr:", "06/04/01/11"}));
    zadmintest::WriteFile(Data("roruzove.ini"), "[BestSourceBEST]\r\nExtraIndex=relatie\r\n");
    TBestSource best("best");
    best.Get(2);
    best.SetFieldTekst(0, "jan");
    best.SetFieldTekst(2, "12");
    best.SetFieldTekst(42, "001");
    best.Put(2);
    TStringList velden;
    best.ReadRecordS(&velden, 2);
    best.InsertRelIndexen(&velden, 2);
    EXPECT_TRUE(zadmintest::Exists(Data("best_dir/m000012.pnt")));
    EXPECT_TRUE(zadmintest::Exists(Data("best_dir/m000012")));
    EXPECT_TRUE(zadmintest::Exists(Data("best_dir/n000012")));

    // Moving the card to relation 13 takes it out of 12's set.
    best.SetFieldTekst(2, "13");
    best.Put(2);
    best.ReorderRelIndexen(2, 13, 12, &velden);
    EXPECT_EQ(zadmintest::ReadFile(Data("best_dir/m000012")), Int32s({0, 0, 0, 0}, 4));
    EXPECT_EQ(zadmintest::ReadFile(Data("best_dir/m000013")), Int32s({0, 0, 0, 0}, 4));
}

}  // namespace

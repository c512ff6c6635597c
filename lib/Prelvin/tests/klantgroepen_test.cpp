// The names of the relation discount groups in their record file, the combo
// box filled from them, and the lock of a store.
#include "Prelvin/KlantGroepen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Zelto/files/Locks.h"
#include "forms/ExtCtrls.h"
#include "forms/StdCtrls.h"
#include "forms/TestDriver.h"
#include "prelvin_fixture.h"
#include "testsupport/LockWait.h"

namespace {

using namespace Discount;

// "nr:name" per entry.
std::string Lijst(const std::vector<stKlantGroepInfo>& lijst) {
    std::string s;
    for (const stKlantGroepInfo& g : lijst) s += std::to_string(g.nr) + ":" + g.naam.str() + " ";
    return s;
}

// One record as the file stores it: the flag, then the name's bytes.
std::string Rec(char flag, const std::string& naam) {
    std::string r(81, '\0');
    r[0] = flag;
    r.replace(1, naam.size(), naam);
    return r;
}

class KlantGroepenTest : public prelvintest::AdminTest {
protected:
    std::string Bestand() const {
        std::ifstream f(Data("discount_klantgrp_info.zltd"), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::string Lees(bool metGeen) const {
        std::vector<stKlantGroepInfo> lijst{{9, "oud"}};
        LeesKlantGroepInfo(lijst, metGeen);
        return Lijst(lijst);
    }
    bool Opslaan(std::vector<AnsiString> namen) { return OpslaanKlantGroepInfo(namen); }
};

TEST_F(KlantGroepenTest, AMissingFileHoldsNoGroups) {
    EXPECT_EQ(Lees(false), "");
    EXPECT_EQ(Lees(true), "0:(GEEN) ");
}

TEST_F(KlantGroepenTest, StoresKeepExistenceAndTheBytesAfterTheName) {
    ASSERT_TRUE(Opslaan({"Horeca", "", "Personeel"}));
    EXPECT_EQ(Bestand(), Rec(1, "Horeca") + Rec(0, "") + Rec(1, "Personeel"));
    EXPECT_EQ(Lees(true), "0:(GEEN) 1:Horeca 3:Personeel ") << "group 2 never had a name";

    // A shorter list empties the names beyond it, which stay listed; an empty
    // name keeps a group's existence; the rest of the name field is kept.
    ASSERT_TRUE(Opslaan({"Bar", ""}));
    EXPECT_EQ(Bestand(),
              Rec(1, std::string("Bar\0ca", 6)) + Rec(0, "") + Rec(1, std::string("\0ersoneel", 9)));
    EXPECT_EQ(Lees(false), "1:Bar 3: ");
    ASSERT_TRUE(Opslaan({}));
    EXPECT_EQ(Lees(false), "1: 3: ") << "an empty list empties every name";

    const std::string lang(70, 'x');
    ASSERT_TRUE(Opslaan({lang.c_str()}));
    EXPECT_EQ(Lees(false), "1:" + std::string(63, 'x') + " 3: ") << "63 characters are kept";
}

TEST_F(KlantGroepenTest, TheComboBoxShowsNumberAndName) {
    ASSERT_TRUE(Opslaan({"Horeca"}));
    std::vector<AnsiString> namen(12);
    namen[0] = "Horeca";
    namen[11] = "Personeel";
    ASSERT_TRUE(OpslaanKlantGroepInfo(namen));
    TComboBox combo(nullptr);
    combo.Items()->Add("oud");
    std::vector<stKlantGroepInfo> lijst;
    GetKlantGroepInfo(lijst, &combo, true);
    ASSERT_EQ(combo.Items()->Count, 3);
    EXPECT_EQ(combo.Items()->Get(0), "(GEEN)");
    EXPECT_EQ(combo.Items()->Get(1), "1. Horeca");
    EXPECT_EQ(combo.Items()->Get(2), "12. Personeel");
    EXPECT_EQ(Lijst(lijst), "0:(GEEN) 1:Horeca 12:Personeel ");

    // Groups that exist with an empty name.
    ASSERT_TRUE(Opslaan({"Horeca", "", "x"}));
    ASSERT_TRUE(Opslaan({"Horeca"}));
    GetKlantGroepInfo(lijst, &combo, false);
    ASSERT_EQ(combo.Items()->Count, 3);
    EXPECT_EQ(combo.Items()->Get(0), "1. Horeca");
    EXPECT_EQ(combo.Items()->Get(1), "3. ");
    EXPECT_EQ(combo.Items()->Get(2), "12. ");
}

TEST_F(KlantGroepenTest, ACancelledLockWaitWritesNothing) {
    ASSERT_TRUE(Opslaan({"Horeca"}));
    const std::string voor = Bestand();
    TestDriver driver;
    zttest::AnnuleerLockWacht(driver, Data("discount.lck"));  // another workstation
    EXPECT_FALSE(Opslaan({"Bar"}));
    EXPECT_EQ(driver.pendingExpectations(), 0);
    EXPECT_EQ(Bestand(), voor);
}

}  // namespace

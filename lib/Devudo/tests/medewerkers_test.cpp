#include "Devudo/Medewerkers.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "devudo_fixture.h"
#include "rtl/Classes.h"

using namespace Devudo;

TEST(Wachtwoorden, UnsaltedMd5AsLowercaseHex) {
    // RFC 1321 test values.
    EXPECT_EQ(EncodeWachtwoordToHex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(EncodeWachtwoordToHex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    unsigned char raw[16];
    EncodeWachtwoord("abc", raw);
    EXPECT_EQ(raw[0], 0x90);
    EXPECT_EQ(raw[15], 0x72);
    t_Medewerker m;
    EXPECT_EQ(m.rfid, 0u);
    EXPECT_TRUE(m == 0L);
    m.SetWachtwoord("geheim");
    EXPECT_EQ(m.wachtwoord.Length(), 32);
    EXPECT_TRUE(m.VerifyWachtwoord("geheim"));
    EXPECT_FALSE(m.VerifyWachtwoord("Geheim"));
    m.wachtwoord = UpperCase(m.wachtwoord);  // compared byte for byte
    EXPECT_FALSE(m.VerifyWachtwoord("geheim"));
}

class Beheerder : public devudotest::AdminTest {};

TEST_F(Beheerder, RfidFileMissingMatchingAndDifferent) {
    EXPECT_FALSE(TestBeheerderRfid(123456789012ULL));
    const std::string digest = EncodeWachtwoordToHex("123456789012").str();
    devudotest::WriteFile(dir_ / "zelto/win_usr/rfid.dat", digest + "\r\nrest");
    EXPECT_TRUE(TestBeheerderRfid(123456789012ULL));
    EXPECT_FALSE(TestBeheerderRfid(123456789013ULL));
    devudotest::WriteFile(dir_ / "zelto/win_usr/rfid.dat", digest.substr(0, 31));
    EXPECT_FALSE(TestBeheerderRfid(123456789012ULL));
}

namespace {

const char* const kLayout =
    "[0]Memo:\r\n04/18/01/11\r\nLoginnaam:\r\n10/01/01/11\r\nMedew.naam:\r\n20/02/01/11\r\n"
    "Wachtwoord:\r\n32/03/01/11\r\nRfid:\r\n20/04/01/11\r\n[42]Nr:\r\n05/19/01/11\r\n";

class Medewerkers : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        devudotest::WriteFile(Data("medew.dbs"), kLayout);
    }
    void Voeg(const char* nr, const char* login, const char* naam, const char* ww, const char* rfid) {
        MedewerkerSource bron;
        TStringList velden;
        for (int i = 0; i < 48; ++i) velden.Add("");
        velden.Put(1, login);
        velden.Put(2, naam);
        velden.Put(3, ww);
        velden.Put(4, rfid);
        velden.Put(42, nr);
        ASSERT_GT(bron.InsertRecordS(&velden), 0);
    }
};

}  // namespace

TEST_F(Medewerkers, ReadByRoleAndFindByRfid) {
    const AnsiString ww = EncodeWachtwoordToHex("1234");
    Voeg("7", "anna", "Anna de Vries", ww.c_str(), "9000000000");
    Voeg("8", "", "Bert", "", "geen getal");
    Voeg("9", "carl", "Carl", "", "99999999999999999999");  // beyond 64 bits signed

    t_Medewerker m;
    ASSERT_TRUE(LeesMedewerker(7, m));
    EXPECT_EQ(m.nummer, 7);
    EXPECT_EQ(m.naam, "anna");
    EXPECT_TRUE(m.VerifyWachtwoord("1234"));
    EXPECT_EQ(m.rfid, 9000000000ULL);
    ASSERT_TRUE(LeesMedewerker(8, m));
    EXPECT_EQ(m.naam, "Bert");  // no log-in name: the name
    EXPECT_EQ(m.rfid, 0u);
    ASSERT_TRUE(LeesMedewerker(9, m));
    EXPECT_EQ(m.rfid, 0u);
    m.nummer = -1;
    EXPECT_FALSE(LeesMedewerker(10, m));
    EXPECT_EQ(m.nummer, -1);

    std::vector<t_Medewerker> lijst;
    TStringList namen;
    EXPECT_EQ(LeesMedewerkers(lijst, &namen, true), 3);
    EXPECT_EQ(lijst[0].naam, "Anna de Vries");
    EXPECT_EQ(namen.Count, 4);
    EXPECT_EQ(namen[0], "(Alle)");
    EXPECT_EQ(namen[3], "Carl");

    MedewerkerSource bron;
    EXPECT_EQ(bron.FindRfid(9000000000ULL), 7);
    EXPECT_EQ(bron.GetNaam(), "Anna de Vries");
    EXPECT_EQ(bron.FindRfid(1), 0);
    EXPECT_EQ(bron.FindRfid(0), 0);
}

TEST_F(Medewerkers, AnIndexedRfidFieldIsLookedUpInItsIndex) {
    // Data field 2 holds the card id; index slot 43, labelled alike, is built from it.
    devudotest::WriteFile(Data("medew.dbs"),
                          "[0]Memo:\r\n04/18/01/11\r\nMedew.naam:\r\n20/01/01/11\r\nRfid:\r\n20/02/01/11\r\n"
                          "[42]Nr:\r\n05/19/01/11\r\n[43]Rfid:\r\n20/20/01/20*0220\r\n");
    {
        MedewerkerSource bron;
        for (const auto& [nr, naam, rfid] : std::vector<std::tuple<const char*, const char*, const char*>>{
                 {"7", "Anna", "9000000000"}, {"8", "Bert", "123"}, {"9", "Carl", "123"}}) {
            TStringList velden;
            for (int i = 0; i < 48; ++i) velden.Add("");
            velden.Put(1, naam);
            velden.Put(2, rfid);
            velden.Put(42, nr);
            ASSERT_GT(bron.InsertRecordS(&velden), 0);
        }
    }
    MedewerkerSource bron;
    EXPECT_EQ(bron.FindRfid(9000000000ULL), 7);
    EXPECT_EQ(bron.GetNaam(), "Anna");
    // Two cards with one id: the one the index holds first, the card added last.
    EXPECT_EQ(bron.FindRfid(123), 9);
    EXPECT_EQ(bron.GetNaam(), "Carl");
    EXPECT_EQ(bron.FindRfid(12), 0);
    EXPECT_EQ(bron.FindRfid(0), 0);
}

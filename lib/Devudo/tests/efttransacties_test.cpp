// Card-terminal transactions: the record's golden bytes, the receipt text
// through the blob file (empty, with an empty line, longer than a block),
// the year precondition, chaining, a store that survives the process being
// killed right after it returns, and the card-name table.
#include "Devudo/EftTransacties.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "Devudo/KasBestanden.h"
#include "Devudo/ZadirSettings.h"
#include "Zelto/EZelto.h"
#include "Zelto/storage/FaultHook.h"
#include "devudo_fixture.h"
#include "rtl/DateTime.h"

namespace {

using namespace Devudo;

std::string Hex(const char* h) {
    std::string out, digits;
    for (const char* p = h; *p; ++p)
        if (*p != ' ') digits += *p;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

class EftTransactiesTest : public devudotest::AdminTest {
protected:
    static EftTransactie Betaling(std::vector<AnsiString> regels) {
        EftTransactie t;
        t.m_Nr = ztlib::JaarNr(2018, 0);
        t.m_Bedrag = 10.0;
        t.m_KasTijd = EncodeDateTime(2018, 12, 18, 4, 5, 6, 0);
        t.m_Terminal = "T1";
        t.m_Transactie = "42";
        t.m_Kaart = "****1234";
        t.m_Regels = std::move(regels);
        t.m_Handtekening = true;
        return t;
    }
};

TEST_F(EftTransactiesTest, RecordGoldenBytes) {
    EftTransactieAccess eft(1);
    EftTransactie t = Betaling({"a"});
    EXPECT_EQ(eft.Opslaan(t), 1);
    const std::string bytes = devudotest::ReadFile(Data("tolva001/efttrans_hfd18.zltd"));
    const std::string verwacht = Hex("00000000 00000000 00000000 02000000 0000000000002440 00000000"
                                     "12 0C E207 04 05 06  00 00 0000 00 00 00") +
                                 "T1" + std::string(37, ' ') + '\0' + "42" + std::string(17, ' ') + '\0' +
                                 "****1234" + std::string(11, ' ') + '\0' + std::string(63, '\0') + '\x01';
    EXPECT_EQ(bytes, verwacht);
    EXPECT_TRUE(devudotest::Exists(Data("tolva001/efttrans_bon18.zltt")));
}

TEST_F(EftTransactiesTest, ReceiptTextRoundTrip) {
    EftTransactieAccess eft(1);
    const std::string lang(600, 'x');  // more than two blocks of 240 bytes
    const struct {
        std::vector<AnsiString> regels;
        const char* reden;
    } gevallen[] = {
        {{}, "no receipt text"},
        {{"eerste", "", "derde"}, "an empty middle line"},
        {{AnsiString(lang), "kort"}, "longer than a block"},
        {{"alleen"}, "one line"},
    };
    for (const auto& g : gevallen) {
        EftTransactie t = Betaling(g.regels);
        const int nr = eft.Opslaan(t);
        EftTransactie terug;
        terug.m_Regels = {"oud"};
        eft.Inlezen(ztlib::JaarNr(2018, nr), terug);
        EXPECT_EQ(terug.m_Regels, g.regels) << g.reden;
        EXPECT_EQ(terug.m_Nr, ztlib::JaarNr(2018, nr));
        EXPECT_EQ(terug.m_Bedrag, 10.0);
        EXPECT_EQ(static_cast<double>(terug.m_KasTijd), static_cast<double>(t.m_KasTijd));
        EXPECT_EQ(static_cast<double>(terug.m_TerminalTijd), 0.0);
        EXPECT_EQ(terug.m_Kaart, "****1234") << "without the padding blanks";
        EXPECT_TRUE(terug.m_Handtekening);
    }
    EXPECT_EQ(eft.Count(2018), 4);

    EftTransactie lang2 = Betaling({});
    lang2.m_Terminal = AnsiString(std::string(45, 't'));
    lang2.m_Kaart = AnsiString(std::string(25, '9'));
    EftTransactie terug;
    eft.Inlezen(ztlib::JaarNr(2018, eft.Opslaan(lang2)), terug);
    EXPECT_EQ(terug.m_Terminal, AnsiString(std::string(39, 't')));
    EXPECT_EQ(terug.m_Kaart, AnsiString(std::string(19, '9')));

    eft.Inlezen(ztlib::JaarNr(2018, 99), terug);
    EXPECT_EQ(terug.m_Nr, ztlib::JaarNr(2018, 99)) << "beyond the end: empty with the key";
    EXPECT_TRUE(terug.m_Regels.empty());
    EXPECT_EQ(terug.m_Bedrag, 0);
}

TEST_F(EftTransactiesTest, YearZeroIsRefusedAndWritesNothing) {
    EftTransactieAccess eft(1);
    EftTransactie t = Betaling({"a"});
    t.m_Nr = ztlib::JaarNr(0, 0);
    try {
        eft.Opslaan(t);
        FAIL() << "year 0 stored";
    } catch (const ztlib::EMLogic& e) {
        EXPECT_EQ(AnsiString(e.Message).Pos("Voorwaarde niet voldaan: efttrans.m_Nr.m_Jaar > 0"), 1);
    }
    EXPECT_FALSE(devudotest::Exists(Data("tolva001")));
}

TEST_F(EftTransactiesTest, ConnectChainsTheRecordsOfOneTransaction) {
    EftTransactieAccess eft(1);
    for (int i = 0; i < 12; ++i) {
        EftTransactie t = Betaling({});
        eft.Opslaan(t);
    }
    eft.Connect(2018, {7, 9, 12}, 55);
    eft.Connect(2018, {3}, 56);
    eft.Connect(2018, {}, 57);
    ztlib::RecordCache<tv_kas_eft_transactie> records(SKAddDir(c_NaamEftTransHfd, 1), ztlib::YEAR2, true,
                                                      false);
    const struct {
        int nr, vorige, volgende, mut;
    } verwacht[] = {{7, 0, 9, 55}, {9, 7, 12, 55}, {12, 9, 0, 55}, {3, 0, 0, 56}, {8, 0, 0, 0}};
    for (const auto& v : verwacht) {
        const tv_kas_eft_transactie r = records.Record(2018, v.nr);
        EXPECT_EQ(r.vorige, v.vorige) << v.nr;
        EXPECT_EQ(r.volgende, v.volgende) << v.nr;
        EXPECT_EQ(r.mutNr, v.mut) << v.nr;
    }
}

// An approved payment is money taken: once Opslaan has returned, the record
// and its receipt text are on disk, synced, even when the process is killed
// at once.
TEST_F(EftTransactiesTest, StoredPaymentSurvivesAKillRightAfterOpslaan) {
    int buis[2];
    ASSERT_EQ(pipe(buis), 0);
    pid_t kind = fork();
    if (kind == 0) {
        ztlib::ArmStorageFault(ztlib::StorageEvent::Sync, 0, ztlib::StorageFault::Die);  // count only
        EftTransactieAccess eft(1);
        EftTransactie t = Betaling({"AKKOORD", "", "Kaart ****1234"});
        int uit[2] = {eft.Opslaan(t), ztlib::StorageEventCount(ztlib::StorageEvent::Sync)};
        if (write(buis[1], uit, sizeof uit) != sizeof uit) _exit(1);
        kill(getpid(), SIGKILL);
        _exit(1);
    }
    close(buis[1]);
    int uit[2] = {};
    ASSERT_EQ(read(buis[0], uit, sizeof uit), static_cast<ssize_t>(sizeof uit));
    close(buis[0]);
    int status = 0;
    ASSERT_EQ(waitpid(kind, &status, 0), kind);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    EXPECT_EQ(uit[0], 1);
    EXPECT_GE(uit[1], 2) << "the blob file and the record file are synced before the number is returned";

    EftTransactieAccess eft(1);
    EftTransactie terug;
    eft.Inlezen(ztlib::JaarNr(2018, uit[0]), terug);
    EXPECT_EQ(terug.m_Regels, (std::vector<AnsiString>{"AKKOORD", "", "Kaart ****1234"}));
    EXPECT_EQ(terug.m_Bedrag, 10.0);
}

// A sync of the receipt text or of the record that fails (a full or broken
// disk) is reported, never a number of a payment that may not be on disk.
TEST_F(EftTransactiesTest, AFailedSyncIsReported) {
    EftTransactieAccess eft(1);
    EftTransactie t = Betaling({"a"});
    eft.Opslaan(t);  // the files exist from here on
    ztlib::ArmStorageFault(ztlib::StorageEvent::Sync, 0, ztlib::StorageFault::Fail);
    eft.Opslaan(t);
    const int syncs = ztlib::StorageEventCount(ztlib::StorageEvent::Sync);
    ASSERT_GE(syncs, 2);
    for (int n : {syncs, syncs - 1}) {  // the record's sync, the receipt text's
        ztlib::ArmStorageFault(ztlib::StorageEvent::Sync, n, ztlib::StorageFault::Fail);
        EXPECT_THROW(eft.Opslaan(t), ztlib::EMRFile) << n;
    }
    ztlib::DisarmStorageFault();
}

class EftKaartnaamTest : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        ZadirSettings::GlobalInis.clear();
        ZadirSettings::ZadirInis.clear();
    }
    void TearDown() override {
        ZadirSettings::GlobalInis.clear();
        ZadirSettings::ZadirInis.clear();
        AdminTest::TearDown();
    }
};

TEST_F(EftKaartnaamTest, CardNamesMapToTheirPaymentMethod) {
    devudotest::WriteFile(Data("orv_cfg/eftkaart.ini"),
                          "[Algemeen]\r\nStandaard=1\r\n[BW3]\r\nx= VISA \r\n[BW7]\r\ny=Maestro\r\n"
                          "[BW13]\r\na=Amex\r\n[BW20]\r\nb=amex\r\n");
    const EftKaartnaamNaarBetaalwijze kaarten;
    EXPECT_EQ(kaarten.GetBetaalwijzeVoorKaart("Visa"), 3);
    EXPECT_EQ(kaarten.GetBetaalwijzeVoorKaart("VISA"), 3);
    EXPECT_EQ(kaarten.GetBetaalwijzeVoorKaart(" VISA"), 1) << "the name asked is not trimmed";
    EXPECT_EQ(kaarten.GetBetaalwijzeVoorKaart("Maestro"), 1) << "section BW7 is never read";
    EXPECT_EQ(kaarten.GetBetaalwijzeVoorKaart("AMEX"), 20) << "the highest section wins";
}

TEST_F(EftKaartnaamTest, WithoutSettingsEveryCardIsMethodOne) {
    const EftKaartnaamNaarBetaalwijze kaarten;
    EXPECT_EQ(kaarten.GetBetaalwijzeVoorKaart("Visa"), 1);
}

}  // namespace

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

#include "DevudoHardware/SepCard.h"
#include "Zelto/settings/Config.h"
#include "forms/TestDriver.h"
#include "main_window.h"
#include "opos_fixture.h"
#include "system/FileIo.h"
#include "system/Registry.h"
#include "testsupport/Eventually.h"
#include "testsupport/PtyTerminal.h"
#include "testsupport/ScopedRegistry.h"
#include "testsupport/TempDir.h"

namespace {

using namespace Devudo;

// Opens up the link's frame helpers.
struct Link : SepcardComm {
    using SepcardComm::BuildRequest;
    using SepcardComm::CalcCrc16;
    using SepcardComm::CalcTijd;
};

// The first line of a text.
std::string Eerste(const std::string& t) {
    return t.substr(0, t.find('\n'));
}

std::string Frame(const std::string& body) {
    char crc[8];
    std::snprintf(crc, sizeof crc, "%04X", Link::CalcCrc16(body));
    return "$" + body + "#" + crc;
}

// A SepCard reader played over a pseudo-terminal: a card (number, balance,
// blocks) that may be taken away, and answers that may be lost.
class Reader {
public:
    explicit Reader(int com) : pty_(com), thread_([this] { Loop(); }) {}
    ~Reader() {
        stop_ = true;
        thread_.join();
    }

    std::mutex m;
    bool kaartAanwezig = true;
    uint32_t kaart = 0x00BC614E;  // 12345678
    int saldo = 5000;
    std::map<int, std::string> blokken;  // block -> 32 hex characters
    int resetFouten = 0;                 // resets answered with a short frame
    int verliesWijziging = 0;            // balance changes applied whose answer is lost
    std::vector<std::string> requests;
    std::string ruisVoor;  // sent before the next answer

    std::string Blok(int b) {
        auto it = blokken.find(b);
        return it == blokken.end() ? std::string(32, '0') : it->second;
    }

private:
    void Loop() {
        std::string buf;
        while (!stop_) {
            buf += pty_.Read(1, 50);
            const size_t d = buf.find('$'), h = buf.find('#');
            if (d == std::string::npos || h == std::string::npos || buf.size() < h + 5) continue;
            const std::string req = buf.substr(d + 1, h - d - 1);
            buf.erase(0, h + 5);
            std::string antwoord;
            {
                std::lock_guard hold(m);
                requests.push_back(req);
                antwoord = Beantwoord(req);
                if (!ruisVoor.empty()) {
                    antwoord = ruisVoor + antwoord;
                    ruisVoor.clear();
                }
            }
            if (!antwoord.empty()) pty_.Write(antwoord);
        }
    }
    std::string Beantwoord(const std::string& req) {
        char b[64];
        if (req == "0000") {
            if (resetFouten > 0) {
                --resetFouten;
                return "$80#0000";  // shorter than 10: an empty answer
            }
            return Frame("0080");
        }
        if (!kaartAanwezig) return Frame("0083");
        if (req == "0042") {
            std::snprintf(b, sizeof b, "0081%08X%06X", kaart, saldo);
            return Frame(b);
        }
        if (req.size() == 10 && (req.substr(2, 2) == "60" || req.substr(2, 2) == "61")) {
            const int bedrag = static_cast<int>(std::stoul(req.substr(4), nullptr, 16));
            saldo += req.substr(2, 2) == "60" ? bedrag : -bedrag;
            if (verliesWijziging > 0) {
                --verliesWijziging;
                return "";
            }
            return Frame("0081");
        }
        if (req.substr(2, 2) == "5F") {
            const int blok = std::stoi(req.substr(4, 2), nullptr, 16),
                      aantal = std::stoi(req.substr(6, 2), nullptr, 16);
            const std::string mode = req.substr(8, 2);
            if (mode == "00") {
                std::string data;
                for (int i = 0; i < aantal; ++i) data += Blok(blok + i);
                return Frame("0081" + data);
            }
            const std::string data = req.substr(22);
            for (int i = 0; i < aantal; ++i) blokken[blok + i] = data.substr(32 * i, 32);
            return Frame("0081");
        }
        return Frame("0090");
    }

    zttest::PtyTerminal pty_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

SepcardConfig Config(int com) {
    SepcardConfig c;
    c.com = com;
    c.sleutel = "A0A1A2A3A4A5";
    c.mavision = "FFFFFFFFFFFF";
    c.voorloop = 0x4B50;
    c.offset = 1000;
    return c;
}

TEST(SepCard, FramesAndChecksums) {
    EXPECT_EQ(Link::BuildRequest("0000"), "$0000#84C0");
    EXPECT_EQ(Link::BuildRequest("0042"), "$0042#EC46");
    EXPECT_EQ(Eerste(zttest::Raised<ztlib::EMLogic>([] { Link::BuildRequest("00600009C41"); })),
              "Voorwaarde niet voldaan: (req.size() % 2) == 0");
    EXPECT_EQ(Link::CalcTijd(EncodeDate(2005, 1, 2)), 1440);
    EXPECT_EQ(Link::CalcTijd(EncodeDateTime(2005, 1, 1, 0, 1, 0, 0)), 1);
}

TEST(SepCard, ResetNoiseAndTheCard) {
    Reader r(21);
    r.resetFouten = 2;
    r.ruisVoor = "ruis";
    SepcardComm link;
    link.Open(Config(21));
    int64_t kaart = 0;
    int saldo = 0;
    {
        std::lock_guard hold(r.m);
        r.ruisVoor = "xx" + Frame("0081") + "yy";  // a stray frame before the answer
    }
    EXPECT_EQ(link.GetLongCardNumberBalance(kaart, &saldo), 256) << "the stray frame is too short an answer";
    EXPECT_EQ(link.GetLongCardNumberBalance(kaart, &saldo), 129);
    EXPECT_EQ(kaart, 12345678);
    EXPECT_EQ(saldo, 5000);
    EXPECT_EQ(link.GetLastCardNumber(), 12345678);
    {
        std::lock_guard hold(r.m);
        r.kaartAanwezig = false;
    }
    EXPECT_EQ(link.GetLongCardNumberBalance(kaart), 0x83) << "the reader's status";

    Reader stil(22);
    stil.resetFouten = 3;
    SepcardComm kapot;
    EXPECT_EQ(zttest::Raised<ESepCardComm>([&] { kapot.Open(Config(22)); }),
              "Kan Sepkaartlezer niet initialiseren");
    EXPECT_EQ(zttest::Raised<ESepCardComm>([&] { kapot.Open(Config(96)); }), "Kan com poort niet openen");
}

TEST(SepCard, BalanceChangesAreNeverAppliedTwice) {
    Reader r(23);
    SepcardComm link;
    link.Open(Config(23));
    EXPECT_EQ(link.AdjustCardBalance(2500, 0), 129);
    EXPECT_EQ(link.AdjustCardBalance(-2500, 0), 129);
    EXPECT_EQ(link.AdjustCardBalance(0, 0), 129);
    {
        std::lock_guard hold(r.m);
        EXPECT_EQ(r.requests[2], "00600009C4");
        EXPECT_EQ(r.requests[4], "00610009C4");
        EXPECT_EQ(r.requests[6], "0061000000");
        EXPECT_EQ(r.saldo, 5000);
        r.verliesWijziging = 1;
        r.requests.clear();
    }
    // The answer is lost, the change landed: read back, not sent again.
    EXPECT_EQ(link.AdjustCardBalance(100, 0), 129);
    {
        std::lock_guard hold(r.m);
        EXPECT_EQ(r.saldo, 5100);
        EXPECT_EQ(r.requests, (std::vector<std::string>{"0042", "0060000064", "0042"}));
    }
    EXPECT_EQ(Eerste(zttest::Raised<ztlib::EMLogic>([&] { link.AdjustCardBalance(0x1000000, 0); })),
              "Voorwaarde niet voldaan: abs(balance) <= 0xFFFFFF");
    EXPECT_EQ(Eerste(zttest::Raised<ztlib::EMLogic>([&] { link.AdjustCardBalance(1, 4); })),
              "Voorwaarde niet voldaan: type >= 0 && type <= 3");
    // Types 1 to 3 make a request no frame can carry: refused up front.
    for (int type : {1, 2, 3}) {
        const std::string m = zttest::Raised<ztlib::EMLogic>([&] { link.AdjustCardBalance(1, type); });
        EXPECT_EQ(
            m.substr(0, m.find('\n')),
            "Voorwaarde niet voldaan: type == 0 msg: de kaartlezer kent alleen saldowijzigingen van soort 0");
    }
    std::lock_guard hold(r.m);
    EXPECT_EQ(r.saldo, 5100) << "nothing was sent for a refused change";
}

TEST(SepCard, ValidityClockCardsAndKpNumbers) {
    Reader r(24);
    {
        std::lock_guard hold(r.m);
        r.blokken[60] = "11223344556677889900AABBCCDDEEFF";
        r.blokken[61] = "FFEEDDCCBBAA00998877665544332211";
        r.blokken[56] = "00004B50000004D2FFFFFFFFFFFFFFFF";  // prefix 0x4B50, stored 1234
    }
    SepcardComm link;
    link.Open(Config(24));
    EXPECT_EQ(link.WijzigGeldigheid(EncodeDate(2005, 1, 1), EncodeDate(2005, 1, 2)), 0);
    {
        std::lock_guard hold(r.m);
        const std::string d = r.blokken[60] + r.blokken[61];
        EXPECT_EQ(d.substr(0, 2), "40");
        EXPECT_EQ(d.substr(26, 14), "00000000001440");
        EXPECT_EQ(d.substr(2, 24), "223344556677889900AABBCC") << "other bytes keep their value";
        EXPECT_EQ(d.substr(40), "BBAA00998877665544332211");
    }
    EXPECT_EQ(link.SchrijfClockKaart(EncodeDateTime(2099, 12, 31, 23, 59, 0, 0)), 0);
    {
        std::lock_guard hold(r.m);
        EXPECT_EQ(r.blokken[60].substr(0, 2), "13");
        EXPECT_EQ(r.blokken[60].substr(8, 10), "9912312359");
    }
    struct {
        std::function<void()> f;
        const char* message;
    } fouten[] = {
        {[&] { link.SchrijfClockKaart(EncodeDate(2100, 1, 1)); },
         "De klokkaart ondersteund geen tijdstip na 31 december 2099."},
        {[&] { link.SchrijfClockKaart(EncodeDate(1999, 12, 31)); },
         "De klokkaart ondersteund geen tijdstip voor 1 januari 2000."},
        {[&] { link.WijzigGeldigheid(EncodeDate(2004, 12, 31), EncodeDate(2005, 1, 2)); },
         "De kaart ondersteund geen begin geldigheid voor 1 januari 2005."},
        {[&] { link.WijzigGeldigheid(EncodeDate(2006, 1, 2), EncodeDate(2006, 1, 1)); },
         "De eindtijd van de geldigheid ligt voor de begintijd."},
        {[&] { link.WijzigGeldigheid(EncodeDate(2010, 1, 1), EncodeDate(2012, 1, 1)); },
         "Duur van geldigheid buiten bereik van kaart."},
        {[&] { link.WijzigGeldigheid(EncodeDate(2025, 1, 1), EncodeDate(2025, 1, 2)); },
         "Begindatum buiten bereik van kaart."},
    };
    for (auto& f : fouten) EXPECT_EQ(zttest::Raised<Exception>(f.f), f.message);

    int kp = 0;
    EXPECT_EQ(link.GetKPnummer(kp, "A0A1A2A3A4A5", 0x4B50, 1000), 129);
    EXPECT_EQ(kp, 234);
    EXPECT_EQ(link.GetKPnummer(kp, "A0A1A2A3A4A5", 7, 0), 129);
    EXPECT_EQ(kp, -1) << "another prefix: no KP number";
    AnsiString data;
    EXPECT_EQ(Eerste(zttest::Raised<ztlib::EMLogic>(
                  [&] { link.ReadSector(65, 1, SepcardComm::amKeyA, "A0A1A2A3A4A5", data); })),
              "Voorwaarde niet voldaan: blockaddres <= 64");
    EXPECT_EQ(zttest::Raised<Exception>([&] {
                  link.ReadSector(1, 1, static_cast<SepcardComm::e_AuthMode>(2), "A0A1A2A3A4A5", data);
              }),
              "Ongeldige authorisatie sleutel");
}

TEST(SepCard, ACardIsReportedOncePerLaying) {
    TestDriver td(false);
    zttest::MainWindow* venster = new zttest::MainWindow(nullptr);
    std::unique_ptr<zttest::MainWindow, TObjectFree> houder(venster);
    Application->SetMainForm(venster);
    Reader r(25);
    {
        std::lock_guard hold(r.m);
        r.blokken[56] = "00004B50000004D2FFFFFFFFFFFFFFFF";
    }
    auto leest = [&](size_t n) {
        return zttest::Eventually([&] {
            sys::ProcessMessages();
            return venster->Reads.size() >= n;
        });
    };
    {
        MsrSepcard msr(Config(25));
        ASSERT_TRUE(msr.Initialize());
        ASSERT_TRUE(leest(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(2200));
        sys::ProcessMessages();
        EXPECT_EQ(venster->Reads, (std::vector<std::string>{"12345678|234"})) << "left on the reader: once";
        {
            std::lock_guard hold(r.m);
            r.kaartAanwezig = false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        {
            std::lock_guard hold(r.m);
            r.kaartAanwezig = true;
            r.blokken[56] = "00000001000004D2FFFFFFFFFFFFFFFF";
        }
        ASSERT_TRUE(leest(2));
        EXPECT_EQ(venster->Reads[1], "12345678|-") << "laid back: again, without a KP number now";

        // A writer takes the link: the new thread does not report the card
        // the link read last.
        msr.Disclaim();
        int64_t kaart = 0;
        EXPECT_EQ(msr.GetDriver()->GetLongCardNumberBalance(kaart), 129);
        msr.Claim();
        std::this_thread::sleep_for(std::chrono::milliseconds(1200));
        sys::ProcessMessages();
        EXPECT_EQ(venster->Reads.size(), 2u);
    }
    Application->SetMainForm(nullptr);
}

TEST(SepCard, KeysAreStoredEnciphered) {
    zttest::TempDir dir;
    const std::string pad = dir / "Tolvar.ini";
    SepcardConfig c = Config(3);
    {
        TMemIniFile ini{AnsiString(pad)};
        c.SchrijfConfig(&ini, "MSR");
        ini.UpdateFile();
    }
    std::string tekst;
    ASSERT_TRUE(sys::ReadFile(pad, tekst));
    EXPECT_EQ(tekst.find("A0A1A2A3A4A5"), std::string::npos) << "no key in the clear";
    TMemIniFile ini{AnsiString(pad)};
    EXPECT_EQ(ini.ReadString("MSR", "Sleutel", "").Length(), 32) << "one block, hexadecimal";
    SepcardConfig terug;
    terug.LeesConfig(&ini, "MSR");
    EXPECT_EQ(terug.com, 3);
    EXPECT_EQ(terug.voorloop, 0x4B50);
    EXPECT_EQ(terug.offset, 1000);
    EXPECT_EQ(terug.sleutel, "A0A1A2A3A4A5");
    EXPECT_EQ(terug.mavision, "FFFFFFFFFFFF");

    ini.WriteString("MSR", "Mavision", "ABC");
    const std::string m = zttest::Raised<Exception>([&] { terug.LeesConfig(&ini, "MSR"); });
    EXPECT_EQ(m.rfind("Decryption error ", 0), 0u) << m;
    ini.WriteString("MSR", "Sleutel", "");
    ini.WriteString("MSR", "Mavision", "");
    terug.LeesConfig(&ini, "MSR");
    EXPECT_TRUE(terug.sleutel.IsEmpty());
}

TEST(SepCard, TheCipherKeyIsASetting) {
    zttest::TempDir dir;
    zttest::ScopedRegistry registry(dir.Path());
    TMemIniFile ini{AnsiString(dir / "Tolvar.ini")};
    Config(3).SchrijfConfig(&ini, "MSR");
    const AnsiString onderDefault = ini.ReadString("MSR", "Sleutel", "");
    {
        TRegistry reg;
        reg.RootKey = HKEY_LOCAL_MACHINE;
        ASSERT_TRUE(reg.OpenKey("\\Software\\" + ztlib::g_CompanyName, true));
        reg.WriteString("PgSleutel", "00112233445566778899AABBCCDDEEFF");
    }
    Config(3).SchrijfConfig(&ini, "MSR");
    EXPECT_NE(ini.ReadString("MSR", "Sleutel", ""), onderDefault) << "another installation key";
    SepcardConfig terug;
    terug.LeesConfig(&ini, "MSR");
    EXPECT_EQ(terug.sleutel, "A0A1A2A3A4A5");
    {
        TRegistry reg;
        reg.RootKey = HKEY_LOCAL_MACHINE;
        ASSERT_TRUE(reg.OpenKey("\\Software\\" + ztlib::g_CompanyName, true));
        reg.WriteString("PgSleutel", "geen sleutel");
    }
    const std::string m = zttest::Raised<Exception>([&] { Config(3).SchrijfConfig(&ini, "MSR"); });
    EXPECT_EQ(m.rfind("Encryption error ", 0), 0u) << m;
}

}  // namespace

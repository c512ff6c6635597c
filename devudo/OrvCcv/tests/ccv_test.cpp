#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "OrvCcv/OrvCcv.h"
#include "forms/TestDriver.h"
#include "system/Clock.h"
#include "system/Registry.h"
#include "testsupport/PtyTerminal.h"

namespace {

constexpr int kComNr = 7;
const std::string kAck = "\x06";
const std::string kNak = "\x0F";
const std::string kEnq = "\x05";

// The request for 12.34, written out field by field.
const std::string kRequest1234 = std::string("00C1") + "00000000" + "1" + "00000001234" +
                                 std::string(20, ' ') + "000001" + "00" + "00501EUR";

std::string Frame(const std::string& data) {
    std::string f = "\x02" + data + "\x03";
    f += static_cast<char>(OmniComm::Lrc(f.data() + 1, static_cast<int>(data.size()) + 1));
    return f;
}
std::string Answer(char result, const std::string& card = "") {
    return "00D1" + std::string(20, '0') + card + std::string(1, result);
}
bool EndsFrame(const std::string& s) {
    return s.size() >= 2 && s[s.size() - 2] == '\x03';
}

// Moves a manual clock in steps from its own thread while the code under
// test waits on the window thread, so waits measured by that clock end.
class Ticker {
public:
    Ticker(sys::ManualClock& clock, uint64_t stepMs)
        : thread_([this, &clock, stepMs] {
              while (!stop_) {
                  clock.Advance(stepMs);
                  std::this_thread::sleep_for(std::chrono::milliseconds(2));
              }
          }) {}
    ~Ticker() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

TEST(CcvRequest, RequestTextFieldsAndFrameBytes) {
    EXPECT_EQ(OmniComm::MaakBetaalBericht(12.34).str(), kRequest1234);
    EXPECT_EQ(kRequest1234.size(), 60u);
    const std::string frame = Frame(kRequest1234);
    EXPECT_EQ(frame.size(), 63u);
    EXPECT_EQ(static_cast<unsigned char>(frame.back()), 0x03) << "the block check byte of the 12.34 request";
}

TEST(CcvRequest, AmountTable) {
    struct Row {
        double amount;
        const char* field;  // empty: refused
        const char* why;
    } rows[] = {
        {12.34, "00000001234", "plain amount"},
        {99999.99, "00009999999", "largest amount"},
        {0.01, "00000000001", "one cent"},
        {0.005, "00000000001", "rounds half away from zero to a cent"},
        {2.675, "00000000268", "2.675 stored below its value still rounds up"},
        {99999.994, "00009999999", "rounds down to the largest amount"},
        {99999.995, "", "rounds to 100000.00"},
        {100000, "", "above the largest amount"},
        {0, "", "nothing to pay"},
        {0.004, "", "rounds to 0"},
        {-5, "", "negative"},
    };
    for (const Row& r : rows) {
        const std::string msg = OmniComm::MaakBetaalBericht(r.amount).str();
        if (*r.field == 0) {
            EXPECT_EQ(msg, "") << r.why;
        } else {
            ASSERT_EQ(msg.size(), 60u) << r.why;
            EXPECT_EQ(msg.substr(13, 11), r.field) << r.why;
        }
    }
}

// The terminal played by a script on its own thread.
class TerminalTest : public ::testing::Test {
protected:
    void TearDown() override { Join(); }
    void Play(std::function<void(zttest::PtyTerminal&)> script) {
        Join();
        player = std::thread([this, script] { script(term); });
    }
    void Join() {
        if (player.joinable()) player.join();
    }
    zttest::PtyTerminal term{kComNr};
    std::thread player;
};

class CcvLink : public TerminalTest {
protected:
    void SetUp() override { ASSERT_TRUE(comm.Open(term.ComNr())); }
    OmniComm comm;
};

TEST_F(CcvLink, SendIsRepeatedOnRejectUpToFourSends) {
    struct Row {
        std::string replies;  // one per send
        int result;
        int sends;
        const char* why;
    } rows[] = {
        {kAck, 0, 1, "accepted at once"},
        {kNak + kNak + kNak + kAck, 0, 4, "accepted on the fourth send"},
        {kNak + kNak + kNak + kNak, 0xFE, 4, "rejected four times"},
        {"\x15", 0xFE, 1, "another reply byte"},
    };
    for (const Row& r : rows) {
        Play([&r](zttest::PtyTerminal& t) {
            for (char reply : r.replies) {
                EXPECT_EQ(t.ReadUntil(EndsFrame), Frame(kRequest1234)) << r.why;
                t.Write(std::string(1, reply));
            }
            EXPECT_EQ(t.ReadAll(300), "") << r.why << ": no further send";
        });
        EXPECT_EQ(comm.Verstuur(kRequest1234.data(), 60), r.result) << r.why;
        Join();
    }
}

TEST_F(CcvLink, NoReplyByteGivesFFAfterFiveSecondsOfTheProcessClock) {
    sys::ManualClock clock;
    sys::ScopedClock scope(clock);
    Play([](zttest::PtyTerminal& t) { EXPECT_EQ(t.ReadUntil(EndsFrame), Frame(kRequest1234)); });
    Ticker ticker(clock, 500);
    const uint32_t start = GetTickCount();
    EXPECT_EQ(comm.Verstuur(kRequest1234.data(), 60), 0xFF);
    EXPECT_GT(GetTickCount() - start, 5000u);
}

TEST_F(CcvLink, AnswerIsAcknowledgedAndHandedOut) {
    Play([](zttest::PtyTerminal& t) {
        t.Write(Frame(Answer('0', "VI")));
        EXPECT_EQ(t.Read(1), kAck);
    });
    std::unique_ptr<char[]> data;
    int length = 0;
    ASSERT_EQ(comm.Ontvang(data, length), 0);
    EXPECT_EQ(std::string(data.get(), static_cast<size_t>(length)), Answer('0', "VI"));
}

TEST_F(CcvLink, BadFramesAreRejectedAndTheWaitGoesOn) {
    struct Row {
        std::string bad;
        const char* why;
    } rows[] = {
        {[] {
             std::string f = Frame(Answer('0'));
             f.back() ^= 0x01;
             return f;
         }(),
         "wrong check byte"},
        {Frame(Answer('0') + "X"), "26 data bytes"},
        {Frame("00D1"), "too short"},
    };
    for (const Row& r : rows) {
        Play([&r](zttest::PtyTerminal& t) {
            t.Write(r.bad);
            EXPECT_EQ(t.Read(1), kNak) << r.why;
            t.Write(Frame(Answer('1')));
            EXPECT_EQ(t.Read(1), kAck) << r.why;
        });
        std::unique_ptr<char[]> data;
        int length = 0;
        ASSERT_EQ(comm.Ontvang(data, length), 0) << r.why;
        EXPECT_EQ(std::string(data.get(), static_cast<size_t>(length)), Answer('1')) << r.why;
        Join();
    }
}

TEST_F(CcvLink, EnqIsAnsweredWithAckAndTopBitsAreCleared) {
    Play([](zttest::PtyTerminal& t) {
        t.Write(kEnq);
        EXPECT_EQ(t.Read(1), kAck);
        // The same frame with every byte's parity bit set: a line that keeps
        // the eighth bit still yields the characters.
        std::string f = Frame(Answer('0', "CK"));
        for (char& c : f) c = static_cast<char>(c | 0x80);
        t.Write(f);
        EXPECT_EQ(t.Read(1), kAck);
    });
    std::unique_ptr<char[]> data;
    int length = 0;
    ASSERT_EQ(comm.Ontvang(data, length), 0);
    EXPECT_EQ(std::string(data.get(), static_cast<size_t>(length)), Answer('0', "CK"));
}

TEST_F(CcvLink, SilenceGivesFDAndAClosedPortRaises) {
    sys::ManualClock clock;
    sys::ScopedClock scope(clock);
    {
        Ticker ticker(clock, 500);
        std::unique_ptr<char[]> data;
        int length = 0;
        EXPECT_EQ(comm.Ontvang(data, length), 0xFD);
    }
    comm.Close();
    char b = 0;
    try {
        comm.Read(&b, 1);
        ADD_FAILURE() << "read on a closed port";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Read: Port not open");
    }
    try {
        comm.Write(&b, 1);
        ADD_FAILURE() << "write on a closed port";
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "Write: Port not open");
    }
}

class CcvPayment : public TerminalTest {
protected:
    // Runs one payment: checks the window before the request, lets its timer
    // start the payment, notes the outcome and closes with "Sluiten".
    int Pay(int port, double amount, const AnsiString& description = "") {
        driver.expectModal<TStatusForm>([&](TStatusForm* f) {
            EXPECT_EQ(f->lblStatus->Caption(), "Initialiseren");
            EXPECT_FALSE(f->btnSluiten->Enabled());
            EXPECT_FALSE(f->CloseQuery()) << "closing is refused while the payment runs";
            ASSERT_NE(f->Achtergrond(), nullptr);
            EXPECT_TRUE(f->Achtergrond()->Visible()) << "the screen is dimmed behind the window";
            EXPECT_EQ(f->Achtergrond()->WindowState(), wsMaximized);
            caption = f->Caption();
            amountShown = f->lblBedrag->Caption();
            driver.advance(100);
            status = f->lblStatus->Caption();
            colour = f->lblStatus->Font()->Color();
            if (f->ModalResult() == mrNone) {
                EXPECT_TRUE(f->CloseQuery());
                driver.click(f->btnSluiten);
            }
        });
        int result = DoeCcvBetaling(port, amount, description);
        EXPECT_EQ(driver.pendingExpectations(), 0);
        return result;
    }
    TestDriver driver;
    AnsiString status, caption, amountShown;
    TColor colour = 0;
};

TEST_F(CcvPayment, AnswerTable) {
    struct Row {
        std::string answer;
        int result;
        const char* status;
        TColor colour;
    } rows[] = {
        {Answer('0'), 0, "Betaling akkoord", 0x008000},
        {Answer('0', "  "), 1, "Betaling akkoord", 0x008000},
        {Answer('0', "CK"), 2, "Betaling akkoord", 0x008000},
        {Answer('0', "VI"), 3, "Betaling akkoord", 0x008000},
        {Answer('0', "EC"), 3, "Betaling akkoord", 0x008000},
        {Answer('0', "MX"), 3, "Betaling akkoord", 0x008000},
        {Answer('0', "DC"), 3, "Betaling akkoord", 0x008000},
        {Answer('0', "JC"), 3, "Betaling akkoord", 0x008000},
        {Answer('0', "XX"), 0, "Betaling akkoord", 0x008000},
        {Answer('1'), -1, "Betaling NIET akkoord", 0x000080},
        {Answer('2'), -2, "Incorrecte valuta", 0x000080},
        {Answer('3'), -2, "Incorrecte product informatie", 0x000080},
        {Answer('4'), -2, "Prijs per liter controle mislukt", 0x000080},
        {Answer('5'), -2, "Totaalbedrag ongelijk aan som van subtotalen", 0x000080},
        {Answer('6'), -2, "Syntax fout", 0x000080},
        {Answer('7'), -2, "Bedrag niet toegestaan", 0x000080},
        {Answer('8'), -2, "Bedrag te hoog (> 99999,99)", 0x000080},
        {Answer('9'), -2, "Foutief versienummer", 0x000080},
        {Answer('A'), -2, "Obekende fout opgetreden A", 0x000080},
        {Answer('1', "VI"), -1, "Betaling NIET akkoord", 0x000080},
        {"00X1" + Answer('0').substr(4), -2, "Onverwachte data ontvangen.", 0x000080},
    };
    for (const Row& r : rows) {
        Play([&r](zttest::PtyTerminal& t) {
            EXPECT_EQ(t.ReadUntil(EndsFrame), Frame(kRequest1234));
            t.Write(kAck);
            t.Write(Frame(r.answer));
            EXPECT_EQ(t.Read(1), kAck);
        });
        EXPECT_EQ(Pay(kComNr, 12.34, "\"Tafel 4\""), r.result) << r.answer;
        Join();
        EXPECT_EQ(status, r.status) << r.answer;
        EXPECT_EQ(colour, r.colour) << r.answer;
        EXPECT_EQ(caption, "\"Tafel 4\"");
        EXPECT_EQ(amountShown, "12,34");
    }
}

TEST_F(CcvPayment, NoAnswerWithin185SecondsGivesMinusTwo) {
    Play([this](zttest::PtyTerminal& t) {
        EXPECT_EQ(t.ReadUntil(EndsFrame), Frame(kRequest1234));
        t.Write(kAck);
        Ticker ticker(driver.clock(), 1000);
        // Until the window gives up: nothing more is sent to the terminal.
        EXPECT_EQ(t.ReadAll(1500), "");
    });
    const uint64_t start = GetTickCount64();
    EXPECT_EQ(Pay(kComNr, 12.34), -2);
    EXPECT_GT(GetTickCount64() - start, 185000u);
    EXPECT_EQ(status, "Transactie duurt te lang.");
}

TEST_F(CcvPayment, SendFailures) {
    Play([this](zttest::PtyTerminal& t) {
        EXPECT_EQ(t.ReadUntil(EndsFrame), Frame(kRequest1234));
        Ticker ticker(driver.clock(), 500);
        EXPECT_EQ(t.ReadAll(800), "");
    });
    EXPECT_EQ(Pay(kComNr, 12.34), -2);
    EXPECT_EQ(status, "Time-out, in communicatie!");
    Join();

    Play([](zttest::PtyTerminal& t) {
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(t.ReadUntil(EndsFrame), Frame(kRequest1234));
            t.Write(kNak);
        }
    });
    EXPECT_EQ(Pay(kComNr, 12.34), -2);
    EXPECT_EQ(status, "Communicatie fout.");
}

TEST_F(CcvPayment, BadAmountPortZeroAndMissingPort) {
    EXPECT_EQ(Pay(kComNr, 100000), -1);
    EXPECT_EQ(status, "Ongeldig bedrag (max 99.999,99)");
    EXPECT_EQ(colour, 0x000080);
    EXPECT_EQ(term.ReadAll(200), "") << "nothing sent";

    EXPECT_EQ(Pay(kComNr, 0), -1);
    EXPECT_EQ(status, "Ongeldig bedrag (max 99.999,99)");

    EXPECT_EQ(Pay(0, 12.34), -2) << "port 0 closes the window at once";

    // A port listed for a device that is not there.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string com = "COM" + std::to_string(kComNr + 1);
    RegSetValueEx(key, "/nonexistent/ttyCcv", 0, REG_SZ, reinterpret_cast<const BYTE*>(com.c_str()),
                  static_cast<DWORD>(com.size() + 1));
    RegCloseKey(key);
    EXPECT_EQ(Pay(kComNr + 1, 12.34), -2);
    EXPECT_EQ(status, "Kan COM-poort niet initialiseren.");
}

TEST(CcvTranslation, ExtractHandsOverTheWindowTexts) {
    TestDriver driver;
    static std::vector<std::string> texts;
    texts.clear();
    EXPECT_TRUE(ExtractStringEntry_orvccv(
        [](const AnsiString&, const AnsiString& tekst) { texts.push_back(tekst.str()); }));
    auto has = [](const char* t) { return std::find(texts.begin(), texts.end(), t) != texts.end(); };
    EXPECT_TRUE(has("Sluiten"));
    EXPECT_TRUE(has("Bedrag:"));
    EXPECT_TRUE(has("Elektronische betaling"));
}

}  // namespace

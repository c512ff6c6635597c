#include "Devudo/IProtectZelto.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "testsupport/Eventually.h"
#include "testsupport/LoopbackMaster.h"

using namespace Devudo;
using zttest::LoopbackMaster;

namespace {

// iProtect's query service played by the loopback peer: every query gets the
// answer the test set.
class IProtectTest : public ::testing::Test {
protected:
    void SetUp() override {
        peer_.SetHandler([this](const LoopbackMaster::Request&) { return LoopbackMaster::Reply{answer_}; });
        client_.Timeouts.LineSeconds = 2;
    }
    void ConnectWith(const std::string& answer) {
        answer_ = answer;
        client_.Connect("127.0.0.1", peer_.Port());
    }
    std::string answer_;
    LoopbackMaster peer_;
    IProtectZelto client_;
};

std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const EiProtectZelto& e) {
        return e.Message.str();
    }
    return "(nothing raised)";
}

}  // namespace

TEST_F(IProtectTest, AnswerTableEdgeCases) {
    struct Row {
        const char* why;
        std::string answer;
        std::function<void(IProtectZelto&)> check;
    };
    const std::vector<Row> rows = {
        {"no columns and no rows", "RESULT OK\n\n",
         [](IProtectZelto& q) {
             EXPECT_FALSE(q.First());
             EXPECT_EQ(q.GetColCount(), 0);
             EXPECT_EQ(q.GetRowCount(), 0);
         }},
        {"line order does not matter, other lines are skipped",
         "RESULT OK\nRCD\t1\tnull\nOVERIG\tx\nCOLTYPES\tINTEGER\tCHARACTER\nCOLNAMES\tid\tnaam\n\n",
         [](IProtectZelto& q) {
             ASSERT_TRUE(q.First());
             EXPECT_EQ(q.GetColCount(), 2);
             EXPECT_EQ(q.GetColumnIndex("naam"), 1);
             EXPECT_EQ(q.GetColumnIndex("onbekend"), -1);
             EXPECT_EQ(q.GetField("id").str(), "1");
             EXPECT_TRUE(q.IsNull("naam"));
         }},
        {"quoted CHARACTER with escapes; other types as received",
         "RESULT OK\nCOLNAMES\tc\tv\nCOLTYPES\tCHARACTER\tVARCHAR\nRCD\t\"a\\tb\\nc\"\t\"a\\tb\"\n\n",
         [](IProtectZelto& q) {
             ASSERT_TRUE(q.First());
             EXPECT_EQ(q.GetField("c").str(), "a\tb\nc");
             EXPECT_EQ(q.GetField(1).str(), "\"a\\tb\"");
         }},
        {"null CHARACTER is empty, null of another type is \"null\"",
         "RESULT OK\nCOLNAMES\tc\ti\nCOLTYPES\tCHARACTER\tINTEGER\nRCD\tnull\tnull\n\n",
         [](IProtectZelto& q) {
             ASSERT_TRUE(q.First());
             EXPECT_EQ(q.GetField("c").str(), "");
             EXPECT_EQ(q.GetField("i").str(), "null");
             EXPECT_EQ(q.GetFieldAsInt("i"), 0);
             EXPECT_FALSE(q.GetFieldAsBool("i"));
             EXPECT_EQ(static_cast<double>(q.GetFieldAsDate("i")), 0.0);
         }},
        {"a lone quote comes back empty", "RESULT OK\nCOLNAMES\tc\nCOLTYPES\tCHARACTER\nRCD\t\"\n\n",
         [](IProtectZelto& q) {
             ASSERT_TRUE(q.First());
             EXPECT_EQ(q.GetField("c").str(), "");
         }},
        {"Next at the end stays at the row count", "RESULT OK\nCOLNAMES\tn\nRCD\t1\nRCD\t2\n\n",
         [](IProtectZelto& q) {
             ASSERT_TRUE(q.First());
             EXPECT_TRUE(q.Next());
             EXPECT_EQ(q.GetField("n").str(), "2");
             EXPECT_FALSE(q.Next());
             EXPECT_EQ(q.GetCurrentRow(), 2);
             EXPECT_FALSE(q.Next());
             EXPECT_EQ(q.GetCurrentRow(), 2);
             EXPECT_EQ(Message([&] { q.GetField("n"); }), "Ongeldige kolomindex");
         }},
        {"a repeated column name keeps its first position", "RESULT OK\nCOLNAMES\tx\tx\nRCD\ta\tb\n\n",
         [](IProtectZelto& q) {
             ASSERT_TRUE(q.First());
             EXPECT_EQ(q.GetField("x").str(), "a");
         }},
        {"typed fields and their failures",
         "RESULT OK\nCOLNAMES\tb\td\ti\tbad\tdag\nRCD\t1\t2026-12-18 00:00\t-42\tx1\t2026-02-30\n\n",
         [](IProtectZelto& q) {
             ASSERT_TRUE(q.First());
             EXPECT_TRUE(q.GetFieldAsBool("b"));
             EXPECT_EQ(static_cast<double>(q.GetFieldAsDate("d")),
                       static_cast<double>(EncodeDate(2026, 12, 18)));
             EXPECT_EQ(q.GetFieldAsInt("i"), -42);
             EXPECT_THROW(q.GetFieldAsInt("bad"), EConvertError);
             EXPECT_THROW(q.GetFieldAsDate("dag"), EConvertError);
             EXPECT_EQ(Message([&] { q.GetField("geen"); }), "Kolomnaam niet gevonden.");
             EXPECT_EQ(Message([&] { q.GetField(5); }), "Ongeldige kolomindex");
             EXPECT_EQ(Message([&] { q.GetField(-1); }), "Ongeldige kolomindex");
         }},
        {"two error lines are joined and the table is empty", "RESULT ERR\nfout een\nfout twee\n\n",
         [](IProtectZelto& q) {
             // The answer is read again by a second query below.
             (void)q;
         }},
    };
    ConnectWith("");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        answer_ = row.answer;
        if (row.answer.rfind("RESULT OK", 0) == 0) {
            client_.Query("SELECT 1");
            row.check(client_);
        } else {
            EXPECT_EQ(Message([&] { client_.Query("SELECT 1"); }), "fout eenfout twee");
            EXPECT_EQ(client_.GetColCount(), 0);
            EXPECT_EQ(client_.GetRowCount(), 0);
        }
    }
    EXPECT_EQ(IProtectZelto::UnescapeString("\"").str(), "");
    EXPECT_EQ(IProtectZelto::UnescapeString("\"ab").str(), "\"ab");
    EXPECT_EQ(IProtectZelto::UnescapeString("").str(), "");
}

TEST_F(IProtectTest, LookupsSendTheirQueriesAndFillTheRecords) {
    ConnectWith(
        "RESULT OK\nCOLNAMES\taccesskeyid\tpersonid\tvalid\tstartdate\tenddate\tunlimited\n"
        "COLTYPES\tINTEGER\tINTEGER\tBOOLEAN\tDATE\tDATE\tBOOLEAN\n"
        "RCD\t501\t77\t1\t2026-01-01\tnull\t0\nRCD\t502\t78\t0\tnull\tnull\t1\n\n");
    AccessKey key;
    ASSERT_TRUE(LoadAccessKey(client_, 3, "00A1f9", key));
    EXPECT_EQ(key.AccessKeyId, 501);
    EXPECT_EQ(key.CardClassId, 3);
    EXPECT_EQ(key.Rcn.str(), "00A1f9");
    EXPECT_FALSE(key.PersonIdIsNull);
    EXPECT_EQ(key.PersonId, 77);
    EXPECT_TRUE(key.Valid);
    EXPECT_EQ(static_cast<double>(key.StartDate), static_cast<double>(EncodeDate(2026, 1, 1)));
    EXPECT_EQ(static_cast<double>(key.EndDate), 0.0);
    EXPECT_FALSE(key.Unlimited);

    // A key without a person leaves the person id as it was.
    answer_ =
        "RESULT OK\nCOLNAMES\taccesskeyid\tpersonid\tvalid\tstartdate\tenddate\tunlimited\n"
        "RCD\tnull\tnull\t0\tnull\tnull\t1\n\n";
    AccessKey keyless;
    keyless.PersonId = 1234;
    ASSERT_TRUE(LoadAccessKey(client_, 3, "12", keyless));
    EXPECT_TRUE(keyless.PersonIdIsNull);
    EXPECT_EQ(keyless.PersonId, 1234);
    EXPECT_EQ(keyless.AccessKeyId, 0);
    EXPECT_TRUE(keyless.Unlimited);

    struct Name {
        const char* prefix;
        const char* firstname;
        const char* display;
    };
    for (const Name& n : std::vector<Name>{{"van der", "Jan", "Berg, van der Jan"},
                                           {"null", "Jan", "Berg Jan"},
                                           {"null", "null", "Berg"},
                                           {"de", "null", "Berg, de"}}) {
        answer_ = std::string(
                      "RESULT OK\nCOLNAMES\tfirstname\tprefix\tname\thomeaddress\thomezip\thomecity\n"
                      "COLTYPES\tCHARACTER\tCHARACTER\tCHARACTER\tCHARACTER\tCHARACTER\tCHARACTER\n"
                      "RCD\t") +
                  n.firstname + "\t" + n.prefix + "\tBerg\t\"Dorpsstraat 1\"\t1234 AB\tnull\n\n";
        Person p;
        ASSERT_TRUE(LoadPerson(client_, 77, p));
        EXPECT_EQ(p.Name.str(), n.display);
        EXPECT_EQ(p.PersonId, 77);
        EXPECT_EQ(p.HomeAddress.str(), "Dorpsstraat 1");
        EXPECT_EQ(p.HomeZip.str(), "1234 AB");
        EXPECT_EQ(p.HomeCity.str(), "");
    }
    answer_ = "RESULT OK\n\n";
    Person none;
    EXPECT_FALSE(LoadPerson(client_, 5, none));
    AccessKey nokey;
    EXPECT_FALSE(LoadAccessKey(client_, 1, "ff", nokey));

    const std::string accessQuery =
        "SELECT accesskeyid,personid,valid,startdate,enddate,unlimited FROM accesskey WHERE cardclassid=3 "
        "AND "
        "rcn='00A1f9'";
    const std::string personQuery =
        "SELECT firstname, prefix, name, homeaddress, homezip, homecity FROM person WHERE personid=77";
    const std::string received = peer_.Received(0);
    EXPECT_EQ(received.substr(0, accessQuery.size() + 2), accessQuery + "\n\n");
    EXPECT_NE(received.find("\n\n" + personQuery + "\n\n"), std::string::npos) << received;
}

TEST_F(IProtectTest, ACardNumberThatIsNoNumberIsRefusedBeforeAnythingIsSent) {
    ConnectWith("RESULT OK\n\n");
    for (const char* rcn : {"1' OR '1'='1", "12 34", "0x1f", "g1", "1;"}) {
        AccessKey key;
        EXPECT_EQ(Message([&] { LoadAccessKey(client_, 1, rcn, key); }).rfind("Ongeldig kaartnummer", 0), 0u)
            << rcn;
    }
    AccessKey key;
    EXPECT_FALSE(LoadAccessKey(client_, 1, "0123456789abcdefABCDEF", key));
    ASSERT_TRUE(peer_.WaitForRequests(1));
    EXPECT_EQ(peer_.Requests().size(), 1u);
}

TEST_F(IProtectTest, ConnectionFailuresAndOversizedAnswers) {
    {
        LoopbackMaster gone;
        const uint16_t port = gone.Port();
        gone.Refuse();
        IProtectZelto q;
        EXPECT_EQ(Message([&] { q.Connect("127.0.0.1", port); }),
                  "Kan geen verbinding maken met iProtectZelto.");
    }
    // A connection the peer closes: the first line reads empty, the error text is empty.
    peer_.SetHandler([](const LoopbackMaster::Request&) {
        return LoopbackMaster::Reply{"", LoopbackMaster::After::Close};
    });
    client_.Connect("127.0.0.1", peer_.Port());
    EXPECT_EQ(Message([&] { client_.Query("SELECT 1"); }), "");

    struct Row {
        const char* why;
        std::string answer;
        const char* error;
    };
    const std::string longLine(IProtectZelto::MaxLineBytes + 1, 'x');
    std::string huge = "RESULT OK\nCOLNAMES\tc\n";
    const std::string rcd = "RCD\t" + std::string(60000, 'y') + "\n";
    while (huge.size() <= IProtectZelto::MaxAnswerBytes) huge += rcd;
    const std::vector<Row> rows = {
        {"a line longer than allowed", "RESULT OK\nRCD\t" + longLine + "\n\n",
         "Regel van iProtectZelto te lang."},
        {"an answer larger than allowed", huge + "\n", "Antwoord van iProtectZelto te groot."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.why);
        LoopbackMaster peer;
        const std::string answer = row.answer;
        peer.SetHandler([answer](const LoopbackMaster::Request&) { return LoopbackMaster::Reply{answer}; });
        IProtectZelto q;
        q.Connect("127.0.0.1", peer.Port());
        EXPECT_EQ(Message([&] { q.Query("SELECT 1"); }), row.error);
        EXPECT_EQ(q.GetRowCount(), 0);
    }
}

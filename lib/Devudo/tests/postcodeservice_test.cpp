#include "Devudo/PostcodeService.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "Zelto/formats/XmlWrapper.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/GlobalSettings.h"
#include "ZltCurl/ZltCurlEasy.h"
#include "proxy_fixture.h"
#include "testsupport/LoopbackHttpServer.h"

using namespace Devudo;
using zttest::HttpOk;
using zttest::HttpReply;
using zttest::HttpRequest;
using zttest::LoopbackHttpServer;

namespace {

class PostcodeTest : public devudotest::TillTest {
protected:
    void SetUp() override {
        TillTest::SetUp();
        Global("Actief", "1");
        Global("URL", peer_.Url("/postcode/search/postcode/"));
    }
    void TearDown() override {
        ztlib::g_ProductName = "ZeltoFB";
        TillTest::TearDown();
    }
    static void Global(const char* key, const std::string& value) {
        ztlib::GlobalSettings("PostcodeService").WriteString(key, AnsiString(value));
    }
    // The till program reads its own "services"/"postcode" settings on top.
    void AsTill() {
        ztlib::g_ProductName = "Orvane";
        ztlib::MachineSettings("Admin").WriteInteger("Zadir", 12);
        Devudo::ZadirSession::ResetForTest();
        ClearSettings();
    }
    void Answer(const std::string& xml) { raw_ = HttpOk(xml, "Content-Type: application/xml\r\n"); }

    std::string raw_ = HttpOk("<result/>");
    LoopbackHttpServer peer_{[this](const HttpRequest&) { return HttpReply{{0, raw_}}; }};
};

TEST_F(PostcodeTest, TheAnswerFillsTheResultAndTheRequestAsksForXml) {
    Answer(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
        "<result><postcode>1234AB</postcode><onbekend>x</onbekend><city>Zundert</city>"
        "<streets><street>Markt</street><street/><!-- c --><street>Kerkstraat</street></streets>"
        "<areacode>076</areacode><streets><street>Molenweg</street></streets>"
        "<city>Rijsbergen</city></result>");
    const PostcodeSearchResult r = PostcodeService_SearchPostcode("1234AB");
    EXPECT_EQ(r.Postcode, "1234AB");
    EXPECT_EQ(r.City, "Rijsbergen");  // the later element wins
    EXPECT_EQ(r.Areacode, "076");
    EXPECT_EQ(r.Streets, (std::vector<AnsiString>{"Markt", "Kerkstraat", "Molenweg"}));
    const HttpRequest request = peer_.Requests().back();
    EXPECT_EQ(request.method, "GET");
    EXPECT_EQ(request.target, "/postcode/search/postcode/1234AB");
    EXPECT_EQ(request.headers.at("accept"), "application/xml");

    Answer("<result/>");
    const PostcodeSearchResult empty = PostcodeService_SearchPostcode("1234AB");
    EXPECT_TRUE(empty.Postcode.IsEmpty() && empty.City.IsEmpty() && empty.Areacode.IsEmpty() &&
                empty.Streets.empty());
}

TEST_F(PostcodeTest, OffOrWithoutAddressNothingIsSent) {
    EXPECT_TRUE(PostcodeService_IsActief());
    Global("Actief", "0");
    EXPECT_FALSE(PostcodeService_IsActief());
    EXPECT_TRUE(PostcodeService_SearchPostcode("1234AB").Streets.empty());
    Global("Actief", "1");
    Global("URL", "");
    EXPECT_FALSE(PostcodeService_IsActief());
    EXPECT_TRUE(PostcodeService_SearchPostcode("1234AB").Postcode.IsEmpty());
    EXPECT_TRUE(peer_.Requests().empty());
}

TEST_F(PostcodeTest, TheTillsOwnSettingsWinBothWays) {
    Global("Actief", "0");
    AsTill();
    TillSetting("services", "postcode", "actief", "1");
    EXPECT_TRUE(PostcodeService_IsActief());
    Answer("<result><postcode>9999ZZ</postcode></result>");
    EXPECT_EQ(PostcodeService_SearchPostcode("9999ZZ").Postcode, "9999ZZ");
    EXPECT_EQ(peer_.Requests().size(), 1u);

    Global("Actief", "1");
    TillSetting("services", "postcode", "actief", "0");
    EXPECT_FALSE(PostcodeService_IsActief());
    EXPECT_TRUE(PostcodeService_SearchPostcode("9999ZZ").Postcode.IsEmpty());
    EXPECT_EQ(peer_.Requests().size(), 1u);

    // Another address for this till alone.
    LoopbackHttpServer eigen(HttpOk("<result><city>Eigen</city></result>"));
    TillSetting("services", "postcode", "actief", "1");
    TillSetting("services", "postcode", "URL", eigen.Url("/pc/"));
    EXPECT_EQ(PostcodeService_SearchPostcode("1111AA").City, "Eigen");
    EXPECT_EQ(eigen.Requests().back().target, "/pc/1111AA");

    // Outside the till program the till's settings are not read.
    ztlib::g_ProductName = "ZeltoFB";
    Global("Actief", "0");
    EXPECT_FALSE(PostcodeService_IsActief());
}

TEST_F(PostcodeTest, CapitalsFollowTheTillsLettersAfterConversion) {
    // "é" and "ß" as UTF-8 from the service.
    Answer(
        "<result><postcode>1234ab</postcode><city>Caf\xc3\xa9 Hoek</city>"
        "<streets><street>Stra\xc3\x9f"
        "e \xc3\xa9\xc3\xa9n</street></streets><areacode>x1</areacode></result>");
    PostcodeSearchResult r = PostcodeService_SearchPostcode("1234AB");
    EXPECT_EQ(r.City, "Caf\xe9 Hoek");  // in the till's code page
    EXPECT_EQ(r.Streets, (std::vector<AnsiString>{"Stra\xdf"
                                                  "e \xe9\xe9n"}));

    Global("PlaatsHoofdLetters", "1");
    r = PostcodeService_SearchPostcode("1234AB");
    EXPECT_EQ(r.City, "CAF\xc9 HOEK");
    EXPECT_EQ(r.Streets, (std::vector<AnsiString>{"Stra\xdf"
                                                  "e \xe9\xe9n"}));
    EXPECT_EQ(r.Postcode, "1234ab");  // never changed
    EXPECT_EQ(r.Areacode, "x1");

    Global("AdresHoofdLetters", "1");
    Global("PlaatsHoofdLetters", "0");
    r = PostcodeService_SearchPostcode("1234AB");
    EXPECT_EQ(r.City, "Caf\xe9 Hoek");
    EXPECT_EQ(r.Streets, (std::vector<AnsiString>{"STRA\xdf"
                                                  "E \xc9\xc9N"}));
}

TEST_F(PostcodeTest, FailuresSayWhatWentWrong) {
    auto message = [](const AnsiString& postcode) -> std::string {
        try {
            PostcodeService_SearchPostcode(postcode);
            return "geen fout";
        } catch (const EPostcodeService& e) {
            return "EPostcodeService: " + e.Message.str();
        } catch (const Exception& e) {
            return std::string(e.ClassName()) + ": " + e.Message.str();
        }
    };
    raw_ = "HTTP/1.1 404 Not Found\r\nContent-Length: 37\r\n\r\n<result><city>Zundert</city></result>";
    EXPECT_EQ(message("1234AB"),
              "EPostcodeService: Postcode service communication error, got HTTP error 404 Not Found");
    Answer("<error>Postcode onbekend</error>");
    EXPECT_EQ(
        message("0000XX"),
        "EPostcodeService: De postcode service heeft de volgende fout geretourneerd: Postcode onbekend");
    Answer("<error/>");
    EXPECT_EQ(message("0000XX"), "XMLException: Ongeldige node");
    Answer("<antwoord><city>x</city></antwoord>");
    EXPECT_EQ(message("1234AB"), "EPostcodeService: Antwoord van postcode service heeft ongeldige opmaak.");
    Answer("<RESULT/>");  // names are compared exactly
    EXPECT_EQ(message("1234AB"), "EPostcodeService: Antwoord van postcode service heeft ongeldige opmaak.");
    Answer("geen xml");
    EXPECT_EQ(message("1234AB"), "XMLException: Geen root element");

    zttest::RefusingPort nobody;
    Global("URL", nobody.Url());
    EXPECT_EQ(message("1234AB").rfind("ECurlError: ", 0), 0u);
}

TEST_F(PostcodeTest, ThePostcodeIsEscapedIntoTheAddress) {
    Answer("<result/>");
    PostcodeService_SearchPostcode("1234AB");
    PostcodeService_SearchPostcode("1234 AB/../x?y=1#");
    const std::vector<HttpRequest> requests = peer_.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].target, "/postcode/search/postcode/1234AB");
    EXPECT_EQ(requests[1].target, "/postcode/search/postcode/1234%20AB%2F..%2Fx%3Fy%3D1%23");
}

TEST_F(PostcodeTest, AStallingServiceFailsWithinItsTimeOut) {
    Global("Timeout", "1");
    LoopbackHttpServer stil([](const HttpRequest&) { return HttpReply{{20000, HttpOk("<result/>")}}; });
    Global("URL", stil.Url("/"));
    const auto start = std::chrono::steady_clock::now();
    try {
        PostcodeService_SearchPostcode("1234AB");
        ADD_FAILURE() << "no time-out";
    } catch (const ZltCurl::ECurlError& e) {
        EXPECT_EQ(e.getCurlError(), CURLE_OPERATION_TIMEDOUT);
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace

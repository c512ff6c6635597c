#include "Devudo/ProxyComm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "ZltCurl/ZltCurlEasy.h"
#include "proxy_fixture.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "testsupport/LoopbackHttpServer.h"

using namespace Devudo;
using zttest::HttpOk;
using zttest::HttpReply;
using zttest::HttpRequest;
using zttest::LoopbackHttpServer;

namespace {

std::string Esc(const std::string& text) {
    return ZltCurl::ZltCurlEasy::Escape(text);
}

// A proxy that answers every request with one body (or raw reply).
class ProxyClientTest : public devudotest::TillTest {
protected:
    void Answer(const std::string& body) { raw_ = HttpOk(body); }
    void AnswerRaw(const std::string& raw) { raw_ = raw; }
    std::vector<HttpRequest> Requests() const { return peer_.Requests(); }
    HttpRequest Last() const {
        auto all = peer_.Requests();
        EXPECT_FALSE(all.empty());
        return all.empty() ? HttpRequest() : all.back();
    }
    void SetUp() override {
        TillTest::SetUp();
        proxy_.SetBaseUrl(peer_.Url("/proxy"));
    }

    std::string raw_ = HttpOk("OK\t");
    LoopbackHttpServer peer_{[this](const HttpRequest&) { return HttpReply{{0, raw_}}; }};
    ProxyComm proxy_{1024};
};

const std::string kXml = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";

TEST_F(ProxyClientTest, OrderBodiesGoOutByteForByte) {
    const std::vector<WalletOrderRegel> lines = {
        {2, "1001", "Cola", 5.0, 21},
        // "&", "<" and the euro sign (0x80 in the till's code page).
        {1, "2002", "Friet & mayo <groot> \x80", -3.5, 9.5},
    };
    const std::string order =
        kXml +
        "<order><lines>"
        "<line><numberOfProducts>2</numberOfProducts><productId>1001</productId>"
        "<productDescription>Cola</productDescription><totalAmount>5.00</totalAmount>"
        "<vat>21</vat></line>"
        "<line><numberOfProducts>1</numberOfProducts><productId>2002</productId>"
        "<productDescription>Friet &amp; mayo &lt;groot&gt; &#8364;</productDescription>"
        "<totalAmount>-3.50</totalAmount><vat>9,5</vat></line>"
        "</lines></order>\n";

    Answer("OK\tORD1");
    EXPECT_EQ(proxy_.PlaatsBestelling("S-1", lines), "ORD1");
    HttpRequest r = Last();
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/proxy");
    EXPECT_EQ(r.body, "action=placeOrder&sessionId=S-1&order=" + Esc(order));
    EXPECT_EQ(r.headers.count("expect"), 0u);
    EXPECT_EQ(r.headers["content-type"], "application/x-www-form-urlencoded");

    Answer("OK\tCRED1");
    EXPECT_EQ(proxy_.PlaatsCreditBestelling("S-1", "T.77", {lines[0]}), "CRED1");
    EXPECT_EQ(Last().body,
              "action=placeOrder&sessionId=S-1&transactionId=T.77&order=" +
                  Esc(kXml + "<order><lines><line><numberOfProducts>2</numberOfProducts>"
                             "<productId>1001</productId><productDescription>Cola</productDescription>"
                             "<totalAmount>5.00</totalAmount><vat>21</vat></line></lines></order>\n"));
    EXPECT_EQ(proxy_.GetLaatsteActie(), "placeOrder");
}

TEST_F(ProxyClientTest, IdsAreEscapedSoTheyCannotAddFields) {
    Answer("OK\tX");
    proxy_.PlaatsBestelling("", {});  // no session: an empty id
    EXPECT_EQ(Last().body, "action=placeOrder&sessionId=&order=" + Esc(kXml + "<order><lines/></order>\n"));

    proxy_.PlaatsCreditBestelling("a&b=c", "t&amount=0", {});
    EXPECT_EQ(Last().body, "action=placeOrder&sessionId=a%26b%3Dc&transactionId=t%26amount%3D0&order=" +
                               Esc(kXml + "<order><lines/></order>\n"));
    proxy_.CancelSessie("x&y");
    EXPECT_EQ(Last().body, "action=cancelSession&sessionId=x%26y");
    proxy_.CancelSessie("");
    EXPECT_EQ(Last().body, "action=cancelSession&sessionId=");
}

TEST_F(ProxyClientTest, DeliveryLinesRepeatPerUnitAndTheOtherActionsSendTheirFields) {
    Answer("OK\tDEL1\t  wallet 9  ");
    AnsiString extra = "oud";
    EXPECT_EQ(
        proxy_.MaakDelivery({{7, 3, "Opwaarderen \x80", 10}, {8, 0, "Niets", 5}, {9, -1, "Min", 5}}, extra),
        "DEL1");
    EXPECT_EQ(extra, "wallet 9");
    std::string line =
        "<line><id>7</id><count>1</count><description>Opwaarderen &#8364;</description><value>10.00</value>"
        "<itemtype>MONETARY</itemtype></line>";
    EXPECT_EQ(Last().body,
              "action=registerLocalDeliveryCashRegister&delivery=" +
                  Esc(kXml + "<delivery><lines>" + line + line + line + "</lines></delivery>\n"));
    EXPECT_EQ(Last().headers.count("expect"), 0u);

    struct Row {
        const char* why;
        std::function<void(ProxyComm&)> call;
        std::string body;
    };
    const Row rows[] = {
        {"session information", [](ProxyComm& p) { p.GetSessieInformatie(); }, "action=requestSession"},
        {"pending deliveries", [](ProxyComm& p) { p.GetPendingLocalDeliveries(); },
         "action=getPendingLocalDeliveries"},
        {"revokable sales", [](ProxyComm& p) { p.GetRevokableProductSales("s 1"); },
         "action=getRevokableProductSales&sessionId=s%201"},
        {"select for hand-out", [](ProxyComm& p) { p.SelectDeliveryItemForHandout("D/1"); },
         "action=selectDeliveryItemForHandout&deliveryItemId=D%2F1"},
        {"maximum balance", [](ProxyComm& p) { p.GetCardMaxBalance(); }, "action=getCardMaxBalance"},
        {"version", [](ProxyComm& p) { p.GetCurrentProxyVersion(); }, "action=version"},
        {"cancel", [](ProxyComm& p) { p.CancelSessie("S9"); }, "action=cancelSession&sessionId=S9"},
    };
    Answer("OK\t0");
    for (const Row& row : rows) {
        row.call(proxy_);
        EXPECT_EQ(Last().body, row.body) << row.why;
        EXPECT_EQ(Last().headers.count("expect"), 0u) << row.why;
    }
}

TEST_F(ProxyClientTest, TheLocationCarriesTheTimeOutInWalletTwoOnly) {
    Answer("OK\teen\ttwee");
    AnsiString out1 = "x", out2 = "y";
    proxy_.SetWerkplekLocatie("Bar 1/Terras", out1, out2);
    EXPECT_EQ(Last().body, "action=updateLocation&location=Bar%201%2FTerras");
    EXPECT_EQ(out1, "een");
    EXPECT_EQ(out2, "twee");
    EXPECT_TRUE(ProxyComm::GetStatusLaatsteConnectie());

    proxy_.SetIsWallet2(true);
    Answer("OK\talleen");
    proxy_.SetWerkplekLocatie("Bar", out1, out2);
    EXPECT_EQ(Last().body, "action=updateLocation&location=Bar&timeout=30000");
    EXPECT_EQ(out1, "alleen");
    EXPECT_EQ(out2, "");

    TillSetting("CashRegisterProxy", "Proxy", "TimeOutMsec", "1500");
    proxy_.SetWerkplekLocatie("Bar", out1, out2);
    EXPECT_EQ(Last().body, "action=updateLocation&location=Bar&timeout=1500");
    EXPECT_EQ(proxy_.GetLaatsteActie(), "updateLocation");
}

// The body as the reply parser hands it on: every line ended by CR LF.
std::string Parsed(const std::string& body) {
    if (body.empty() || body.ends_with("\r\n")) return body;
    return body + "\r\n";
}

// What each operation makes of one answer body: "=" and its result, "E code|message"
// for a ProxyError with a code, "U" for the unexpected-answer error.
std::string Outcome(ProxyComm& proxy, const std::string& op, const std::string& body) {
    try {
        AnsiString a, b;
        if (op == "info") return "=" + proxy.GetSessieInformatie().str();
        if (op == "location") {
            proxy.SetWerkplekLocatie("L", a, b);
            return "=" + a.str() + "|" + b.str();
        }
        if (op == "pending") return "=" + std::to_string(proxy.GetPendingLocalDeliveries().size());
        if (op == "revokable") {
            WalletRevokableProductSales s = proxy.GetRevokableProductSales("S");
            return "=" + s.TransactionId.str() + "|" + std::to_string(s.Lines.size());
        }
        if (op == "select") return proxy.SelectDeliveryItemForHandout("D") ? "=true" : "=false";
        if (op == "max") return "=" + FloatToStr(proxy.GetCardMaxBalance()).str();
        if (op == "online") return proxy.GetOnlineStatus() ? "=true" : "=false";
        if (op == "delivery") {
            AnsiString id = proxy.MaakDelivery({}, a);
            return "=" + id.str() + "|" + a.str();
        }
        if (op == "order") return "=" + proxy.PlaatsBestelling("S", {}).str();
        if (op == "cancel") {
            proxy.CancelSessie("S");
            return "=";
        }
        if (op == "version") return "=" + proxy.GetCurrentProxyVersion().str();
        return "?";
    } catch (const ProxyError& e) {
        std::string unexpected = "Onverwacht antwoord: " + Parsed(body);
        if (op == "cancel") unexpected = "Onverwacht antwoord: " + AnsiString(body).TrimRight().str();
        if (e.getErrorCode().IsEmpty() && e.Message.str() == unexpected) return "U";
        return "E " + e.getErrorCode().str() + "|" + e.Message.str();
    }
}

TEST_F(ProxyClientTest, AnswersAreReadAlikeByEveryOperation) {
    proxy_.SetIsWallet2(true);  // so the online status is asked, and a maximum of 0 reads 150
    const std::vector<std::string> ops = {"info",   "location", "pending", "revokable", "select", "max",
                                          "online", "delivery", "order",   "cancel",    "version"};
    struct Row {
        const char* why;
        std::string body;
        std::vector<std::string> expected;  // per operation, in the order above
    };
    const std::string U = "U";
    const std::string e108 = "E 108|108 text", e108b = "E 108|text", e108c = "E 108|108";
    const Row rows[] = {
        {"OK alone: only the two that look at the first field",
         "OK",
         {U, U, U, U, "=true", "=150", "=false", U, U, "=", U}},
        {"OK and an empty field",
         "OK\t",
         {"=", "=|", "=0", "=|0", "=true", "=150", "=false", "=|", "=", "=", "="}},
        {"OKAY counts as OK by its first two characters only",
         "OKAY\tx",
         {U, U, U, U, "=true", "=150", "=false", U, U, U, U}},
        {"ERROR, code and text",
         "ERROR\t108\ttext",
         {e108, e108, e108, e108, e108, "=150", "=false", e108, e108, e108, e108}},
        {"ERROR, code and text in one field",
         "ERROR\t108 text",
         {e108b, e108b, e108b, e108b, e108b, "=150", "=false", e108b, e108b, e108b, e108b}},
        {"ERROR and a bare code",
         "ERROR\t108",
         {e108c, e108c, e108c, e108c, e108c, "=150", "=false", e108c, e108c, e108c, e108c}},
        {"garbage over two lines", "Storing\r\nbij proxy\r\n", {U, U, U, U, U, "=150", "=false", U, U, U, U}},
        {"nothing at all", "", {U, U, U, U, U, "=150", "=false", U, U, U, U}},
        {"the session is already gone: cancel is done",
         "ERROR\t104\tGeen sessie",
         {"E 104|104 Geen sessie", "E 104|104 Geen sessie", "E 104|104 Geen sessie", "E 104|104 Geen sessie",
          "E 104|104 Geen sessie", "=150", "=false", "E 104|104 Geen sessie", "E 104|104 Geen sessie", "=",
          "E 104|104 Geen sessie"}},
        {"online in any case, two fields and a version",
         "OK\tOnline\tx",
         {"=Online", "=Online|x", "=0", "=Online|0", "=true", "=150", "=true", "=Online|x", "=Online", "=",
          "=Online"}},
    };
    for (const Row& row : rows) {
        Answer(row.body);
        for (size_t i = 0; i < ops.size(); i++)
            EXPECT_EQ(Outcome(proxy_, ops[i], row.body), row.expected[i]) << row.why << " / " << ops[i];
    }
}

TEST_F(ProxyClientTest, AnotherStatusIsLoggedAndRefusedWithTheOperationsText) {
    proxy_.SetIsWallet2(true);
    AnswerRaw("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 2\r\n\r\nOK");
    struct Row {
        std::string op, log, text;
    };
    const Row rows[] = {
        {"info", "[ProxyComm::GetSessieInformatie] Onverwacht HTTP result: 503",
         "Proxycomm: Onbekende fout tijdens opvragen sessie informatie"},
        {"location", "[ProxyComm::SetWerkplekLocatie] Onverwacht HTTP result: 503",
         "Proxycomm: Onbekende fout tijdens instellen van locatie"},
        {"pending", "[ProxyComm::GetPendingLocalDeliveries] Onverwacht HTTP result: 503",
         "Proxycomm: Onbekende fout tijdens ophalen van lokale bestellingen."},
        {"revokable", "[ProxyComm::GetRevokableProductSales] Onverwacht HTTP result: 503",
         "Proxycomm: Onbekende fout tijdens ophalen van crediteerbare transacties."},
        {"select", "[ProxyComm::SelectDeliveryItemForHandout] Onverwacht HTTP result: 503",
         "Proxycomm: Onbekende fout tijdens selecteren van bestelling voor uitlevering."},
        {"max", "[ProxyComm::GetCardMaxBalance] Onverwacht HTTP result: 503",
         "Proxycomm: Onbekende fout tijdens opvragen van maximaal kaartsaldo."},
        {"online", "[ProxyComm::GetOnlineStatus] Onverwacht HTTP result: 503",
         "Proxycomm: Onbekende fout tijdens opvragen van online status."},
        {"delivery", "[ProxyComm::MaakDelivery] Onverwacht HTTP result: 503",
         "Proxycomm: Onbekende fout tijdens reserveren saldo."},
        {"order", "[ProxyComm::PlaatsBestelling] Onverwacht HTTP result: 503",
         "Proxycomm: Onbekende fout tijdens plaatsen van order"},
        {"cancel", "[ProxyComm::CancelSessie] Onverwacht HTTP result: 503",
         "Proxycomm: Onbekende fout tijdens annuleren van sessie"},
        {"version", "[ProxyComm::GetCurrentProxyVersion] Onverwacht HTTP result: 503",
         "Proxycomm: Onbekende fout tijdens opvragen huidige proxy versie"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(Outcome(proxy_, row.op, ""), "E |" + row.text) << row.op;
        EXPECT_NE(LogText().find(row.log), std::string::npos) << row.op;
    }
}

TEST_F(ProxyClientTest, ListsAreReadLineByLineAfterTheCount) {
    Answer(
        "OK\t2\r\n"
        "D1\t2026-12-18 14:05:09\t3\tTegoed\ttweede\t12.50\tTRUE\r\n"
        "D2\t2027/01/02T08.00.30\tgeen\tB\t\t1,5\tFALSE\r\n");
    std::vector<WalletUitgifteRegel> regels = proxy_.GetPendingLocalDeliveries();
    ASSERT_EQ(regels.size(), 2u);
    EXPECT_EQ(regels[0].DeliveryItemId, "D1");  // the LF of CR LF is gone
    EXPECT_DOUBLE_EQ(regels[0].DateTime, EncodeDate(2026, 12, 18) + EncodeTime(14, 5, 9, 0));
    EXPECT_EQ(regels[0].Number, 3);
    EXPECT_EQ(regels[0].Description, "Tegoed");
    EXPECT_EQ(regels[0].Text2, "tweede");
    EXPECT_DOUBLE_EQ(regels[0].Amount, 12.5);
    EXPECT_TRUE(regels[0].Flag);
    EXPECT_EQ(regels[1].DeliveryItemId, "D2");
    EXPECT_DOUBLE_EQ(regels[1].DateTime, EncodeDate(2027, 1, 2) + EncodeTime(8, 0, 30, 0));
    EXPECT_EQ(regels[1].Number, 0);
    EXPECT_DOUBLE_EQ(regels[1].Amount, 1.5);
    EXPECT_FALSE(regels[1].Flag);

    Answer("OK\t0\r\n");
    EXPECT_TRUE(proxy_.GetPendingLocalDeliveries().empty());

    // A date that cannot be read fails the list with the conversion error.
    Answer("OK\t1\r\nD1\t2026-13-40 00:00:00\t1\tx\ty\t1\tTRUE\r\n");
    EXPECT_THROW(proxy_.GetPendingLocalDeliveries(), EConvertError);
    Answer("OK\t1\r\nD1\tgisteren\t1\tx\ty\t1\tTRUE\r\n");
    EXPECT_THROW(proxy_.GetPendingLocalDeliveries(), EConvertError);
    // Fewer lines or fields than announced: an unexpected answer, not a short list.
    for (const std::string body : {"OK\t2\r\nD1\t2026-12-18 14:05:09\t3\tx\ty\t1\tTRUE\r\n",
                                   "OK\t1\r\nD1\t2026-12-18 14:05:09\t3\tx\ty\t1\r\n"}) {
        Answer(body);
        EXPECT_EQ(Outcome(proxy_, "pending", body), "U") << body;
    }

    Answer("OK\tT9\t2\r\nP1\tCola\t21\t2\t5.00\r\nP2\tThee\t9.5\t1\t2,50");
    WalletRevokableProductSales sales = proxy_.GetRevokableProductSales("S");
    EXPECT_EQ(sales.TransactionId, "T9");
    ASSERT_EQ(sales.Lines.size(), 2u);
    EXPECT_EQ(sales.Lines[0].ProductId, "P1");
    EXPECT_EQ(sales.Lines[0].ProductDescription, "Cola");
    EXPECT_DOUBLE_EQ(sales.Lines[0].VatPercentage, 21);
    EXPECT_EQ(sales.Lines[0].NumberOfProducts, 2);
    EXPECT_DOUBLE_EQ(sales.Lines[0].TotalAmount, 5);
    EXPECT_EQ(sales.Lines[1].ProductId, "P2");  // no line feed left over
    EXPECT_DOUBLE_EQ(sales.Lines[1].VatPercentage, 9.5);
    EXPECT_DOUBLE_EQ(sales.Lines[1].TotalAmount, 2.5);
    EXPECT_EQ(proxy_.GetLaatsteActie(), "GetRevokableProductSales");
}

TEST_F(ProxyClientTest, MaximumBalanceAndOnlineStatusDependOnTheWallet) {
    Answer("ERROR\t120\tgeen");
    EXPECT_EQ(proxy_.GetCardMaxBalance(), 0);
    Answer(" OK\t150");  // not OK at the start
    EXPECT_EQ(proxy_.GetCardMaxBalance(), 0);
    Answer("OK\t 250.00 ");
    EXPECT_EQ(proxy_.GetCardMaxBalance(), 250);
    Answer("OK\t99,95");
    EXPECT_DOUBLE_EQ(proxy_.GetCardMaxBalance(), 99.95);
    EXPECT_EQ(proxy_.GetLaatsteActie(), "GetCardMaxBalance");

    const size_t sent = Requests().size();
    Answer("OK\tONLINE");
    EXPECT_FALSE(proxy_.GetOnlineStatus());
    EXPECT_EQ(Requests().size(), sent);  // wallet 1 does not ask
    EXPECT_EQ(proxy_.GetLaatsteActie(), "GetOnlineStatus");

    proxy_.SetIsWallet2(true);
    EXPECT_TRUE(proxy_.GetOnlineStatus());
    EXPECT_EQ(Last().body, "action=getOnlineStatus");
    Answer("OK\t offline ");
    EXPECT_FALSE(proxy_.GetOnlineStatus());
    Answer("ERROR\t120\tgeen");
    EXPECT_EQ(proxy_.GetCardMaxBalance(), 150);
    Answer("OK\t0.00");
    EXPECT_EQ(proxy_.GetCardMaxBalance(), 150);
}

TEST_F(ProxyClientTest, OrdersAreLoggedWithTheirIds) {
    Answer("OK\tO1");
    proxy_.PlaatsBestelling("S", {});
    EXPECT_NE(LogText().find("[Proxy] PlaatsBestelling(sessionId=S)"), std::string::npos);
    EXPECT_NE(LogText().find("[ProxyComm::PlaceOrder] session = SessionData()"), std::string::npos);
    proxy_.PlaatsCreditBestelling("S", "T1", {});
    EXPECT_NE(LogText().find("[Proxy] PlaatsCreditBestelling(sessionId=S,transactionId=T1)"),
              std::string::npos);
}

TEST_F(ProxyClientTest, TransportFailuresPassAsCurlErrorsAndMarkTheConnection) {
    Answer("OK\ta");
    AnsiString a, b;
    proxy_.SetWerkplekLocatie("L", a, b);
    EXPECT_TRUE(ProxyComm::GetStatusLaatsteConnectie());

    zttest::RefusingPort nobody;
    proxy_.SetBaseUrl(nobody.Url());
    EXPECT_THROW(proxy_.SetWerkplekLocatie("L", a, b), ZltCurl::ECurlError);
    EXPECT_FALSE(ProxyComm::GetStatusLaatsteConnectie());
    // Other operations leave the connection flag alone.
    proxy_.SetBaseUrl(peer_.Url("/proxy"));
    proxy_.SetWerkplekLocatie("L", a, b);
    proxy_.SetBaseUrl(nobody.Url());
    EXPECT_THROW(proxy_.GetCurrentProxyVersion(), ZltCurl::ECurlError);
    EXPECT_TRUE(ProxyComm::GetStatusLaatsteConnectie());
}

TEST_F(ProxyClientTest, AStalledOrderEndsAsAnOpenOutcomeNotARefusal) {
    // The proxy took the order and then went quiet: the till must not read
    // that as "refused" (a ProxyError) and sell again.
    TillSetting("CashRegisterProxy", "Proxy", "TimeOutMsec", "100");
    LoopbackHttpServer stalling([](const HttpRequest&) { return HttpReply{{30000, HttpOk("OK\tO1")}}; });
    proxy_.SetBaseUrl(stalling.Url("/"));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(proxy_.PlaatsBestelling("S", {{1, "1", "x", 1, 21}}), ZltCurl::ECurlError);
    AnsiString extra;
    EXPECT_THROW(proxy_.MaakDelivery({{1, 1, "x", 1}}, extra), ZltCurl::ECurlError);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start).count();
    EXPECT_LT(seconds, 15);                     // two transfers of 0.1 s and the margin each
    EXPECT_GE(stalling.Requests().size(), 1u);  // the order did reach the proxy
}

TEST(ProxyClientTotals, TopUpTotalsAreRoundedHalfAwayFromZero) {
    EXPECT_EQ(ProxyComm::GetTotaalOpWaardeerBedrag({}), 0);
    EXPECT_DOUBLE_EQ(ProxyComm::GetTotaalOpWaardeerBedrag({{1, 3, "a", 0.335}}), 1.01);  // 1.005 up
    EXPECT_DOUBLE_EQ(ProxyComm::GetTotaalOpWaardeerBedrag({{1, 3, "a", -0.335}}), -1.01);
    EXPECT_DOUBLE_EQ(ProxyComm::GetTotaalOpWaardeerBedrag({{1, 2, "a", 10}, {2, 0, "b", 99}}), 20);
}

TEST(ProxyClientErrors, TheErrorCarriesItsCodeAndMessage) {
    ProxyComm proxy(1024);
    try {
        proxy.ParseAndThrowProxyError({"ERROR", "108 niet  genoeg", "genegeerd"});
    } catch (const ProxyError& e) {
        EXPECT_EQ(e.getErrorCode(), "108");
        EXPECT_EQ(e.Message, "niet  genoeg");  // words after the code, one blank between each
        EXPECT_STREQ(e.ClassName(), "ProxyError");
    }
    const ProxyError own("", "fout");
    EXPECT_TRUE(own.getErrorCode().IsEmpty());
    EXPECT_TRUE(proxy.GetData().SessionId.IsEmpty());
    EXPECT_FALSE(proxy.IsWallet2());
    EXPECT_TRUE(proxy.GetLaatsteActie().IsEmpty());
    proxy.SetConfirmWalletHandout(true);
    EXPECT_TRUE(proxy.GetConfirmWalletHandout());
}

}  // namespace

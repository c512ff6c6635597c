#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "Devudo/ProxyComm.h"
#include "ZltCurl/ZltCurlEasy.h"
#include "crypto/ZltCrypt.h"
#include "forms/Forms.h"
#include "proxy_fixture.h"
#include "testsupport/LoopbackHttpServer.h"

using namespace Devudo;
using zttest::HttpOk;
using zttest::HttpReply;
using zttest::HttpRequest;
using zttest::LoopbackHttpServer;

namespace {

// A loopback port nobody listens on at this moment.
uint16_t FreePort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

struct Call {
    std::string url;
    std::string body;
    bool get;
    std::vector<std::string> headers;
    std::string from;  // local address to send from
};

// The whole reply (status line, headers, body) as libcurl receives it.
std::string Send(const std::string& url, const std::string& body, bool get = false,
                 const std::vector<std::string>& headers = {}, const std::string& from = "") {
    const Call call{url, body, get, headers, from};
    ZltCurl::ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, call.url.c_str());
    easy.SetOpt(CURLOPT_HEADER, 1L);
    easy.SetOpt(CURLOPT_TIMEOUT, 10L);
    if (!call.from.empty()) easy.SetOpt(CURLOPT_INTERFACE, call.from.c_str());
    if (call.get) {
        easy.SetOpt(CURLOPT_HTTPGET, 1L);
    } else {
        easy.SetOpt(CURLOPT_POST, 1L);
        easy.SetOpt(CURLOPT_POSTFIELDSIZE, static_cast<long>(call.body.size()));
        easy.SetOpt(CURLOPT_POSTFIELDS, call.body.c_str());
    }
    ZltCurl::ZltCurlSlist list;
    for (const std::string& h : call.headers) list.Add(h);
    easy.SetOpt(CURLOPT_HTTPHEADER, static_cast<void*>(list.Handle()));
    return easy.Perform().str();
}

// Raw bytes over a socket, for requests libcurl will not make; the write
// side is closed after them. Returns what came back.
std::string SendRaw(uint16_t port, const std::string& bytes) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return "<no connection>";
    }
    (void)!::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    ::shutdown(fd, SHUT_WR);
    std::string reply;
    char buffer[4096];
    for (ssize_t n; (n = ::recv(fd, buffer, sizeof buffer, 0)) > 0;)
        reply.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return reply;
}

std::string Reply(const char* status, const std::string& text) {
    return std::string("HTTP/1.1 ") + status + "\r\nContent-Length: " + std::to_string(text.size()) +
           "\r\nContent-Type: text/plain\r\n\r\n" + text;
}

const std::string kOk = Reply("200 OK", "OK");

class CallbackServerTest : public devudotest::TillTest {
protected:
    struct Posted {
        WPARAM wParam;
        LPARAM lParam;
        SessionData session;
        DeliveryDTO delivery;
        MessageData message;
    };

    void SetUp() override {
        TillTest::SetUp();
        hoofd_ = std::make_unique<TForm>(nullptr);
        hoofd_->SetMessageHandler(1024, [this](TMessage& m) {
            posted_.push_back(
                {m.WParam, m.LParam, proxy_->GetData(), proxy_->GetDeliveryDTO(), proxy_->GetMessageData()});
        });
        Application->SetMainForm(hoofd_.get());
        proxy_ = std::make_unique<ProxyComm>(1024);
        port_ = FreePort();
        proxy_->Setup(port_);
    }
    void TearDown() override {
        proxy_.reset();
        Application->SetMainForm(nullptr);
        hoofd_.reset();
        TillTest::TearDown();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::string Post(const std::string& body) { return Send(Url(), body); }
    // Delivers what the server posted; every answer came after its post.
    void Deliver() { Application->ProcessMessages(); }

    std::unique_ptr<TForm> hoofd_;
    std::unique_ptr<ProxyComm> proxy_;
    uint16_t port_ = 0;
    std::vector<Posted> posted_;
};

TEST_F(CallbackServerTest, AnswersCarryTheirExactStatusLengthAndText) {
    EXPECT_EQ(
        Send(Url() + "wat/dan", "", true),
        "HTTP/1.1 403 Forbidden\r\nContent-Length: 15\r\nContent-Type: text/plain\r\n\r\nNiet toegestaan");
    EXPECT_EQ(Post("action=bestaatniet&sessionId=X"),
              "HTTP/1.1 200 OK\r\nContent-Length: 25\r\nContent-Type: "
              "text/plain\r\n\r\nERROR\t001\tOnbekende actie");
    EXPECT_EQ(Post(""), Reply("200 OK", "ERROR\t001\tOnbekende actie"));
    EXPECT_EQ(Post("sessionId=X&balance=3"), Reply("200 OK", "ERROR\t001\tOnbekende actie"));
    EXPECT_EQ(Send(Url() + "elk/pad?x=1", "action=updateDeviceId&sessionId=S&balance=5&message=m"), kOk);
    Deliver();
    EXPECT_TRUE(posted_.empty());
    EXPECT_TRUE(proxy_->GetData().SessionId.IsEmpty());
    EXPECT_TRUE(std::filesystem::exists(Common("http_access.log")));
}

TEST_F(CallbackServerTest, EachCallbackStoresItsDataBeforeItWakesTheMainForm) {
    EXPECT_EQ(Post("action=updateSession&sessionId=S-1&balance=12.5&message=hallo&extra=genegeerd"), kOk);
    Deliver();
    ASSERT_EQ(posted_.size(), 1u);
    EXPECT_EQ(posted_[0].wParam, 0u);
    EXPECT_EQ(posted_[0].lParam, 0);
    EXPECT_EQ(posted_[0].session.SessionId, "S-1");
    EXPECT_DOUBLE_EQ(posted_[0].session.Balance, 12.5);  // a point, though the till writes a comma
    EXPECT_EQ(posted_[0].session.Message, "hallo");
    EXPECT_NE(LogText().find("[Proxy] recv: updateSession id:S-1 b: 12,5 m: hallo"), std::string::npos);

    const std::string items = ZltCrypt::Base64Encode(
        "I1\t2\t3\t4\t5\t6\tTRUE\n"
        "kort\t2\t3\t4\t5\t6\n"
        "I2\t\t\t\t\t\tfalse\textra\n"
        "I3\t\t\t\t\t\tTRUEISH\n");
    EXPECT_EQ(Post("action=updateDelivery&deliveryId=D9&walletId=W1&balance=7&b64_deliveryItems=" + items),
              kOk);
    EXPECT_EQ(Post("action=showMessage&message=Kaart+geblokkeerd%20bij%2Bbalie&messageCode=A+1%2FB"), kOk);
    EXPECT_EQ(Post("action=closeSession"), kOk);
    Deliver();
    ASSERT_EQ(posted_.size(), 4u);
    EXPECT_EQ(posted_[1].wParam, 1u);
    ASSERT_EQ(posted_[1].delivery.Items.size(), 3u);  // the six-field line is skipped
    EXPECT_EQ(posted_[1].delivery.Items[0].DeliveryItemId, "I1");
    EXPECT_TRUE(posted_[1].delivery.Items[0].Flag);
    EXPECT_EQ(posted_[1].delivery.Items[1].DeliveryItemId, "I2");
    EXPECT_FALSE(posted_[1].delivery.Items[1].Flag);
    EXPECT_TRUE(posted_[1].delivery.Items[2].Flag);
    EXPECT_EQ(posted_[1].delivery.WalletId, "W1");
    EXPECT_DOUBLE_EQ(posted_[1].delivery.Balance, 7);
    EXPECT_EQ(posted_[2].wParam, 2u);
    EXPECT_EQ(posted_[2].message.Message, "Kaart geblokkeerd bij balie");
    EXPECT_EQ(posted_[2].message.MessageCode, "A+1/B");  // decoded, its "+" kept
    EXPECT_EQ(posted_[3].wParam, 3u);                    // no sessionId sent, yet the session is gone
    EXPECT_TRUE(posted_[3].session.SessionId.IsEmpty());
    EXPECT_EQ(posted_[3].session.Balance, 0);
    EXPECT_NE(LogText().find("[Proxy] recv: updateDelivery id:D9"), std::string::npos);
    EXPECT_NE(LogText().find("[Proxy] recv: showMessage msg:Kaart geblokkeerd bij balie msgCode: A+1/B"),
              std::string::npos);
    EXPECT_NE(LogText().find("[Proxy] recv: closeSession id:"), std::string::npos);

    // An empty item list replaces the old one; a missing balance reads 0.
    EXPECT_EQ(Post("action=updateDelivery&b64_deliveryItems="), kOk);
    EXPECT_TRUE(proxy_->GetDeliveryDTO().Items.empty());
    EXPECT_EQ(Post("action=updateSession&sessionId=S2&balance=veel&message=card_blocked"), kOk);
    EXPECT_EQ(proxy_->GetData().Balance, 0);
    EXPECT_TRUE(proxy_->GetData().IsGeblokkeerd());
    // The last of a name counts; blanks around a pair are no part of it.
    EXPECT_EQ(Post(" action=updateSession & sessionId=A&sessionId=B=C&balance=1&balance=2.25 "), kOk);
    EXPECT_EQ(proxy_->GetData().SessionId, "B=C");
    EXPECT_DOUBLE_EQ(proxy_->GetData().Balance, 2.25);
}

TEST_F(CallbackServerTest, BodiesOfUnknownTooLargeOrShortLengthStoreNothing) {
    const std::string start = proxy_->GetData().SessionId.str();
    // No Content-Length: the body comes in chunks instead.
    const std::string chunked =
        Send(Url(), "action=updateSession&sessionId=X", false, {"Transfer-Encoding: chunked"});
    EXPECT_EQ(chunked.rfind("HTTP/1.1 500 Internal Error\r\n", 0), 0u) << chunked;
    EXPECT_NE(chunked.find("\r\n\r\nERROR\t998\tOverwachte exceptie: EConvertError: "), std::string::npos)
        << chunked;

    std::string big = "action=updateSession&sessionId=GROOT&message=" + std::string(70000, 'x');
    const std::string refused = Send(Url(), big);
    EXPECT_EQ(refused.rfind("HTTP/1.1 500 Internal Error\r\n", 0), 0u);
    EXPECT_NE(refused.find("ERROR\t998\tOverwachte exceptie: Exception: "), std::string::npos);
    // The largest body accepted.
    std::string largest = "action=updateSession&sessionId=PAST&message=";
    largest += std::string(static_cast<size_t>(ProxyComm::MaxCallbackBody) - largest.size(), 'x');
    EXPECT_EQ(Send(Url(), largest), kOk);
    EXPECT_EQ(proxy_->GetData().SessionId, "PAST");

    const std::string shortBody = SendRaw(port_,
                                          "POST / HTTP/1.1\r\nHost: x\r\nContent-Length: 100\r\n\r\n"
                                          "action=updateSession&sessionId=KORT");
    EXPECT_NE(shortBody.find("ERROR\t998\tOverwachte exceptie: Exception: "), std::string::npos) << shortBody;
    for (const char* length : {"-5", "abc"}) {
        const std::string reply =
            SendRaw(port_, std::string("POST / HTTP/1.1\r\nHost: x\r\nContent-Length: ") + length +
                               "\r\n\r\naction=updateSession&sessionId=RAAR");
        // The server library refuses these itself, before any callback.
        EXPECT_EQ(reply.rfind("HTTP/1.1 411 ", 0), 0u) << length << ": " << reply;
    }
    EXPECT_EQ(proxy_->GetData().SessionId, "PAST");
    Deliver();
    EXPECT_EQ(posted_.size(), 1u);  // only the largest one
}

TEST_F(CallbackServerTest, ALocalProxyIsHeardOnLoopbackOnlyAndARemoteOneAlone) {
    // The proxy on this machine: nothing but 127.0.0.1 is bound.
    proxy_->SetBaseUrl("http://localhost:8071/proxy");
    EXPECT_EQ(Post("action=updateDeviceId"), kOk);
    const std::string other = "http://127.0.0.2:" + std::to_string(port_) + "/";
    EXPECT_THROW(Send(other, "action=updateSession&sessionId=X"), ZltCurl::ECurlError);

    // The proxy elsewhere (here 127.0.0.2): every interface is bound, and
    // only the proxy's address is let in.
    proxy_->SetBaseUrl("http://127.0.0.2:8071/proxy");
    EXPECT_THROW(Post("action=updateSession&sessionId=INDRINGER"), ZltCurl::ECurlError);
    EXPECT_EQ(Send(other, "action=updateSession&sessionId=PROXY", false, {}, "127.0.0.2"), kOk);
    EXPECT_EQ(Send(Url(), "action=updateSession&sessionId=PROXY2", false, {}, "127.0.0.2"), kOk);
    EXPECT_EQ(proxy_->GetData().SessionId, "PROXY2");

    // A host that cannot be found lets nobody in.
    proxy_->SetBaseUrl("http://proxy.invalid/");
    EXPECT_THROW(Send(Url(), "action=updateSession&sessionId=X", false, {}, "127.0.0.2"),
                 ZltCurl::ECurlError);
    EXPECT_EQ(proxy_->GetData().SessionId, "PROXY2");
}

TEST_F(CallbackServerTest, ATakenPortLeavesNoServerAndRequestsStillWork) {
    ProxyComm second(1024);
    second.Setup(port_);  // taken by the fixture's server
    LoopbackHttpServer peer(HttpOk("OK\t1.2.3"));
    second.SetBaseUrl(peer.Url("/"));
    EXPECT_EQ(second.GetCurrentProxyVersion(), "1.2.3");
    second.TearDown();
    second.TearDown();
    EXPECT_EQ(Post("action=updateDeviceId"), kOk);  // the first one still runs

    proxy_->TearDown();
    EXPECT_THROW(Post("action=updateDeviceId"), ZltCurl::ECurlError);
    proxy_->Setup(port_);
    EXPECT_EQ(Post("action=updateDeviceId"), kOk);
}

TEST_F(CallbackServerTest, OrdersUseThePushedSessionAndWalletOneClosesIt) {
    std::string answer = "OK\tO1";
    LoopbackHttpServer peer([&answer](const HttpRequest&) { return HttpReply{{0, HttpOk(answer)}}; });
    proxy_->SetBaseUrl(peer.Url("/"));

    EXPECT_EQ(Post("action=updateSession&sessionId=EIGEN&balance=20"), kOk);
    EXPECT_EQ(proxy_->PlaatsBestelling("", {}), "O1");
    EXPECT_EQ(peer.Requests().back().body.rfind("action=placeOrder&sessionId=EIGEN&order=", 0), 0u);
    EXPECT_TRUE(proxy_->GetData().SessionId.IsEmpty());  // wallet 1

    proxy_->SetIsWallet2(true);
    EXPECT_EQ(Post("action=updateSession&sessionId=EIGEN2&balance=20"), kOk);
    proxy_->GetRevokableProductSales("");
    EXPECT_EQ(peer.Requests().back().body, "action=getRevokableProductSales&sessionId=EIGEN2");
    EXPECT_EQ(proxy_->PlaatsCreditBestelling("", "T1", {}), "O1");
    EXPECT_EQ(peer.Requests().back().body.rfind("action=placeOrder&sessionId=EIGEN2&transactionId=T1&", 0),
              0u);
    EXPECT_EQ(proxy_->GetData().SessionId, "EIGEN2");  // wallet 2 keeps it

    // Cancelling empties the session whatever the proxy answers.
    for (const char* reply : {"OK", "ERROR\t104\tweg", "ERROR\t150\tnee", "onzin"}) {
        EXPECT_EQ(Post("action=updateSession&sessionId=OPEN&balance=1"), kOk);
        answer = reply;
        try {
            proxy_->CancelSessie("OPEN");
        } catch (const ProxyError& e) {
            EXPECT_NE(std::string(reply).rfind("OK", 0), 0u) << reply;
        }
        EXPECT_TRUE(proxy_->GetData().SessionId.IsEmpty()) << reply;
    }
    EXPECT_EQ(Post("action=updateSession&sessionId=OPEN&balance=1"), kOk);
    proxy_->SetBaseUrl(zttest::RefusingPort().Url());
    EXPECT_THROW(proxy_->CancelSessie("OPEN"), ZltCurl::ECurlError);
    EXPECT_TRUE(proxy_->GetData().SessionId.IsEmpty());

    EXPECT_EQ(Post("action=updateSession&sessionId=OPEN&balance=1"), kOk);
    proxy_->ClearSessionData();
    EXPECT_TRUE(proxy_->GetData().SessionId.IsEmpty());
}

TEST_F(CallbackServerTest, ManyCallbacksAtOnceAreAllAnsweredAndNeverTorn) {
    constexpr int kCalls = 50;
    std::atomic<bool> klaar{false};
    std::atomic<int> torn{0};
    std::thread reader([&] {
        while (!klaar) {
            const SessionData s = proxy_->GetData();
            if (s.SessionId.IsEmpty()) continue;
            const std::string n = s.SessionId.str().substr(1);
            if (s.Message != "M" + n || s.Balance != std::stod(n) + 0.5) torn++;
        }
    });
    std::vector<std::thread> callers;
    std::atomic<int> ok{0};
    for (int i = 0; i < kCalls; i++)
        callers.emplace_back([&, i] {
            const std::string n = std::to_string(i);
            const std::string body =
                "action=updateSession&sessionId=S" + n + "&balance=" + n + ".5&message=M" + n;
            if (Send(Url(), body) == kOk) ok++;
        });
    for (std::thread& t : callers) t.join();
    klaar = true;
    reader.join();
    EXPECT_EQ(ok, kCalls);
    EXPECT_EQ(torn, 0);
    Deliver();
    EXPECT_EQ(posted_.size(), static_cast<size_t>(kCalls));
}

}  // namespace

#include "ZltCurl/HttpPost.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/LoopbackHttpServer.h"

using ZltCurl::ECurlError;
using ZltCurl::HTTPResponseParser;
using ZltCurl::PostVar;
using ZltCurl::ZltCurlEasy;
using zttest::HttpReply;
using zttest::HttpRequest;
using zttest::LoopbackHttpServer;
using zttest::RefusingPort;

namespace {

bool HasHeader(const HttpRequest& r, const std::string& lowerName) {
    return r.headers.count(lowerName) > 0;
}

TEST(HttpPost, PostsTheFormWithoutExpectationAndParsesTheReply) {
    LoopbackHttpServer server(zttest::HttpOk("OK\tONLINE", "Content-Type: text/plain\r\n"));
    HTTPResponseParser reply;
    ZltCurl::HttpPost(server.Url("/proxy.php"), {PostVar("action", "getOnlineStatus")}, reply);

    ASSERT_EQ(server.Requests().size(), 1u);
    const HttpRequest r = server.Requests()[0];
    EXPECT_EQ(r.method, "POST");
    EXPECT_EQ(r.target, "/proxy.php");
    EXPECT_EQ(r.body, "action=getOnlineStatus");
    EXPECT_EQ(r.headers.at("content-length"), "22");
    EXPECT_EQ(r.headers.at("content-type"), "application/x-www-form-urlencoded");
    EXPECT_FALSE(HasHeader(r, "expect"));

    EXPECT_EQ(reply.GetResult(), 200);
    EXPECT_EQ(reply.GetReasonPhrase(), "OK");
    EXPECT_EQ(reply.GetHeader("Content-Type"), "text/plain");
    EXPECT_EQ(reply.GetBody(), "OK\tONLINE\r\n");
}

TEST(HttpPost, EncodesValuesButNeverNames) {
    struct Case {
        std::vector<PostVar> vars;
        std::string form;
    } cases[] = {
        {{}, ""},
        {{PostVar("a b&c", "x y&z")}, "a b&c=x%20y%26z"},
        {{PostVar("action", "updateLocation"), PostVar("locatie", "Caf\xe9 1"), PostVar("leeg", "")},
         "action=updateLocation&locatie=Caf%E9%201&leeg="},
    };
    for (const Case& c : cases) {
        LoopbackHttpServer server(zttest::HttpOk(""));
        HTTPResponseParser reply;
        ZltCurl::HttpPost(server.Url(), c.vars, reply);
        ASSERT_EQ(server.Requests().size(), 1u);
        EXPECT_EQ(server.Requests()[0].body, c.form);
        EXPECT_EQ(server.Requests()[0].headers.at("content-length"), std::to_string(c.form.size()));
    }
}

TEST(HttpPost, LargeFormIsSentAtOnceWithoutWaitingForContinue) {
    // libcurl announces big bodies with "Expect: 100-continue" unless told not to.
    LoopbackHttpServer server(zttest::HttpOk("ontvangen"));
    std::string value(1100000, 'w');
    HTTPResponseParser reply;
    ZltCurl::HttpPost(server.Url(), {PostVar("groot", value.c_str())}, reply);
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_FALSE(HasHeader(server.Requests()[0], "expect"));
    EXPECT_EQ(server.Requests()[0].body, "groot=" + value);
    EXPECT_EQ(reply.GetResult(), 200);
    EXPECT_EQ(reply.GetBody(), "ontvangen\r\n");
}

TEST(HttpPost, ChunkedReplyArrivesDecoded) {
    LoopbackHttpServer server(
        "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n"
        "3\r\nOK\t\r\n6\r\nONLINE\r\n0\r\n\r\n");
    HTTPResponseParser reply;
    ZltCurl::HttpPost(server.Url(), {PostVar("action", "getOnlineStatus")}, reply);
    EXPECT_EQ(reply.GetResult(), 200);
    EXPECT_EQ(reply.GetHeader("transfer-encoding"), "chunked");
    EXPECT_EQ(reply.GetBody(), "OK\tONLINE\r\n");
}

TEST(HttpPost, ErrorStatusIsNoFailure) {
    LoopbackHttpServer server("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 5\r\n\r\nbezet");
    HTTPResponseParser reply;
    ZltCurl::HttpPost(server.Url(), {PostVar("action", "getOnlineStatus")}, reply);
    EXPECT_EQ(reply.GetResult(), 503);
    EXPECT_EQ(reply.GetReasonPhrase(), "Service Unavailable");
    EXPECT_EQ(reply.GetBody(), "bezet\r\n");
}

TEST(HttpPost, RefusedConnectionThrowsItsText) {
    RefusingPort refusing;
    HTTPResponseParser reply;
    try {
        ZltCurl::HttpPost(refusing.Url(), {PostVar("action", "getOnlineStatus")}, reply);
        FAIL() << "no exception";
    } catch (const ECurlError& e) {
        EXPECT_EQ(e.getCurlError(), CURLE_COULDNT_CONNECT);
        EXPECT_EQ(e.Message.str().rfind("Kan geen verbinding maken\ncurl_easy_perform: ", 0), 0u)
            << e.Message;
        EXPECT_TRUE(e.Message.str().ends_with("\nCURLcode: 7")) << e.Message;
    }
}

TEST(HttpPostEx, TimeOutInMillisecondsAndZeroMeansNone) {
    LoopbackHttpServer server([](const HttpRequest&) { return HttpReply{{400, zttest::HttpOk("laat")}}; });
    HTTPResponseParser reply;
    try {
        ZltCurl::HttpPostEx(server.Url(), {PostVar("action", "updateLocation")}, reply, 100);
        FAIL() << "no time-out";
    } catch (const ECurlError& e) {
        EXPECT_EQ(e.getCurlError(), CURLE_OPERATION_TIMEDOUT);
        EXPECT_EQ(e.Message.str().rfind("Bewerking duurde te lang\ncurl_easy_perform: ", 0), 0u) << e.Message;
        EXPECT_TRUE(e.Message.str().ends_with("\nCURLcode: 28")) << e.Message;
    }
    ZltCurl::HttpPostEx(server.Url(), {PostVar("action", "updateLocation")}, reply, 0);
    EXPECT_EQ(reply.GetBody(), "laat\r\n");
    ZltCurl::HttpPostEx(server.Url(), {PostVar("action", "updateLocation")}, reply, -1);
    EXPECT_EQ(reply.GetResult(), 200);
}

struct PostGetCase {
    const char* name;
    ZltCurl::e_HttpMethod method;
    std::string body;
    std::string target;
    std::string posted;
};

TEST(DoPostGet, ParamsBecomeQueryOrPostedTextAndBodyReplacesThem) {
    const std::map<std::string, std::string> params{{"b", "2"}, {"a", "x y"}, {"n&m", "\xe9"}};
    const PostGetCase cases[] = {
        {"get", ZltCurl::GET, "", "/api?a=x%20y&b=2&n%26m=%E9", ""},
        {"post", ZltCurl::POST, "", "/api", "a=x%20y&b=2&n%26m=%E9"},
        {"get with body", ZltCurl::GET, "eigen=tekst", "/api?eigen=tekst", ""},
        {"post with body", ZltCurl::POST, "<xml a=\"1\"/>", "/api", "<xml a=\"1\"/>"},
    };
    LoopbackHttpServer server(zttest::HttpOk("klaar", "X-Antwoord: ja\r\n"));
    ZltCurlEasy easy;
    size_t n = 0;
    for (const PostGetCase& c : cases) {
        AnsiString raw = ZltCurl::DoPostGet(&easy, "", c.method, server.Url("/api"), params,
                                            {{"X-Sleutel", "abc"}, {"Accept", "application/xml"}}, c.body);
        EXPECT_EQ(raw.str(), zttest::HttpOk("klaar", "X-Antwoord: ja\r\n")) << c.name;
        ASSERT_EQ(server.Requests().size(), ++n);
        const HttpRequest r = server.Requests().back();
        EXPECT_EQ(r.method, c.method == ZltCurl::GET ? "GET" : "POST") << c.name;
        EXPECT_EQ(r.target, c.target) << c.name;
        EXPECT_EQ(r.body, c.posted) << c.name;
        EXPECT_EQ(r.headers.at("x-sleutel"), "abc") << c.name;
        EXPECT_EQ(r.headers.at("accept"), "application/xml") << c.name;
    }
}

TEST(DoPostGet, StartsFromDefaultsOnTheCallersHandle) {
    LoopbackHttpServer server(zttest::HttpOk("inhoud"));
    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_NOBODY, 1L);  // would turn the GET into a HEAD
    easy.SetOpt(CURLOPT_HEADER, 0L);
    AnsiString raw = ZltCurl::DoPostGet(&easy, "", ZltCurl::GET, server.Url(), {}, {}, "");
    EXPECT_EQ(raw.str(), zttest::HttpOk("inhoud"));
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_EQ(server.Requests()[0].target, "/");

    // The handle carries the request's options on, but nothing that died with the call.
    EXPECT_EQ(easy.Perform().str(), zttest::HttpOk("inhoud"));
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].method, "GET");

    ZltCurl::DoPostGet(&easy, "", ZltCurl::POST, server.Url(), {{"a", "1"}}, {{"X-Een", "1"}}, "");
    EXPECT_EQ(easy.Perform().str(), zttest::HttpOk("inhoud"));
    ASSERT_EQ(server.Requests().size(), 4u);
    EXPECT_EQ(server.Requests()[2].body, "a=1");
    EXPECT_EQ(server.Requests()[3].method, "POST");
    EXPECT_EQ(server.Requests()[3].body, "");
    EXPECT_EQ(server.Requests()[3].headers.count("x-een"), 0u);
}

TEST(DoPostGet, TrustsOnlyTheGivenCertificateAuthorities) {
    // A CA file that cannot be read stops the TLS handshake before it starts.
    LoopbackHttpServer server(zttest::HttpOk("nooit"));
    ZltCurlEasy easy;
    try {
        ZltCurl::DoPostGet(&easy, "/nonexistent/ca.pem", ZltCurl::GET,
                           "https://127.0.0.1:" + std::to_string(server.Port()) + "/", {}, {}, "");
        FAIL() << "no exception";
    } catch (const ECurlError& e) {
        EXPECT_EQ(e.getCurlError(), CURLE_SSL_CACERT_BADFILE) << e.Message;
        EXPECT_EQ(e.Message.str().rfind("curl_easy_perform: ", 0), 0u) << e.Message;
    }
    EXPECT_TRUE(server.Requests().empty());
}

TEST(HttpGetStatusCode, ReturnsTheStatusAndThrowsOnTransportFailure) {
    LoopbackHttpServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nniet");
    EXPECT_EQ(ZltCurl::HttpGetStatusCode(server.Url("/x"), 1000), 404);
    EXPECT_EQ(ZltCurl::HttpGetStatusCode(server.Url("/y"), -1), 404);
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[0].method, "GET");
    EXPECT_EQ(server.Requests()[1].target, "/y");

    RefusingPort refusing;
    try {
        ZltCurl::HttpGetStatusCode(refusing.Url(), 1000);
        FAIL() << "no exception";
    } catch (const ECurlError& e) {
        EXPECT_EQ(e.getCurlError(), CURLE_COULDNT_CONNECT);
    }
}

}  // namespace

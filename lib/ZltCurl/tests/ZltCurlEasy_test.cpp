#include "ZltCurl/ZltCurlEasy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "system/Paths.h"
#include "testsupport/LoopbackHttpServer.h"
#include "testsupport/TempDir.h"

using ZltCurl::ECurlError;
using ZltCurl::ZltCurlEasy;
using ZltCurl::ZltCurlSlist;
using zttest::HttpReply;
using zttest::HttpRequest;
using zttest::LoopbackHttpServer;
using zttest::RefusingPort;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Runs f, which must throw ECurlError, and hands back the exception.
template <class F>
ECurlError CatchCurlError(F f) {
    try {
        f();
    } catch (const ECurlError& e) {
        return e;
    }
    ADD_FAILURE() << "no ECurlError thrown";
    return ECurlError("", CURLE_OK);
}

// The text libcurl put between the place and the code line.
std::string DetailOf(const std::string& message, const std::string& place) {
    size_t start = message.find(place + ": ");
    size_t end = message.rfind("\nCURLcode: ");
    if (start == std::string::npos || end == std::string::npos) return "<malformed>";
    start += place.size() + 2;
    return message.substr(start, end - start);
}

TEST(ZltCurlEasy, ConstructionInitialisesLibcurlOnce) {
    ZltCurlEasy a;
    EXPECT_TRUE(ZltCurlEasy::libIsInitialized);
    ZltCurlEasy b;
    EXPECT_TRUE(ZltCurlEasy::libIsInitialized);
}

struct MessageCase {
    CURLcode code;
    const char* expected;
};

TEST(ZltCurlEasy, ErrorMessageIsDutchTextPlaceBufferAndCode) {
    // A fresh handle has an empty error buffer: ": " runs straight into the code line.
    const MessageCase cases[] = {
        {CURLE_UNSUPPORTED_PROTOCOL, "Onbekend protocol\nplek: \nCURLcode: 1"},
        {CURLE_URL_MALFORMAT, "De URL is niet correct geformateerd.\nplek: \nCURLcode: 3"},
        {CURLE_COULDNT_RESOLVE_HOST, "Kan server niet vinden\nplek: \nCURLcode: 6"},
        {CURLE_COULDNT_CONNECT, "Kan geen verbinding maken\nplek: \nCURLcode: 7"},
        {CURLE_OPERATION_TIMEDOUT, "Bewerking duurde te lang\nplek: \nCURLcode: 28"},
        {CURLE_SSL_CONNECT_ERROR,
         "Fout tijdens het maken van beveiligde (SSL) verbinding\nplek: \nCURLcode: 35"},
        {CURLE_SEND_ERROR, "Kan geen data verzenden over netwerk\nplek: \nCURLcode: 55"},
        {CURLE_RECV_ERROR, "Kan geen data ontvangen van netwerk\nplek: \nCURLcode: 56"},
        // Outside the table the leading line feed is trimmed away.
        {CURLE_ABORTED_BY_CALLBACK, "plek: \nCURLcode: 42"},
        {CURLE_OK, "plek: \nCURLcode: 0"},
    };
    for (const MessageCase& c : cases) {
        ZltCurlEasy easy;
        ECurlError e = CatchCurlError([&] { easy.ThrowECurlError("plek", c.code); });
        EXPECT_EQ(e.Message, c.expected);
        EXPECT_EQ(e.getCurlError(), c.code);
        EXPECT_STREQ(e.ClassName(), "ECurlError");
    }
}

TEST(ZltCurlEasy, ECurlErrorIsAnException) {
    try {
        throw ECurlError("tekst", CURLE_RECV_ERROR);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message, "tekst");
        EXPECT_EQ(dynamic_cast<const ECurlError&>(e).getCurlError(), CURLE_RECV_ERROR);
    }
}

TEST(ZltCurlEasy, RefusedSetOptNamesTheOptionNumberOnlyForLongValues) {
    ZltCurlEasy easy;
    ECurlError e = CatchCurlError([&] { easy.SetOpt(99999, 1L); });
    EXPECT_EQ(e.getCurlError(), CURLE_UNKNOWN_OPTION);
    EXPECT_EQ(e.Message.str().rfind("curl_easy_setopt 99999: ", 0), 0u) << e.Message;
    EXPECT_TRUE(e.Message.str().ends_with("\nCURLcode: 48")) << e.Message;

    e = CatchCurlError([&] { easy.SetOpt(99999, "x"); });
    EXPECT_EQ(e.Message.str().rfind("curl_easy_setopt: ", 0), 0u) << e.Message;
    e = CatchCurlError([&] { easy.SetOpt(99999, static_cast<void*>(nullptr)); });
    EXPECT_EQ(e.Message.str().rfind("curl_easy_setopt: ", 0), 0u) << e.Message;
}

TEST(ZltCurlEasy, PerformReturnsEveryByteWithHeadersWhenAsked) {
    const std::string body("a\0b\0\0c", 6);
    LoopbackHttpServer server(zttest::HttpOk(body, "X-Test: ja\r\n"));
    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, server.Url("/pad").c_str());
    AnsiString got = easy.Perform();
    EXPECT_EQ(got.str(), body);

    easy.SetOpt(CURLOPT_HEADER, 1L);
    got = easy.Perform();  // same handle, options kept
    EXPECT_EQ(got.str(), zttest::HttpOk(body, "X-Test: ja\r\n"));
    ASSERT_EQ(server.Requests().size(), 2u);
    EXPECT_EQ(server.Requests()[1].target, "/pad");
}

size_t CountingWriter(char*, size_t size, size_t count, void* userdata) {
    ++*static_cast<int*>(userdata);
    return size * count;
}

TEST(ZltCurlEasy, PerformInstallsItsOwnWriteCallback) {
    LoopbackHttpServer server(zttest::HttpOk("inhoud"));
    ZltCurlEasy easy;
    int calls = 0;
    easy.SetOpt(CURLOPT_URL, server.Url().c_str());
    easy.SetOpt(CURLOPT_WRITEFUNCTION, &CountingWriter);
    easy.SetOpt(CURLOPT_WRITEDATA, static_cast<void*>(&calls));
    EXPECT_EQ(easy.Perform(), "inhoud");
    EXPECT_EQ(calls, 0);
}

TEST(ZltCurlEasy, PerformAndReturnStatusCodeDropsTheBody) {
    LoopbackHttpServer server("HTTP/1.1 404 Not Found\r\nContent-Length: 4\r\n\r\nweg!");
    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, server.Url().c_str());
    EXPECT_EQ(easy.PerformAndReturnStatusCode(), 404);
}

TEST(ZltCurlEasy, RefusedConnectionAndTimeOutGiveTheirTexts) {
    RefusingPort refusing;
    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, refusing.Url().c_str());
    ECurlError e = CatchCurlError([&] { easy.Perform(); });
    EXPECT_EQ(e.getCurlError(), CURLE_COULDNT_CONNECT);
    EXPECT_EQ(e.Message.str().rfind("Kan geen verbinding maken\ncurl_easy_perform: ", 0), 0u) << e.Message;
    EXPECT_TRUE(e.Message.str().ends_with("\nCURLcode: 7")) << e.Message;
    EXPECT_NE(DetailOf(e.Message, "curl_easy_perform"), "");  // libcurl's own text

    LoopbackHttpServer slow([](const HttpRequest&) { return HttpReply{{3000, zttest::HttpOk("te laat")}}; });
    easy.SetOpt(CURLOPT_URL, slow.Url().c_str());
    easy.SetOpt(CURLOPT_TIMEOUT_MS, 200L);
    e = CatchCurlError([&] { easy.Perform(); });
    EXPECT_EQ(e.getCurlError(), CURLE_OPERATION_TIMEDOUT);
    EXPECT_EQ(e.Message.str().rfind("Bewerking duurde te lang\ncurl_easy_perform: ", 0), 0u) << e.Message;
    EXPECT_TRUE(e.Message.str().ends_with("\nCURLcode: 28")) << e.Message;
    EXPECT_NE(DetailOf(e.Message, "curl_easy_perform"), "");

    // The object stays usable after a failure.
    LoopbackHttpServer ok(zttest::HttpOk("weer goed"));
    easy.SetOpt(CURLOPT_URL, ok.Url().c_str());
    EXPECT_EQ(easy.Perform(), "weer goed");
}

TEST(ZltCurlEasy, EscapeAndUnescape) {
    struct Case {
        std::string plain, escaped;
    } cases[] = {
        {"", ""},
        {"abcXYZ019-._~", "abcXYZ019-._~"},
        {"a b&c=d", "a%20b%26c%3Dd"},
        {"+/?\xe9", "%2B%2F%3F%E9"},
        {std::string("x\0y", 3), "x%00y"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ZltCurlEasy::Escape(c.plain), c.escaped);
        EXPECT_EQ(ZltCurlEasy::Escape(AnsiString(c.plain)), c.escaped);
        EXPECT_EQ(ZltCurlEasy::Unescape(c.escaped), c.plain);
        EXPECT_EQ(ZltCurlEasy::Unescape(AnsiString(c.escaped)).str(), c.plain);
    }
    AnsiString nul = ZltCurlEasy::Unescape(AnsiString("%00"));
    EXPECT_EQ(nul.Length(), 1);
    EXPECT_EQ(nul.str(), std::string(1, '\0'));
    EXPECT_EQ(ZltCurlEasy::Unescape(std::string("a+b")), "a+b");  // "+" is no blank
    ZltCurlEasy easy;
    EXPECT_EQ(easy.Escape(AnsiString("a b")), "a%20b");
}

TEST(ZltCurlEasy, DownloadWritesTheBodyToAFile) {
    std::string body;
    for (int i = 0; i < 200000; ++i) body += static_cast<char>(i * 7);
    LoopbackHttpServer server(zttest::HttpOk(body));
    zttest::TempDir dir;
    std::string path = dir / "download.bin";
    {
        std::ofstream old(path);
        old << std::string(300000, 'x');  // truncated, not overwritten in place
    }
    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, server.Url().c_str());
    easy.Download(path);
    EXPECT_EQ(ReadFile(path), body);
}

TEST(ZltCurlEasy, DownloadAndTraceTakeWindowsFormPaths) {
    LoopbackHttpServer server(zttest::HttpOk("inhoud"));
    zttest::TempDir dir;
    std::filesystem::create_directory(dir / "Downloads");
    sys::SetDriveRoot('Q', dir.Path());
    {
        ZltCurlEasy easy;
        easy.WriteLogFile("Q:\\DOWNLOADS\\curl.log");
        easy.SetOpt(CURLOPT_URL, server.Url().c_str());
        easy.Download("q:\\downloads\\Bestand.BIN");
    }
    sys::SetDriveRoot('Q', "");
    EXPECT_EQ(ReadFile(dir / "Downloads/Bestand.BIN"), "inhoud");
    EXPECT_NE(ReadFile(dir / "Downloads/curl.log").find("0000: GET / HTTP/1.1\n"), std::string::npos);
}

TEST(ZltCurlEasy, DownloadIntoMissingFolderFailsBeforeSending) {
    LoopbackHttpServer server(zttest::HttpOk("x"));
    zttest::TempDir dir;
    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, server.Url().c_str());
    ECurlError e = CatchCurlError([&] { easy.Download(dir / "ontbreekt/bestand.bin"); });
    EXPECT_EQ(e.getCurlError(), CURLE_OK);
    EXPECT_EQ(e.Message.str().rfind("Kan bestand niet openen wvoor schrijven. [ZltCurlEasy::Download]: ", 0),
              0u)
        << e.Message;
    EXPECT_TRUE(server.Requests().empty());
}

TEST(ZltCurlEasy, DownloadReportsAFullDisk) {
    LoopbackHttpServer server(zttest::HttpOk(std::string(100000, 'd')));
    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, server.Url().c_str());
    // /dev/full opens fine and fails every write with "no space left".
    ECurlError e = CatchCurlError([&] { easy.Download("/dev/full"); });
    EXPECT_EQ(e.getCurlError(), CURLE_WRITE_ERROR);
    EXPECT_EQ(e.Message.str().rfind("curl_easy_perform [ZltCurlEasy::Download]: ", 0), 0u) << e.Message;
}

TEST(ZltCurlEasy, ResetForgetsOptionsButKeepsTheErrorBuffer) {
    LoopbackHttpServer server(zttest::HttpOk("x"));
    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, server.Url().c_str());
    easy.Reset();
    ECurlError e = CatchCurlError([&] { easy.Perform(); });
    EXPECT_EQ(e.getCurlError(), CURLE_URL_MALFORMAT);
    EXPECT_TRUE(server.Requests().empty());

    RefusingPort refusing;
    easy.SetOpt(CURLOPT_URL, refusing.Url().c_str());
    e = CatchCurlError([&] { easy.Perform(); });
    EXPECT_EQ(e.getCurlError(), CURLE_COULDNT_CONNECT);
    std::string detail = DetailOf(e.Message, "curl_easy_perform");
    EXPECT_NE(detail, "");
    EXPECT_NE(detail.find(std::to_string(refusing.Port())), std::string::npos) << detail;
}

TEST(ZltCurlEasy, TraceFileRecordsTheTrafficAndSurvivesReset) {
    LoopbackHttpServer server(zttest::HttpOk("antwoord"));
    zttest::TempDir dir;
    std::string path = dir / "curl.log";
    {
        ZltCurlEasy easy;
        easy.WriteLogFile(path);
        easy.SetOpt(CURLOPT_URL, server.Url("/eerste").c_str());
        easy.Perform();
        easy.Reset();
        easy.SetOpt(CURLOPT_URL, server.Url("/tweede").c_str());
        easy.Perform();
    }
    std::string log = ReadFile(path);
    EXPECT_NE(log.find("== Info: "), std::string::npos);
    EXPECT_NE(log.find("\n0000: GET /eerste HTTP/1.1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\n0000: GET /tweede HTTP/1.1\n"), std::string::npos) << log;
    EXPECT_NE(log.find("<= Recv header, 0000000017 bytes (0x00000011)\n0000: HTTP/1.1 200 OK\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("<= Recv data, 0000000008 bytes (0x00000008)\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("antwoord"), std::string::npos);  // data is counted, not written
}

TEST(ZltCurlEasy, SecondLogFileTakesOverAndAFailedOneChangesNothing) {
    LoopbackHttpServer server(zttest::HttpOk("x"));
    zttest::TempDir dir;
    ZltCurlEasy easy;
    easy.WriteLogFile(dir / "een.log");
    easy.WriteLogFile(dir / "twee.log");
    ECurlError e = CatchCurlError([&] { easy.WriteLogFile(dir / "ontbreekt/drie.log"); });
    EXPECT_EQ(e.getCurlError(), CURLE_OK);
    EXPECT_EQ(e.Message.str().rfind("Kan logbestand niet openen voor schrijven.", 0), 0u) << e.Message;
    easy.SetOpt(CURLOPT_URL, server.Url().c_str());
    easy.Perform();
    EXPECT_EQ(ReadFile(dir / "een.log"), "");
    EXPECT_NE(ReadFile(dir / "twee.log").find("0000: GET / HTTP/1.1\n"), std::string::npos);
}

std::string Trace(curl_infotype kind, const std::string& data) {
    char* buf = nullptr;
    size_t len = 0;
    std::FILE* out = open_memstream(&buf, &len);
    std::string copy = data;
    EXPECT_EQ(ZltCurlEasy::my_trace(nullptr, kind, copy.data(), copy.size(), out), 0);
    std::fclose(out);
    std::string result(buf, len);
    free(buf);
    return result;
}

TEST(ZltCurlEasy, TraceFormatsEachKind) {
    EXPECT_EQ(Trace(CURLINFO_TEXT, "Connected\n"), "== Info: Connected\n");
    EXPECT_EQ(Trace(CURLINFO_DATA_IN, std::string(300, 'x')),
              "<= Recv data, 0000000300 bytes (0x0000012c)\n");
    EXPECT_EQ(Trace(CURLINFO_DATA_OUT, "abc"), "=> Send data, 0000000003 bytes (0x00000003)\n");
    EXPECT_EQ(Trace(CURLINFO_SSL_DATA_IN, "abc"), "<= Recv SSL data, 0000000003 bytes (0x00000003)\n");
    EXPECT_EQ(Trace(CURLINFO_SSL_DATA_OUT, ""), "=> Send SSL data, 0000000000 bytes (0x00000000)\n");
    EXPECT_EQ(Trace(CURLINFO_END, "abc"), "");

    EXPECT_EQ(Trace(CURLINFO_HEADER_OUT, "GET / HTTP/1.1\r\nHost: h\r\n\r\n"),
              "=> Send header, 0000000027 bytes (0x0000001b)\n"
              "0000: GET / HTTP/1.1\n"
              "0010: Host: h\n"
              "0019: \n");
    // Bytes below 32 (a lone CR or LF among them) and above 127 become dots.
    EXPECT_EQ(Trace(CURLINFO_HEADER_IN, "a\tb\rc\nd\x7f\x80\xff"),
              "<= Recv header, 0000000010 bytes (0x0000000a)\n"
              "0000: a.b.c.d\x7f..\n");
    // Long lines break after 64 bytes; a CR LF right after a full line belongs to it.
    std::string line64(64, 'L');
    EXPECT_EQ(Trace(CURLINFO_HEADER_IN, line64 + "MM\r\n" + line64 + "\r\nZ"),
              "<= Recv header, 0000000135 bytes (0x00000087)\n"
              "0000: " +
                  line64 +
                  "\n"
                  "0040: MM\n"
                  "0044: " +
                  line64 +
                  "\n"
                  "0086: Z\n");
}

TEST(ZltCurlEasy, ProgressMethodCanAbortASlowTransfer) {
    // 100 bytes announced, 10 every 300 ms: three seconds in all.
    HttpReply slowReply{{0, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n"}};
    for (int i = 0; i < 10; ++i) slowReply.push_back({300, std::string(10, 'p')});
    LoopbackHttpServer server([&](const HttpRequest&) { return slowReply; });

    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, server.Url().c_str());
    std::vector<std::tuple<int64_t, int64_t, int32_t>> calls;
    easy.RegisterProgressCallback([&](int64_t total, int64_t received, int32_t seconds) {
        calls.emplace_back(total, received, seconds);
        return false;
    });
    ECurlError e = CatchCurlError([&] { easy.Perform(); });
    EXPECT_EQ(e.getCurlError(), CURLE_ABORTED_BY_CALLBACK);
    EXPECT_EQ(e.Message.str().rfind("curl_easy_perform: ", 0), 0u) << e.Message;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<0>(calls[0]), 100);
    EXPECT_GT(std::get<1>(calls[0]), 0);
    EXPECT_LT(std::get<1>(calls[0]), 100);
    EXPECT_EQ(std::get<2>(calls[0]), 1);
}

TEST(ZltCurlEasy, ProgressMethodNotCalledWithinTheFirstSecond) {
    LoopbackHttpServer server(zttest::HttpOk("snel"));
    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, server.Url().c_str());
    int calls = 0;
    easy.RegisterProgressCallback([&](int64_t, int64_t, int32_t) {
        ++calls;
        return false;
    });
    EXPECT_EQ(easy.Perform(), "snel");
    EXPECT_EQ(calls, 0);
}

struct UploadSource {
    std::string text;
    size_t at = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* userdata) {
    auto* src = static_cast<UploadSource*>(userdata);
    size_t n = std::min(size * count, src->text.size() - src->at);
    std::memcpy(buffer, src->text.data() + src->at, n);
    src->at += n;
    return n;
}

TEST(ZltCurlEasy, SetOptTakesIntegersEnumsPointersAndCallbacks) {
    LoopbackHttpServer server(zttest::HttpOk("ontvangen"));
    UploadSource source{"regel 1\nregel 2\n"};
    ZltCurlSlist list;
    list.Add("Expect:");
    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, server.Url("/upload").c_str());
    easy.SetOpt(CURLOPT_UPLOAD, 1);                            // int
    easy.SetOpt(CURLOPT_INFILESIZE, source.text.size());       // size_t
    easy.SetOpt(CURLOPT_NOPROGRESS, true);                     // bool
    easy.SetOpt(CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);  // enum
    easy.SetOpt(CURLOPT_READFUNCTION, &ReadUpload);            // callback
    easy.SetOpt(CURLOPT_READDATA, &source);                    // object pointer
    easy.SetOpt(CURLOPT_HTTPHEADER, list.Handle());            // list
    EXPECT_EQ(easy.Perform(), "ontvangen");
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].method, "PUT");
    EXPECT_EQ(server.Requests()[0].body, source.text);
}

TEST(ZltCurlEasy, HandlesOnSeveralThreadsAreIndependent) {
    LoopbackHttpServer server([](const HttpRequest& r) {
        return HttpReply{{0, zttest::HttpOk("antwoord " + r.target)}};
    });
    std::vector<std::string> results(8);
    std::vector<std::thread> threads;
    for (size_t i = 0; i < results.size(); ++i) {
        threads.emplace_back([&, i] {
            ZltCurlEasy easy;
            easy.SetOpt(CURLOPT_URL, server.Url("/" + std::to_string(i)).c_str());
            results[i] = easy.Perform().str();
        });
    }
    for (std::thread& t : threads) t.join();
    for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], "antwoord /" + std::to_string(i));
}

std::vector<std::string> Entries(const ZltCurlSlist& list) {
    std::vector<std::string> out;
    for (curl_slist* p = list.Handle(); p; p = p->next) out.push_back(p->data);
    return out;
}

TEST(ZltCurlSlist, AddsLinesInOrderAndSendsThem) {
    ZltCurlSlist list;
    EXPECT_EQ(list.Handle(), nullptr);
    list.Add(AnsiString("Accept: application/xml"));
    list.Add(std::string("X-Een: 1"));
    list.Add("X-Twee: 2");
    list.AddList({AnsiString("X-Drie: 3"), AnsiString("X-Vier: 4")});
    EXPECT_EQ(Entries(list), (std::vector<std::string>{"Accept: application/xml", "X-Een: 1", "X-Twee: 2",
                                                       "X-Drie: 3", "X-Vier: 4"}));

    LoopbackHttpServer server(zttest::HttpOk(""));
    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, server.Url().c_str());
    easy.SetOpt(CURLOPT_HTTPHEADER, static_cast<void*>(list.Handle()));
    easy.Perform();
    ASSERT_EQ(server.Requests().size(), 1u);
    EXPECT_EQ(server.Requests()[0].headers.at("accept"), "application/xml");
    EXPECT_EQ(server.Requests()[0].headers.at("x-vier"), "4");
}

}  // namespace

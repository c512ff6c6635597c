#include "ZltCurl/HTTPResponseParser.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using ZltCurl::HTTPResponseParser;
using Headers = std::map<std::string, std::string>;

namespace {

struct ParseCase {
    const char* name;
    std::string before;  // read first, to see what the reply under test leaves alone
    std::string reply;
    int status;
    std::string reason;
    Headers headers;
    std::string body;
};

const std::string kPrior = "HTTP/1.1 418 Teapot\r\nOld: header\r\n\r\nold body";

const ParseCase kCases[] = {
    {"TabSeparatedBodyWithoutFinalBreak",
     "",
     "HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\n\r\nOK\tONLINE",
     200,
     "OK",
     {{"content-type", "text/plain"}},
     "OK\tONLINE\r\n"},
    {"BareLineFeedsBecomeCrLf",
     "",
     "HTTP/1.1 200 OK\nA: 1\n\nline1\n\nline3\n",
     200,
     "OK",
     {{"a", "1"}},
     "line1\r\n\r\nline3\r\n"},
    {"LoneCarriageReturnsEndLines",
     "",
     "HTTP/1.0 500 Interne fout\rA: 1\r\rbody",
     500,
     "Interne fout",
     {{"a", "1"}},
     "body\r\n"},
    {"TrailingEmptyLineOfBodyKept", "", "HTTP/1.1 200 OK\r\n\r\nbody\r\n\r\n", 200, "OK", {}, "body\r\n\r\n"},
    {"BlanksAndTabsAroundValueDropped",
     "",
     "HTTP/1.1 200 OK\r\nX-A: \t value  x \t\r\nX-Empty:\r\nX-Blank: \t \r\n\r\n",
     200,
     "OK",
     {{"x-a", "value  x"}, {"x-empty", ""}, {"x-blank", ""}},
     ""},
    {"BlankBeforeColonStaysInName", "", "HTTP/1.1 200 OK\r\nX-B :v\r\n\r\n", 200, "OK", {{"x-b ", "v"}}, ""},
    {"NamesLowerCasedValuesNot",
     "",
     "HTTP/1.1 200 OK\r\nContent-TYPE: Text/HTML\r\n\r\n",
     200,
     "OK",
     {{"content-type", "Text/HTML"}},
     ""},
    {"FoldedHeaderJoinedWithOneBlank",
     "",
     "HTTP/1.1 200 OK\r\nX-F: a\r\n\t b\r\n   c d\r\n\r\n",
     200,
     "OK",
     {{"x-f", "a b c d"}},
     ""},
    {"RepeatedHeaderKeepsFirstAndContinuationExtendsIt",
     "",
     "HTTP/1.1 200 OK\r\nSet: one\r\nSet: two\r\n more\r\n\r\n",
     200,
     "OK",
     {{"set", "one more"}},
     ""},
    {"ContinuationBeforeAnyHeaderAndLinesWithoutColonIgnored",
     "",
     "HTTP/1.1 200 OK\r\n orphan\r\nno colon here\r\nA: 1:2\r\n\r\n",
     200,
     "OK",
     {{"a", "1:2"}},
     ""},
    {"InterimAnswerOnlyFirstBlockParsed",
     "",
     "HTTP/1.1 100 Continue\r\n\r\nHTTP/1.1 200 OK\r\nA: 1\r\n\r\nbody",
     100,
     "Continue",
     {},
     "HTTP/1.1 200 OK\r\nA: 1\r\n\r\nbody\r\n"},
    {"HeadersWithoutEmptyLineHaveNoBody",
     "",
     "HTTP/1.1 200 OK\r\nA: 1\r\nB: 2",
     200,
     "OK",
     {{"a", "1"}, {"b", "2"}},
     ""},
    {"StatusLineAlone", "", "HTTP/1.1 404 Not Found", 404, "Not Found", {}, ""},
    {"StatusLineWithoutReason", "", "HTTP/1.1 204\r\n\r\n", 204, "", {}, ""},
    {"StatusCodeReadLikeAtol", kPrior, "HTTP/1.1 2x0 Vreemd\r\n\r\n", 2, "Vreemd", {}, ""},
    {"NulByteEndsTheText",
     "",
     std::string("HTTP/1.1 200 OK\r\n\r\nab\0cd\r\nef", 28),
     200,
     "OK",
     {},
     "ab\r\n"},
    {"EmptyReplyKeepsStatusClearsTheRest", kPrior, "", 418, "Teapot", {}, ""},
    {"FirstLineNotAStatusLineIsUsedUp",
     kPrior,
     "hello\r\nA: 1\r\n\r\nbody",
     418,
     "Teapot",
     {{"a", "1"}},
     "body\r\n"},
    {"HttpLineWithoutBlankKeepsStatus", kPrior, "HTTP/1.1\r\n\r\nbody", 418, "Teapot", {}, "body\r\n"},
    {"NewStatusLineReplacesOldState",
     kPrior,
     "HTTP/1.1 201 Created\r\nNew: 1\r\n\r\n",
     201,
     "Created",
     {{"new", "1"}},
     ""},
};

class ParseTable : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTable, SplitsStatusHeadersAndBody) {
    const ParseCase& c = GetParam();
    HTTPResponseParser parser;
    if (!c.before.empty()) parser.Read(c.before);
    parser.Read(AnsiString(c.reply));
    EXPECT_EQ(parser.GetResult(), c.status);
    EXPECT_EQ(parser.GetReasonPhrase(), c.reason);
    EXPECT_EQ(parser.GetHeaders(), c.headers);
    EXPECT_EQ(parser.GetBody(), c.body);
}

INSTANTIATE_TEST_SUITE_P(Replies, ParseTable, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HTTPResponseParser, GetHeaderIgnoresCaseOfTheAskedName) {
    HTTPResponseParser parser;
    parser.Read("HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nX-B :v\r\n\r\n");
    EXPECT_EQ(parser.GetHeader("CONTENT-type"), "text/xml");
    EXPECT_EQ(parser.GetHeader("content-type"), "text/xml");
    EXPECT_EQ(parser.GetHeader("X-B"), "");
    EXPECT_EQ(parser.GetHeader("X-B "), "v");
    EXPECT_EQ(parser.GetHeader("absent"), "");
}

TEST(HTTPResponseParser, NewParserIsEmpty) {
    HTTPResponseParser parser;
    EXPECT_EQ(parser.GetReasonPhrase(), "");
    EXPECT_EQ(parser.GetBody(), "");
    EXPECT_TRUE(parser.GetHeaders().empty());
}

}  // namespace

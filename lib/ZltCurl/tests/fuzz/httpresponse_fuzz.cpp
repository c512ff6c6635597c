// Raw HTTP replies as a peer may send them, through the response parser.
#include <string>

#include "ZltCurl/HTTPResponseParser.h"
#include "testsupport/FuzzTarget.h"

ZT_FUZZ_TARGET(httpresponse) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    ZltCurl::HTTPResponseParser p;
    p.Read(AnsiString(reply));
    ztfuzz::Require(p.GetResult() >= -99 && p.GetResult() <= 999, "status code beyond three characters");
    ztfuzz::Require(p.GetReasonPhrase().size() <= size, "reason phrase longer than the reply");
    // Every line break may become CR LF in the body, no more.
    ztfuzz::Require(p.GetBody().size() <= 2 * size + 2, "body longer than the reply");
    for (const auto& [name, value] : p.GetHeaders()) {
        for (char c : name) ztfuzz::Require(c < 'A' || c > 'Z', "header name not in lower case");
        ztfuzz::Require(p.GetHeader(name) == value, "a header is not found by its name");
    }
    // Read again replaces everything.
    p.Read(AnsiString(std::string()));
    ztfuzz::Require(p.GetHeaders().empty() && p.GetBody().empty(), "an empty reply kept the last one");
}

#pragma once
// Cuts a raw HTTP reply (status line, header lines, empty line, body) as
// libcurl delivers it with CURLOPT_HEADER into its parts.
#include <cstdint>
#include <map>
#include <string>

#include "rtl/AnsiString.h"

namespace ZltCurl {

class HTTPResponseParser {
public:
    // Replaces body and headers; status code and reason phrase only when the
    // reply starts with a status line. Only the first header block is parsed.
    void Read(const AnsiString& reply);

    int GetResult() const { return statusCode_; }
    std::string GetReasonPhrase() const { return reasonPhrase_; }
    std::string GetBody() const { return body_; }
    // Case-insensitive; an empty text when the header is absent.
    std::string GetHeader(std::string name) const;
    // Header names in lower case.
    const std::map<std::string, std::string>& GetHeaders() const { return headers_; }

private:
    int32_t statusCode_ = 0;
    std::string reasonPhrase_;
    std::string body_;
    std::map<std::string, std::string> headers_;
};

}  // namespace ZltCurl

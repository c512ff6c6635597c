#pragma once
// Ready-made requests on top of ZltCurlEasy: a form post whose reply is
// parsed, a general GET or POST on a caller's handle and a status check.
#include <map>
#include <string>
#include <vector>

#include "ZltCurl/HTTPResponseParser.h"
#include "ZltCurl/ZltCurlEasy.h"
#include "rtl/AnsiString.h"

namespace ZltCurl {

struct PostVar {
    PostVar(const AnsiString& name, const AnsiString& value) : name(name), value(value) {}
    AnsiString name;
    AnsiString value;
};

enum e_HttpMethod { GET = 0, POST = 1 };

// Posts the form to url and reads the reply into reply. Values are
// percent-encoded, names are sent as they are. No time-out.
void HttpPost(const AnsiString& url, const std::vector<PostVar>& vars, HTTPResponseParser& reply);
// The same with a time-out in milliseconds; a negative one sets none.
void HttpPostEx(const AnsiString& url, const std::vector<PostVar>& vars, HTTPResponseParser& reply,
                int timeout);

// Resets easy and runs one GET or POST on it; a non-empty body replaces the
// encoded params. Returns the raw reply (status line, headers, empty line, body).
AnsiString DoPostGet(ZltCurlEasy* easy, const AnsiString& caFile, e_HttpMethod method, const std::string& url,
                     const std::map<std::string, std::string>& params,
                     const std::map<std::string, std::string>& headers, std::string body);

// The status code of the last answer for a GET of url; the body is dropped.
int HttpGetStatusCode(const AnsiString& url, int timeout);

}  // namespace ZltCurl

#include "ZltCurl/HttpPost.h"

#include <utility>

namespace ZltCurl {

void HttpPost(const AnsiString& url, const std::vector<PostVar>& vars, HTTPResponseParser& reply) {
    HttpPostEx(url, vars, reply, -1);
}

void HttpPostEx(const AnsiString& url, const std::vector<PostVar>& vars, HTTPResponseParser& reply,
                int timeout) {
    ZltCurlEasy easy;
    std::string form;
    for (size_t i = 0; i < vars.size(); ++i) {
        if (i > 0) form += '&';
        form += vars[i].name.str();
        form += '=';
        form += ZltCurlEasy::Escape(vars[i].value.str());
    }

    easy.SetOpt(CURLOPT_URL, url.c_str());
    if (timeout >= 0) easy.SetOpt(CURLOPT_TIMEOUT_MS, static_cast<long>(timeout));
    easy.SetOpt(CURLOPT_POST, 1L);
    easy.SetOpt(CURLOPT_POSTFIELDSIZE, static_cast<long>(form.size()));
    easy.SetOpt(CURLOPT_POSTFIELDS, form.c_str());
    easy.SetOpt(CURLOPT_HEADER, 1L);
    // An empty expectation keeps libcurl from waiting for an interim
    // "100 Continue", which would end up in front of the real reply.
    ZltCurlSlist headers;
    headers.Add("Expect:");
    easy.SetOpt(CURLOPT_HTTPHEADER, static_cast<void*>(headers.Handle()));

    reply.Read(easy.Perform());
}

AnsiString DoPostGet(ZltCurlEasy* easy, const AnsiString& caFile, e_HttpMethod method, const std::string& url,
                     const std::map<std::string, std::string>& params,
                     const std::map<std::string, std::string>& headers, std::string body) {
    easy->Reset();

    std::string query;
    for (const auto& [name, value] : params) {
        if (!query.empty()) query += '&';
        query += ZltCurlEasy::Escape(name);
        query += '=';
        query += ZltCurlEasy::Escape(value);
    }
    if (!body.empty()) query = std::move(body);

    std::string address = url;
    if (method == GET && !query.empty()) address += "?" + query;
    easy->SetOpt(CURLOPT_URL, address.c_str());

    easy->SetOpt(CURLOPT_SSL_VERIFYPEER, 1L);
    if (!caFile.IsEmpty()) easy->SetOpt(CURLOPT_CAINFO, caFile.c_str());

    if (method == POST) {
        easy->SetOpt(CURLOPT_POST, 1L);
        easy->SetOpt(CURLOPT_POSTFIELDSIZE, static_cast<long>(query.size()));
        easy->SetOpt(CURLOPT_POSTFIELDS, query.c_str());
    }
    easy->SetOpt(CURLOPT_HEADER, 1L);

    ZltCurlSlist list;
    for (const auto& [name, value] : headers) list.Add(name + ": " + value);
    easy->SetOpt(CURLOPT_HTTPHEADER, static_cast<void*>(list.Handle()));

    // The list and the posted text die with this call, also when it throws:
    // the caller's handle must not keep pointing at them.
    // Setting post fields also switches the handle to POST, so a GET leaves them alone.
    struct Detach {
        ZltCurlEasy* easy;
        bool posted;
        ~Detach() {
            try {
                easy->SetOpt(CURLOPT_HTTPHEADER, nullptr);
                if (posted) {
                    easy->SetOpt(CURLOPT_POSTFIELDSIZE, 0L);
                    easy->SetOpt(CURLOPT_POSTFIELDS, "");
                }
            } catch (const ECurlError&) {
            }
        }
    } detach{easy, method == POST};
    return easy->Perform();
}

int HttpGetStatusCode(const AnsiString& url, int timeout) {
    ZltCurlEasy easy;
    easy.SetOpt(CURLOPT_URL, url.c_str());
    if (timeout >= 0) easy.SetOpt(CURLOPT_TIMEOUT_MS, static_cast<long>(timeout));
    easy.SetOpt(CURLOPT_HEADER, 1L);
    return easy.PerformAndReturnStatusCode();
}

}  // namespace ZltCurl

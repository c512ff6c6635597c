#pragma once
// One libcurl easy handle with its error buffer, a header list and the
// exception that carries every libcurl failure to the caller.
#include <curl/curl.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/Exception.h"

namespace ZltCurl {

class ECurlError : public Exception {
public:
    ECurlError(const AnsiString& message, CURLcode code) : Exception(message), code_(code) {}
    const char* ClassName() const override { return "ECurlError"; }
    CURLcode getCurlError() const { return code_; }

private:
    CURLcode code_;
};

// Called about once a second during a transfer with the bytes to receive, the
// bytes received so far and the whole seconds since the start; false aborts.
using ProgressMethod = std::function<bool(int64_t total, int64_t received, int32_t seconds)>;

class ZltCurlEasy {
public:
    ZltCurlEasy();
    ~ZltCurlEasy();
    ZltCurlEasy(const ZltCurlEasy&) = delete;
    ZltCurlEasy& operator=(const ZltCurlEasy&) = delete;

    void SetOpt(long option, long value);
    // Other integers and enumerations (CURLOPT_HEADER, 1) land here instead
    // of being ambiguous between the long and the pointer forms.
    template <class T>
    requires(std::is_integral_v<T> || std::is_enum_v<T>) void SetOpt(long option, T value) {
        SetOpt(option, static_cast<long>(value));
    }
    void SetOpt(long option, void* value);
    void SetOpt(long option, const char* value);
    void SetOpt(long option, std::nullptr_t) { SetOpt(option, static_cast<void*>(nullptr)); }
    // Callback options: a function pointer does not convert to void*.
    template <class R, class... Args>
    void SetOpt(long option, R (*function)(Args...)) {
        SetFunctionOpt(option, reinterpret_cast<void (*)()>(function));
    }

    // Runs the transfer and returns every byte received (NULs included).
    AnsiString Perform();
    // Runs the transfer, drops the bytes and returns CURLINFO_RESPONSE_CODE.
    int PerformAndReturnStatusCode();
    // Runs the transfer into the file at path (created or truncated).
    void Download(const AnsiString& path);
    // Back to libcurl's defaults; the error buffer and an open trace stay attached.
    void Reset();

    static AnsiString Escape(const AnsiString& text);
    static std::string Escape(const std::string& text);
    static AnsiString Escape(const char* text) { return Escape(AnsiString(text)); }
    static AnsiString Unescape(const AnsiString& text);
    static std::string Unescape(const std::string& text);
    static AnsiString Unescape(const char* text) { return Unescape(AnsiString(text)); }

    // Traces the traffic of this handle into the file at path until destruction.
    void WriteLogFile(const AnsiString& path);
    void RegisterProgressCallback(ProgressMethod method);

    [[noreturn]] void ThrowECurlError(const char* place, CURLcode code);

    static size_t write_data(char* data, size_t size, size_t count, void* userdata);
    static size_t write_file(char* data, size_t size, size_t count, void* userdata);
    static int my_trace(CURL* handle, curl_infotype kind, char* data, size_t size, void* userdata);
    static int xferinfo(void* userdata, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal,
                        curl_off_t ulnow);

    // Set once libcurl's global initialisation has succeeded; never cleared.
    static bool libIsInitialized;

private:
    void SetFunctionOpt(long option, void (*function)());
    void AttachTrace();
    void DetachWriter();

    char errorBuffer_[CURL_ERROR_SIZE];
    CURL* handle_ = nullptr;
    double lastProgressTime_ = 0;
    ProgressMethod progressMethod_;
    std::FILE* traceFile_ = nullptr;
};

// Request header lines ("Expect:", "Accept: application/xml"). The list must
// outlive every transfer that uses its handle.
class ZltCurlSlist {
public:
    ZltCurlSlist() = default;
    ~ZltCurlSlist();
    ZltCurlSlist(const ZltCurlSlist&) = delete;
    ZltCurlSlist& operator=(const ZltCurlSlist&) = delete;

    void Add(const AnsiString& line) { Add(line.c_str()); }
    void Add(const std::string& line) { Add(line.c_str()); }
    void Add(const char* line);
    void AddList(const std::vector<AnsiString>& lines);
    curl_slist* Handle() const { return list_; }

private:
    curl_slist* list_ = nullptr;
};

}  // namespace ZltCurl

#include "ZltCurl/ZltCurlEasy.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "rtl/SysUtils.h"
#include "system/Paths.h"

namespace ZltCurl {

bool ZltCurlEasy::libIsInitialized = false;

namespace {

std::once_flag globalInitOnce;

// Callers hand Windows-form paths. One that cannot be mapped comes back empty,
// and opening it then fails like a missing folder does.
std::string LocalPath(const AnsiString& path) {
    return sys::NativePath(path);
}

const char* DutchText(CURLcode code) {
    switch (code) {
        case CURLE_UNSUPPORTED_PROTOCOL:
            return "Onbekend protocol";
        case CURLE_URL_MALFORMAT:
            return "De URL is niet correct geformateerd.";
        case CURLE_COULDNT_RESOLVE_HOST:
            return "Kan server niet vinden";
        case CURLE_COULDNT_CONNECT:
            return "Kan geen verbinding maken";
        case CURLE_OPERATION_TIMEDOUT:
            return "Bewerking duurde te lang";
        case CURLE_SSL_CONNECT_ERROR:
            return "Fout tijdens het maken van beveiligde (SSL) verbinding";
        case CURLE_SEND_ERROR:
            return "Kan geen data verzenden over netwerk";
        case CURLE_RECV_ERROR:
            return "Kan geen data ontvangen van netwerk";
        default:
            return "";
    }
}

// The download target: written straight to the descriptor, so a full disk
// shows up in the write callback (and aborts the transfer) instead of being
// lost in a buffer.
struct DownloadFile {
    int fd = -1;
    ~DownloadFile() {
        if (fd >= 0) ::close(fd);
    }
    bool Close() {
        int r = ::close(fd);
        fd = -1;
        return r == 0;
    }
};

}  // namespace

ZltCurlEasy::ZltCurlEasy() {
    errorBuffer_[0] = '\0';
    // A failed initialisation leaves the flag unset, so the next object tries again.
    std::call_once(globalInitOnce, [] {
        CURLcode rc = curl_global_init(CURL_GLOBAL_ALL);
        if (rc != CURLE_OK) throw ECurlError("Kan curl niet initialiseren.", rc);
        libIsInitialized = true;
    });
    handle_ = curl_easy_init();
    if (!handle_) throw ECurlError("curl_easy_init failed", CURLE_FAILED_INIT);
    CURLcode rc = curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorBuffer_);
    if (rc != CURLE_OK) {
        curl_easy_cleanup(handle_);
        handle_ = nullptr;
        throw ECurlError("curl_easy_init failed CURLOPT_ERRORBUFFER", rc);
    }
}

ZltCurlEasy::~ZltCurlEasy() {
    if (traceFile_) std::fclose(traceFile_);
    curl_easy_cleanup(handle_);
}

void ZltCurlEasy::SetOpt(long option, long value) {
    CURLcode rc = curl_easy_setopt(handle_, static_cast<CURLoption>(option), value);
    if (rc != CURLE_OK) {
        std::string place = "curl_easy_setopt " + std::to_string(option);
        ThrowECurlError(place.c_str(), rc);
    }
}

void ZltCurlEasy::SetOpt(long option, void* value) {
    CURLcode rc = curl_easy_setopt(handle_, static_cast<CURLoption>(option), value);
    if (rc != CURLE_OK) ThrowECurlError("curl_easy_setopt", rc);
}

void ZltCurlEasy::SetOpt(long option, const char* value) {
    CURLcode rc = curl_easy_setopt(handle_, static_cast<CURLoption>(option), value);
    if (rc != CURLE_OK) ThrowECurlError("curl_easy_setopt", rc);
}

void ZltCurlEasy::SetFunctionOpt(long option, void (*function)()) {
    CURLcode rc = curl_easy_setopt(handle_, static_cast<CURLoption>(option), function);
    if (rc != CURLE_OK) ThrowECurlError("curl_easy_setopt", rc);
}

AnsiString ZltCurlEasy::Perform() {
    AnsiString received;
    SetOpt(CURLOPT_WRITEFUNCTION, &write_data);
    SetOpt(CURLOPT_WRITEDATA, static_cast<void*>(&received));
    CURLcode rc = curl_easy_perform(handle_);
    // The local text goes out of scope: no later transfer may write into it.
    DetachWriter();
    if (rc != CURLE_OK) ThrowECurlError("curl_easy_perform", rc);
    return received;
}

int ZltCurlEasy::PerformAndReturnStatusCode() {
    Perform();
    long status = 0;
    curl_easy_getinfo(handle_, CURLINFO_RESPONSE_CODE, &status);
    return static_cast<int>(status);
}

void ZltCurlEasy::Download(const AnsiString& path) {
    DownloadFile file;
    file.fd = ::open(LocalPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (file.fd < 0)
        ThrowECurlError("Kan bestand niet openen wvoor schrijven. [ZltCurlEasy::Download]", CURLE_OK);
    SetOpt(CURLOPT_WRITEFUNCTION, &write_file);
    SetOpt(CURLOPT_WRITEDATA, static_cast<void*>(&file));
    CURLcode rc = curl_easy_perform(handle_);
    DetachWriter();
    if (rc != CURLE_OK) ThrowECurlError("curl_easy_perform [ZltCurlEasy::Download]", rc);
    // Some file systems report a failed write only when the file is closed.
    if (!file.Close()) ThrowECurlError("curl_easy_perform [ZltCurlEasy::Download]", CURLE_WRITE_ERROR);
}

void ZltCurlEasy::DetachWriter() {
    curl_easy_setopt(handle_, CURLOPT_WRITEFUNCTION, static_cast<void*>(nullptr));
    curl_easy_setopt(handle_, CURLOPT_WRITEDATA, static_cast<void*>(nullptr));
}

void ZltCurlEasy::Reset() {
    curl_easy_reset(handle_);
    // Without the buffer every later message would lose libcurl's detail text.
    curl_easy_setopt(handle_, CURLOPT_ERRORBUFFER, errorBuffer_);
    if (traceFile_) AttachTrace();
}

AnsiString ZltCurlEasy::Escape(const AnsiString& text) {
    return AnsiString(Escape(text.str()));
}

std::string ZltCurlEasy::Escape(const std::string& text) {
    if (text.empty()) return std::string();
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (!escaped) throw Exception("curl_easy_escape failed");
    std::string result(escaped);
    curl_free(escaped);
    return result;
}

AnsiString ZltCurlEasy::Unescape(const AnsiString& text) {
    return AnsiString(Unescape(text.str()));
}

std::string ZltCurlEasy::Unescape(const std::string& text) {
    if (text.empty()) return std::string();
    int length = 0;
    char* plain = curl_easy_unescape(nullptr, text.data(), static_cast<int>(text.size()), &length);
    if (!plain) throw Exception("curl_easy_unescape failed");
    std::string result(plain, static_cast<size_t>(length));
    curl_free(plain);
    return result;
}

void ZltCurlEasy::WriteLogFile(const AnsiString& path) {
    std::FILE* file = std::fopen(LocalPath(path).c_str(), "w");
    if (!file) {
        std::string place =
            "Kan logbestand niet openen voor schrijven. [ZltCurlEasy::WriteLogFile] " + path.str();
        ThrowECurlError(place.c_str(), CURLE_OK);
    }
    if (traceFile_) std::fclose(traceFile_);
    traceFile_ = file;
    AttachTrace();
}

void ZltCurlEasy::AttachTrace() {
    SetOpt(CURLOPT_DEBUGFUNCTION, &my_trace);
    SetOpt(CURLOPT_DEBUGDATA, static_cast<void*>(traceFile_));
    SetOpt(CURLOPT_VERBOSE, 1L);
}

void ZltCurlEasy::RegisterProgressCallback(ProgressMethod method) {
    progressMethod_ = std::move(method);
    SetOpt(CURLOPT_XFERINFOFUNCTION, &xferinfo);
    SetOpt(CURLOPT_XFERINFODATA, static_cast<void*>(this));
    SetOpt(CURLOPT_NOPROGRESS, 0L);
    lastProgressTime_ = 0;
}

void ZltCurlEasy::ThrowECurlError(const char* place, CURLcode code) {
    AnsiString message = AnsiString(DutchText(code)) + "\n" + place + ": " + errorBuffer_ +
                         "\nCURLcode: " + IntToStr(static_cast<int>(code));
    throw ECurlError(Trim(message), code);
}

size_t ZltCurlEasy::write_data(char* data, size_t size, size_t count, void* userdata) {
    size_t bytes = size * count;
    static_cast<AnsiString*>(userdata)->str().append(data, bytes);
    return bytes;
}

size_t ZltCurlEasy::write_file(char* data, size_t size, size_t count, void* userdata) {
    auto* file = static_cast<DownloadFile*>(userdata);
    size_t bytes = size * count;
    size_t done = 0;
    while (done < bytes) {
        ssize_t n = ::write(file->fd, data + done, bytes - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return 0;  // libcurl ends the transfer with CURLE_WRITE_ERROR
        }
        done += static_cast<size_t>(n);
    }
    return bytes;
}

int ZltCurlEasy::my_trace(CURL*, curl_infotype kind, char* data, size_t size, void* userdata) {
    auto* out = static_cast<std::FILE*>(userdata);
    const char* label;
    switch (kind) {
        case CURLINFO_TEXT:
            std::fputs("== Info: ", out);
            std::fwrite(data, 1, size, out);
            return 0;
        case CURLINFO_HEADER_IN:
            label = "<= Recv header";
            break;
        case CURLINFO_HEADER_OUT:
            label = "=> Send header";
            break;
        case CURLINFO_DATA_IN:
            label = "<= Recv data";
            break;
        case CURLINFO_DATA_OUT:
            label = "=> Send data";
            break;
        case CURLINFO_SSL_DATA_IN:
            label = "<= Recv SSL data";
            break;
        case CURLINFO_SSL_DATA_OUT:
            label = "=> Send SSL data";
            break;
        default:
            return 0;
    }
    std::fprintf(out, "%s, %10.10ld bytes (0x%8.8lx)\n", label, static_cast<long>(size),
                 static_cast<unsigned long>(size));
    if (kind == CURLINFO_HEADER_IN || kind == CURLINFO_HEADER_OUT) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
        auto crlfAt = [&](size_t at) { return at + 1 < size && p[at] == '\r' && p[at + 1] == '\n'; };
        size_t i = 0;
        while (i < size) {
            std::fprintf(out, "%4.4lx: ", static_cast<unsigned long>(i));
            size_t c = 0;
            while (c < 64 && i + c < size && !crlfAt(i + c)) {
                unsigned char b = p[i + c];
                std::fputc(b >= 32 && b <= 127 ? b : '.', out);
                ++c;
            }
            std::fputc('\n', out);
            i += c;
            // A CR LF right after the line (even a full one) belongs to it.
            if (crlfAt(i)) i += 2;
        }
    }
    std::fflush(out);
    return 0;
}

int ZltCurlEasy::xferinfo(void* userdata, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* self = static_cast<ZltCurlEasy*>(userdata);
    double t = 0;
    curl_easy_getinfo(self->handle_, CURLINFO_TOTAL_TIME, &t);
    if (t - self->lastProgressTime_ < 1.0) return 0;
    self->lastProgressTime_ = t;
    if (self->progressMethod_ && !self->progressMethod_(dltotal, dlnow, static_cast<int32_t>(t))) return 1;
    return 0;
}

ZltCurlSlist::~ZltCurlSlist() {
    curl_slist_free_all(list_);
}

void ZltCurlSlist::Add(const char* line) {
    curl_slist* head = curl_slist_append(list_, line ? line : "");
    // On failure libcurl leaves the old list intact, so nothing leaks.
    if (!head) throw ECurlError("curl_slist_append failed", CURLE_OUT_OF_MEMORY);
    list_ = head;
}

void ZltCurlSlist::AddList(const std::vector<AnsiString>& lines) {
    for (const AnsiString& line : lines) Add(line);
}

}  // namespace ZltCurl

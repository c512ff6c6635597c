// The callback server of the proxy client: the proxy posts forms to the till,
// each one stored in the client's data before the main form is woken.
#include <civetweb.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <arpa/inet.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "Devudo/ProxyComm.h"
#include "Zelto/settings/DataPaden.h"
#include "ZeltoService/ZtLog.h"
#include "ZltCurl/ZltCurlEasy.h"
#include "crypto/ZltCrypt.h"
#include "forms/Forms.h"
#include "rtl/SysUtils.h"
#include "system/Messages.h"
#include "system/Paths.h"

namespace Devudo {

namespace {

std::once_flag g_LibraryReady;

// The status the last answer on this worker thread carried, for the access log.
thread_local int t_AnswerStatus = 0;

// The host of an URL: after "scheme://" and any "user@", before the port
// and the path; an IPv6 address loses its brackets.
std::string UrlHost(std::string url) {
    if (size_t scheme = url.find("://"); scheme != std::string::npos) url.erase(0, scheme + 3);
    url = url.substr(0, url.find_first_of("/?#"));
    if (size_t at = url.rfind('@'); at != std::string::npos) url.erase(0, at + 1);
    if (!url.empty() && url[0] == '[') return url.substr(1, url.find(']') - 1);
    return url.substr(0, url.find(':'));
}

bool IsThisMachine(const std::string& host) {
    const AnsiString h = LowerCase(AnsiString(host));
    return h.IsEmpty() || h == "localhost" || h == "127.0.0.1" || h == "::1";
}

// Which way the server listens for the proxy at url: names the host it lets
// in, so a new base URL with another host restarts the server.
AnsiString ListeningRule(const AnsiString& url) {
    const std::string host = UrlHost(url.str());
    return IsThisMachine(host) ? AnsiString("local") : AnsiString("acl:" + host);
}

// Only the proxy host's IPv4 addresses may call; a host that does not
// resolve leaves nobody allowed.
std::string AccessList(const std::string& host) {
    std::string acl = "-0.0.0.0/0";
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) {
        Log(LogError, "[Proxy] Adres van proxy " + AnsiString(host) + " niet gevonden; callbacks geweigerd");
        return acl;
    }
    for (addrinfo* a = found; a; a = a->ai_next) {
        char text[INET_ADDRSTRLEN];
        const auto* in = reinterpret_cast<const sockaddr_in*>(a->ai_addr);
        if (inet_ntop(AF_INET, &in->sin_addr, text, sizeof text)) acl += ",+" + std::string(text);
    }
    freeaddrinfo(found);
    return acl;
}

int BeginRequest(mg_connection* connection) {
    t_AnswerStatus = 0;
    const mg_request_info* request = mg_get_request_info(connection);
    if (!ProxyComm::Callback(ProxyComm::NewRequest, connection, request)) return 0;
    return t_AnswerStatus > 0 ? t_AnswerStatus : 200;
}

void Answer(mg_connection* connection, int status, const char* statusLine, const std::string& text) {
    char head[160];
    std::snprintf(head, sizeof head, "HTTP/1.1 %s\r\nContent-Length: %d\r\nContent-Type: text/plain\r\n\r\n",
                  statusLine, static_cast<int>(text.size()));
    const std::string whole = head + text;
    mg_write(connection, whole.data(), whole.size());
    t_AnswerStatus = status;
}

// The body of exactly the announced length; anything else stores nothing.
std::string ReadBody(mg_connection* connection) {
    const char* header = mg_get_header(connection, "Content-Length");
    const int64_t length = StrToInt64(AnsiString(header ? header : ""));
    if (length < 0 || length > ProxyComm::MaxCallbackBody)
        throw Exception("Ongeldige lengte van bericht: " + AnsiString(header));
    std::string body(static_cast<size_t>(length), '\0');
    size_t done = 0;
    while (done < body.size()) {
        const int n = mg_read(connection, body.data() + done, body.size() - done);
        if (n <= 0) throw Exception("Bericht onvolledig ontvangen");
        done += static_cast<size_t>(n);
    }
    return body;
}

struct CallbackForm {
    AnsiString action, sessionId, deliveryId, b64DeliveryItems, walletId, message, messageCode;
    double balance = 0;
};

CallbackForm ReadForm(const std::string& body) {
    CallbackForm form;
    ztlib::StringList pairs;
    pairs.SplitString(body, '&');
    for (const std::string& raw : pairs) {
        const std::string pair = AnsiString(raw).Trim().str();
        const size_t is = pair.find('=');
        const std::string name = is == std::string::npos ? std::string() : pair.substr(0, is);
        const std::string value = is == std::string::npos ? std::string() : pair.substr(is + 1);
        if (name == "action")
            form.action = value;
        else if (name == "sessionId")
            form.sessionId = value;
        else if (name == "deliveryId")
            form.deliveryId = value;
        else if (name == "b64_deliveryItems")
            form.b64DeliveryItems = value;
        else if (name == "balance")
            form.balance = std::strtod(value.c_str(), nullptr);  // a point, whatever the till's format
        else if (name == "walletId")
            form.walletId = value;
        else if (name == "message") {
            std::string text = ZltCurl::ZltCurlEasy::Unescape(value);
            for (char& c : text)
                if (c == '+') c = ' ';
            form.message = text;
        } else if (name == "messageCode")
            form.messageCode = ZltCurl::ZltCurlEasy::Unescape(value);
    }
    return form;
}

// Lines of tab-separated fields; field 1 the item id, field 7 the flag.
std::vector<DeliveryItem> DecodeItems(const AnsiString& b64) {
    std::vector<DeliveryItem> items;
    ztlib::StringList lines;
    lines.SplitString(ZltCrypt::Base64Decode(b64.str()), '\n');
    for (const std::string& line : lines) {
        ztlib::StringList fields;
        fields.SplitString(line, '\t');
        if (fields.size() < 7) continue;
        items.emplace_back(AnsiString(fields[0]), fields[6].compare(0, 4, "TRUE") == 0);
    }
    return items;
}

}  // namespace

void ProxyComm::Setup(uint16_t port) {
    TearDown();
    port_ = port;
    StartServer();
}

void ProxyComm::TearDown() {
    StopServer();
}

void ProxyComm::SetBaseUrl(const AnsiString& url) {
    baseUrl_ = url;
    if (!server_ || ListeningRule(url) == serverRule_) return;
    StopServer();
    StartServer();
}

void ProxyComm::StartServer() {
    std::call_once(g_LibraryReady, [] { mg_init_library(0); });
    const std::string host = UrlHost(baseUrl_.str());
    const std::string folder = sys::NativePath(ztlib::GetCommonAppDataPath());
    const std::string accessLog = folder + "/http_access.log";
    const std::string errorLog = folder + "/http_error.log";
    std::string ports = std::to_string(port_);
    std::string acl;
    serverRule_ = ListeningRule(baseUrl_);
    if (IsThisMachine(host))
        ports = "127.0.0.1:" + ports;
    else
        acl = AccessList(host);
    std::vector<const char*> options = {"listening_ports", ports.c_str(),    "access_log_file",
                                        accessLog.c_str(), "error_log_file", errorLog.c_str()};
    if (!acl.empty()) {
        options.push_back("access_control_list");
        options.push_back(acl.c_str());
    }
    options.push_back(nullptr);
    mg_callbacks callbacks{};
    callbacks.begin_request = BeginRequest;
    server_ = mg_start(&callbacks, this, options.data());
    if (!server_) {
        serverRule_ = "";
        Log(LogError, "[Proxy] Callback server niet gestart op poort " + AnsiString(ports));
    }
}

void ProxyComm::StopServer() {
    if (!server_) return;
    mg_stop(server_);
    server_ = nullptr;
    serverRule_ = "";
}

void* ProxyComm::Callback(ServerEvent event, mg_connection* connection, const mg_request_info* request) {
    auto* client = request ? static_cast<ProxyComm*>(request->user_data) : nullptr;
    return client ? client->HandleRequest(event, connection, request) : nullptr;
}

void* ProxyComm::HandleRequest(ServerEvent event, mg_connection* connection, const mg_request_info* request) {
    static char handled[] = "";
    if (event != NewRequest) return nullptr;
    if (LowerCase(AnsiString(request->request_method ? request->request_method : "")) != "post") {
        Answer(connection, 403, "403 Forbidden", "Niet toegestaan");
        return handled;
    }
    try {
        const CallbackForm form = ReadForm(ReadBody(connection));
        WPARAM wParam;
        AnsiString logLine;
        if (form.action == "updateSession") {
            {
                std::lock_guard<std::mutex> lock(dataLock_);
                sessionData_ = SessionData(form.sessionId, form.balance, form.message);
            }
            wParam = 0;
            logLine = "[Proxy] recv: updateSession id:" + form.sessionId + " b: " + FloatToStr(form.balance) +
                      " m: " + form.message;
        } else if (form.action == "closeSession") {
            {
                std::lock_guard<std::mutex> lock(dataLock_);
                sessionData_ = SessionData();
            }
            wParam = 3;
            logLine = "[Proxy] recv: closeSession id:" + form.sessionId;
        } else if (form.action == "updateDelivery") {
            DeliveryDTO delivery(DecodeItems(form.b64DeliveryItems), form.balance, form.walletId);
            {
                std::lock_guard<std::mutex> lock(dataLock_);
                deliveryData_ = std::move(delivery);
            }
            wParam = 1;
            logLine = "[Proxy] recv: updateDelivery id:" + form.deliveryId;
        } else if (form.action == "showMessage") {
            {
                std::lock_guard<std::mutex> lock(dataLock_);
                messageData_ = MessageData(form.message, form.messageCode);
            }
            wParam = 2;
            logLine = "[Proxy] recv: showMessage msg:" + form.message + " msgCode: " + form.messageCode;
        } else if (form.action == "updateDeviceId") {
            Answer(connection, 200, "200 OK", "OK");
            return handled;
        } else {
            Answer(connection, 200, "200 OK", "ERROR\t001\tOnbekende actie");
            return handled;
        }
        if (TCustomForm* hoofd = Application->MainForm())
            PostMessage(hoofd->Handle(), messageNumber_, wParam, 0);
        Log(LogInfo, logLine);
        Answer(connection, 200, "200 OK", "OK");
    } catch (const Exception& e) {
        Answer(connection, 500, "500 Internal Error",
               "ERROR\t998\tOverwachte exceptie: " + std::string(e.ClassName()) + ": " + e.Message.str());
    } catch (...) {
        Answer(connection, 500, "500 Internal Error", "ERROR\t999\tOnbekende exceptie");
    }
    return handled;
}

}  // namespace Devudo

#pragma once
// A tiny HTTP server on 127.0.0.1 standing in for an outside service: it records every
// request and answers with bytes the test scripts, piece by piece with pauses
// so time-outs and progress reports can be provoked.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zttest {

struct HttpRequest {
    std::string method;
    std::string target;
    std::vector<std::string> headerLines;        // as sent, without line ends
    std::map<std::string, std::string> headers;  // lower-case name -> value
    std::string body;
};

struct HttpReplyPiece {
    int delayMs = 0;  // pause before these bytes are sent
    std::string bytes;
};

using HttpReply = std::vector<HttpReplyPiece>;

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpReply(const HttpRequest&)>;

    explicit LoopbackHttpServer(Handler handler);
    // Answers every request with the same bytes.
    explicit LoopbackHttpServer(std::string reply);
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    std::string Url(const std::string& path = "/") const;
    std::vector<HttpRequest> Requests() const;

private:
    void Run();
    void Serve(int fd);
    bool Pause(int ms);  // false when the server is stopping

    Handler handler_;
    int listenFd_ = -1;
    int stopPipe_[2] = {-1, -1};
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    mutable std::mutex mutex_;
    std::condition_variable stopped_;
    std::vector<HttpRequest> requests_;
    std::thread thread_;
};

// A loopback port on which nobody listens: bound, never listening, so no
// other process can take it while the test runs.
class RefusingPort {
public:
    RefusingPort();
    ~RefusingPort();
    RefusingPort(const RefusingPort&) = delete;
    RefusingPort& operator=(const RefusingPort&) = delete;
    int Port() const { return port_; }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    int fd_ = -1;
    int port_ = 0;
};

// A plain reply with a Content-Length.
std::string HttpOk(const std::string& body, const std::string& extraHeaders = "");

}  // namespace zttest

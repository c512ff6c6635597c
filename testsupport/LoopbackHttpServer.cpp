#include "testsupport/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>

namespace zttest {

namespace {

int BindLoopback(int& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        throw std::runtime_error("bind on loopback failed");
    }
    port = ntohs(addr.sin_port);
    return fd;
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Reads until pattern is in buf or the peer stops; false on EOF or a 5 s silence.
bool ReadMore(int fd, std::string& buf) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0) return false;
    char chunk[16384];
    ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    buf.append(chunk, static_cast<size_t>(n));
    return true;
}

bool SendAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

LoopbackHttpServer::LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
    listenFd_ = BindLoopback(port_);
    if (::listen(listenFd_, 16) != 0 || ::pipe2(stopPipe_, O_CLOEXEC) != 0)
        throw std::runtime_error("listen failed");
    thread_ = std::thread([this] { Run(); });
}

LoopbackHttpServer::LoopbackHttpServer(std::string reply)
    : LoopbackHttpServer([reply](const HttpRequest&) {
          return HttpReply{{0, reply}};
      }) {}

LoopbackHttpServer::~LoopbackHttpServer() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    stopped_.notify_all();
    char b = 1;
    (void)!::write(stopPipe_[1], &b, 1);
    thread_.join();
    ::close(listenFd_);
    ::close(stopPipe_[0]);
    ::close(stopPipe_[1]);
}

std::string LoopbackHttpServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<HttpRequest> LoopbackHttpServer::Requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

bool LoopbackHttpServer::Pause(int ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    return !stopped_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_.load(); });
}

void LoopbackHttpServer::Run() {
    while (!stopping_) {
        pollfd p[2] = {{listenFd_, POLLIN, 0}, {stopPipe_[0], POLLIN, 0}};
        if (::poll(p, 2, -1) < 0) continue;
        if (p[1].revents) return;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        Serve(fd);
        ::close(fd);
    }
}

void LoopbackHttpServer::Serve(int fd) {
    std::string buf;
    size_t headEnd;
    while ((headEnd = buf.find("\r\n\r\n")) == std::string::npos)
        if (!ReadMore(fd, buf)) return;

    HttpRequest req;
    std::string head = buf.substr(0, headEnd);
    size_t pos = 0;
    bool first = true;
    while (pos <= head.size()) {
        size_t end = head.find("\r\n", pos);
        if (end == std::string::npos) end = head.size();
        std::string line = head.substr(pos, end - pos);
        pos = end + 2;
        if (first) {
            size_t a = line.find(' ');
            size_t b = line.find(' ', a + 1);
            req.method = line.substr(0, a);
            req.target = line.substr(a + 1, b - a - 1);
            first = false;
            continue;
        }
        req.headerLines.push_back(line);
        size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        size_t v = line.find_first_not_of(' ', colon + 1);
        req.headers[Lower(line.substr(0, colon))] = v == std::string::npos ? "" : line.substr(v);
    }
    size_t length = 0;
    if (auto it = req.headers.find("content-length"); it != req.headers.end())
        length = std::stoul(it->second);
    req.body = buf.substr(headEnd + 4);
    while (req.body.size() < length) {
        if (!ReadMore(fd, req.body)) return;
    }

    HttpReply reply = handler_(req);
    {
        std::lock_guard<std::mutex> lock(mutex_);
        requests_.push_back(req);
    }
    for (const HttpReplyPiece& piece : reply) {
        if (piece.delayMs > 0 && !Pause(piece.delayMs)) return;
        if (!SendAll(fd, piece.bytes)) return;
    }
    // The request was read whole, so closing now sends a clean end of stream.
    ::shutdown(fd, SHUT_WR);
}

RefusingPort::RefusingPort() {
    fd_ = BindLoopback(port_);
}

RefusingPort::~RefusingPort() {
    ::close(fd_);
}

std::string HttpOk(const std::string& body, const std::string& extraHeaders) {
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + extraHeaders +
           "\r\n" + body;
}

}  // namespace zttest

#include "testsupport/LoopbackMaster.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>

namespace zttest {

LoopbackMaster::LoopbackMaster() {
    if (::pipe2(m_Wake, O_CLOEXEC) != 0) throw std::runtime_error("LoopbackMaster: pipe");
    bindListener();
    if (m_Listener < 0) throw std::runtime_error("LoopbackMaster: cannot listen");
    m_Acceptor = std::thread(&LoopbackMaster::acceptLoop, this);
}

LoopbackMaster::~LoopbackMaster() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        m_Running = false;
    }
    char c = 0;
    (void)!::write(m_Wake[1], &c, 1);
    m_Acceptor.join();
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        for (auto& conn : m_Conns)
            if (conn->Live && conn->Fd >= 0) ::shutdown(conn->Fd, SHUT_RDWR);
    }
    for (auto& conn : m_Conns)
        if (conn->Reader.joinable()) conn->Reader.join();
    if (m_Listener >= 0) ::close(m_Listener);
    if (m_Holder >= 0) ::close(m_Holder);
    ::close(m_Wake[0]);
    ::close(m_Wake[1]);
}

int LoopbackMaster::boundSocket() {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int on = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    // Lets the holder of the port and the listener share it for a moment.
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEPORT, &on, sizeof on);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(m_Port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_Port = ntohs(addr.sin_port);
    return fd;
}

void LoopbackMaster::bindListener() {
    int fd = boundSocket();
    if (fd < 0) return;
    if (::listen(fd, 16) != 0) {
        ::close(fd);
        return;
    }
    m_Listener = fd;
}

void LoopbackMaster::SetHandler(Handler handler) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_Handler = std::move(handler);
}

std::string LoopbackMaster::ResultBlock(bool ok, const std::string& text,
                                        const std::vector<std::string>& data) {
    std::string bytes = "RESULT " + std::string(ok ? "OK" : "ERR") + " " + text + "\n";
    for (const auto& line : data) bytes += line + "\n";
    return bytes + "\n";
}

std::string LoopbackMaster::NotifyBlock(const std::string& name, const std::vector<std::string>& data) {
    std::string bytes = "NOTIFY " + name + "\n";
    for (const auto& line : data) bytes += line + "\n";
    return bytes + "\n";
}

void LoopbackMaster::acceptLoop() {
    for (;;) {
        int listener;
        {
            std::lock_guard<std::recursive_mutex> lock(m_Lock);
            if (!m_Running) return;
            if (!m_WantListen && m_Listener >= 0) {
                // A port left free while refusing could be taken by another
                // test's listener, or by the link's own outgoing connection
                // (which then connects to itself): a bound socket that does not
                // listen keeps it, and connections are still refused.
                m_Holder = boundSocket();
                ::close(m_Listener);
                m_Listener = -1;
            } else if (m_WantListen && m_Listener < 0) {
                bindListener();
                if (m_Listener >= 0 && m_Holder >= 0) {
                    ::close(m_Holder);
                    m_Holder = -1;
                }
            }
            ++m_ListenChanges;
            m_Changed.notify_all();
            listener = m_Listener;
        }
        pollfd p[2] = {{m_Wake[0], POLLIN, 0}, {listener, POLLIN, 0}};
        int rc = ::poll(p, listener >= 0 ? 2 : 1, -1);
        if (rc < 0) continue;
        if (p[0].revents) {
            char buf[64];
            (void)!::read(m_Wake[0], buf, sizeof buf);
            continue;
        }
        if (listener >= 0 && (p[1].revents & POLLIN)) {
            int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            std::lock_guard<std::recursive_mutex> lock(m_Lock);
            const int id = static_cast<int>(m_Conns.size());
            m_Conns.push_back(std::make_unique<Conn>());
            m_Conns.back()->Fd = fd;
            m_Conns.back()->Reader = std::thread(&LoopbackMaster::readLoop, this, id);
            m_Changed.notify_all();
        }
    }
}

void LoopbackMaster::readLoop(int id) {
    Conn* conn;
    int fd;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        conn = m_Conns[static_cast<size_t>(id)].get();
        fd = conn->Fd;
    }
    std::string line;
    Request request;
    bool inRequest = false;
    bool stalled = false;
    bool closing = false;
    char buf[4096];
    while (!closing) {
        ssize_t n = ::recv(fd, buf, sizeof buf, 0);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        {
            std::lock_guard<std::recursive_mutex> lock(m_Lock);
            conn->Received.append(buf, static_cast<size_t>(n));
        }
        if (stalled) continue;
        for (ssize_t i = 0; i < n && !stalled && !closing; ++i) {
            const char ch = buf[i];
            if (ch == '\r') continue;
            if (ch != '\n') {
                line += ch;
                continue;
            }
            if (!inRequest) {
                if (!line.empty()) {
                    request = Request{};
                    request.Connection = id;
                    request.Cmd = line;
                    inRequest = true;
                }
            } else if (!line.empty()) {
                request.Data.push_back(line);
            } else {
                inRequest = false;
                Handler handler;
                {
                    std::lock_guard<std::recursive_mutex> lock(m_Lock);
                    if (request.Cmd == "SETKASSANR" && !request.Data.empty() &&
                        request.Data[0].rfind("KASSANR\t", 0) == 0)
                        conn->KassaNr = std::atoi(request.Data[0].c_str() + 8);
                    request.KassaNr = conn->KassaNr;
                    m_Requests.push_back(request);
                    handler = m_Handler;
                    m_Changed.notify_all();
                }
                Reply reply;
                if (handler)
                    reply = handler(request);
                else if (request.Cmd != "PONG")
                    reply.Bytes = ResultBlock(true, request.Cmd);
                if (!reply.Bytes.empty()) writeAll(*conn, reply.Bytes);
                if (reply.Then == After::Close) {
                    ::shutdown(fd, SHUT_RDWR);
                    closing = true;
                } else if (reply.Then == After::Stall) {
                    stalled = true;
                    std::lock_guard<std::mutex> write(conn->WriteLock);
                    conn->Stalled = true;
                }
            }
            line.clear();
        }
    }
    std::lock_guard<std::mutex> write(conn->WriteLock);
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    ::close(fd);
    conn->Fd = -1;
    conn->Live = false;
    m_Changed.notify_all();
}

bool LoopbackMaster::writeAll(Conn& conn, const std::string& bytes) {
    std::lock_guard<std::mutex> write(conn.WriteLock);
    // A stalled connection is silent: no keep-alive or relayed block either.
    if (conn.Fd < 0 || conn.Stalled) return false;
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(conn.Fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

bool LoopbackMaster::Send(int connection, const std::string& bytes) {
    Conn* conn = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (connection < 0 || static_cast<size_t>(connection) >= m_Conns.size()) return false;
        conn = m_Conns[static_cast<size_t>(connection)].get();
        if (!conn->Live) return false;
    }
    return writeAll(*conn, bytes);
}

void LoopbackMaster::Broadcast(const std::string& bytes) {
    std::vector<Conn*> live;
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        for (auto& conn : m_Conns)
            if (conn->Live) live.push_back(conn.get());
    }
    for (Conn* conn : live) writeAll(*conn, bytes);
}

void LoopbackMaster::Drop(int connection) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (connection < 0 || static_cast<size_t>(connection) >= m_Conns.size()) return;
    Conn& conn = *m_Conns[static_cast<size_t>(connection)];
    if (conn.Live && conn.Fd >= 0) ::shutdown(conn.Fd, SHUT_RDWR);
}

void LoopbackMaster::DropAll() {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (auto& conn : m_Conns)
        if (conn->Live && conn->Fd >= 0) ::shutdown(conn->Fd, SHUT_RDWR);
}

void LoopbackMaster::Refuse() {
    std::unique_lock<std::recursive_mutex> lock(m_Lock);
    m_WantListen = false;
    const uint64_t seen = m_ListenChanges;
    char c = 0;
    (void)!::write(m_Wake[1], &c, 1);
    m_Changed.wait(lock, [&] { return m_ListenChanges != seen && m_Listener < 0; });
}

void LoopbackMaster::Listen() {
    std::unique_lock<std::recursive_mutex> lock(m_Lock);
    m_WantListen = true;
    const uint64_t seen = m_ListenChanges;
    char c = 0;
    (void)!::write(m_Wake[1], &c, 1);
    if (!m_Changed.wait_for(lock, std::chrono::seconds(10),
                            [&] { return m_ListenChanges != seen && m_Listener >= 0; }))
        throw std::runtime_error("LoopbackMaster: cannot listen again on the same port");
}

std::vector<LoopbackMaster::Request> LoopbackMaster::Requests() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_Requests;
}

std::string LoopbackMaster::Received(int connection) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    if (connection < 0 || static_cast<size_t>(connection) >= m_Conns.size()) return {};
    return m_Conns[static_cast<size_t>(connection)]->Received;
}

int LoopbackMaster::Accepted() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return static_cast<int>(m_Conns.size());
}

int LoopbackMaster::ConnectionOf(int kassaNr) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (size_t i = m_Conns.size(); i-- > 0;)
        if (m_Conns[i]->Live && m_Conns[i]->KassaNr == kassaNr) return static_cast<int>(i);
    return -1;
}

bool LoopbackMaster::WaitFor(const std::function<bool(const std::vector<Request>&)>& condition,
                             int timeoutMs) const {
    std::unique_lock<std::recursive_mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return condition(m_Requests); });
}

bool LoopbackMaster::WaitForRequests(size_t count, int timeoutMs) const {
    return WaitFor([count](const std::vector<Request>& r) { return r.size() >= count; }, timeoutMs);
}

bool LoopbackMaster::WaitForAccepted(int count, int timeoutMs) const {
    std::unique_lock<std::recursive_mutex> lock(m_Lock);
    return m_Changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                              [&] { return static_cast<int>(m_Conns.size()) >= count; });
}

}  // namespace zttest

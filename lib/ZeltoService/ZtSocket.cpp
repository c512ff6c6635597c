#include "ZeltoService/ZtSocket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "Zelto/files/Bestanden.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoService/ZtLog.h"
#include "system/Clock.h"

namespace {

constexpr int32_t WSAEWOULDBLOCK = 10035;
constexpr int32_t WSAENOTSOCK = 10038;

// The Winsock number of an errno value, so messages and callers see the codes
// they know (10035 for a connect in progress, 10061 for a refusal ...).
int32_t WsaCode(int err) {
    switch (err) {
        case 0:
            return 0;
        case EINTR:
            return 10004;
        case EBADF:
            return 10009;
        case EACCES:
            return 10013;
        case EFAULT:
            return 10014;
        case EINVAL:
            return 10022;
        case EMFILE:
            return 10024;
        case EWOULDBLOCK:
            return WSAEWOULDBLOCK;
        case EINPROGRESS:
            return WSAEWOULDBLOCK;  // a non-blocking connect under way
        case EALREADY:
            return 10037;
        case ENOTSOCK:
            return WSAENOTSOCK;
        case EDESTADDRREQ:
            return 10039;
        case EMSGSIZE:
            return 10040;
        case EPROTOTYPE:
            return 10041;
        case ENOPROTOOPT:
            return 10042;
        case EPROTONOSUPPORT:
            return 10043;
        case EOPNOTSUPP:
            return 10045;
        case EAFNOSUPPORT:
            return 10047;
        case EADDRINUSE:
            return 10048;
        case EADDRNOTAVAIL:
            return 10049;
        case ENETDOWN:
            return 10050;
        case ENETUNREACH:
            return 10051;
        case ENETRESET:
            return 10052;
        case ECONNABORTED:
            return 10053;
        case ECONNRESET:
            return 10054;
        case EPIPE:
            return 10054;
        case ENOBUFS:
            return 10055;
        case EISCONN:
            return 10056;
        case ENOTCONN:
            return 10057;
        case ESHUTDOWN:
            return 10058;
        case ETIMEDOUT:
            return 10060;
        case ECONNREFUSED:
            return 10061;
        case EHOSTDOWN:
            return 10064;
        case EHOSTUNREACH:
            return 10065;
        default:
            return 10000 + err;
    }
}

int32_t LastError() {
    return WsaCode(errno);
}

constexpr int32_t WSAHOST_NOT_FOUND = 11001;

}  // namespace

ZtSocket::ZtSocket() = default;

ZtSocket::~ZtSocket() {
    Close();
}

int32_t ZtSocket::Remaining(int32_t seconds, uint32_t startTick) const {
    int32_t left = seconds - static_cast<int32_t>((GetTickCount() - startTick) / 1000);
    // Earlier waits used the time up: no time left, not a failed wait.
    return left < 0 ? 0 : left;
}

int ZtSocket::WaitFor(bool forWrite, int32_t seconds) {
    pollfd p{socket_, static_cast<short>(forWrite ? POLLOUT : POLLIN), 0};
    int rc;
    do {
        rc = ::poll(&p, 1, seconds * 1000);
    } while (rc < 0 && errno == EINTR);
    if (rc < 0) return -1;
    if (rc == 0) return 0;
    // A closed or failed socket counts as ready: the next call reports it.
    if (p.revents & (forWrite ? (POLLOUT | POLLERR | POLLHUP) : (POLLIN | POLLERR | POLLHUP))) return 1;
    return 2;  // answered, but not for the direction asked
}

int32_t ZtSocket::Connect(const char* host, uint16_t port, int32_t seconds, bool nonBlocking) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ == INVALID_SOCKET) throw EZtSocketCreate(LastError());

    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (host && ::getaddrinfo(host, nullptr, &hints, &found) == 0 && found) {
        addr.sin_addr = reinterpret_cast<sockaddr_in*>(found->ai_addr)->sin_addr;
        ::freeaddrinfo(found);
    } else {
        if (found) ::freeaddrinfo(found);
        in_addr_t a = host ? ::inet_addr(host) : INADDR_NONE;
        if (a == INADDR_NONE) throw EZtSocketResolv(WSAHOST_NOT_FOUND);
        addr.sin_addr.s_addr = a;
    }

    if (nonBlocking) {
        int on = 1;
        if (::ioctl(socket_, FIONBIO, &on) != 0)
            throw EZtSocketError(TAALC("Kan socket niet configureren"), LastError());
    }
    if (::connect(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        int32_t err = LastError();
        if (err != WSAEWOULDBLOCK) throw EZtSocketConnect(err);
    }
    int ready = WaitFor(true, seconds);
    if (ready == 0) return -5;
    if (ready < 0) return -6;
    // On Linux a refused connect also makes the socket writable: only a
    // socket without a pending error is connected.
    int soError = 0;
    socklen_t len = sizeof soError;
    if (::getsockopt(socket_, SOL_SOCKET, SO_ERROR, &soError, &len) != 0 || soError != 0) return -5;
    return 0;
}

int32_t ZtSocket::Bind(uint16_t port) {
    socket_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket_ == INVALID_SOCKET) throw EZtSocketCreate(LastError());
    int on = 1;
    if (::setsockopt(socket_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on) != 0)
        throw EZtSocketError(TAALC("Kan REUSEADDR niet instellen"), LastError());
    linger l{1, 30};
    if (::setsockopt(socket_, SOL_SOCKET, SO_LINGER, &l, sizeof l) != 0)
        throw EZtSocketError(TAALC("Kan LINGER niet instellen"), LastError());
    char name[256];
    if (::gethostname(name, sizeof name) != 0) throw EZtSocketResolv(LastError());
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(port);
    addr.sin_addr.s_addr = htonl(INADDR_ANY);
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        throw EZtSocketBind(LastError());
    if (::listen(socket_, 5) != 0) throw EZtSocketListen(LastError());
    return 0;
}

void ZtSocket::Accept(ZtSocket& listener) {
    socklen_t len = sizeof peer_;
    SOCKET s = ::accept4(listener.socket_, reinterpret_cast<sockaddr*>(&peer_), &len, SOCK_CLOEXEC);
    if (s == INVALID_SOCKET) throw EZtSocketAccept(LastError());
    socket_ = s;
    linger l{1, 30};
    if (::setsockopt(socket_, SOL_SOCKET, SO_LINGER, &l, sizeof l) != 0)
        Log(LogWarning, "Kan LINGER niet instellen in Accept");
    Log(LogInfo, "ZtSocket::Accept");
}

int ZtSocket::Shutdown(int32_t how) {
    Log(LogInfo, "ZtSocket::Shutdown");
    int rc = ::shutdown(socket_, how == SD_RECEIVE ? SHUT_RD : how == SD_SEND ? SHUT_WR : SHUT_RDWR);
    if (rc != 0) {
        int32_t err = LastError();
        // A handle that is no socket at all (closed, or never made).
        if (err == WSAENOTSOCK || errno == EBADF)
            throw EZtSocketError("Ongeldige socket in ZtSocket::Shutdown", WSAENOTSOCK);
        return SOCKET_ERROR;
    }
    return 0;
}

void ZtSocket::Close() {
    // Bytes read ahead belong to the connection that is closed, never to the next one.
    buffered_ = 0;
    buffer_[0] = 0;
    if (socket_ == INVALID_SOCKET) return;
    ::close(socket_);
    socket_ = INVALID_SOCKET;
    Log(LogInfo, "ZtSocket::Close");
}

bool ZtSocket::SetLinger(bool on, int32_t seconds) {
    linger l{on ? 1 : 0, static_cast<uint16_t>(seconds)};
    if (::setsockopt(socket_, SOL_SOCKET, SO_LINGER, &l, sizeof l) == 0) return true;
    Log(LogWarning, "Kan LINGER niet instellen.");
    return false;
}

int ZtSocket::Send(const void* data, int32_t length) {
    ssize_t n = ::send(socket_, data, static_cast<size_t>(length < 0 ? 0 : length), MSG_NOSIGNAL);
    return n < 0 ? SOCKET_ERROR : static_cast<int>(n);
}

int32_t ZtSocket::SendString(const char* text, int32_t seconds) {
    const uint32_t start = GetTickCount();
    const size_t total = text ? std::strlen(text) : 0;
    size_t sent = 0;
    while (sent < total) {
        int ready = WaitFor(true, Remaining(seconds, start));
        if (ready == 0) return -1;
        if (ready < 0) return -2;
        if (ready != 1) return -4;
        ssize_t n = ::send(socket_, text + sent, total - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EAGAIN || errno == EINTR) continue;
            return -3;
        }
        sent += static_cast<size_t>(n);
    }
    return 0;
}

int32_t ZtSocket::SendString(const std::string& text, int32_t seconds) {
    return SendString(text.c_str(), seconds);
}

int ZtSocket::Recv(void* destination, int32_t size) {
    if (buffered_ > 0) {
        int32_t n = size < buffered_ ? (size < 0 ? 0 : size) : buffered_;
        std::memcpy(destination, buffer_, static_cast<size_t>(n));
        std::memmove(buffer_, buffer_ + n, static_cast<size_t>(buffered_ - n));
        buffered_ -= n;
        buffer_[buffered_] = 0;
        return n;
    }
    ssize_t n = ::recv(socket_, destination, static_cast<size_t>(size < 0 ? 0 : size), 0);
    return n < 0 ? SOCKET_ERROR : static_cast<int>(n);
}

int32_t ZtSocket::ReadString(char* out, int32_t size, int32_t seconds, char terminator) {
    if (size <= 0) return 1;  // full before the first byte: not even the closing zero fits
    const uint32_t start = GetTickCount();
    int32_t length = 0;
    for (;;) {
        if (buffered_ == 0) {
            int ready = WaitFor(false, Remaining(seconds, start));
            if (ready == 0) return -1;
            if (ready < 0) return -2;
            if (ready != 1) return -4;
            ssize_t n = ::recv(socket_, buffer_, 64, 0);
            if (n == 0) return -3;
            if (n < 0) {
                if (errno == EAGAIN || errno == EINTR) continue;
                return -2;
            }
            buffered_ = static_cast<int32_t>(n);
            buffer_[buffered_] = 0;
        }
        for (int32_t i = 0; i < buffered_; ++i) {
            char c = buffer_[i];
            if (c == terminator) {
                out[length] = 0;
                std::memmove(buffer_, buffer_ + i + 1, static_cast<size_t>(buffered_ - i - 1));
                buffered_ -= i + 1;
                buffer_[buffered_] = 0;
                return 0;
            }
            if (c == '\r') continue;
            if (length >= size - 1) {
                out[length] = 0;
                std::memmove(buffer_, buffer_ + i, static_cast<size_t>(buffered_ - i));
                buffered_ -= i;
                buffer_[buffered_] = 0;
                return 1;
            }
            out[length++] = c;
        }
        buffered_ = 0;
        buffer_[0] = 0;
    }
}

int32_t ZtSocket::ReadString(std::string& line, int32_t seconds, char terminator) {
    line.clear();
    char piece[256];
    for (;;) {
        int32_t rc = ReadString(piece, sizeof piece, seconds, terminator);
        if (rc == 1 || rc == 0) line += piece;
        if (rc != 1) return rc;
    }
}

bool ZtSocket::PeekString() const {
    return std::memchr(buffer_, '\n', static_cast<size_t>(buffered_)) != nullptr;
}

int ZtSocket::EventSelect(HANDLE event, int32_t networkEvents) {
    return WSAEventSelect(socket_, event, networkEvents);
}

std::string ZtSocket::ClientIp() const {
    const auto* b = reinterpret_cast<const unsigned char*>(&peer_.sin_addr.s_addr);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d.%d.%d", b[0], b[1], b[2], b[3]);
    return text;
}

int32_t ReceiveMessage(ZtSocket& socket, ztlib::StringList& lines) {
    for (;;) {
        std::string line;
        int32_t rc = socket.ReadString(line, 15, '\n');
        if (rc != 0) return rc;
        if (line.empty()) return 0;
        lines.push_back(line);
        ztlib::StringList fields;
        fields.SplitString(line, '\t');
        if (!fields.empty() && fields[0] == "BESTAND") return 0;
    }
}

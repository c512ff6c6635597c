#include "Zelto/devices/NamedPipe.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/WinTypes.h"

namespace ztlib {

namespace {

constexpr int StukGrootte = 255;

AnsiString Fout(const char* actie, const AnsiString& naam, int err) {
    return AnsiString(actie) + " op namedpipe \"" + naam +
           "\" mislukt, error code: " + IntToStr(static_cast<int64_t>(sys::ErrnoToWin32(err)));
}

int Verbind(const std::string& pad, int type) {
    int fd = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_un adres{};
    adres.sun_family = AF_UNIX;
    std::memcpy(adres.sun_path, pad.c_str(), pad.size() + 1);
    if (connect(fd, reinterpret_cast<sockaddr*>(&adres), sizeof adres) == 0) return fd;
    int err = errno;
    close(fd);
    errno = err;
    return -1;
}

}  // namespace

namespace namedpipe_detail {

std::string SocketPad(const AnsiString& naam) {
    const std::string n = naam.str();
    if (!n.empty() && n[0] == '/') return n;
    static const std::string prefix = "\\\\.\\pipe\\";
    if (n.size() <= prefix.size() ||
        AnsiString(n.substr(0, prefix.size())).AnsiCompareIC(prefix.c_str()) != 0)
        return "";
    std::string rest = n.substr(prefix.size());
    // A pipe name is one name, not a path into other folders.
    if (rest.find('/') != std::string::npos || rest.find('\\') != std::string::npos || rest == "." ||
        rest == "..")
        return "";
    const char* map = std::getenv("XDG_RUNTIME_DIR");
    return std::string(map && *map ? map : "/tmp") + "/" + rest;
}

}  // namespace namedpipe_detail

NamedPipe::~NamedPipe() {
    Close();
}

bool NamedPipe::Open(const AnsiString& naam) {
    const std::string pad = namedpipe_detail::SocketPad(naam);
    if (pad.empty() || pad.size() >= sizeof(sockaddr_un::sun_path)) return false;
    bool berichten = false;
    int fd = Verbind(pad, SOCK_STREAM);
    if (fd < 0 && errno == EPROTOTYPE) {
        fd = Verbind(pad, SOCK_SEQPACKET);
        berichten = true;
    }
    if (fd < 0) return false;
    // Anyone may put a socket in a shared folder: talk only to a server of
    // this user or of the system.
    ucred peer{};
    socklen_t len = sizeof peer;
    if (getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &len) != 0 ||
        (peer.uid != getuid() && peer.uid != 0)) {
        close(fd);
        return false;
    }
    Close();
    m_Fd = fd;
    m_Berichten = berichten;
    m_Naam = naam;
    return true;
}

void NamedPipe::Close() {
    if (m_Fd < 0) return;
    close(m_Fd);
    m_Fd = -1;
}

int NamedPipe::Write(const AnsiString& tekst) {
    if (m_Fd < 0) throw Exception("Namedpipe is niet geopend [NamedPipe::Write].");
    const std::string& bytes = tekst.str();
    ssize_t n;
    do {
        n = send(m_Fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw Exception(Fout("WriteFile", m_Naam, errno));
    if (static_cast<size_t>(n) < bytes.size()) throw Exception("Niet alle bytes zijn geschreven.");
    return static_cast<int>(n);
}

AnsiString NamedPipe::Read() {
    if (m_Fd < 0) throw Exception("Namedpipe is niet geopend [NamedPipe::Read].");
    ssize_t n;
    if (m_Berichten) {
        // The whole message, however long: its length first, then its bytes.
        do {
            n = recv(m_Fd, nullptr, 0, MSG_PEEK | MSG_TRUNC);
        } while (n < 0 && errno == EINTR);
        if (n < 0) throw Exception(Fout("ReadFile", m_Naam, errno));
        std::vector<char> bericht(static_cast<size_t>(n) + 1);
        do {
            n = recv(m_Fd, bericht.data(), bericht.size(), 0);
        } while (n < 0 && errno == EINTR);
        if (n < 0) throw Exception(Fout("ReadFile", m_Naam, errno));
        // An empty read with the peer gone is the end of the pipe.
        if (n == 0) {
            char c;
            if (recv(m_Fd, &c, 1, MSG_PEEK | MSG_DONTWAIT) == 0)
                throw Exception(Fout("ReadFile", m_Naam, EPIPE));
        }
        return AnsiString(bericht.data(), static_cast<int>(n));
    }
    char buffer[StukGrootte];
    do {
        n = recv(m_Fd, buffer, sizeof buffer, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0) throw Exception(Fout("ReadFile", m_Naam, errno));
    if (n == 0) throw Exception(Fout("ReadFile", m_Naam, EPIPE));  // the server closed its end
    return AnsiString(buffer, static_cast<int>(n));
}

}  // namespace ztlib

#include "ZeltoService/ZtSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "Zelto/files/Bestanden.h"
#include "system/FileIo.h"

namespace {

// A listening socket on a free loopback port, and the peer end of one accepted
// connection, driven by the test with plain system calls.
class Peer {
public:
    Peer() {
        listen_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(listen_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(listen_, 4);
        socklen_t len = sizeof a;
        ::getsockname(listen_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
    }
    ~Peer() {
        if (conn_ >= 0) ::close(conn_);
        ::close(listen_);
    }
    uint16_t Port() const { return port_; }
    void AcceptOne() { conn_ = ::accept(listen_, nullptr, nullptr); }
    void Write(const std::string& bytes) {
        ASSERT_EQ(::send(conn_, bytes.data(), bytes.size(), 0), ssize_t(bytes.size()));
    }
    std::string ReadSome() {
        char buf[256];
        ssize_t n = ::recv(conn_, buf, sizeof buf, 0);
        return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
    }
    void CloseConnection() {
        ::close(conn_);
        conn_ = -1;
    }

private:
    int listen_ = -1, conn_ = -1;
    uint16_t port_ = 0;
};

// A loopback port that refuses connections while the object lives: bound, so
// no other socket can take it and listen there, but never listening itself.
class RefusingPort {
public:
    RefusingPort() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_.Get(), reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        socklen_t len = sizeof a;
        EXPECT_EQ(::getsockname(fd_.Get(), reinterpret_cast<sockaddr*>(&a), &len), 0);
        port_ = ntohs(a.sin_port);
    }
    uint16_t Port() const { return port_; }

private:
    sys::UniqueFd fd_;
    uint16_t port_ = 0;
};

// A port that was free a moment ago, for a listener of the code under test.
uint16_t FreePort() {
    Peer p;
    return p.Port();
}

void Connected(ZtSocket& s, Peer& peer) {
    ASSERT_EQ(s.Connect("127.0.0.1", peer.Port(), 2, false), 0);
    peer.AcceptOne();
}

}  // namespace

TEST(ZtSocket, LinesFromOnePacketAndCarriageReturns) {
    Peer peer;
    ZtSocket s;
    Connected(s, peer);
    peer.Write("AB\rC\r\nDEF\nrest");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char buf[64];
    EXPECT_EQ(s.ReadString(buf, sizeof buf, 2), 0);
    EXPECT_STREQ(buf, "ABC");
    EXPECT_TRUE(s.PeekString());
    EXPECT_EQ(s.ReadString(buf, sizeof buf, 0), 0);
    EXPECT_STREQ(buf, "DEF");
    EXPECT_FALSE(s.PeekString());
    char four[4];
    EXPECT_EQ(s.Recv(four, 2), 2);  // from the read-ahead buffer, no socket read
    EXPECT_EQ(std::string(four, 2), "re");
}

TEST(ZtSocket, SmallBufferAndLongLines) {
    Peer peer;
    ZtSocket s;
    Connected(s, peer);
    peer.Write("ABCDEF\n" + std::string(600, 'x') + "\n");
    char four[4];
    EXPECT_EQ(s.ReadString(four, 4, 2), 1);
    EXPECT_STREQ(four, "ABC");
    EXPECT_EQ(s.ReadString(four, 4, 2), 0);
    EXPECT_STREQ(four, "DEF");
    std::string line;
    EXPECT_EQ(s.ReadString(line, 2), 0);
    EXPECT_EQ(line, std::string(600, 'x'));
}

TEST(ZtSocket, ABufferWithoutRoomIsNeverWrittenAndConsumesNothing) {
    Peer peer;
    ZtSocket s;
    Connected(s, peer);
    peer.Write("\nAB\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    char buf[4] = {'x', 'x', 'x', 'x'};
    for (int32_t size : {0, -1}) {
        EXPECT_EQ(s.ReadString(buf, size, 2), 1) << size;  // full before the first byte
        EXPECT_EQ(std::string(buf, 4), "xxxx") << size;
    }
    EXPECT_EQ(s.ReadString(buf, sizeof buf, 2), 0);
    EXPECT_STREQ(buf, "");
    EXPECT_EQ(s.ReadString(buf, sizeof buf, 2), 0);
    EXPECT_STREQ(buf, "AB");
}

TEST(ZtSocket, PeerClosingAndTimeOuts) {
    Peer peer;
    ZtSocket s;
    Connected(s, peer);
    char buf[16];
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(s.ReadString(buf, sizeof buf, 1), -1);
    EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(900));
    peer.Write("half");
    peer.CloseConnection();
    EXPECT_EQ(s.ReadString(buf, sizeof buf, 2), -3);
}

TEST(ZtSocket, SendStringArrivesWhole) {
    Peer peer;
    ZtSocket s;
    Connected(s, peer);
    EXPECT_EQ(s.SendString("GETCONFIG\n", 2), 0);
    EXPECT_EQ(s.SendString(std::string(), 2), 0);
    EXPECT_EQ(peer.ReadSome(), "GETCONFIG\n");
    EXPECT_EQ(s.Send("x", 1), 1);
}

TEST(ZtSocket, ConnectFailures) {
    {
        ZtSocket s;
        try {
            s.Connect("geen.host.invalid", 80, 1, false);
            FAIL() << "no exception";
        } catch (const EZtSocketResolv& e) {
            EXPECT_STREQ(e.what(), "Kan hostnaam niet vinden.");
        }
    }
    {
        // A refused non-blocking connect fails promptly instead of reporting "connected".
        ZtSocket s;
        RefusingPort refusing;
        auto t0 = std::chrono::steady_clock::now();
        EXPECT_EQ(s.Connect("127.0.0.1", refusing.Port(), 2, true), -5);
        EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(1500));
    }
    {
        ZtSocket s;
        RefusingPort refusing;
        try {
            s.Connect("127.0.0.1", refusing.Port(), 1, false);
            FAIL() << "no exception";
        } catch (const EZtSocketConnect& e) {
            EXPECT_EQ(e.ErrorCode, 10061);
        }
    }
}

TEST(ZtSocket, ServerSideAcceptAndShutdown) {
    ZtSocket listener;
    uint16_t port = FreePort();
    ASSERT_EQ(listener.Bind(port), 0);
    ZtSocket client;
    std::thread t([&] { EXPECT_EQ(client.Connect("localhost", port, 2, false), 0); });
    ZtSocket conn;
    conn.Accept(listener);
    t.join();
    EXPECT_EQ(conn.ClientIp(), "127.0.0.1");
    EXPECT_EQ(client.SendString("a\tb\nBESTAND\tx\nnot read\n", 2), 0);
    ztlib::StringList lines{"kept"};
    EXPECT_EQ(ReceiveMessage(conn, lines), 0);
    EXPECT_EQ(lines, (ztlib::StringList{"kept", "a\tb", "BESTAND\tx"}));
    EXPECT_EQ(conn.Shutdown(SD_BOTH), 0);
    conn.Close();
    conn.Close();
    try {
        conn.Shutdown(SD_BOTH);
        FAIL() << "no exception";
    } catch (const EZtSocketError& e) {
        EXPECT_STREQ(e.what(), "Ongeldige socket in ZtSocket::Shutdown");
        EXPECT_EQ(e.ErrorCode, 10038);
    }
}

TEST(ZtSocket, ReceiveMessageEndsAtEmptyLine) {
    Peer peer;
    ZtSocket s;
    Connected(s, peer);
    peer.Write("een\n\ntwee\n");
    ztlib::StringList lines;
    EXPECT_EQ(ReceiveMessage(s, lines), 0);
    EXPECT_EQ(lines, (ztlib::StringList{"een"}));
}

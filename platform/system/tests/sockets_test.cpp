#include "system/Sockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <thread>

#include "system/Messages.h"

namespace {

// A connected loopback TCP pair.
struct TcpPair {
    int listener = -1, client = -1, server = -1;
    TcpPair() {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(listener, 4);
        socklen_t len = sizeof a;
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
        client = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        connect(client, reinterpret_cast<sockaddr*>(&a), sizeof a);
        server = accept(listener, nullptr, nullptr);
    }
    ~TcpPair() {
        for (int fd : {listener, client, server})
            if (fd >= 0) close(fd);
    }
};

TEST(SocketEvent, AttachedSocketWakesAMultiWaitAndReportsReadThenClose) {
    TcpPair p;
    ASSERT_GE(p.server, 0);
    HANDLE stop = CreateEvent(nullptr, 1, 0, nullptr);
    HANDLE net = WSACreateEvent();
    ASSERT_EQ(WSAEventSelect(p.server, net, FD_READ | FD_CLOSE), 0);
    HANDLE h[2] = {stop, net};
    EXPECT_EQ(WaitForMultipleObjects(2, h, 0, 50), WAIT_TIMEOUT);

    std::thread peer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        ASSERT_EQ(send(p.client, "abc", 3, 0), 3);
    });
    EXPECT_EQ(WaitForMultipleObjects(2, h, 0, 3000), WAIT_OBJECT_0 + 1);
    peer.join();
    WSANETWORKEVENTS ne{};
    ASSERT_EQ(WSAEnumNetworkEvents(p.server, net, &ne), 0);
    EXPECT_EQ(ne.lNetworkEvents, FD_READ);
    char buf[8];
    EXPECT_EQ(recv(p.server, buf, sizeof buf, 0), 3);
    // Attaching made the socket non-blocking.
    EXPECT_EQ(recv(p.server, buf, sizeof buf, 0), -1);

    close(p.client);
    p.client = -1;
    EXPECT_EQ(WaitForMultipleObjects(2, h, 0, 3000), WAIT_OBJECT_0 + 1);
    ASSERT_EQ(WSAEnumNetworkEvents(p.server, net, &ne), 0);
    EXPECT_EQ(ne.lNetworkEvents, FD_CLOSE);
    // The close is reported once.
    EXPECT_EQ(WaitForSingleObject(net, 100), WAIT_TIMEOUT);

    WSAEventSelect(p.server, nullptr, 0);
    CloseHandle(stop);
    WSACloseEvent(net);
}

TEST(SocketEvent, UnreadDataSignalsAgainAfterReset) {
    TcpPair p;
    HANDLE net = CreateEvent(nullptr, 0, 0, nullptr);  // automatic reset
    ASSERT_EQ(WSAEventSelect(p.server, net, FD_READ), 0);
    send(p.client, "x", 1, 0);
    EXPECT_EQ(WaitForSingleObject(net, 3000), WAIT_OBJECT_0);
    // Consumed by the wait but not read: the socket is watched again.
    EXPECT_EQ(WaitForSingleObject(net, 3000), WAIT_OBJECT_0);
    char c;
    EXPECT_EQ(recv(p.server, &c, 1, 0), 1);
    WSANETWORKEVENTS ne{};
    WSAEnumNetworkEvents(p.server, net, &ne);
    EXPECT_EQ(WaitForSingleObject(net, 100), WAIT_TIMEOUT);
    CloseHandle(net);  // closing the event detaches the socket
}

TEST(SocketEvent, ListeningSocketReportsAccept) {
    TcpPair p;
    HANDLE net = WSACreateEvent();
    ASSERT_EQ(WSAEventSelect(p.listener, net, FD_ACCEPT), 0);
    sockaddr_in a{};
    socklen_t len = sizeof a;
    getsockname(p.listener, reinterpret_cast<sockaddr*>(&a), &len);
    int c2 = socket(AF_INET, SOCK_STREAM, 0);
    connect(c2, reinterpret_cast<sockaddr*>(&a), sizeof a);
    EXPECT_EQ(WSAWaitForMultipleEvents(1, &net, 0, 3000, 0), WSA_WAIT_EVENT_0);
    WSANETWORKEVENTS ne{};
    WSAEnumNetworkEvents(p.listener, net, &ne);
    EXPECT_EQ(ne.lNetworkEvents, FD_ACCEPT);
    close(c2);
    WSACloseEvent(net);
}

TEST(SocketEvent, MsgWaitCoversSocketsAndTheMessageQueue) {
    TcpPair p;
    HANDLE net = WSACreateEvent();
    WSAEventSelect(p.server, net, FD_READ);
    send(p.client, "y", 1, 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, &net, 0, 3000, QS_ALLINPUT), WAIT_OBJECT_0);
    WSACloseEvent(net);
}

}  // namespace

namespace {

TEST(SocketEvent, PollingWithoutWaitingStillSeesNewData) {
    TcpPair p;
    HANDLE net = WSACreateEvent();
    ASSERT_EQ(WSAEventSelect(p.server, net, FD_READ), 0);
    auto pollFor = [&](int32_t want) {
        WSANETWORKEVENTS ne{};
        for (int i = 0; i < 300; ++i) {
            WSAEnumNetworkEvents(p.server, net, &ne);
            if (ne.lNetworkEvents & want) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    send(p.client, "a", 1, 0);
    EXPECT_TRUE(pollFor(FD_READ));
    char c;
    EXPECT_EQ(recv(p.server, &c, 1, 0), 1);
    send(p.client, "b", 1, 0);
    EXPECT_TRUE(pollFor(FD_READ));
    WSACloseEvent(net);
}

}  // namespace

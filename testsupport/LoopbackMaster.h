#pragma once
// A master till for the tests of slave tills: listens on 127.0.0.1 on an
// ephemeral port and speaks the till-server framing. Tills send a command
// line, data lines and an empty line; the master answers each request with
// what its handler returns (by default "RESULT OK <command>" and an empty
// line; "PONG" gets no answer), and can write any bytes to one till or to all
// of them (a relayed NOTIFY, a PING). Faults are played on request: close a
// connection, go silent (even in the middle of a line), refuse connections.
//
// Requests are recorded in the order they were complete (the empty line
// read); a request cut by a closed connection is not recorded.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zttest {

class LoopbackMaster {
public:
    struct Request {
        int Connection = 0;  // 0-based, in the order the master accepted them
        int KassaNr = 0;     // as the connection registered with "SETKASSANR"; 0 before
        std::string Cmd;
        std::vector<std::string> Data;
    };
    // What the connection does once the reply is written.
    enum class After {
        Stay,
        Close,  // closes the connection
        Stall,  // writes nothing more, not even Send or Broadcast, until the till closes it
    };
    struct Reply {
        std::string Bytes;
        After Then = After::Stay;
    };
    using Handler = std::function<Reply(const Request&)>;

    LoopbackMaster();
    ~LoopbackMaster();
    LoopbackMaster(const LoopbackMaster&) = delete;
    LoopbackMaster& operator=(const LoopbackMaster&) = delete;

    uint16_t Port() const { return m_Port; }
    // Runs on the connection's own thread; may call Send and Broadcast.
    void SetHandler(Handler handler);

    static std::string ResultBlock(bool ok, const std::string& text,
                                   const std::vector<std::string>& data = {});
    static std::string NotifyBlock(const std::string& name, const std::vector<std::string>& data = {});

    // Writes to one live connection, or to every live one.
    bool Send(int connection, const std::string& bytes);
    void Broadcast(const std::string& bytes);
    // Closes one connection, or every live one.
    void Drop(int connection);
    void DropAll();
    // Stops listening (connections are refused) and listens again on the same port.
    void Refuse();
    void Listen();

    std::vector<Request> Requests() const;
    // Bytes received on a connection so far.
    std::string Received(int connection) const;
    int Accepted() const;
    // The live connection of a till, or -1.
    int ConnectionOf(int kassaNr) const;
    bool WaitForRequests(size_t count, int timeoutMs = 10000) const;
    bool WaitForAccepted(int count, int timeoutMs = 10000) const;
    bool WaitFor(const std::function<bool(const std::vector<Request>&)>& condition,
                 int timeoutMs = 10000) const;

private:
    struct Conn {
        int Fd = -1;
        bool Live = true;
        int KassaNr = 0;
        bool Stalled = false;  // under WriteLock
        std::string Received;
        std::mutex WriteLock;
        std::thread Reader;
    };

    void acceptLoop();
    void readLoop(int id);
    bool writeAll(Conn& conn, const std::string& bytes);
    // A socket bound to the master's port (any free one at first), not listening.
    int boundSocket();
    void bindListener();

    uint16_t m_Port = 0;
    int m_Listener = -1;
    int m_Holder = -1;  // keeps the port while connections are refused
    int m_Wake[2] = {-1, -1};
    bool m_WantListen = true;
    bool m_Running = true;
    uint64_t m_ListenChanges = 0;
    mutable std::recursive_mutex m_Lock;  // recursive: WaitFor conditions may ask the master again
    mutable std::condition_variable_any m_Changed;
    Handler m_Handler;
    std::vector<std::unique_ptr<Conn>> m_Conns;
    std::vector<Request> m_Requests;
    std::thread m_Acceptor;
};

}  // namespace zttest

#pragma once
// The slave till's link to the till server: one TCP connection carrying
// requests (a command line, data lines, an empty line), the server's result
// and notification blocks, and its keep-alive "PING".
//
// Rules the callers rely on:
// - SendMsg never waits for the network; messages keep their order across
//   reconnections and a written message is never written again.
// - A caller that wants the answer calls WaitForResult right after SendMsg,
//   on the same thread. On a time-out it gets false and its message, when
//   still unwritten, is withdrawn; a message that was written has an open
//   outcome, which the caller settles by asking the server, never by sending
//   it again. A connection that breaks after the write releases the wait with
//   false at once.
// - Results carry no request identity. A result whose text names another
//   command than the caller's is not taken by that caller.
// - Notifications reach the window thread through OnIdle and NotifySignal.
// - Every connection starts reading afresh: a block cut by a lost connection
//   never joins the next connection's lines.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "Devudo/KsSignal.h"
#include "ZeltoService/ZtCriticalSection.h"
#include "ZeltoService/ZtEvent.h"
#include "ZeltoService/ZtQueue.h"
#include "ZeltoService/ZtSocket.h"
#include "rtl/AnsiString.h"
#include "system/Thread.h"

class TObject;

namespace Devudo {

// A request of the till.
struct Message {
    Message() = default;
    explicit Message(const AnsiString& cmd) : Cmd(cmd) {}
    AnsiString Cmd;
    std::vector<AnsiString> Data;
};

// An answer of the server.
struct Result {
    bool Ok = false;
    AnsiString Text;
    std::vector<AnsiString> Data;
};

// A notification of the server.
struct Notify {
    Notify() = default;
    explicit Notify(const AnsiString& name) : Name(name) {}
    AnsiString Name;
    std::vector<AnsiString> Data;
};

// How a WaitForResult ended.
enum class KsWaitOutcome {
    Answered,   // a result was taken
    Withdrawn,  // time-out; the caller's message was never written and is gone
    Open,       // the message was written but no answer came: ask the server
    NoMessage,  // time-out of a thread that has queued nothing
};

// The link's time-outs; the defaults are the production values. Set before Connect.
struct KsTimeouts {
    int32_t ConnectSeconds = 5;
    DWORD PauseMs = 5000;
    DWORD WaitMs = 10000;
    int32_t LineSeconds = 5;
    int32_t WriteSeconds = 10;
};

// A closure the owner may assign while the link thread calls it.
class KsClosure {
public:
    KsClosure& operator=(std::function<void()> f) {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Call = std::move(f);
        return *this;
    }
    explicit operator bool() const {
        std::lock_guard<std::mutex> lock(m_Lock);
        return static_cast<bool>(m_Call);
    }
    void operator()() const {
        std::function<void()> call;
        {
            std::lock_guard<std::mutex> lock(m_Lock);
            call = m_Call;
        }
        if (call) call();
    }

private:
    mutable std::mutex m_Lock;
    std::function<void()> m_Call;
};

class TKSCommunicatie : public TThread {
public:
    // The thread starts in Connect, whatever the argument says.
    explicit TKSCommunicatie(bool CreateSuspended = true);
    ~TKSCommunicatie() override;

    // Reads host and port of section "ZadirServer", makes OnIdle the
    // application's idle handler and starts the link thread.
    void Connect();
    // Queues a copy of the message; any thread, never waits for the network.
    void SendMsg(const Message& msg);
    // Waits for the answer to the message this thread queued last. INFINITE
    // waits until the answer comes or the connection that carried the
    // message breaks.
    bool WaitForResult(Result& result, DWORD milliseconds, KsWaitOutcome* outcome = nullptr);
    // Stops the link thread and closes the socket; the link stays closed.
    void Close();
    // The application's idle handler: delivers at most one notification.
    void OnIdle(TObject* Sender, bool& Done);

    KsSignal<Notify> NotifySignal;
    KsClosure OnConnect;
    KsClosure OnConnectFailed;
    ZtQueue<Result> ResultQueue;
    ZtQueue<Notify> NotifyQueue;
    ZtCriticalSection SendLock;
    ZtEvent SendEvent;
    ZtEvent SocketEvent;
    ZtSocket Socket;
    std::deque<Message> SendQueue;
    enum TRecvState { rsResult, rsNotify, rsBetween };
    TRecvState RecvState = rsResult;
    Result CurResult;
    Notify CurNotify;
    AnsiString Host;
    int Port = 2224;

    KsTimeouts Timeouts;
    // A block (all its lines) larger than this closes the connection.
    static constexpr size_t MaxBlockBytes = 4u << 20;

protected:
    void Execute() override;
    bool VerstuurGegevens();
    bool OntvangGegevens();

private:
    // The message a thread queued last, for its WaitForResult.
    struct Pending {
        uint64_t Id = 0;
        AnsiString Cmd;
        uint64_t Connection = 0;  // serial of the connection that carried it; 0 unwritten
        bool Lost = false;        // that connection broke before an answer was taken
        bool Waiting = false;
        HANDLE Wake = nullptr;
        bool HasHanded = false;  // another thread passed this caller its result
        Result Handed;
    };

    void queueLocked(const Message& msg, uint64_t id);
    void beginConnection();
    void connectionLost();
    void wakeWaiterLocked(Pending& p);
    // Gives a result that names the command of another thread's written message to that thread.
    bool handOverLocked(const Result& r, DWORD except);
    void stopThread();
    void closeSocket();
    // Read-ahead bytes wait, or the socket has data or its end to report.
    bool readable();

    ZtEvent m_StopEvent;
    std::deque<uint64_t> m_SendIds;      // beside SendQueue, 0 for the link's own messages
    std::map<DWORD, Pending> m_Pending;  // by thread; under SendLock
    uint64_t m_NextId = 0;               // under SendLock
    uint64_t m_Connection = 0;           // serial of the current connection; under SendLock
    bool m_Connected = false;            // under SendLock
    size_t m_BlockBytes = 0;
    bool m_Started = false;
};

extern TKSCommunicatie* g_KSCommunicatie;

}  // namespace Devudo

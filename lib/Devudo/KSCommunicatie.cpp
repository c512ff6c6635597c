#include "Devudo/KSCommunicatie.h"

#include <poll.h>

#include <algorithm>
#include <string>

#include "Zelto/files/Bestanden.h"
#include "Zelto/settings/MachineSettings.h"
#include "ZeltoService/ZtLog.h"
#include "forms/Forms.h"
#include "system/Clock.h"
#include "system/Messages.h"

namespace Devudo {

TKSCommunicatie* g_KSCommunicatie = nullptr;

namespace {

// The link's idle handler as a type of its own, so the destructor can tell
// whether the application's handler is still this link's.
struct IdleThunk {
    TKSCommunicatie* Link;
    void operator()(TObject* sender, bool& done) const { Link->OnIdle(sender, done); }
};

bool SameText(const AnsiString& a, const AnsiString& b) {
    return a.str() == b.str();
}

}  // namespace

TKSCommunicatie::TKSCommunicatie(bool)
    : TThread(true),
      SendEvent(ZtEvent::ManualResetOn, ZtEvent::InitialStateClear),
      SocketEvent(ZtEvent::ManualResetOn, ZtEvent::InitialStateClear),
      m_StopEvent(ZtEvent::ManualResetOn, ZtEvent::InitialStateClear) {}

TKSCommunicatie::~TKSCommunicatie() {
    stopThread();
    if (Application) {
        const IdleThunk* handler = Application->OnIdle.target<IdleThunk>();
        if (handler && handler->Link == this) Application->OnIdle = nullptr;
    }
}

void TKSCommunicatie::stopThread() {
    Terminate();
    m_StopEvent.Set();
    if (Started() && !Finished()) WaitFor();
}

void TKSCommunicatie::Connect() {
    ztlib::MachineSettings settings("ZadirServer");
    Host = settings.ReadString("Hostnaam", "");
    Port = settings.ReadInteger("Poort", 2224);
    if (Application) Application->OnIdle = IdleThunk{this};
    if (!m_Started) {
        m_Started = true;
        Start();
    }
}

void TKSCommunicatie::Close() {
    stopThread();
    Socket.Close();
}

void TKSCommunicatie::queueLocked(const Message& msg, uint64_t id) {
    SendQueue.push_back(msg);
    m_SendIds.push_back(id);
    SendEvent.Set();
    Log(LogDebug, "QUEUE: " + msg.Cmd.str());
}

void TKSCommunicatie::wakeWaiterLocked(Pending& p) {
    if (p.Waiting && p.Wake) SetEvent(p.Wake);
}

bool TKSCommunicatie::handOverLocked(const Result& r, DWORD except) {
    if (r.Text.IsEmpty()) return false;
    for (auto& [thread, p] : m_Pending) {
        // Also to a thread that has sent but not begun its wait yet.
        if (thread == except || p.Id == 0 || p.Connection == 0 || p.HasHanded || !SameText(p.Cmd, r.Text))
            continue;
        p.Handed = r;
        p.HasHanded = true;
        wakeWaiterLocked(p);
        return true;
    }
    return false;
}

void TKSCommunicatie::SendMsg(const Message& msg) {
    const DWORD me = GetCurrentThreadId();
    // Results nobody collected are dropped, except one that names the command
    // another thread is waiting for at this moment: that one is handed over.
    Result stale;
    while (ResultQueue.Pop(stale, 0)) {
        AutoCriticalSection lock(SendLock);
        if (!handOverLocked(stale, me))
            Log(LogDebug, "Niet opgehaald resultaat vervalt: " + stale.Text.str());
    }
    AutoCriticalSection lock(SendLock);
    const uint64_t id = ++m_NextId;
    Pending& p = m_Pending[me];
    p = Pending{};
    p.Id = id;
    p.Cmd = msg.Cmd;
    queueLocked(msg, id);
}

bool TKSCommunicatie::WaitForResult(Result& result, DWORD milliseconds, KsWaitOutcome* outcome) {
    const DWORD me = GetCurrentThreadId();
    ZtEvent wake(ZtEvent::ManualResetOn, ZtEvent::InitialStateClear);
    uint64_t myId = 0;
    AnsiString myCmd;
    {
        AutoCriticalSection lock(SendLock);
        auto it = m_Pending.find(me);
        if (it != m_Pending.end()) {
            myId = it->second.Id;
            myCmd = it->second.Cmd;
            it->second.Waiting = true;
            it->second.Wake = wake.Handle();
        }
    }
    // Ends the wait: the thread's message is settled unless it is still queued.
    auto finish = [&](KsWaitOutcome how, bool forget) {
        AutoCriticalSection lock(SendLock);
        auto it = m_Pending.find(me);
        if (it != m_Pending.end() && it->second.Id == myId) {
            it->second.Waiting = false;
            it->second.Wake = nullptr;
            if (forget) m_Pending.erase(it);
        }
        if (outcome) *outcome = how;
    };
    const uint32_t start = GetTickCount();
    for (;;) {
        wake.Reset();
        Result r;
        while (ResultQueue.Pop(r, 0)) {
            if (myId != 0 && !r.Text.IsEmpty() && !SameText(r.Text, myCmd)) {
                AutoCriticalSection lock(SendLock);
                if (!handOverLocked(r, me))
                    Log(LogDebug, "Resultaat " + r.Text.str() + " hoort niet bij " + myCmd.str());
                continue;
            }
            result = std::move(r);
            finish(KsWaitOutcome::Answered, true);
            return true;
        }
        {
            AutoCriticalSection lock(SendLock);
            auto it = m_Pending.find(me);
            if (it != m_Pending.end() && it->second.Id == myId && myId != 0) {
                Pending& p = it->second;
                if (p.HasHanded) {
                    result = std::move(p.Handed);
                    p.HasHanded = false;
                    p.Waiting = false;
                    p.Wake = nullptr;
                    m_Pending.erase(it);
                    if (outcome) *outcome = KsWaitOutcome::Answered;
                    return true;
                }
                if (p.Lost) {
                    Log(LogWarning,
                        "Verbinding verbroken na verzenden van " + myCmd.str() + ": uitkomst onbekend");
                    p.Waiting = false;
                    p.Wake = nullptr;
                    m_Pending.erase(it);
                    if (outcome) *outcome = KsWaitOutcome::Open;
                    return false;
                }
            }
        }
        DWORD left = INFINITE;
        if (milliseconds != INFINITE) {
            const uint32_t spent = GetTickCount() - start;
            left = spent >= milliseconds ? 0 : milliseconds - spent;
        }
        if (left == 0) break;
        HANDLE handles[2] = {ResultQueue.Handle(), wake.Handle()};
        WaitForMultipleObjects(2, handles, 0, left);
    }
    // Time-out: a message still waiting to be written is withdrawn, so it can
    // never reach the server after the caller gave up.
    AutoCriticalSection lock(SendLock);
    auto it = m_Pending.find(me);
    if (it == m_Pending.end() || it->second.Id != myId || myId == 0) {
        if (outcome) *outcome = KsWaitOutcome::NoMessage;
        return false;
    }
    Pending& p = it->second;
    if (p.HasHanded) {
        result = std::move(p.Handed);
        m_Pending.erase(it);
        if (outcome) *outcome = KsWaitOutcome::Answered;
        return true;
    }
    KsWaitOutcome how = KsWaitOutcome::Open;
    if (p.Connection == 0) {
        auto pos = std::find(m_SendIds.begin(), m_SendIds.end(), myId);
        if (pos != m_SendIds.end()) {
            SendQueue.erase(SendQueue.begin() + (pos - m_SendIds.begin()));
            m_SendIds.erase(pos);
            if (SendQueue.empty()) SendEvent.Reset();
            Log(LogDebug, "Ingetrokken: " + myCmd.str());
            how = KsWaitOutcome::Withdrawn;
        }
    }
    m_Pending.erase(it);
    if (outcome) *outcome = how;
    return false;
}

void TKSCommunicatie::beginConnection() {
    // A block cut by the previous connection must not take lines of this one.
    RecvState = rsResult;
    CurResult = Result{};
    CurNotify = Notify{};
    m_BlockBytes = 0;
    AutoCriticalSection lock(SendLock);
    ++m_Connection;
    m_Connected = true;
}

void TKSCommunicatie::connectionLost() {
    AutoCriticalSection lock(SendLock);
    if (!m_Connected) return;
    m_Connected = false;
    for (auto& [thread, p] : m_Pending) {
        if (p.Connection != m_Connection) continue;
        p.Lost = true;
        wakeWaiterLocked(p);
    }
}

void TKSCommunicatie::Execute() {
    while (!Terminated) {
        try {
            closeSocket();
            // An empty host name stands for this machine.
            const AnsiString host = Host.IsEmpty() ? AnsiString("localhost") : Host;
            int32_t rc =
                Socket.Connect(host.c_str(), static_cast<uint16_t>(Port), Timeouts.ConnectSeconds, true);
            if (rc != 0) {
                OnConnectFailed();
                WaitForSingleObject(m_StopEvent.Handle(), Timeouts.PauseMs);
                continue;
            }
            Log(LogInfo, "KS Socket connected");
            SocketEvent.Reset();
            Socket.EventSelect(SocketEvent.Handle(), FD_READ | FD_CLOSE);
            beginConnection();
            OnConnect();
            bool connected = true;
            while (connected && !Terminated) {
                // Read ahead already: a complete line, or the start of one
                // whose rest must come within the line time-out. Otherwise the
                // socket's event fires for new data only: bytes that arrived
                // before it was reset are caught by the poll.
                SocketEvent.Reset();
                if (readable()) SocketEvent.Set();
                HANDLE handles[3] = {SendEvent.Handle(), SocketEvent.Handle(), m_StopEvent.Handle()};
                DWORD w = WaitForMultipleObjects(3, handles, 0, Timeouts.WaitMs);
                if (w == WAIT_OBJECT_0) {
                    // A message half written would join the next one: the
                    // connection goes instead.
                    if (!VerstuurGegevens()) connected = false;
                } else if (w == WAIT_OBJECT_0 + 1) {
                    // The event can report data that an earlier read took
                    // already; reading then would wait a whole line time-out.
                    if (readable() && !OntvangGegevens()) connected = false;
                } else if (w == WAIT_FAILED) {
                    connected = false;
                }
            }
            connectionLost();
            closeSocket();
        } catch (...) {
            connectionLost();
            closeSocket();
            // A name that does not resolve fails at once, every time: pause
            // as after any failed attempt instead of spinning.
            if (!Terminated) {
                OnConnectFailed();
                WaitForSingleObject(m_StopEvent.Handle(), Timeouts.PauseMs);
            }
        }
    }
    Log(LogInfo, "KS Socket closed");
    closeSocket();
}

bool TKSCommunicatie::readable() {
    if (Socket.HasBuffered()) return true;
    pollfd pfd{Socket.Handle(), POLLIN, 0};
    return ::poll(&pfd, 1, 0) > 0;
}

void TKSCommunicatie::closeSocket() {
    // Detached first: the descriptor's number is soon another socket's.
    if (Socket.Handle() != INVALID_SOCKET) Socket.EventSelect(SocketEvent.Handle(), 0);
    Socket.Close();
}

bool TKSCommunicatie::VerstuurGegevens() {
    Message msg;
    {
        AutoCriticalSection lock(SendLock);
        if (SendQueue.empty()) {
            SendEvent.Reset();
            return true;
        }
        msg = std::move(SendQueue.front());
        const uint64_t id = m_SendIds.front();
        SendQueue.pop_front();
        m_SendIds.pop_front();
        if (SendQueue.empty()) SendEvent.Reset();
        if (id != 0)
            for (auto& [thread, p] : m_Pending)
                if (p.Id == id) p.Connection = m_Connection;
    }
    // One write per message: lines written one by one would each wait for the
    // peer's acknowledgement of the one before.
    std::string bytes;
    Log(LogDebug, "SNDC " + msg.Cmd.str());
    bytes += msg.Cmd.str();
    bytes += '\n';
    for (const AnsiString& line : msg.Data) {
        Log(LogDebug, "SNDP " + line.str());
        bytes += line.str();
        bytes += '\n';
    }
    Log(LogDebug, "SNDP ");
    bytes += '\n';
    if (Socket.SendString(bytes, Timeouts.WriteSeconds) != 0) {
        Log(LogWarning, "Schrijven van " + msg.Cmd.str() + " mislukt: verbinding wordt gesloten");
        return false;
    }
    return true;
}

bool TKSCommunicatie::OntvangGegevens() {
    Log(LogInfo, "Start TKSCommunicatie::OntvangGegevens");
    do {
        char buffer[1024];
        if (Socket.ReadString(buffer, sizeof buffer, Timeouts.LineSeconds) < 0) return false;
        const std::string line(buffer);
        Log(LogInfo, "RCV: " + line);
        m_BlockBytes += line.size() + 1;
        if (line.empty()) {
            if (RecvState == rsNotify) {
                Log(LogDebug, "Queued notify " + CurNotify.Name.str());
                if (!CurNotify.Data.empty()) Log(LogDebug, CurNotify.Data.front());
                NotifyQueue.Push(CurNotify);
                // The window thread may be waiting for screen input rather than
                // for the queue: a queued item wakes every kind of wait.
                sys::QueueOnMainThread([] {});
            } else if (RecvState == rsResult) {
                ResultQueue.Push(CurResult);
            }
            RecvState = rsBetween;
            CurResult = Result{};
            CurNotify = Notify{};
            m_BlockBytes = 0;
            continue;
        }
        if (line == "PING") {
            AutoCriticalSection lock(SendLock);
            queueLocked(Message("PONG"), 0);
            continue;
        }
        if (m_BlockBytes > MaxBlockBytes) {
            Log(LogWarning, "Blok van de kassaserver te groot: verbinding wordt gesloten");
            return false;
        }
        ztlib::StringList pieces;
        pieces.SplitString(line, ' ');
        if (pieces.front() == "RESULT") {
            RecvState = rsResult;
            CurResult = Result{};
            if (pieces.size() == 3) {
                CurResult.Ok = pieces[1] == "OK";
                CurResult.Text = pieces[2];
            }
            m_BlockBytes = line.size() + 1;
        } else if (pieces.front() == "NOTIFY") {
            CurNotify = Notify(pieces.size() > 1 ? AnsiString(pieces[1]) : AnsiString());
            RecvState = rsNotify;
            m_BlockBytes = line.size() + 1;
        } else if (RecvState == rsNotify) {
            CurNotify.Data.emplace_back(line);
        } else if (RecvState == rsResult) {
            CurResult.Data.emplace_back(line);
        }
    } while (Socket.PeekString());
    Log(LogInfo, "Einde TKSCommunicatie::OntvangGegevens");
    return true;
}

void TKSCommunicatie::OnIdle(TObject*, bool& Done) {
    Done = false;
    // The application waits by itself when a screen or a test driver owns the
    // wait; a notification then wakes it through the main thread's queue.
    const bool block = !Application || (!Application->BackEnd() && !Application->OnWait);
    DWORD ms = INFINITE;
    if (!block) {
        ms = 0;
    } else if (Application) {
        // Timers are no messages: wake when the next one is due.
        const int64_t due = Application->NextTimerDue();
        if (due >= 0) {
            const int64_t left = due - sys::CurrentClock().MonotonicNs();
            ms = left <= 0 ? 0 : static_cast<DWORD>((left + 999999) / 1000000);
        }
    }
    Notify n;
    if (!NotifyQueue.MsgWaitPop(n, ms, QS_ALLINPUT)) {
        if (!block) Done = true;
        return;
    }
    if (n.Name.IsEmpty()) return;
    Log(LogDebug, "Emitting notify signal " + n.Name.str() + " " +
                      (n.Data.empty() ? std::string() : n.Data.front().str()));
    NotifySignal.Emit(n);
}

}  // namespace Devudo

#pragma once
// The worker thread of the Atos terminal link. It owns the KISS link, sends
// what the window thread queues (a payment, or a cancel that goes out as a
// status request), reads every packet the terminal sends and queues the
// decoded VIC messages with its own status and error texts. It decides
// nothing: the payment dialog and the link's start-up read the answers.
// The two threads share only the two queues.
#include <atomic>

#include "OrvEftAtos/KissProtocol.h"
#include "OrvEftAtos/VicMessage.h"
#include "ZeltoService/ZtQueue.h"
#include "rtl/AnsiString.h"
#include "system/Thread.h"

namespace Dralo {

class ComThread : public TThread {
public:
    struct t_Command {
        int Opdracht = 0;  // 0 payment, 1 cancel
        double Bedrag = 0;
        int TransactieId = 0;
    };
    struct t_Antwoord {
        unsigned char Soort = 0;  // 0 error text, 1 status text, 2 VIC message
        AnsiString Tekst;
        VicMessage Bericht;
    };

    // Suspended, not initialised, with empty queues.
    ComThread();
    // The owner terminates the thread and waits for its end first; a thread
    // still running is stopped here before the link goes.
    ~ComThread() override;

    // Opens the link and resumes the thread; false (the thread ends at once)
    // when the link cannot be opened.
    bool Init(int port, int baud, const AnsiString& logFile);
    // Discards the answers still queued, then queues the payment. False when
    // the link is not open.
    bool DoeBetaling(double amount, int transactionId);
    // Queues a status request; queued answers stay. False when the link is
    // not open.
    bool Cancel();
    // The oldest answer, waiting at most `ms` (0 polls).
    bool GetAntwoord(t_Antwoord& antwoord, int ms);

    // The link, for its time-outs before Init.
    KissProtocol& Kiss() { return m_Kiss; }

protected:
    void Execute() override;

private:
    void VerwerkOpdracht(const t_Command& cmd);
    void VerwerkMessage(const t_Bytes& data);
    void MeldStoring(const AnsiString& waarom, const t_Bytes& data);

    std::atomic<bool> m_Initialised{false};
    KissProtocol m_Kiss;
    ZtQueue<t_Command> m_Commands;
    ZtQueue<t_Antwoord> m_Antwoorden;
    int m_Port = 0;
    int m_Baud = 0;
    AnsiString m_LogFile;
};

}  // namespace Dralo

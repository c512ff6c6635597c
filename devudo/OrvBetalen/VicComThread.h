#pragma once
// The thread that owns the VIC 1.03 link of the card payment screen. The
// screen queues payments and cancels; the thread sends them, reads the
// terminal and queues decoded answers, which the screen polls from a timer.
// Only the two queues are shared between the threads.
#include <atomic>
#include <cstdint>

#include "OrvBetalen/VicCommunication.h"
#include "ZeltoService/ZtQueue.h"
#include "rtl/AnsiString.h"
#include "system/Thread.h"

class TVicComThread : public TThread {
public:
    struct t_Command {
        int Opdracht = 0;  // 0 payment, 1 cancel
        double Bedrag = 0;
        int TransactieId = 0;
    };
    struct t_Antwoord {
        int Soort = 0;  // 1 payment result, 0 terminal status
        int Resultaat = 0;
        double Bedrag = 0;
        int TransactieId = 0;
        AnsiString Tekst;
    };

    // Suspended, not initialised, with empty queues.
    TVicComThread();
    // Terminates the thread and waits for it before the link goes.
    ~TVicComThread() override;

    // Opens the link; resumes the thread in every case. When the link cannot
    // be opened the thread ends at once and every request is refused.
    void Init(int port, int baud);
    bool DoeBetaling(double amount, int transactionId);
    bool Cancel();
    // The oldest answer, waiting at most `waitMs`; false when there is none.
    // `status` is true for a terminal status, false for a payment result.
    bool GetAntwoord(bool& status, int& resultaat, double& bedrag, AnsiString& tekst, int& transactieId,
                     int waitMs);

protected:
    void Execute() override;

private:
    void VerwerkAntwoord(const std::vector<unsigned char>& data);

    std::atomic<bool> m_Initialised{false};
    VicCommunication m_Link;
    ZtQueue<t_Command> m_Commands;
    ZtQueue<t_Antwoord> m_Antwoorden;
};

#include "OrvBetalen/VicComThread.h"

#include "ZeltoService/ZtLog.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace {

// Fixed positions of the 1.03 answers.
constexpr size_t c_PdLengte = 68;  // transaction id at 64..67
constexpr size_t c_PeLengte = 18;  // state bits at 14..17

}  // namespace

TVicComThread::TVicComThread() : TThread(true) {}

TVicComThread::~TVicComThread() {
    Log(LogInfo, "VicCom thread destruct");
    if (Started() && !Finished()) {
        Terminate();
        WaitFor();
    }
}

void TVicComThread::Init(int port, int baud) {
    try {
        m_Link.Init(port, baud);
        m_Initialised = true;
    } catch (const Exception& e) {
        Log(LogError, "VICComThread::Init " + e.Message);
        m_Initialised = false;
    }
    Resume();
}

bool TVicComThread::DoeBetaling(double amount, int transactionId) {
    Log(LogInfo, "VICComThread::DoeBetaling start");
    if (!m_Initialised) {
        Log(LogInfo, "VICComThread::DoeBetaling niet geinitialiseerd");
        return false;
    }
    m_Commands.Push({0, amount, transactionId});
    Log(LogInfo, "VICComThread::DoeBetaling opdracht in wachtrij gezet");
    return true;
}

bool TVicComThread::Cancel() {
    if (!m_Initialised) return false;
    m_Commands.Push({1, 0, 0});
    Log(LogInfo, "VICComThread::Cancel opdracht in wachtrij gezet");
    return true;
}

bool TVicComThread::GetAntwoord(bool& status, int& resultaat, double& bedrag, AnsiString& tekst,
                                int& transactieId, int waitMs) {
    t_Antwoord a;
    if (!m_Antwoorden.Pop(a, static_cast<DWORD>(waitMs < 0 ? 0 : waitMs))) return false;
    status = a.Soort == 0;
    resultaat = a.Resultaat;
    bedrag = a.Bedrag;
    tekst = a.Tekst;
    transactieId = a.TransactieId;
    return true;
}

void TVicComThread::Execute() {
    std::vector<unsigned char> data;
    while (!Terminated && m_Initialised) {
        t_Command cmd;
        if (m_Commands.Pop(cmd, 5)) {
            if (cmd.Opdracht == 0) {
                Log(LogInfo,
                    "VICComThread::Execute betalings opdracht uit wachtrij, stuur door naar terminal");
                m_Link.DoeBetaling(cmd.Bedrag, cmd.TransactieId);
            } else if (cmd.Opdracht == 1) {
                m_Link.DoeCancel();
            }
        }
        data.clear();
        if (m_Link.GetData(data) == 4) VerwerkAntwoord(data);
    }
    Log(LogInfo, "VicCom thread beeindigt");
}

void TVicComThread::VerwerkAntwoord(const std::vector<unsigned char>& d) {
    if (d.size() <= 2 || d[0] != 1 || d[1] != 3) return;
    // An answer too short for the positions read is dropped, never read past.
    const bool pd = d.size() >= 4 && d[2] == 'P' && d[3] == 'D';
    const bool pe = d.size() >= 4 && d[2] == 'P' && d[3] == 'E';
    if ((pd && d.size() < c_PdLengte) || (pe && d.size() < c_PeLengte)) {
        Log(LogWarning,
            "VICComThread antwoord te kort genegeerd, " + IntToStr(static_cast<int>(d.size())) + " bytes");
        return;
    }
    if (pe) {
        const int resultaat = DcbToInt(d[12], d[13]);
        const uint32_t staat =
            (uint32_t(d[14]) << 24) | (uint32_t(d[15]) << 16) | (uint32_t(d[16]) << 8) | d[17];
        if (resultaat > 0 && (staat & (0x2000 | 0x10000)))
            m_Antwoorden.Push({0, resultaat, 0, 0, "Kan niet afrekenen, terminal staat in service mode."});
    } else if (pd) {
        const double bedrag = TxAmt2Double(d[12], d[13], d[14]);
        const int resultaat = DcbToInt(d[15], d[16]);
        const int id = static_cast<int>((uint32_t(d[64]) << 24) | (uint32_t(d[65]) << 16) |
                                        (uint32_t(d[66]) << 8) | d[67]);
        m_Antwoorden.Push(
            {1, resultaat, bedrag, id, resultaat > 0 ? ResultToMessage(resultaat) : AnsiString()});
    }
}

#include "OrvEftAtos/ComThread.h"

#include "Zelto/translation/Taal.h"
#include "ZeltoService/ZtLog.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace Dralo {

namespace {
// How long a pass waits for a command before it reads the port.
constexpr DWORD CommandWachtMs = 20;
// Bit 2 of vic_msg_type, counted from the most significant bit: a "PE" that
// carries it is not meant for the till.
constexpr size_t PeNietVoorKassaBit = 2;

AnsiString Hex(const t_Bytes& data) {
    AnsiString s;
    for (unsigned char b : data) s += IntToHex(static_cast<int>(b), 2);
    return s;
}
}  // namespace

ComThread::ComThread() : TThread(true) {}

ComThread::~ComThread() {
    Log(LogInfo, "VicCom thread destruct");
    if (Started() && !Finished()) {
        Terminate();
        WaitFor();
    }
}

bool ComThread::Init(int port, int baud, const AnsiString& logFile) {
    m_Port = port;
    m_Baud = baud;
    m_LogFile = logFile;
    try {
        m_Kiss.Init(port, baud, logFile);
        m_Initialised = true;
    } catch (const Exception& e) {
        Log(LogError, "[ComThread::Init] " + e.Message);
        m_Initialised = false;
    }
    Resume();
    return m_Initialised;
}

bool ComThread::DoeBetaling(double amount, int transactionId) {
    Log(LogInfo, "VICComThread::DoeBetaling start");
    if (!m_Initialised) {
        Log(LogInfo, "VICComThread::DoeBetaling niet geinitialiseerd");
        return false;
    }
    t_Antwoord oud;
    while (m_Antwoorden.Pop(oud, 0)) {
    }
    m_Commands.Push({0, amount, transactionId});
    Log(LogInfo, "VICComThread::DoeBetaling opdracht in wachtrij gezet");
    return true;
}

bool ComThread::Cancel() {
    if (!m_Initialised) return false;
    m_Commands.Push({1, 0, 0});
    Log(LogInfo, "VICComThread::Cancel opdracht in wachtrij gezet");
    return true;
}

bool ComThread::GetAntwoord(t_Antwoord& antwoord, int ms) {
    return m_Antwoorden.Pop(antwoord, static_cast<DWORD>(ms < 0 ? 0 : ms));
}

void ComThread::Execute() {
    bool storing = false;
    while (!Terminated && m_Initialised) {
        t_Bytes data;
        try {
            t_Command cmd;
            if (m_Commands.Pop(cmd, CommandWachtMs)) VerwerkOpdracht(cmd);
            if (m_Kiss.GetData(data) == 4) VerwerkMessage(data);
            storing = false;
        } catch (const Exception& e) {
            // A frame that cannot be decoded or a port that fails must not end
            // the link: every later answer would be lost. The dialog asks the
            // terminal for the status instead; a failure that repeats is
            // reported once.
            if (!storing) MeldStoring(e.Message, data);
            storing = true;
        }
    }
    Log(LogInfo, "VicCom thread beeindigt");
}

void ComThread::VerwerkOpdracht(const t_Command& cmd) {
    if (cmd.Opdracht == 0) {
        Log(LogInfo, "[ComThread::Execute] betalings opdracht uit wachtrij, stuur door naar terminal");
        t_Bytes verzoek;
        try {
            verzoek = MakePaymentRequest(cmd.Bedrag, cmd.TransactieId);
        } catch (const Exception& e) {
            Log(LogError, "[ComThread::Execute] " + e.Message);
        }
        if (!verzoek.empty() && m_Kiss.StuurPakket(verzoek)) {
            Log(LogInfo, "[ComThread::Execute] OK");
            m_Antwoorden.Push({1, _TAAL("Transactie gestart"), {}});
        } else {
            Log(LogInfo, "[ComThread::Execute] FOUT");
            m_Antwoorden.Push({0, _TAAL("Starten van betaling is mislukt. Communicatie storing."), {}});
        }
    } else if (cmd.Opdracht == 1) {
        Log(LogInfo, "[ComThread::Execute] cancel uit wachtrij, stuur door naar terminal");
        if (m_Kiss.StuurPakket(MakeStatusRequest())) {
            Log(LogInfo, "[ComThread::Execute] OK");
            m_Antwoorden.Push({1, _TAAL("Status aangevraagd"), {}});
        } else {
            Log(LogInfo, "[ComThread::Execute] FOUT");
            m_Antwoorden.Push({0, _TAAL("Status aanvraag is niet verstuurd. Communicatie storing."), {}});
        }
    }
}

void ComThread::VerwerkMessage(const t_Bytes& data) {
    Log(LogInfo, "ATOS [ComThread::VerwerkMessage] Pakket ontvangen, parsen...");
    ParsePacket parser;
    VicMessage bericht = parser.Parse(data);
    Log(LogInfo, "ATOS [ComThread::VerwerkMessage] Pakket OK  " + bericht.Code);
    if (bericht.Code == "PE") {
        const t_Bits& type = bericht.vic_msg_type;
        if (type.size() > PeNietVoorKassaBit && type[PeNietVoorKassaBit]) return;
        m_Antwoorden.Push({2, "", bericht});
        return;
    }
    const AnsiString code = bericht.Code;
    m_Antwoorden.Push({2, "", std::move(bericht)});
    Log(LogInfo, "ATOS [ComThread::VerwerkMessage] Antwoord in queue gezet " + code);
}

void ComThread::MeldStoring(const AnsiString& waarom, const t_Bytes& data) {
    Log(LogError,
        "ATOS [ComThread::Execute] storing: " + waarom + (data.empty() ? "" : " pakket " + Hex(data)));
    // A message without a code reads as an unexpected one: the dialog then
    // asks the terminal for the status of the payment.
    m_Antwoorden.Push({2, "", VicMessage{}});
}

}  // namespace Dralo

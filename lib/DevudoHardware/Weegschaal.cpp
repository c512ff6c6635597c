#include "DevudoHardware/Weegschaal.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "DevudoHardware/AveryBerkel.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoService/ZtLog.h"
#include "rtl/SysUtils.h"
#include "system/Clock.h"
#include "system/Process.h"

namespace Devudo {

namespace {

constexpr char STX = 0x02, ETX = 0x03, EOT = 0x04, ENQ = 0x05, ACK = 0x06, NAK = 0x15, ESC = 0x1B;

// The integer in a trimmed text; 0 when it is none.
long Getal(const std::string& t) {
    return static_cast<long>(StrToIntDef(Trim(AnsiString(t)), 0));
}

}  // namespace

TCommWeegschaal::TCommWeegschaal() : TThread(true) {
    FreeOnTerminate = true;
}

// ---------------------------------------------------------------- PB

TCommWeegschaalPB::~TCommWeegschaalPB() {
    m_Port.Close();
}

void TCommWeegschaalPB::SetParam(int port, int baud, HWND wnd, double) {
    m_PortNr = port;
    m_Baud = baud;
    m_Wnd = wnd;
}

std::optional<std::pair<int, bool>> TCommWeegschaalPB::ProcessBuffer(std::string& buffer) {
    if (buffer.size() < 18) return std::nullopt;
    size_t p = buffer.find("WTST");
    if (p == std::string::npos) p = buffer.find("WTUS");
    if (p == std::string::npos) {
        const size_t crlf = buffer.find("\r\n");
        if (crlf != std::string::npos) buffer.erase(0, crlf + 2);
        return std::nullopt;
    }
    if (buffer.size() < p + 18) return std::nullopt;
    const std::string frame = buffer.substr(p, 18);
    buffer.erase(0, p + 18);
    // The weight is written with a decimal point, whatever the regional
    // settings say.
    const double kg = std::strtod(frame.substr(5, 7).c_str(), nullptr);
    int gram = static_cast<int>(kg * 1000 + 0.5);
    if (frame[4] == '-') gram = -gram;
    return std::make_pair(gram, frame.compare(0, 4, "WTST") == 0);
}

void TCommWeegschaalPB::Execute() {
    if (m_PortNr <= 0 || m_Baud <= 0) return;
    try {
        m_Port.Open(m_PortNr, m_Baud, 8, ComPort::NoParity, ComPort::OneStopBit, ComPort::DtrDsr);
        std::string buffer;
        char stuk[18];
        while (!Terminated) {
            const int n = m_Port.Read(stuk, sizeof stuk);
            if (n < 0) throw Exception("Lezen van COM" + IntToStr(m_PortNr) + " mislukt");
            buffer.append(stuk, static_cast<size_t>(n));

            if (auto w = ProcessBuffer(buffer))
                PostMessage(m_Wnd, WM_WEEGSCHAAL_PB, static_cast<WPARAM>(w->first), w->second ? 1 : 0);
            if (buffer.size() > 256) buffer.clear();
        }
    } catch (const std::exception& e) {
        Log(LogWarning, std::string("Weegschaal (PB) gestopt: ") + e.what());
    }
}

// ---------------------------------------------------------------- Dibal

TCommWeegschaalDibal::~TCommWeegschaalDibal() {
    m_Port.Close();
}

void TCommWeegschaalDibal::SetParam(int port, int baud, HWND wnd, double prijsPerKilo) {
    m_PortNr = port;
    m_Baud = baud;
    m_Wnd = wnd;
    m_Prijs = prijsPerKilo;
}

void TCommWeegschaalDibal::SetParamPrijs(double prijsPerKilo) {
    m_Prijs = prijsPerKilo;
}

void TCommWeegschaalDibal::MessageGewichtBedrag(long gewicht, long bedrag) {
    PostMessage(m_Wnd, WM_WEEGSCHAAL, static_cast<WPARAM>(gewicht), static_cast<LPARAM>(bedrag));
}

std::string TCommWeegschaalDibal::PrijsFrame(double prijsPerKilo) {
    const double centen = rondaf(prijsPerKilo * 100, 0);
    // Five digits of cents: 999.99 per kilo at most.
    if (!(centen >= 0 && centen <= 99999)) return std::string();
    char b[16];
    std::snprintf(b, sizeof b, "%05ld", static_cast<long>(centen));
    return std::string(
               "\x02"
               "01\x1B") +
           b + "\x03";
}

void TCommWeegschaalDibal::Verwerk(const std::string& data) {
    if (m_State == 1) {
        if (data[0] == ACK)
            m_State = 2;
        else if (data[0] == NAK)
            m_State = 5;
    } else if (m_State == 3 && data.size() > 24 && data[0] == STX && data[24] == ETX) {
        MessageGewichtBedrag(Getal(data.substr(6, 5)), Getal(data.substr(18, 6)));
        m_State = 0;
    }
}

void TCommWeegschaalDibal::Execute() {
    if (m_PortNr < 1 || m_Baud <= 0) return;
    try {
        if (!m_Port.Open(m_PortNr, m_Baud, 8, ComPort::NoParity, ComPort::OneStopBit,
                         ComPort::NoFlowControl)) {
            Terminate();
            return;
        }
        bool geweigerdGemeld = false;
        double geweigerd = 0;
        while (!Terminated) {
            switch (m_State) {
                case 0: {
                    const double prijs = m_Prijs.load();
                    const std::string frame = PrijsFrame(prijs);
                    if (frame.empty()) {
                        // Not sent: report once per such price, then wait for
                        // another.
                        if (!geweigerdGemeld || geweigerd != prijs) MessageGewichtBedrag(0, 0);
                        geweigerdGemeld = true;
                        geweigerd = prijs;
                        Sleep(100);
                        break;
                    }
                    geweigerdGemeld = false;
                    while (!Terminated && m_Port.Write(frame) != static_cast<int>(frame.size())) {
                    }
                    m_State = 1;
                    break;
                }
                case 2: {
                    m_State = 4;
                    for (int poging = 0; poging < 5; ++poging)
                        if (m_Port.Write(std::string(1, ENQ)) == 1) {
                            m_State = 3;
                            break;
                        }
                    break;
                }
                case 1:
                case 3: {
                    const uint8_t voor = m_State;
                    for (int poging = 0; poging < 5; ++poging) {
                        char b[30];
                        const int n = m_Port.Read(b, sizeof b);
                        if (n < 0) throw Exception("Lezen van COM" + IntToStr(m_PortNr) + " mislukt");
                        if (n > 0) {
                            Verwerk(std::string(b, static_cast<size_t>(n)));
                            break;
                        }
                    }
                    if (m_State == voor) m_State = 4;
                    break;
                }
                case 4:
                    MessageGewichtBedrag(0, 0);
                    m_State = 0;
                    break;
                default:
                    m_State = 0;
                    break;
            }
        }
    } catch (const std::exception& e) {
        Log(LogWarning, std::string("Weegschaal (Dibal) gestopt: ") + e.what());
    }
}

// ---------------------------------------------------------------- Avery Berkel

WeegschaalAveryBerkel::WeegschaalAveryBerkel(TComponent*) : m_Timer(std::make_unique<TTimer>(nullptr)) {
    m_Timer->SetEnabled(false);
    m_Timer->SetInterval(250);
    m_Timer->SetOnTimer([this](TObject*) {
        m_Timer->SetEnabled(false);
        ModeFunc();
        m_Timer->SetEnabled(true);
    });
}

WeegschaalAveryBerkel::~WeegschaalAveryBerkel() {
    m_Timer->SetEnabled(false);
}

bool WeegschaalAveryBerkel::Init(long wnd, double prijsPerKilo, bool toonVendorDisplay) {
    if (!AveryBerkel::GetMetro()) {
        m_State = 5;
        return false;
    }
    m_Wnd = reinterpret_cast<HWND>(wnd);
    m_Prijs = prijsPerKilo;
    m_ToonVendor = toonVendorDisplay;
    m_State = 0;
    return true;
}

bool WeegschaalAveryBerkel::Execute() {
    if (m_State == 5) return false;
    m_Timer->SetEnabled(true);
    return true;
}

void WeegschaalAveryBerkel::Fini() {
    m_Timer->SetEnabled(false);
    if (m_State == 5 || !m_ToonVendor) return;
    if (auto* metro = AveryBerkel::GetMetro()) metro->Hide(1);
}

void WeegschaalAveryBerkel::UpdatePrijsPerKilo(double prijsPerKilo) {
    if (m_State == 5) return;
    m_Prijs = prijsPerKilo;
    m_State = 0;
}

void WeegschaalAveryBerkel::MessageGewichtBedrag(long gewicht, long bedrag) {
    PostMessage(m_Wnd, WM_WEEGSCHAAL, static_cast<WPARAM>(gewicht), static_cast<LPARAM>(bedrag));
}

void WeegschaalAveryBerkel::ModeFunc() {
    auto* metro = AveryBerkel::GetMetro();
    try {
        if (!metro) throw Exception("Geen verbinding met de weegschaalserver");
        int32_t fout = -1;
        switch (m_State) {
            case 0: {
                const AnsiString prijs = ztlib::Dbl2Str(m_Prijs, 10, 2, false);
                metro->ClearPrice(1);
                metro->SetPrice(-1, -1);
                metro->SetUnitPrice(WideString(prijs), 0, 18, 0);
                metro->GetErrorCode(&fout);
                if (fout == 0) m_State = m_ToonVendor ? 1 : 2;
                break;
            }
            case 1:
                metro->Move(1, 200, 0);
                metro->Show(1);
                m_State = 2;
                break;
            case 2: {
                WideString gewicht, totaal;
                int32_t n = 0, status = 0, a = 0, b = 0, c = 0, fout2 = -1;
                metro->GetWeight(&gewicht, &n, &status);
                metro->GetErrorCode(&fout);
                metro->GetTotal(&totaal, &a, &b, &c);
                metro->GetErrorCode(&fout2);
                constexpr uint32_t Stabiel = 0x10000000u | 0x20000000u | 0x40000000u;
                double kg = 0, euro = 0;
                if (fout == 0 && fout2 == 0 && (static_cast<uint32_t>(status) & Stabiel) == Stabiel &&
                    ztlib::StrToDbl(Trim(AnsiString(gewicht)), kg) &&
                    ztlib::StrToDbl(Trim(AnsiString(totaal)), euro)) {
                    MessageGewichtBedrag(static_cast<long>(rondaf(kg * 1000, 0)),
                                         static_cast<long>(rondaf(euro * 100, 0)));
                } else {
                    m_State = 3;
                }
                break;
            }
            case 3:
                MessageGewichtBedrag(0, 0);
                m_State = 2;
                break;
            default:
                break;
        }
    } catch (const std::exception& e) {
        if (m_State == 2) m_State = 3;
        ::Log(LogWarning, std::string("Weegschaal (Avery Berkel): ") + e.what());
    }
}

// ---------------------------------------------------------------- Bizerba

std::string BizerbaWeegschaal::Frame(int record, const std::vector<AnsiString>& velden) {
    char nr[8];
    std::snprintf(nr, sizeof nr, "%02d", record);
    std::string f = std::string(1, EOT) + STX + nr;
    for (const AnsiString& v : velden) f += ESC + v.str();
    return f + ETX;
}

BizerbaWeegschaal::Antwoord BizerbaWeegschaal::Lees(const std::string& b) {
    Antwoord a;
    if (b.size() == 1 && b[0] == ACK) return a;
    if (b.size() == 1 && b[0] == NAK) {
        a.soort = Antwoord::Nak;
        return a;
    }
    if (b.size() <= 1) throw Exception("Protocol fout. [BizerbaWeegschaal::GetAntwoord]");
    if (b.front() != STX || b.back() != ETX)
        throw Exception(
            "Begin en of eind markers niet gevonden in bericht. [BizerbaWeegschaal::GetAntwoord]");
    const std::string binnen = b.substr(1, b.size() - 2);
    if (binnen.empty()) throw Exception("Leeg bericht. [BizerbaWeegschaal::GetAntwoord]");
    std::vector<std::string> delen;
    size_t begin = 0;
    for (;;) {
        const size_t esc = binnen.find(ESC, begin);
        delen.push_back(binnen.substr(begin, esc - begin));
        if (esc == std::string::npos) break;
        begin = esc + 1;
    }
    a.soort = Antwoord::Record;
    a.record = static_cast<int>(Getal(delen[0]));
    for (size_t i = 1; i < delen.size(); ++i) a.velden.push_back(AnsiString(delen[i]));
    return a;
}

AnsiString BizerbaWeegschaal::FoutTekst(const AnsiString& code) {
    static const struct {
        const char* code;
        const char* tekst;
    } Teksten[] = {
        {"00", "Geen fout."},
        {"01", "Algemene fout aan weegschaal."},
        {"02", "Pariteits fout tijdens communicatie."},
        {"10", "Weegschaal herkent commando niet."},
        {"11", "Geen geldige prijs."},
        {"12", "Geen geldige tarra waarde."},
        {"13", "Geen geldige tekst."},
        {"20", "Weegschaal niet stabiel"},
        {"21", "Sinds laatste weging stabiel"},
        {"22", "Er is nog geen prijs bekend bij de weegschaal"},
        {"30", "Minimaal weeg gewicht niet bereikt."},
        {"31", "Negatief gewicht."},
        {"32", "Gewicht te hoog."},
        {"40", "Belasting boven nulstel bereik."},
        {"41", "Belasting onder nulstel bereik."},
        {"42", "Belasting buiten tarra bereik."},
        {"43", "Prijsberkening is uit."},
        {"44", "Prijsberekening buiten bereik."},
        {"45", "Functie niet mogelijk, gewichtsweergave staat uit."},
        {"46", "Fenster uberdeck"},
        {"47", "Functie niet mogelijk gewicht word niet weergegeven."},
    };
    for (const auto& t : Teksten)
        if (code == t.code) return _TAAL(t.tekst);
    return AnsiString();
}

BizerbaWeegschaal::Antwoord BizerbaWeegschaal::Vraag(const std::string& frame) {
    auto trace = [&](const char* richting, const std::string& bytes) {
        if (!Trace) return;
        std::string t = richting;
        char h[4];
        for (unsigned char c : bytes) {
            std::snprintf(h, sizeof h, "%02x ", c);
            t += h;
        }
        Trace(AnsiString(t + " | " + bytes));
    };
    trace("SND: ", frame);
    m_Pipe.Write(AnsiString(frame));
    const std::string bytes = m_Pipe.Read().str();
    trace("RCV: ", bytes);
    Antwoord a = Lees(bytes);
    if (a.soort == Antwoord::Record && a.record == 31) return Autorisatie(a);
    return a;
}

BizerbaWeegschaal::Antwoord BizerbaWeegschaal::Autorisatie(const Antwoord& record31) {
    const AnsiString veld = record31.velden.empty() ? AnsiString() : record31.velden[0];
    const char status = veld.IsEmpty() ? '0' : veld.str()[0];
    if (status == '1') {
        Antwoord a;
        a.soort = Antwoord::Geautoriseerd;
        return a;
    }
    if ((status == '2' || status == '3') && veld.Length() != 3) throw Exception("Lengte klopt echter niet");
    if (status == '2' || status == '3')
        // The answer to a challenge is computed with the scale maker's key,
        // which this system does not hold.
        throw Exception("Autorisatie controle mislukt: de sleutel van de weegschaal is niet beschikbaar");
    throw Exception("Autorisatie controle mislukt");
}

BizerbaWeegschaal::Antwoord BizerbaWeegschaal::Commando(int record, const std::vector<AnsiString>& velden) {
    const std::string frame = Frame(record, velden);
    Antwoord a = Vraag(frame);
    // A check in between took the answer: the command goes again.
    while (a.soort == Antwoord::Geautoriseerd && record != 30) a = Vraag(frame);
    return a;
}

BizerbaWeegschaal::Antwoord BizerbaWeegschaal::Poll() {
    Antwoord a = Vraag(std::string{EOT, ENQ});
    while (a.soort == Antwoord::Geautoriseerd) a = Vraag(std::string{EOT, ENQ});
    return a;
}

TCommWeegschaalBizerba::TCommWeegschaalBizerba() : m_Link(std::make_unique<BizerbaWeegschaal>()) {}

TCommWeegschaalBizerba::~TCommWeegschaalBizerba() {
    m_Link->Close();
}

void TCommWeegschaalBizerba::Log(const AnsiString& tekst) {
    ::Log(LogInfo, tekst);
}

void TCommWeegschaalBizerba::Init(const AnsiString& pipe, const AnsiString& programma) {
    if (!m_Link->Open(pipe)) {
        STARTUPINFO si{};
        si.cb = sizeof si;
        si.dwFlags = STARTF_USESHOWWINDOW;
        si.wShowWindow = SW_HIDE;
        PROCESS_INFORMATION pi{};
        std::string opdracht = "\"" + programma.str() + "\"";
        if (programma.IsEmpty() ||
            !CreateProcess(nullptr, opdracht.data(), nullptr, nullptr, 0, 0, nullptr, nullptr, &si, &pi))
            throw Exception(
                "De weegschaal applicatie (posscale.exe) lijkt niet te draaien en kan ook niet gestart "
                "worden. "
                "Controleer de instellingen.");
        CloseHandle(pi.hProcess);
        CloseHandle(pi.hThread);
        Sleep(2000);
        bool open = false;
        for (int i = 0; i < 10 && !open; ++i) {
            open = m_Link->Open(pipe);
            if (!open) Sleep(1000);
        }
        if (!open) throw Exception("Kan niet communiceren met de weegschaal");
    }
    if (m_Link->Commando(30, {}).soort != BizerbaWeegschaal::Antwoord::Geautoriseerd)
        throw Exception("Kan bizerba weegschaal niet initialiseren");
}

void TCommWeegschaalBizerba::SetProduct(const AnsiString& artikel, double prijsPerKilo) {
    char prijs[16];
    std::snprintf(prijs, sizeof prijs, "%06d", static_cast<int>(rondaf(prijsPerKilo * 100, 0)));
    m_Gewicht = 0;
    m_Bedrag = 0;
    m_Link->Commando(4, {AnsiString(prijs), artikel.SubString(1, 13)});
}

bool TCommWeegschaalBizerba::GetPrijsEnGewicht(long& gewicht, double& bedrag) {
    const BizerbaWeegschaal::Antwoord a = m_Link->Poll();
    if (a.soort == BizerbaWeegschaal::Antwoord::Record) {
        if (a.record != 2) throw Exception("Onverwacht bericht gekregen van weegschaal.");
        if (a.velden.size() != 4) throw Exception("Onverwacht aantal velden in antwoord van weegschaal.");
        if (a.velden[0] != "3") throw Exception("Weegschaal gebruikt geen kilogrammen");
        m_Gewicht = Getal(a.velden[1].str());
        m_Bedrag = rondaf(Getal(a.velden[3].str()) * 0.01, 2);
        return false;
    }
    if (a.soort != BizerbaWeegschaal::Antwoord::Nak) return false;
    const BizerbaWeegschaal::Antwoord s = m_Link->Commando(8, {});
    const AnsiString code =
        s.soort == BizerbaWeegschaal::Antwoord::Record && s.record == 9 && !s.velden.empty() ? s.velden[0]
                                                                                             : AnsiString();
    if (code == "21") {
        gewicht = m_Gewicht;
        bedrag = m_Bedrag;
        return true;
    }
    Log("Fout tijdens bepalen gewicht.\n" + BizerbaWeegschaal::FoutTekst(code));
    return false;
}

void TCommWeegschaalBizerba::ToonDisplay(bool toon) {
    m_Link->Commando(22, {toon ? "1" : "0"});
}

void TCommWeegschaalBizerba::AutoToonVerbergDisplay() {
    const BizerbaWeegschaal::Antwoord a = m_Link->Commando(38, {"01"});
    if (a.soort != BizerbaWeegschaal::Antwoord::Record || a.record != 39 || a.velden.size() != 3) return;
    if (a.velden[0] == "04")
        ToonDisplay(true);
    else if (a.velden[0] == "00")
        ToonDisplay(Getal(a.velden[2].str()) > 0);
    else
        ToonDisplay(false);
}

bool TCommWeegschaalBizerba::Bevestigd(const BizerbaWeegschaal::Antwoord& a, AnsiString& fout) {
    if (a.soort == BizerbaWeegschaal::Antwoord::Ack) return true;
    if (a.soort != BizerbaWeegschaal::Antwoord::Nak) return false;
    const BizerbaWeegschaal::Antwoord s = m_Link->Commando(8, {});
    fout = s.soort == BizerbaWeegschaal::Antwoord::Record && s.record == 9 && !s.velden.empty()
               ? BizerbaWeegschaal::FoutTekst(s.velden[0])
               : AnsiString("Onbekende fout");
    return false;
}

bool TCommWeegschaalBizerba::NulStellen(AnsiString& fout) {
    return Bevestigd(m_Link->Commando(7, {}), fout);
}

bool TCommWeegschaalBizerba::SetTarra(bool aan, AnsiString& fout) {
    return Bevestigd(m_Link->Commando(6, {aan ? "1" : "0"}), fout);
}

}  // namespace Devudo

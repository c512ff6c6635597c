#pragma once
// The scales of the till: the PB scale that sends weight frames on its own
// and the Dibal scale that is given the price per kilo (serial, each a
// thread of its own), the Avery Berkel scale behind the scale server, and
// the Bizerba scale behind its scale application's pipe.
//
// Weight and amount reach the price dialog's window as messages: 1025 from
// the PB scale (grams, 1 when stable), 1026 from Dibal and Avery Berkel
// (grams and cents; 0 and 0 for a reading that failed, so a silent scale
// never yields a weight).
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Zelto/devices/ComPort.h"
#include "Zelto/devices/NamedPipe.h"
#include "forms/ExtCtrls.h"
#include "system/Messages.h"
#include "system/Thread.h"

namespace Devudo {

constexpr UINT WM_WEEGSCHAAL_PB = WM_USER + 1;
constexpr UINT WM_WEEGSCHAAL = WM_USER + 2;

// A serial scale link: created suspended, freed when it ends.
class TCommWeegschaal : public TThread {
public:
    TCommWeegschaal();
    virtual void SetParam(int port, int baud, HWND wnd, double prijsPerKilo) = 0;
};

class TCommWeegschaalPB : public TCommWeegschaal {
public:
    ~TCommWeegschaalPB() override;
    // The price is not used.
    void SetParam(int port, int baud, HWND wnd, double prijsPerKilo) override;
    // At most one frame taken from the buffer: grams (negative for a
    // negative weight) and whether the weight is stable.
    static std::optional<std::pair<int, bool>> ProcessBuffer(std::string& buffer);

protected:
    void Execute() override;

private:
    ComPort m_Port;
    int m_PortNr = 0, m_Baud = 0;
    HWND m_Wnd = nullptr;
};

class TCommWeegschaalDibal : public TCommWeegschaal {
public:
    ~TCommWeegschaalDibal() override;
    void SetParam(int port, int baud, HWND wnd, double prijsPerKilo) override;
    // The price for the next cycle; safe from any thread. A price the scale
    // cannot hold (1000.00 per kilo or more, or below 0) is not sent: the
    // link reports weight and amount 0 until it gets another price.
    void SetParamPrijs(double prijsPerKilo);
    void MessageGewichtBedrag(long gewicht, long bedrag);
    // The price frame for a price in cents; empty when five digits cannot
    // hold it.
    static std::string PrijsFrame(double prijsPerKilo);

protected:
    void Execute() override;

private:
    void Verwerk(const std::string& data);
    ComPort m_Port;
    int m_PortNr = 0, m_Baud = 0;
    HWND m_Wnd = nullptr;
    std::atomic<double> m_Prijs{0};
    // 0 send price, 1 price sent, 2 price acknowledged, 3 enquiry sent,
    // 4 failed, 5 price refused
    uint8_t m_State = 0;
};

// The Avery Berkel scale, driven by a 250 ms timer on the window thread.
class WeegschaalAveryBerkel {
public:
    explicit WeegschaalAveryBerkel(TComponent* owner);
    ~WeegschaalAveryBerkel();
    // False (state 5) when there is no scale server.
    bool Init(long wnd, double prijsPerKilo, bool toonVendorDisplay);
    bool Execute();
    void Fini();
    void UpdatePrijsPerKilo(double prijsPerKilo);
    void MessageGewichtBedrag(long gewicht, long bedrag);
    uint8_t GetState() const { return m_State; }

private:
    void ModeFunc();
    std::unique_ptr<TTimer> m_Timer;
    HWND m_Wnd = nullptr;
    double m_Prijs = 0;
    bool m_ToonVendor = false;
    uint8_t m_State = 0;
};

// The Bizerba scale application's protocol over its pipe.
class BizerbaWeegschaal {
public:
    struct Antwoord {
        enum Soort { Ack = 0, Nak = 1, Record = 2, Geautoriseerd = 3 } soort = Ack;
        int record = 0;
        std::vector<AnsiString> velden;
    };

    bool Open(const AnsiString& pipe) { return m_Pipe.Open(pipe); }
    void Close() { m_Pipe.Close(); }
    // A command; repeated while the scale application ran its authorisation
    // check in between.
    Antwoord Commando(int record, const std::vector<AnsiString>& velden);
    Antwoord Poll();
    // The frame of a command, and an answer read from its bytes.
    static std::string Frame(int record, const std::vector<AnsiString>& velden);
    static Antwoord Lees(const std::string& bytes);
    // The text of an error code of record 09; "" for an unknown code.
    static AnsiString FoutTekst(const AnsiString& code);

    std::function<void(const AnsiString&)> Trace;

private:
    Antwoord Vraag(const std::string& frame);
    Antwoord Autorisatie(const Antwoord& record31);
    ztlib::NamedPipe m_Pipe;
};

class TCommWeegschaalBizerba {
public:
    TCommWeegschaalBizerba();
    ~TCommWeegschaalBizerba();
    void Init(const AnsiString& pipe, const AnsiString& programma);
    void SetProduct(const AnsiString& artikel, double prijsPerKilo);
    // True only when the scale confirms the weight stable since it was last
    // read.
    bool GetPrijsEnGewicht(long& gewicht, double& bedrag);
    void ToonDisplay(bool toon);
    void AutoToonVerbergDisplay();
    bool NulStellen(AnsiString& fout);
    bool SetTarra(bool aan, AnsiString& fout);
    void Log(const AnsiString& tekst);

private:
    bool Bevestigd(const BizerbaWeegschaal::Antwoord& a, AnsiString& fout);
    std::unique_ptr<BizerbaWeegschaal> m_Link;
    long m_Gewicht = 0;
    double m_Bedrag = 0;
};

}  // namespace Devudo

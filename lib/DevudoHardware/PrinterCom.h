#pragma once
// The receipt printer that speaks ESC/POS on a serial port (printer kind 3),
// with the table of the printer models it knows. Only the receipt station
// exists; text for the journal or slip station is dropped.
//
// Every write is checked: when the printer takes fewer bytes than sent, its
// status is asked; a printer that is silent, offline or out of paper raises
// the matching print exception, one that answers ready gets the rest, and a
// rest it still does not take raises EMRPrintErrorNoConnection. Begin, End
// and CutPaper ask the status too, so a document is never taken as printed
// unless the printer acknowledged it.
#include <cstdint>
#include <string>
#include <string_view>

#include "DevudoHardware/Printer.h"
#include "Zelto/devices/ComPort.h"

namespace Devudo {

class ZadirPrinterCom : public ZadirPrinter {
public:
    using t_Model = uint8_t;

    struct t_PrinterParam {
        t_Model Model;  // 0 ends the table
        char Maker[20];
        char Name[20];
        int NormalChars;
        int SmallChars;
        bool DoubleHeight;
        int LinesToCut;
        std::string_view CutCommand;
        bool TwoColours;
        std::string_view InitCommand;  // empty: none
    };
    static const t_PrinterParam s_PrinterParams[];
    // The number of models in the table.
    static int GetAantalModellen();

    ZadirPrinterCom(const int port, const int baud, const t_Model model);
    ~ZadirPrinterCom() override;

    // Feeds the paper back (ESC e 1, twice per line) or forward (ESC d n),
    // printing what waits.
    void ScrollBack(int lines);
    void ScrollForward(int lines);
    void SendData(const char* bytes, int length);

    bool Open() override;
    bool Claim() override;
    void Disclaim() override;
    void Close() override;
    void Begin(t_PrinterDest station) override;
    void End(t_PrinterDest station) override;
    using ZadirPrinter::Print;
    void Print(t_PrinterDest station, const AnsiString& text) override;
    void CutPaper(int percentage) override;
    bool getCapDHeight(t_PrinterDest station) const override;
    int getLineChars(t_PrinterDest station) const override;
    int getLineChars(t_PrinterDest station, bool doubleHigh, bool doubleWide) const override;
    void setLineChars(t_PrinterDest station, int chars) override;
    std::vector<int> getLineCharsList(t_PrinterDest station) const override;
    void setLetterQuality(t_PrinterDest station, bool quality) override;
    bool getCapPaperCut() const override;
    int getLinesToPaperCut() const override;
    void OpenLade() override;
    void Buzzer(const int a, const int b, const int c) override;
    void PrintLogo(int number, int32_t size, bool option) override;
    t_PrinterState GetPrinterState() override;
    t_CoverState GetCoverState() override;
    t_PaperState GetPaperState() override;

protected:
    // The serial line; tests shorten its time-outs through it.
    ComPort& Port() { return m_Port; }

private:
    void Send(std::string_view bytes);
    void AddCode();
    void SendRegel();
    void StatusCheck();
    // Asks one DLE EOT status and answers the byte, or -1 without an answer.
    int VraagStatus(char n);

    const t_PrinterParam* m_Params;
    t_Model m_Model;
    int m_Port_Nr;
    int m_Baud;
    bool m_DoubleHigh = false, m_DoubleWide = false, m_Small = false, m_Underline = false, m_Colour2 = false;
    ComPort m_Port;
    std::string m_Regel;
    bool m_Escape = false;
    std::string m_EscBuf;
};

}  // namespace Devudo

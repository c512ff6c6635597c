#pragma once
// The receipt printer behind any installed printer: lines are drawn as text
// on the page of a print job and the page goes to the printer when the
// document ends. The printer's saved set-up comes from a file per printer
// number; "Printer.ini" names, per layout section, the fonts of each print
// size and the control texts that make the printer cut, open the drawer or
// print its logo.
#include <map>
#include <memory>
#include <string>

#include "DevudoHardware/Printer.h"
#include "draw/Printers.h"

namespace Devudo {

class ZadirPrinterGDI : public ZadirPrinter {
public:
    // An empty layout name reads section "Standaard".
    ZadirPrinterGDI(const AnsiString& printerName, const AnsiString& layoutName,
                    const AnsiString& configFile);
    ~ZadirPrinterGDI() override;

    // Selects and prepares the printer and measures the line widths, without
    // printing; a printer that cannot start a document raises EMRPrintConfig.
    bool Open() override;
    bool Claim() override;
    void Disclaim() override;
    void Close() override;
    // Begin starts a document and End sends it to the printer; a printer
    // that refuses either raises EMRPrintError, so nothing passes for
    // printed that was not.
    void Begin(t_PrinterDest station) override;
    void End(t_PrinterDest station) override;
    void Print(t_PrinterDest station, const AnsiString& text) override;
    void CutPaper(int percentage) override;
    bool getCapDHeight(t_PrinterDest station) const override;
    int getLineChars(t_PrinterDest station) const override;
    int getLineChars(t_PrinterDest station, bool doubleHigh, bool doubleWide) const override;
    void setLineChars(t_PrinterDest station, int chars) override;
    std::vector<int> getLineCharsList(t_PrinterDest station) const override;
    bool getCapPaperCut() const override;
    int getLinesToPaperCut() const override;
    void OpenLade() override;
    void Buzzer(const int a, const int b, const int c) override;
    void PrintLogo(int number, int32_t value, bool flag) override;
    void SetBitmap(int number, const AnsiString& fileName, t_PrinterDest station) override;
    void PrintBitmap(int number, t_PrinterDest station) override;
    void PrintBitmap(const WideString& fileName, e_Alignment alignment, t_PrinterDest station) override;
    void PrintLine(const WideString& text) override;

    // Characters per line for the current font set at that size: the page
    // width over a tenth of the width of ten "x".
    int getLineCharsCv(t_PrinterDest station, bool doubleHigh, bool doubleWide);

    // The printer object, for tests and callers that inspect the job.
    TPrinter* GetPrinter() { return m_Printer.get(); }

private:
    struct Font {
        AnsiString name;
        int size = 0;
    };
    enum Set { Normaal = 0, Klein = 1 };

    void LeesLayout();
    void ZetFont();
    void ZetFont(const AnsiString& name, int size);
    void Verwerk(const std::u16string& text);
    void VerstuurRegel();
    void TekenStuurTekst(const AnsiString& text);
    TCanvas* Canvas();

    AnsiString m_PrinterName, m_LayoutName, m_ConfigFile;
    std::unique_ptr<TPrinter> m_Printer;
    bool m_Document = false;  // between Begin and End (or Open's measuring)
    bool m_HeeftCanvas = false;
    int m_PageWidth = 0;
    int m_Widths[2][4] = {};
    Set m_Set = Klein;
    Font m_Fonts[2][4];
    AnsiString m_Ctrl, m_OpenDrawer, m_Cutter, m_Logo;
    int m_FeedsToCut = 0;

    int m_X = 0, m_Y = 0;
    e_Alignment m_Alignment = alLeft;
    bool m_DoubleHigh = false, m_DoubleWide = false, m_Underline = false, m_Bold = false;
    std::u16string m_Line;
    int m_Sum = 0;

    std::map<int, AnsiString> m_Bitmaps;
};

}  // namespace Devudo

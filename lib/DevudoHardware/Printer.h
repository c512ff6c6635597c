#pragma once
// The receipt printer of the till: one abstract interface that every printer
// driver implements, the operations all drivers share (two-column lines,
// rules, word-wrapped text, cutting) and the print exceptions.
//
// A caller prints only while GetInitState() is 2 (claimed), brackets a
// document with Begin and End, and learns of every failure through an
// exception: EMRPrintErrorPaperOut for an empty roll, another EMRPrintError
// for any other failure while printing, EMRPrintConfig when the printer
// cannot be opened or claimed.
#include <cstdint>
#include <vector>

#include "Zelto/EZelto.h"
#include "rtl/AnsiString.h"

namespace Devudo {

enum t_PrinterDest : uint8_t { ptReceipt = 0, ptJournal = 1, ptSlip = 2 };
enum e_Alignment : uint8_t { alLeft = 0, alCenter = 1, alRight = 2 };
enum e_TextPosition : uint8_t { tpNone = 0, tpAbove = 1, tpBelow = 2 };
enum e_BarcodeSymbology : uint8_t {
    bcUpcA = 0,
    bcUpcAS,
    bcUpcE,
    bcUpcES,
    bcUpcD1,
    bcUpcD2,
    bcUpcD3,
    bcUpcD4,
    bcUpcD5,
    bcEan8,
    bcJan8,
    bcEan8S,
    bcEan13,
    bcJan13,
    bcEan13S,
    bcEan128,
    bcTF,
    bcItf,
    bcCodabar,
    bcCode39,
    bcCode93,
    bcCode128,
    bcOcrA,
    bcOcrB,
    bcPdf417,
};

// Printer state: 0 no information, 1 ready, 2 and 3 not ready. Cover: 0 no
// information, 1 open, 2 closed. Paper: 0 no information, 1 out, 2 near end,
// 3 present.
using t_PrinterState = uint8_t;
using t_CoverState = uint8_t;
using t_PaperState = uint8_t;

ZT_EZELTO_CLASS(EMRPrintError, ztlib::EMRuntime);
ZT_EZELTO_CLASS(EMRPrintErrorPaperOut, EMRPrintError);
ZT_EZELTO_CLASS(EMRPrintErrorNoConnection, EMRPrintError);
ZT_EZELTO_CLASS(EMRPrintErrorNotClaimed, EMRPrintError);
ZT_EZELTO_CLASS(EMRPrintBitmapError, EMRPrintError);
ZT_EZELTO_CLASS(EMRPrintConfig, ztlib::EMRuntime);

class ZadirPrinter {
public:
    ZadirPrinter() = default;
    virtual ~ZadirPrinter() = default;
    ZadirPrinter(const ZadirPrinter&) = delete;
    ZadirPrinter& operator=(const ZadirPrinter&) = delete;

    virtual bool Open() = 0;
    virtual bool Claim() = 0;
    virtual void Disclaim() = 0;
    virtual void Close() = 0;
    virtual void Begin(t_PrinterDest station);
    virtual void End(t_PrinterDest station);
    // A stream of lines, each ended by "\r\n", with escape sequences
    // ("\033|cA", "\033|2C", ...) selecting the print attributes.
    virtual void Print(t_PrinterDest station, const AnsiString& text) = 0;
    virtual void CutPaper(int percentage) = 0;
    virtual bool getHeeftBon() const;
    virtual bool getHeeftJournaal() const;
    virtual bool getHeeftSlip() const;
    virtual bool getCapDHeight(t_PrinterDest station) const;
    virtual int getLineChars(t_PrinterDest station) const = 0;
    virtual int getLineChars(t_PrinterDest station, bool doubleHigh, bool doubleWide) const = 0;
    virtual void setLineChars(t_PrinterDest station, int chars);
    virtual std::vector<int> getLineCharsList(t_PrinterDest station) const = 0;
    virtual void setLetterQuality(t_PrinterDest station, bool quality);
    virtual bool getCapPaperCut() const = 0;
    virtual int getLinesToPaperCut() const = 0;
    virtual int getSlipMaxLines() const;
    virtual bool getNearEnd() const;
    virtual int getLinesNearEndToEnd() const;
    virtual void OpenLade() = 0;
    virtual void Buzzer(const int a, const int b, const int c) = 0;
    virtual void PrintLogo(int number, int32_t size, bool option);
    virtual void SetBitmap(int number, const AnsiString& fileName, t_PrinterDest station);
    virtual void PrintBitmap(int number, t_PrinterDest station);
    virtual void PrintBitmap(const WideString& fileName, e_Alignment alignment, t_PrinterDest station);
    // The text in the till's single-byte code page on the receipt station;
    // no line end is added.
    virtual void PrintLine(const WideString& text);
    virtual AnsiString GetName() const;
    virtual bool BeginInsertion(int32_t timeout);
    virtual bool EndInsertion();
    virtual bool BeginRemoval(int32_t timeout);
    virtual bool EndRemoval();
    virtual bool GetCapBarcode();
    virtual void PrintBarcode(const AnsiString& data, e_BarcodeSymbology symbology, int height, int width,
                              e_Alignment alignment, e_TextPosition textPosition);
    virtual t_PrinterState GetPrinterState();
    virtual t_CoverState GetCoverState();
    virtual t_PaperState GetPaperState();

    // Open then Claim; a claim that answers false closes the printer again.
    bool Initialize();
    void Uninitialize();
    int8_t GetInitState() const { return m_InitState; }
    void SetFeedOnly(bool feedOnly) { m_FeedOnly = feedOnly; }
    bool GetFeedOnly() const { return m_FeedOnly; }

    // One line of two columns, the right text against the right margin; on
    // two lines when they do not fit together. Codes select the size.
    void Print(const AnsiString& left, const AnsiString& right, t_PrinterDest station,
               const AnsiString& codes);
    // Feeds the paper to the cutter and cuts, when the printer can cut.
    void Cut();
    void PrintSingleHR(t_PrinterDest station);
    void PrintDoubleHR(t_PrinterDest station);
    // Each text word-wrapped to the station's width.
    void PrintTekst(const std::vector<AnsiString>& texts, t_PrinterDest station);

protected:
    int8_t m_InitState = 0;

private:
    void PrintHR(t_PrinterDest station, char c);

    bool m_FeedOnly = false;
};

}  // namespace Devudo

#pragma once
// Receipt printers behind an OLE for Retail POS printer control: the printer
// of the older Epson packages (kind 0), the printer of a Bizerba scale till
// (kind 4) and the common POS printer control of the newer Epson packages
// (kind 5). The texts they get already carry UnifiedPOS escape sequences,
// which the control carries out; the drivers add the claim and enable
// sequence, transactions, station numbers, the code page of the text and the
// translation of the control's result codes into print exceptions.
#include <memory>

#include "DevudoHardware/Printer.h"
#include "devices/OposControls.h"
#include "rtl/Guid.h"

namespace Devudo {

// Whether an OLE for Retail POS printer of that name can be opened; it is
// closed again.
bool UposPrinterAanwezig(const AnsiString& deviceName);
// True for the serial ("$COM...") and Windows ("$GDI:...") printer names,
// otherwise UposPrinterAanwezig.
bool PrinterAanwezig(const AnsiString& deviceName);

// What the three control drivers share; each one's own behaviour is in its
// class below.
class ZadirPrinterOposBase : public ZadirPrinter {
public:
    ~ZadirPrinterOposBase() override;

    // Returns false only for an empty device name.
    bool Open() override;
    bool Claim() override;
    void Disclaim() override;
    void Close() override;
    void Begin(t_PrinterDest dest) override;
    void End(t_PrinterDest dest) override;
    void Print(t_PrinterDest dest, const AnsiString& text) override;
    void CutPaper(int percentage) override;
    bool getHeeftBon() const override;
    bool getHeeftJournaal() const override;
    bool getHeeftSlip() const override;
    bool getCapDHeight(t_PrinterDest dest) const override;
    int getLineChars(t_PrinterDest dest) const override;
    int getLineChars(t_PrinterDest dest, bool doubleHigh, bool doubleWide) const override;
    void setLineChars(t_PrinterDest dest, int chars) override;
    std::vector<int> getLineCharsList(t_PrinterDest dest) const override;
    void setLetterQuality(t_PrinterDest dest, bool quality) override;
    bool getCapPaperCut() const override;
    int getLinesToPaperCut() const override;
    int getSlipMaxLines() const override;
    bool getNearEnd() const override;
    int getLinesNearEndToEnd() const override;
    void OpenLade() override;
    void Buzzer(const int a, const int b, const int c) override;
    void PrintLogo(int number, int32_t value, bool flag) override;
    AnsiString GetName() const override;
    bool BeginInsertion(int32_t timeout) override;
    bool EndInsertion() override;
    bool BeginRemoval(int32_t timeout) override;
    bool EndRemoval() override;
    bool GetCapBarcode() override;
    void PrintBarcode(const AnsiString& data, e_BarcodeSymbology symbology, int height, int width,
                      e_Alignment alignment, e_TextPosition textPosition) override;

    // In feed-only mode the text keeps its line ends and double-high lines
    // and loses everything printable; otherwise it is returned unchanged.
    AnsiString FeedOnlyString(const AnsiString& text);
    // The UnifiedPOS station: journal 1, receipt 2, slip 4.
    virtual int DestToStation(t_PrinterDest dest) const;

protected:
    ZadirPrinterOposBase(const AnsiString& deviceName, const GUID& classId, const char* bindFout);

    // The control's answer to the last call; a control that was never bound
    // answers "closed" (101), so nothing passes for printed.
    int32_t ResultCode() const;
    int32_t ResultCodeExtended() const;
    dev::DispValue Get(const char* property) const;
    void Put(const char* property, const dev::DispValue& value);
    int32_t Call(const char* method, const std::vector<dev::DispValue>& args);
    // Raises the print exception for a result code other than 0; inEnd
    // tells the check after a transaction from the one after a print.
    virtual void ControleerResultaat(int32_t rc, int32_t extended, bool inEnd);
    virtual void LogStap(const char*) {}
    virtual bool LogFeedOnly() const { return true; }
    virtual void NaClaim() {}
    virtual void VoorPrint() {}
    virtual void PrintNormal(int station, const AnsiString& text);
    virtual int ConvSymbologyV(e_BarcodeSymbology s) const;
    virtual int ConvAlignmentV(e_Alignment a) const;
    virtual int ConvTextPositionV(e_TextPosition t) const;
    // AsyncMode off, the transaction printed; a refused document is
    // dropped and reported.
    void SluitTransactie(int station);
    // Selects the narrowest width of the receipt's list.
    void SmalsteBreedte();
    // The result check's unknown-codes error.
    [[noreturn]] static void Onbekend(int32_t rc, int32_t extended);

    AnsiString m_DeviceName;
    std::shared_ptr<dev::OposControl> m_Control;

private:
    const char* LijstEigenschap(t_PrinterDest dest) const;
    const char* PerStation(t_PrinterDest dest, const char* rec, const char* jrn, const char* slp) const;

    GUID m_ClassId;
    const char* m_BindFout;
};

// Kind 0: the printer of the Epson OLE for Retail packages up to 2.50.
class ZadirPrinterUpos : public ZadirPrinterOposBase {
public:
    static const GUID ClassId;
    explicit ZadirPrinterUpos(const AnsiString& deviceName);

    // Barcode enumerations to their UnifiedPOS values; values outside the
    // tables raise Exception.
    static int ConvSymbology(e_BarcodeSymbology s);
    static int ConvAlignment(e_Alignment a);
    static int ConvTextPosition(e_TextPosition t);

protected:
    int ConvSymbologyV(e_BarcodeSymbology s) const override { return ConvSymbology(s); }
    int ConvAlignmentV(e_Alignment a) const override { return ConvAlignment(a); }
    int ConvTextPositionV(e_TextPosition t) const override { return ConvTextPosition(t); }
};

// Kind 4: the printer built into a Bizerba scale till. Every destination is
// printed on station 0 and every document is one transaction.
class ZadirPrinterOposBizerba : public ZadirPrinterOposBase {
public:
    static const GUID ClassId;
    explicit ZadirPrinterOposBizerba(const AnsiString& deviceName);

    void Begin(t_PrinterDest dest) override;
    void End(t_PrinterDest dest) override;
    int getLineChars(t_PrinterDest dest) const override;
    std::vector<int> getLineCharsList(t_PrinterDest dest) const override;
    bool getCapPaperCut() const override;
    int getLinesToPaperCut() const override;
    int getSlipMaxLines() const override;
    bool getNearEnd() const override;
    int getLinesNearEndToEnd() const override;
    void PrintLogo(int number, int32_t value, bool flag) override;
    void PrintBarcode(const AnsiString& data, e_BarcodeSymbology symbology, int height, int width,
                      e_Alignment alignment, e_TextPosition textPosition) override;
    AnsiString GetName() const override;
    bool BeginInsertion(int32_t timeout) override;
    bool EndInsertion() override;
    bool BeginRemoval(int32_t timeout) override;
    bool EndRemoval() override;
    bool GetCapBarcode() override;
    int DestToStation(t_PrinterDest dest) const override;

protected:
    void ControleerResultaat(int32_t rc, int32_t extended, bool inEnd) override;
    bool LogFeedOnly() const override { return false; }
    void NaClaim() override;
};

// Kind 5: the common POS printer control of the newer Epson packages. Sends
// Unicode text, stores and prints bitmaps and reports printer, cover and
// paper state.
class ZadirPrinterEpson260 : public ZadirPrinterOposBase {
public:
    static const GUID ClassId;
    explicit ZadirPrinterEpson260(const AnsiString& deviceName);

    void SetBitmap(int number, const AnsiString& fileName, t_PrinterDest dest) override;
    void PrintBitmap(int number, t_PrinterDest dest) override;
    void PrintBitmap(const WideString& fileName, e_Alignment alignment, t_PrinterDest dest) override;
    t_PrinterState GetPrinterState() override;
    t_CoverState GetCoverState() override;
    t_PaperState GetPaperState() override;

    static int ConvSymbology(e_BarcodeSymbology s);
    static int ConvAlignment(e_Alignment a);
    static int ConvTextPosition(e_TextPosition t);

protected:
    void ControleerResultaat(int32_t rc, int32_t extended, bool inEnd) override;
    void LogStap(const char* stap) override;
    void VoorPrint() override;
    void PrintNormal(int station, const AnsiString& text) override;
    int ConvSymbologyV(e_BarcodeSymbology s) const override { return ConvSymbology(s); }
    int ConvAlignmentV(e_Alignment a) const override { return ConvAlignment(a); }
    int ConvTextPositionV(e_TextPosition t) const override { return ConvTextPosition(t); }
};

}  // namespace Devudo

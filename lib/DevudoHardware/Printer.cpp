#include "DevudoHardware/Printer.h"

#include "rtl/CodePage.h"

namespace Devudo {

void ZadirPrinter::Begin(t_PrinterDest) {}
void ZadirPrinter::End(t_PrinterDest) {}
bool ZadirPrinter::getHeeftBon() const {
    return true;
}
bool ZadirPrinter::getHeeftJournaal() const {
    return false;
}
bool ZadirPrinter::getHeeftSlip() const {
    return false;
}
bool ZadirPrinter::getCapDHeight(t_PrinterDest) const {
    return false;
}
void ZadirPrinter::setLineChars(t_PrinterDest, int) {}
void ZadirPrinter::setLetterQuality(t_PrinterDest, bool) {}
int ZadirPrinter::getSlipMaxLines() const {
    return 0;
}
bool ZadirPrinter::getNearEnd() const {
    return false;
}
int ZadirPrinter::getLinesNearEndToEnd() const {
    return 0;
}
void ZadirPrinter::PrintLogo(int, int32_t, bool) {}
void ZadirPrinter::SetBitmap(int, const AnsiString&, t_PrinterDest) {}
void ZadirPrinter::PrintBitmap(int, t_PrinterDest) {}
void ZadirPrinter::PrintBitmap(const WideString&, e_Alignment, t_PrinterDest) {}

void ZadirPrinter::PrintLine(const WideString& text) {
    Print(ptReceipt, AnsiString(rtl::WideToAnsi(text.str())));
}

AnsiString ZadirPrinter::GetName() const {
    return AnsiString();
}
bool ZadirPrinter::BeginInsertion(int32_t) {
    return false;
}
bool ZadirPrinter::EndInsertion() {
    return false;
}
bool ZadirPrinter::BeginRemoval(int32_t) {
    return false;
}
bool ZadirPrinter::EndRemoval() {
    return false;
}
bool ZadirPrinter::GetCapBarcode() {
    return false;
}
void ZadirPrinter::PrintBarcode(const AnsiString&, e_BarcodeSymbology, int, int, e_Alignment,
                                e_TextPosition) {}
t_PrinterState ZadirPrinter::GetPrinterState() {
    return 0;
}
t_CoverState ZadirPrinter::GetCoverState() {
    return 0;
}
t_PaperState ZadirPrinter::GetPaperState() {
    return 0;
}

bool ZadirPrinter::Initialize() {
    if (!Open()) return false;
    if (Claim()) return true;
    Close();
    return false;
}

void ZadirPrinter::Uninitialize() {
    Disclaim();
    Close();
}

void ZadirPrinter::Print(const AnsiString& left, const AnsiString& right, t_PrinterDest station,
                         const AnsiString& codes) {
    bool doubleHigh = false, doubleWide = false;
    if (codes.Pos("\033|2C") > 0) {
        doubleWide = true;
    } else if (codes.Pos("\033|3C") > 0) {
        doubleHigh = true;
    } else if (codes.Pos("\033|4C") > 0) {
        doubleHigh = true;
        doubleWide = true;
    }
    const int width = getLineChars(station, doubleHigh, doubleWide);
    AnsiString line;
    if (right.IsEmpty()) {
        line = left + "\r\n";
    } else if (left.Length() + right.Length() < width) {
        line = codes + left + AnsiString::StringOfChar(' ', width - left.Length() - right.Length()) + right +
               "\r\n";
    } else {
        line = codes + left + "\r\n" + codes + right + "\r\n";
    }
    Print(station, line);
}

void ZadirPrinter::Cut() {
    if (!getCapPaperCut()) return;
    AnsiString feed;
    for (int i = getLinesToPaperCut(); i > 0; --i) feed += "\r\n";
    if (!feed.IsEmpty()) Print(ptReceipt, feed);
    CutPaper(90);
}

void ZadirPrinter::PrintHR(t_PrinterDest station, char c) {
    const int width = getLineChars(station);
    Print(station, AnsiString::StringOfChar(c, width > 0 ? width : 0) + "\r\n");
}

void ZadirPrinter::PrintSingleHR(t_PrinterDest station) {
    PrintHR(station, '-');
}

void ZadirPrinter::PrintDoubleHR(t_PrinterDest station) {
    PrintHR(station, '=');
}

void ZadirPrinter::PrintTekst(const std::vector<AnsiString>& texts, t_PrinterDest station) {
    const int w = getLineChars(station);
    for (const AnsiString& text : texts) {
        std::string rest = text.str();
        // A width below 1 cannot hold a piece: the text goes out whole.
        while (w > 0 && static_cast<int>(rest.size()) > w) {
            int p = w;
            while (p >= 1 && rest[static_cast<size_t>(p - 1)] != ' ') --p;
            const size_t stuk = static_cast<size_t>(p >= 1 ? p : w);
            Print(station, AnsiString(rest.substr(0, stuk)) + "\r\n");
            rest.erase(0, stuk);
        }
        Print(station, AnsiString(rest) + "\r\n");
    }
}

}  // namespace Devudo

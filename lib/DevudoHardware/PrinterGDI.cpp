#include "DevudoHardware/PrinterGDI.h"

#include "Zelto/translation/Taal.h"
#include "rtl/CodePage.h"
#include "system/Files.h"
#include "system/IniFiles.h"
#include "system/Paths.h"

namespace Devudo {

namespace {

// Font keys per size: single, double high, double wide, both.
const char* const FontSleutels[4] = {"SHSW", "DHSW", "SHDW", "DHDW"};

int Maat(bool doubleHigh, bool doubleWide) {
    return (doubleHigh ? 1 : 0) + (doubleWide ? 2 : 0);
}

}  // namespace

ZadirPrinterGDI::ZadirPrinterGDI(const AnsiString& printerName, const AnsiString& layoutName,
                                 const AnsiString& configFile)
    : m_PrinterName(printerName),
      m_LayoutName(layoutName.IsEmpty() ? AnsiString("Standaard") : layoutName),
      m_ConfigFile(configFile),
      m_Printer(std::make_unique<TPrinter>()) {}

ZadirPrinterGDI::~ZadirPrinterGDI() = default;

TCanvas* ZadirPrinterGDI::Canvas() {
    return m_Printer->Canvas();
}

bool ZadirPrinterGDI::Open() {
    // The set-up store works on the application's printer: ours, for the
    // time of the load.
    TPrinter* vorige = SetPrinter(m_Printer.get());
    auto kies = [&] {
        TStrings* namen = m_Printer->Printers();
        for (int i = 0; i < namen->GetCount(); ++i)
            if (namen->Get(i) == m_PrinterName) {
                m_Printer->SetPrinterIndex(i);
                return;
            }
    };
    try {
        kies();
        if (!m_ConfigFile.IsEmpty() && FileExists(m_ConfigFile) && m_Printer->LoadSetup(m_ConfigFile))
            kies();  // the saved set-up keeps the printer of this driver
    } catch (...) {
        SetPrinter(vorige);
        throw;
    }
    SetPrinter(vorige);

    try {
        m_Printer->BeginDoc();
    } catch (const Exception& e) {
        throw EMRPrintConfig(
            _TAAL("Printer kan niet worden geopend:") + " " + m_PrinterName + "\n" + e.Message, "");
    }
    m_Document = true;
    Canvas()->SetBkMode(TRANSPARENT);
    m_PageWidth = Canvas()->GetDeviceCaps(HORZRES);
    LeesLayout();
    for (Set s : {Normaal, Klein}) {
        m_Set = s;
        for (int m = 0; m < 4; ++m) m_Widths[s][m] = getLineCharsCv(ptReceipt, (m & 1) != 0, (m & 2) != 0);
    }
    // Only measured: nothing reaches the printer.
    m_Printer->Abort();
    m_Document = false;
    m_InitState = 1;
    return true;
}

void ZadirPrinterGDI::LeesLayout() {
    AnsiString pad = AnsiString(sys::FolderPath(sys::Folder::CommonAppData)) + "\\Printer.ini";
    if (!FileExists(pad)) pad = AnsiString(sys::FolderPath(sys::Folder::Install)) + "\\Settings\\Printer.ini";
    TMemIniFile ini(pad);
    const char* sets[2] = {"N", "S"};
    for (int s = 0; s < 2; ++s)
        for (int m = 0; m < 4; ++m) {
            const AnsiString sleutel = AnsiString(sets[s]) + FontSleutels[m];
            m_Fonts[s][m].name = ini.ReadString(m_LayoutName, sleutel, "");
            m_Fonts[s][m].size = ini.ReadInteger(m_LayoutName, sleutel + "s", 0);
        }
    m_Ctrl = ini.ReadString(m_LayoutName, "Ctrl", "");
    m_OpenDrawer = ini.ReadString(m_LayoutName, "OpenDrawer", "");
    m_Cutter = ini.ReadString(m_LayoutName, "Cutter", "");
    m_FeedsToCut = ini.ReadInteger(m_LayoutName, "FeedsToCut", 0);
    m_Logo = ini.ReadString(m_LayoutName, "Logo", "");
}

void ZadirPrinterGDI::ZetFont(const AnsiString& name, int size) {
    TFont* f = Canvas()->Font();
    // A font without a name is the system default font.
    f->SetName(name.IsEmpty() ? AnsiString(TFont::DefaultName()) : name);
    if (size > 0) f->SetSize(size);
    TFontStyles stijl;
    if (m_Underline) stijl << fsUnderline;
    if (m_Bold) stijl << fsBold;
    f->SetStyle(stijl);
}

void ZadirPrinterGDI::ZetFont() {
    const Font& f = m_Fonts[m_Set][Maat(m_DoubleHigh, m_DoubleWide)];
    ZetFont(f.name, f.size);
}

int ZadirPrinterGDI::getLineCharsCv(t_PrinterDest, bool doubleHigh, bool doubleWide) {
    const bool dh = m_DoubleHigh, dw = m_DoubleWide;
    m_DoubleHigh = doubleHigh;
    m_DoubleWide = doubleWide;
    ZetFont();
    m_DoubleHigh = dh;
    m_DoubleWide = dw;
    const int teken = Canvas()->TextWidth("xxxxxxxxxx") / 10;
    // A font narrower than a pixel per character has no usable width.
    return teken > 0 ? m_PageWidth / teken : 0;
}

bool ZadirPrinterGDI::Claim() {
    if (m_InitState != 1) throw EMRPrintConfig(_TAAL("Printer is niet open"), "");
    m_HeeftCanvas = false;
    m_InitState = 2;
    return true;
}

void ZadirPrinterGDI::Disclaim() {
    if (m_InitState != 2) return;
    m_HeeftCanvas = false;
    m_InitState = 1;
}

void ZadirPrinterGDI::Close() {
    if (m_InitState == 2) Disclaim();
    if (m_InitState == 1) m_InitState = 0;
}

void ZadirPrinterGDI::Begin(t_PrinterDest) {
    try {
        m_Printer->BeginDoc();
    } catch (const Exception& e) {
        throw EMRPrintError(e.Message, "");
    }
    m_Document = true;
    m_HeeftCanvas = true;
    Canvas()->SetBkMode(TRANSPARENT);
    m_X = m_Y = 0;
    m_Set = Normaal;
    m_Alignment = alLeft;
    m_DoubleHigh = m_DoubleWide = m_Underline = m_Bold = false;
    m_Line.clear();
    m_Sum = 0;
    ZetFont();
}

void ZadirPrinterGDI::End(t_PrinterDest) {
    if (!m_Document) return;
    m_Document = false;
    try {
        m_Printer->EndDoc();
    } catch (const Exception& e) {
        throw EMRPrintError(e.Message, "");
    }
}

void ZadirPrinterGDI::Print(t_PrinterDest station, const AnsiString& text) {
    if (station != ptReceipt) return;
    Verwerk(rtl::AnsiToWide(text.str()));
}

void ZadirPrinterGDI::Verwerk(const std::u16string& text) {
    static const struct {
        const char16_t* seq;
        int effect;
    } Reeksen[] = {
        {u"\033|cA", 0}, {u"\033|rA", 1}, {u"\033|1C", 2},  {u"\033|2C", 3},
        {u"\033|3C", 4}, {u"\033|4C", 5}, {u"\033|1uC", 6}, {u"\033|bC", 7},
    };
    std::u16string esc;
    bool inEscape = false;
    for (char16_t c : text) {
        if (inEscape) {
            esc += c;
            int effect = -1;
            for (const auto& r : Reeksen)
                if (esc == r.seq) effect = r.effect;
            switch (effect) {
                case 0:
                    m_Alignment = alCenter;
                    break;
                case 1:
                    m_Alignment = alRight;
                    break;
                case 2:
                case 3:
                case 4:
                case 5:
                    m_DoubleWide = effect == 3 || effect == 5;
                    m_DoubleHigh = effect == 4 || effect == 5;
                    break;
                case 6:
                    m_Underline = true;
                    break;
                case 7:
                    m_Bold = true;
                    break;
                default:
                    if (esc.size() < 5) continue;
                    break;
            }
            esc.clear();
            inEscape = false;
            continue;
        }
        if (c == u'\033') {
            inEscape = true;
            esc = c;
        } else if (c == u'\r') {
            VerstuurRegel();
        } else if (c != u'\n') {
            ZetFont();
            const int breedte = Canvas()->TextWidth("x");
            m_Sum += breedte;
            if (m_Sum > m_PageWidth && !m_Line.empty()) {
                VerstuurRegel();
                // The character opens the new line and counts there.
                m_Sum = breedte;
            }
            m_Line += c;
        }
    }
}

void ZadirPrinterGDI::VerstuurRegel() {
    if (!m_HeeftCanvas || !m_Document)
        throw EMRPrintError(_TAAL("Printer is niet gestart, de regel is niet afgedrukt"), "");
    TCanvas* cv = Canvas();
    ZetFont();
    bool breed = false;
    for (char16_t c : m_Line)
        if (c > 255) breed = true;
    if (breed) ZetFont("Arial", 14);
    const AnsiString tekst(rtl::WideToAnsi(m_Line));
    const int tw = cv->TextWidth(tekst);
    if (!tekst.IsEmpty()) {
        switch (m_Alignment) {
            case alCenter:
                cv->TextOut((m_PageWidth - tw) / 2, m_Y, tekst);
                break;
            case alRight:
                cv->TextOut(m_PageWidth - tw, m_Y, tekst);
                break;
            default:
                cv->TextOut(m_X, m_Y, tekst);
                m_X += tw;
                break;
        }
    }
    m_X = 0;
    const int regel = cv->TextHeight("x") + 4;
    m_Y += regel;
    if (cv->GetDeviceCaps(VERTRES) < m_Y + regel) {
        m_Printer->NewPage();
        cv->SetBkMode(TRANSPARENT);
        m_Y = 0;
    }
    m_Line.clear();
    m_Alignment = alLeft;
    m_DoubleHigh = m_DoubleWide = m_Underline = m_Bold = false;
    m_Sum = 0;
}

void ZadirPrinterGDI::TekenStuurTekst(const AnsiString& text) {
    if (!m_HeeftCanvas || !m_Document) return;
    ZetFont(m_Ctrl, 0);
    Canvas()->TextOut(m_X, m_Y, text);
}

void ZadirPrinterGDI::CutPaper(int) {
    for (int i = 0; i < m_FeedsToCut; ++i) Print(ptReceipt, "\r\n");
    if (!m_Ctrl.IsEmpty() && !m_Cutter.IsEmpty()) TekenStuurTekst(m_Cutter);
}

bool ZadirPrinterGDI::getCapDHeight(t_PrinterDest) const {
    return true;
}

int ZadirPrinterGDI::getLineChars(t_PrinterDest) const {
    return m_Widths[m_Set][0];
}

int ZadirPrinterGDI::getLineChars(t_PrinterDest, bool doubleHigh, bool doubleWide) const {
    return m_Widths[m_Set][Maat(doubleHigh, doubleWide)];
}

void ZadirPrinterGDI::setLineChars(t_PrinterDest, int chars) {
    if (chars == m_Widths[Klein][0])
        m_Set = Klein;
    else if (chars == m_Widths[Normaal][0])
        m_Set = Normaal;
}

std::vector<int> ZadirPrinterGDI::getLineCharsList(t_PrinterDest) const {
    return {m_Widths[Normaal][0], m_Widths[Klein][0]};
}

bool ZadirPrinterGDI::getCapPaperCut() const {
    return true;
}

// The feed before a cut comes from "FeedsToCut" in CutPaper.
int ZadirPrinterGDI::getLinesToPaperCut() const {
    return 0;
}

void ZadirPrinterGDI::OpenLade() {
    const bool eigen = !m_Document;
    if (eigen) Begin(ptReceipt);
    if (m_Ctrl.IsEmpty() || m_OpenDrawer.IsEmpty()) {
        // Only a document started here is dropped; a receipt being printed
        // stays.
        if (eigen) {
            m_Printer->Abort();
            m_Document = false;
        }
        return;
    }
    TekenStuurTekst(m_OpenDrawer);
    if (eigen) End(ptReceipt);
}

void ZadirPrinterGDI::Buzzer(const int, const int, const int) {}

void ZadirPrinterGDI::PrintLogo(int, int32_t, bool) {
    if (!m_Ctrl.IsEmpty() && !m_Logo.IsEmpty()) TekenStuurTekst(m_Logo);
}

void ZadirPrinterGDI::SetBitmap(int number, const AnsiString& fileName, t_PrinterDest) {
    m_Bitmaps[number] = fileName;
}

void ZadirPrinterGDI::PrintBitmap(int number, t_PrinterDest station) {
    auto it = m_Bitmaps.find(number);
    if (it != m_Bitmaps.end()) PrintBitmap(WideString(it->second), alCenter, station);
}

void ZadirPrinterGDI::PrintBitmap(const WideString&, e_Alignment, t_PrinterDest) {
    if (!m_Line.empty()) VerstuurRegel();
}

void ZadirPrinterGDI::PrintLine(const WideString& text) {
    if (!m_Line.empty()) VerstuurRegel();
    std::u16string t = text.str();
    if (t.empty() || t.back() != u'\n') t += u"\r\n";
    Verwerk(t);
}

}  // namespace Devudo

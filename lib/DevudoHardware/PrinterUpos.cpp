#include "DevudoHardware/PrinterUpos.h"

#include <algorithm>

#include "Zelto/translation/Taal.h"
#include "ZeltoService/ZtLog.h"
#include "rtl/CodePage.h"
#include "rtl/SysUtils.h"

namespace Devudo {

namespace {

// UnifiedPOS result codes.
constexpr int32_t OposEClosed = 101;
constexpr int32_t OposENotClaimed = 103;
constexpr int32_t OposEDisabled = 105;
constexpr int32_t OposEIllegal = 106;
constexpr int32_t OposEFailure = 111;
constexpr int32_t OposEExtended = 114;

// Transaction controls of TransactionPrint.
constexpr int32_t TransactieBegin = 11;
constexpr int32_t TransactieEinde = 12;

const char* const GeenVerbinding = "Geen verbinding of printer staat uit";
const char* const NietGeclaimed = "Printer niet geclaimed";

constexpr const char* UposBindFout =
    "Probleem bij het benaderen van de printer hardware. Controleer of de benodigde UPOS stuurprogramma's "
    "zijn is "
    "geinstalleerd en geconfigureerd.";
constexpr const char* Epson260BindFout =
    "Probleem bij het benaderen van de printer hardware. Controleer of de benodigde UPOS stuurprogramma's "
    "geinstalleerd en geconfigureerd zijn.";

}  // namespace

const GUID ZadirPrinterUpos::ClassId = dev::GuidFromString("{C9E1AFB3-1172-11D7-83AD-0050DA238ADA}");
const GUID ZadirPrinterOposBizerba::ClassId = dev::GuidFromString("{EF02CDDE-30BE-47C2-94C8-A232373BC7E3}");
const GUID ZadirPrinterEpson260::ClassId = dev::GuidFromString("{CCB90152-B81E-11D2-AB74-0040054C3719}");

bool UposPrinterAanwezig(const AnsiString& deviceName) {
    auto control = dev::QueryInterface<dev::OposControl>(dev::CreateComObject(ZadirPrinterUpos::ClassId));
    if (!control) return false;
    control->Call("Open", {deviceName.str()});
    if (dev::DispInt(control->Get("ResultCode")) != 0) return false;
    control->Call("Close", {});
    return true;
}

bool PrinterAanwezig(const AnsiString& deviceName) {
    if (deviceName.SubString(1, 4) == "$COM" || deviceName.SubString(1, 5) == "$GDI:") return true;
    return UposPrinterAanwezig(deviceName);
}

// ---------------------------------------------------------------- shared

ZadirPrinterOposBase::ZadirPrinterOposBase(const AnsiString& deviceName, const GUID& classId,
                                           const char* bindFout)
    : m_DeviceName(deviceName), m_ClassId(classId), m_BindFout(bindFout) {}

// The printer list destroys its drivers without Uninitialize; the control
// gives up a claimed device itself when its last reference goes.
ZadirPrinterOposBase::~ZadirPrinterOposBase() = default;

int32_t ZadirPrinterOposBase::ResultCode() const {
    return m_Control ? dev::DispInt(m_Control->Get("ResultCode")) : OposEClosed;
}

int32_t ZadirPrinterOposBase::ResultCodeExtended() const {
    return m_Control ? dev::DispInt(m_Control->Get("ResultCodeExtended")) : 0;
}

dev::DispValue ZadirPrinterOposBase::Get(const char* property) const {
    return m_Control ? m_Control->Get(property) : dev::DispValue{};
}

void ZadirPrinterOposBase::Put(const char* property, const dev::DispValue& value) {
    if (m_Control) m_Control->Put(property, value);
}

int32_t ZadirPrinterOposBase::Call(const char* method, const std::vector<dev::DispValue>& args) {
    return m_Control ? dev::DispInt(m_Control->Call(method, args)) : OposEClosed;
}

bool ZadirPrinterOposBase::Open() {
    LogStap("Open() start");
    if (m_DeviceName.IsEmpty()) return false;
    LogStap("Open() Bind");
    m_Control = dev::QueryInterface<dev::OposControl>(dev::CreateComObject(m_ClassId));
    if (!m_Control) throw EMRPrintConfig(_TAAL(m_BindFout), "");
    LogStap("Open() Open");
    Call("Open", {m_DeviceName.str()});
    if (ResultCode() != 0)
        throw EMRPrintConfig(
            _TAAL("Er is geen printer met naam") + " " + m_DeviceName + " " + _TAAL("geinstalleerd."), "");
    m_InitState = 1;
    LogStap("Open() OK");
    return true;
}

bool ZadirPrinterOposBase::Claim() {
    LogStap("Claim() start");
    if (m_InitState != 1) throw EMRPrintError(_TAAL("Printer nog niet geopend."), "");
    LogStap("Claim() claim");
    Call("ClaimDevice", {int32_t{1000}});
    if (ResultCode() != 0) throw EMRPrintErrorNotClaimed(_TAAL("Geen toegang tot de printer."), "");
    LogStap("Claim() enable");
    Put("DeviceEnabled", true);
    if (ResultCode() != 0) throw EMRPrintErrorNotClaimed(_TAAL("Kan printer niet activeren."), "");
    // Each print call completes before it returns, so ResultCode tells its
    // outcome.
    Put("AsyncMode", false);
    m_InitState = 2;
    LogStap("Claim() OK");
    NaClaim();
    return true;
}

void ZadirPrinterOposBase::Disclaim() {
    if (m_InitState != 2) return;
    Put("DeviceEnabled", false);
    Call("ReleaseDevice", {});
    m_InitState = 1;
}

void ZadirPrinterOposBase::Close() {
    if (m_InitState != 1) return;
    Call("Close", {});
    m_InitState = 0;
}

int ZadirPrinterOposBase::DestToStation(t_PrinterDest dest) const {
    switch (dest) {
        case ptJournal:
            return 1;
        case ptSlip:
            return 4;
        default:
            return 2;
    }
}

const char* ZadirPrinterOposBase::PerStation(t_PrinterDest dest, const char* rec, const char* jrn,
                                             const char* slp) const {
    switch (dest) {
        case ptReceipt:
            return rec;
        case ptJournal:
            return jrn;
        case ptSlip:
            return slp;
    }
    return nullptr;
}

const char* ZadirPrinterOposBase::LijstEigenschap(t_PrinterDest dest) const {
    return PerStation(dest, "RecLineCharsList", "JrnLineCharsList", "SlpLineCharsList");
}

void ZadirPrinterOposBase::Begin(t_PrinterDest dest) {
    Put("RecLetterQuality", true);
    if (dev::DispBool(Get("CapTransaction")) && dest != ptSlip)
        Call("TransactionPrint", {int32_t{DestToStation(dest)}, int32_t{TransactieBegin}});
    SmalsteBreedte();
}

void ZadirPrinterOposBase::SmalsteBreedte() {
    // The list is sorted, so the first two hold the narrowest width: the
    // widest font.
    const std::vector<int> lijst = getLineCharsList(ptReceipt);
    if (lijst.size() > 1) setLineChars(ptReceipt, std::min(lijst[0], lijst[1]));
}

void ZadirPrinterOposBase::End(t_PrinterDest dest) {
    if (!dev::DispBool(Get("CapTransaction")) || dest == ptSlip) return;
    SluitTransactie(DestToStation(dest));
}

void ZadirPrinterOposBase::SluitTransactie(int station) {
    Put("AsyncMode", false);
    Call("TransactionPrint", {int32_t{station}, int32_t{TransactieEinde}});
    const int32_t rc = ResultCode(), extended = ResultCodeExtended();
    if (rc == 0) return;
    // The rest of the buffered document is dropped: it was not printed.
    Call("ClearOutput", {});
    ControleerResultaat(rc, extended, true);
}

void ZadirPrinterOposBase::PrintNormal(int station, const AnsiString& text) {
    // The control turns its text back into bytes with the ANSI code page, so
    // the OEM bytes reach the printer as they are.
    Call("PrintNormal", {int32_t{station}, rtl::AnsiToOem(text.str())});
}

void ZadirPrinterOposBase::Print(t_PrinterDest dest, const AnsiString& text) {
    VoorPrint();
    const AnsiString uit = FeedOnlyString(text);
    PrintNormal(DestToStation(dest), uit);
    ControleerResultaat(ResultCode(), ResultCodeExtended(), false);
}

void ZadirPrinterOposBase::Onbekend(int32_t rc, int32_t extended) {
    throw EMRPrintError(_TAAL("Onbekend probleem tijdens het afdrukken, codes:") + " " + IntToStr(rc) + ", " +
                            IntToStr(extended),
                        "");
}

void ZadirPrinterOposBase::ControleerResultaat(int32_t rc, int32_t extended, bool inEnd) {
    if (rc == 0) return;
    if (rc == OposENotClaimed || rc == OposEDisabled) {
        m_InitState = 1;
        throw EMRPrintErrorNotClaimed(_TAAL(NietGeclaimed), "");
    }
    if ((rc == OposEIllegal && extended == 10019) || (rc == OposEFailure && extended == 100003))
        throw EMRPrintErrorNoConnection(_TAAL(GeenVerbinding), "");
    if (rc == OposEExtended) {
        switch (extended) {
            case 201:
                throw EMRPrintErrorPaperOut(_TAAL("Kap open"), "");
            case 202:
                throw EMRPrintErrorPaperOut(_TAAL("Journaal leeg"), "");
            case 203:
                throw EMRPrintErrorPaperOut(_TAAL("Bonrol leeg"), "");
            case 204:
                throw EMRPrintErrorPaperOut(_TAAL("Slip leeg"), "");
            default:
                break;
        }
    }
    if (inEnd) Onbekend(rc, extended);
    Onbekend(ResultCode(), ResultCodeExtended());
}

AnsiString ZadirPrinterOposBase::FeedOnlyString(const AnsiString& text) {
    if (!GetFeedOnly()) return text;
    const std::string& in = text.str();
    std::string out;
    size_t i = 0;
    while (i < in.size()) {
        const char c = in[i];
        if (c == '\r' || c == '\n') {
            out += c;
            ++i;
        } else if (c == '\033') {
            // A sequence is taken as four characters; a double-high marker
            // is kept with one blank so that its line is really fed.
            if (i + 4 < in.size()) {
                const std::string seq = in.substr(i, 4);
                if (seq == "\033|3C" || seq == "\033|4C") out += seq + " ";
            }
            i += 4;
        } else {
            ++i;
        }
    }
    if (LogFeedOnly()) {
        Log(LogInfo, "IN:  " + in);
        Log(LogInfo, "OUT: " + out);
    }
    return AnsiString(out);
}

void ZadirPrinterOposBase::CutPaper(int percentage) {
    Call("CutPaper", {int32_t{percentage}});
}

bool ZadirPrinterOposBase::getHeeftBon() const {
    return dev::DispBool(Get("CapRecPresent"));
}

bool ZadirPrinterOposBase::getHeeftJournaal() const {
    return dev::DispBool(Get("CapJrnPresent"));
}

bool ZadirPrinterOposBase::getHeeftSlip() const {
    return dev::DispBool(Get("CapSlpPresent"));
}

bool ZadirPrinterOposBase::getCapDHeight(t_PrinterDest dest) const {
    const char* p = PerStation(dest, "CapRecDhigh", "CapJrnDhigh", "CapSlpDhigh");
    return p && dev::DispBool(Get(p));
}

int ZadirPrinterOposBase::getLineChars(t_PrinterDest dest) const {
    if (m_InitState == 2) {
        const char* p = PerStation(dest, "RecLineChars", "JrnLineChars", "SlpLineChars");
        return p ? dev::DispInt(Get(p)) : 20;
    }
    if (m_InitState == 1) return getLineCharsList(dest).front();
    return 20;
}

int ZadirPrinterOposBase::getLineChars(t_PrinterDest dest, bool, bool doubleWide) const {
    const int n = getLineChars(dest);
    return doubleWide ? n / 2 : n;
}

void ZadirPrinterOposBase::setLineChars(t_PrinterDest dest, int chars) {
    if (const char* p = PerStation(dest, "RecLineChars", "JrnLineChars", "SlpLineChars"))
        Put(p, int32_t{chars});
}

std::vector<int> ZadirPrinterOposBase::getLineCharsList(t_PrinterDest dest) const {
    const char* p = LijstEigenschap(dest);
    const AnsiString lijst = p ? AnsiString(dev::DispText(Get(p))) : AnsiString();
    std::vector<int> uit;
    const std::string& s = lijst.str();
    size_t begin = 0;
    for (;;) {
        const size_t komma = s.find(',', begin);
        uit.push_back(StrToIntDef(AnsiString(s.substr(begin, komma - begin)), 0));
        if (komma == std::string::npos) break;
        begin = komma + 1;
    }
    std::sort(uit.begin(), uit.end());
    return uit;
}

void ZadirPrinterOposBase::setLetterQuality(t_PrinterDest dest, bool quality) {
    if (const char* p = PerStation(dest, "RecLetterQuality", "JrnLetterQuality", "SlpLetterQuality"))
        Put(p, quality);
}

bool ZadirPrinterOposBase::getCapPaperCut() const {
    return dev::DispBool(Get("CapRecPapercut"));
}

int ZadirPrinterOposBase::getLinesToPaperCut() const {
    return dev::DispInt(Get("RecLinesToPaperCut"));
}

int ZadirPrinterOposBase::getSlipMaxLines() const {
    return dev::DispInt(Get("SlpMaxLines"));
}

bool ZadirPrinterOposBase::getNearEnd() const {
    if (!dev::DispBool(Get("CapSlpNearEndSensor"))) return true;
    return dev::DispBool(Get("SlpNearEnd"));
}

int ZadirPrinterOposBase::getLinesNearEndToEnd() const {
    return dev::DispInt(Get("SlpLinesNearEndToEnd"));
}

// The drawer of an OLE for Retail printer has its own driver.
void ZadirPrinterOposBase::OpenLade() {}

void ZadirPrinterOposBase::Buzzer(const int, const int, const int) {}

void ZadirPrinterOposBase::PrintLogo(int number, int32_t value, bool flag) {
    Put("RecLetterQuality", !flag);
    Call("DirectIO", {int32_t{111}, int32_t{number}, std::string(IntToStr(value).str())});
    Put("RecLetterQuality", true);
}

AnsiString ZadirPrinterOposBase::GetName() const {
    return "UPOS " + m_DeviceName;
}

bool ZadirPrinterOposBase::BeginInsertion(int32_t timeout) {
    return Call("BeginInsertion", {timeout}) == 0;
}

bool ZadirPrinterOposBase::EndInsertion() {
    return Call("EndInsertion", {}) == 0;
}

bool ZadirPrinterOposBase::BeginRemoval(int32_t timeout) {
    return Call("BeginRemoval", {timeout}) == 0;
}

bool ZadirPrinterOposBase::EndRemoval() {
    return Call("EndRemoval", {}) == 0;
}

bool ZadirPrinterOposBase::GetCapBarcode() {
    return dev::DispBool(Get("CapRecBarCode"));
}

void ZadirPrinterOposBase::PrintBarcode(const AnsiString& data, e_BarcodeSymbology symbology, int height,
                                        int width, e_Alignment alignment, e_TextPosition textPosition) {
    if (!dev::DispBool(Get("CapRecBarCode"))) return;
    const int s = ConvSymbologyV(symbology), a = ConvAlignmentV(alignment),
              t = ConvTextPositionV(textPosition);
    Call("PrintBarCode",
         {int32_t{2}, data.str(), int32_t{s}, int32_t{height}, int32_t{width}, int32_t{a}, int32_t{t}});
}

int ZadirPrinterOposBase::ConvSymbologyV(e_BarcodeSymbology s) const {
    return ZadirPrinterUpos::ConvSymbology(s);
}

int ZadirPrinterOposBase::ConvAlignmentV(e_Alignment a) const {
    return ZadirPrinterUpos::ConvAlignment(a);
}

int ZadirPrinterOposBase::ConvTextPositionV(e_TextPosition t) const {
    return ZadirPrinterUpos::ConvTextPosition(t);
}

// ---------------------------------------------------------------- kind 0

ZadirPrinterUpos::ZadirPrinterUpos(const AnsiString& deviceName)
    : ZadirPrinterOposBase(deviceName, ClassId, UposBindFout) {}

namespace {

// The UnifiedPOS values of the barcode enumerations; a value outside the
// table raises the error named after the converting class.
int Symbologie(int s, const char* klasse) {
    static const int tabel[] = {101, 111, 102, 112, 113, 114, 115, 116, 117, 103, 103, 118,
                                104, 104, 119, 120, 105, 106, 107, 108, 109, 110, 121, 122};
    if (s < 0 || s >= 24)
        throw Exception(AnsiString("[") + klasse + "::ConvSymbology] Onbekende barcode soort");
    return tabel[s];
}

int Uitlijning(e_Alignment a, const char* klasse) {
    if (a > alRight) throw Exception(AnsiString("[") + klasse + "::ConvAlignment] Onbekende aligment");
    return -1 - static_cast<int>(a);
}

int TekstPositie(e_TextPosition t, const char* klasse) {
    if (t > tpBelow) throw Exception(AnsiString("[") + klasse + "::ConvTextPosition] Onbekende positie");
    return -11 - static_cast<int>(t);
}

}  // namespace

int ZadirPrinterUpos::ConvSymbology(e_BarcodeSymbology s) {
    return Symbologie(s, "ZadirPrinterUpos");
}

int ZadirPrinterUpos::ConvAlignment(e_Alignment a) {
    return Uitlijning(a, "ZadirPrinterUpos");
}

int ZadirPrinterUpos::ConvTextPosition(e_TextPosition t) {
    return TekstPositie(t, "ZadirPrinterUpos");
}

// ---------------------------------------------------------------- kind 4

ZadirPrinterOposBizerba::ZadirPrinterOposBizerba(const AnsiString& deviceName)
    : ZadirPrinterOposBase(deviceName, ClassId, UposBindFout) {}

void ZadirPrinterOposBizerba::NaClaim() {
    // Typeface 48: the printer's own receipt font.
    Print(ptReceipt, "\033|48fT");
}

void ZadirPrinterOposBizerba::Begin(t_PrinterDest) {
    Put("RecLetterQuality", true);
    Call("TransactionPrint", {int32_t{0}, int32_t{TransactieBegin}});
    SmalsteBreedte();
}

void ZadirPrinterOposBizerba::End(t_PrinterDest) {
    SluitTransactie(0);
}

void ZadirPrinterOposBizerba::ControleerResultaat(int32_t rc, int32_t extended, bool inEnd) {
    if (rc == 0) return;
    if (rc == OposENotClaimed || rc == OposEDisabled) {
        m_InitState = 1;
        throw EMRPrintErrorNotClaimed(_TAAL(NietGeclaimed), "");
    }
    if ((rc == OposEIllegal && !inEnd) || (rc == OposEFailure && extended == 100003))
        throw EMRPrintErrorNoConnection(_TAAL(GeenVerbinding), "");
    if (rc == OposEExtended && extended == 203) throw EMRPrintErrorPaperOut(_TAAL("Bonrol leeg"), "");
    if (inEnd) Onbekend(rc, extended);
    Onbekend(ResultCode(), ResultCodeExtended());
}

int ZadirPrinterOposBizerba::getLineChars(t_PrinterDest dest) const {
    if (m_InitState == 1) return 36;
    return ZadirPrinterOposBase::getLineChars(dest);
}

std::vector<int> ZadirPrinterOposBizerba::getLineCharsList(t_PrinterDest dest) const {
    // The control's list is read but not trusted: this printer offers these.
    ZadirPrinterOposBase::getLineCharsList(dest);
    return {36, 43};
}

bool ZadirPrinterOposBizerba::getCapPaperCut() const {
    return true;
}

int ZadirPrinterOposBizerba::getLinesToPaperCut() const {
    return 5;
}

int ZadirPrinterOposBizerba::getSlipMaxLines() const {
    return 0;
}

bool ZadirPrinterOposBizerba::getNearEnd() const {
    return false;
}

int ZadirPrinterOposBizerba::getLinesNearEndToEnd() const {
    return 0;
}

void ZadirPrinterOposBizerba::PrintLogo(int, int32_t, bool) {}

void ZadirPrinterOposBizerba::PrintBarcode(const AnsiString&, e_BarcodeSymbology, int, int, e_Alignment,
                                           e_TextPosition) {}

AnsiString ZadirPrinterOposBizerba::GetName() const {
    return "OPOS Bizerba " + m_DeviceName;
}

bool ZadirPrinterOposBizerba::BeginInsertion(int32_t) {
    return false;
}

bool ZadirPrinterOposBizerba::EndInsertion() {
    return false;
}

bool ZadirPrinterOposBizerba::BeginRemoval(int32_t) {
    return false;
}

bool ZadirPrinterOposBizerba::EndRemoval() {
    return false;
}

bool ZadirPrinterOposBizerba::GetCapBarcode() {
    return false;
}

int ZadirPrinterOposBizerba::DestToStation(t_PrinterDest) const {
    return 0;
}

// ---------------------------------------------------------------- kind 5

ZadirPrinterEpson260::ZadirPrinterEpson260(const AnsiString& deviceName)
    : ZadirPrinterOposBase(deviceName, ClassId, Epson260BindFout) {}

void ZadirPrinterEpson260::LogStap(const char* stap) {
    Log(LogInfo, std::string("ZadirPrinterEpson260::") + stap);
}

void ZadirPrinterEpson260::VoorPrint() {
    Put("CharacterSet", int32_t{1252});
}

void ZadirPrinterEpson260::PrintNormal(int station, const AnsiString& text) {
    Call("PrintNormal", {int32_t{station}, rtl::AnsiToWide(text.str())});
}

void ZadirPrinterEpson260::ControleerResultaat(int32_t rc, int32_t extended, bool inEnd) {
    // The service object reports this pair for a print that did reach the
    // printer.
    if (!inEnd && rc == OposEFailure && extended == 100004) return;
    ZadirPrinterOposBase::ControleerResultaat(rc, extended, inEnd);
}

void ZadirPrinterEpson260::SetBitmap(int number, const AnsiString& fileName, t_PrinterDest dest) {
    Put("RecLetterQuality", true);
    Call("SetBitmap",
         {int32_t{number}, int32_t{DestToStation(dest)}, fileName.str(), int32_t{-11}, int32_t{-2}});
    if (ResultCode() != 0)
        throw EMRPrintBitmapError("Ongeldige BITMAP indeling, of bitmap te groot.",
                                  "[ZadirPrinterEpson260::SetBitmap]");
}

void ZadirPrinterEpson260::PrintBitmap(int number, t_PrinterDest dest) {
    Call("PrintNormal",
         {int32_t{DestToStation(dest)}, rtl::AnsiToWide("\033|" + std::to_string(number) + "B")});
}

void ZadirPrinterEpson260::PrintBitmap(const WideString& fileName, e_Alignment alignment,
                                       t_PrinterDest dest) {
    const int a = ConvAlignment(alignment);
    Call("PrintBitmap", {int32_t{DestToStation(dest)}, fileName.str(), int32_t{-11}, int32_t{a}});
}

t_PrinterState ZadirPrinterEpson260::GetPrinterState() {
    Call("CheckHealth", {int32_t{1}});
    return ResultCode() == 0 ? 1 : 2;
}

t_CoverState ZadirPrinterEpson260::GetCoverState() {
    if (!dev::DispBool(Get("CapCoverSensor"))) return 0;
    return dev::DispBool(Get("CoverOpen")) ? 1 : 2;
}

t_PaperState ZadirPrinterEpson260::GetPaperState() {
    if (!dev::DispBool(Get("CapRecEmptySensor"))) return 0;
    if (dev::DispBool(Get("RecEmpty"))) return 1;
    if (dev::DispBool(Get("CapRecNearEndSensor")) && dev::DispBool(Get("RecNearEnd"))) return 2;
    return 3;
}

int ZadirPrinterEpson260::ConvSymbology(e_BarcodeSymbology s) {
    return s == bcPdf417 ? 201 : Symbologie(s, "ZadirPrinterEpson260");
}

int ZadirPrinterEpson260::ConvAlignment(e_Alignment a) {
    return Uitlijning(a, "ZadirPrinterEpson260");
}

int ZadirPrinterEpson260::ConvTextPosition(e_TextPosition t) {
    return TekstPositie(t, "ZadirPrinterEpson260");
}

}  // namespace Devudo

#include "draw/Printers.h"

#include <cairo-pdf.h>
#include <cups/cups.h>
#include <unistd.h>

#include <cstdio>
#include <mutex>

#include "draw/Bitmap.h"
#include "rtl/CodePage.h"
#include "system/FileIo.h"
#include "system/IniFiles.h"
#include "system/Paths.h"

namespace draw {

namespace {

void Replay(cairo_t* cr, cairo_surface_t* page) {
    cairo_save(cr);
    cairo_set_source_surface(cr, page, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}

}  // namespace

bool PngFolderPrinter::Deliver(const AnsiString&, int copies, bool,
                               const std::vector<cairo_surface_t*>& pages, int width, int height, int,
                               std::string& error) {
    int job = ++jobs_;
    for (int copy = 1; copy <= copies; ++copy)
        for (size_t p = 0; p < pages.size(); ++p) {
            cairo_surface_t* img = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            cairo_t* cr = cairo_create(img);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_paint(cr);
            Replay(cr, pages[p]);
            cairo_destroy(cr);
            std::string bytes;
            char name[64];
            std::snprintf(name, sizeof name, "/%04d-%04d-%04zu.png", job, copy, p + 1);
            bool ok = EncodePng(img, bytes) && sys::ReplaceFileAtomically(folder_ + name, bytes);
            cairo_surface_destroy(img);
            if (!ok) {
                error = "cannot write " + folder_ + name;
                return false;
            }
        }
    return true;
}

bool RenderPdf(const AnsiString& title, int copies, const std::vector<cairo_surface_t*>& pages, int width,
               int height, int dpi, std::string& bytes) {
    bytes.clear();
    auto write = [](void* closure, const unsigned char* data, unsigned int length) {
        static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
        return CAIRO_STATUS_SUCCESS;
    };
    double pt = 72.0 / dpi;
    cairo_surface_t* pdf = cairo_pdf_surface_create_for_stream(write, &bytes, width * pt, height * pt);
    cairo_pdf_surface_set_metadata(pdf, CAIRO_PDF_METADATA_TITLE, rtl::AnsiToUtf8(title.str()).c_str());
    cairo_t* cr = cairo_create(pdf);
    cairo_scale(cr, pt, pt);
    for (int copy = 0; copy < copies; ++copy)
        for (cairo_surface_t* page : pages) {
            Replay(cr, page);
            cairo_show_page(cr);
        }
    cairo_destroy(cr);
    cairo_surface_finish(pdf);
    bool ok = cairo_surface_status(pdf) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(pdf);
    return ok;
}

bool PdfFilePrinter::Deliver(const AnsiString& title, int copies, bool,
                             const std::vector<cairo_surface_t*>& pages, int width, int height, int dpi,
                             std::string& error) {
    std::string bytes;
    if (!RenderPdf(title, copies, pages, width, height, dpi, bytes) ||
        !sys::ReplaceFileAtomically(path_, bytes)) {
        error = "cannot write " + path_;
        return false;
    }
    return true;
}

namespace {

// A CUPS queue: the job goes to the server as one PDF document.
class CupsPrinter : public PrintDestination {
public:
    explicit CupsPrinter(std::string name) : name_(std::move(name)) {}
    AnsiString Name() const override { return AnsiString(rtl::Utf8ToAnsi(name_)); }
    bool Deliver(const AnsiString& title, int copies, bool landscape,
                 const std::vector<cairo_surface_t*>& pages, int width, int height, int dpi,
                 std::string& error) override {
        std::string bytes;
        if (!RenderPdf(title, 1, pages, width, height, dpi, bytes)) {
            error = "cannot make the print document";
            return false;
        }
        char path[] = "/tmp/zt-print-XXXXXX";
        sys::UniqueFd fd(mkstemp(path));
        if (!fd || !sys::WriteAll(fd.Get(), bytes.data(), bytes.size()) || !fd.Close()) {
            error = "cannot write the print document";
            if (fd) unlink(path);
            return false;
        }
        cups_option_t* options = nullptr;
        int n = 0;
        n = cupsAddOption("copies", std::to_string(copies).c_str(), n, &options);
        n = cupsAddOption("collate", "true", n, &options);
        (void)landscape;  // the pages are drawn turned already
        int id = cupsPrintFile(name_.c_str(), path, rtl::AnsiToUtf8(title.str()).c_str(), n, options);
        cupsFreeOptions(n, options);
        unlink(path);
        if (id == 0) {
            error = cupsLastErrorString() ? cupsLastErrorString() : "CUPS refused the job";
            return false;
        }
        return true;
    }

private:
    std::string name_;
};

std::mutex& ListLock() {
    static std::mutex m;
    return m;
}

}  // namespace

PrinterList& PrinterList::Instance() {
    static PrinterList list;
    static std::once_flag cups;
    std::call_once(cups, [] { list.AddCupsPrinters(); });
    return list;
}

void PrinterList::Add(std::shared_ptr<PrintDestination> printer) {
    std::lock_guard lock(ListLock());
    printers_.push_back(std::move(printer));
}

void PrinterList::Clear() {
    std::lock_guard lock(ListLock());
    printers_.clear();
}

bool PrinterList::AddCupsPrinters() {
    // Asked of the configured scheduler itself: the default connection would also browse the
    // network for printers without a queue.
    http_t* http =
        httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 2000, nullptr);
    if (!http) return false;
    cups_dest_t* dests = nullptr;
    int n = cupsGetDests2(http, &dests);
    httpClose(http);
    if (n <= 0) return false;
    std::lock_guard lock(ListLock());
    // The default destination goes first.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < n; ++i) {
            if ((dests[i].is_default != 0) != (pass == 0) || dests[i].instance) continue;
            AnsiString name(rtl::Utf8ToAnsi(dests[i].name));
            bool known = false;
            for (auto& p : printers_) known = known || p->Name() == name;
            if (!known) printers_.push_back(std::make_shared<CupsPrinter>(dests[i].name));
        }
    cupsFreeDests(n, dests);
    return true;
}

std::vector<std::shared_ptr<PrintDestination>> PrinterList::Printers() const {
    std::lock_guard lock(ListLock());
    return printers_;
}

TCanvasDevice* RecordingPrinter::PageDevice(const TDeviceCaps& caps) {
    pages_.push_back(std::make_unique<TRecordingDevice>(caps));
    return pages_.back().get();
}

bool RecordingPrinter::Deliver(const AnsiString& title, int, bool landscape,
                               const std::vector<cairo_surface_t*>& pages, int, int, int, std::string&) {
    jobs_.push_back(Job{title, static_cast<int>(pages.size()), landscape});
    return true;
}

}  // namespace draw

// ---- TPrinter ----

TPrinter::TPrinter() : names_(std::make_unique<TStringList>()) {
    bindInformation();
}

void TPrinter::bindInformation() {
    info_ = TRecordingDevice(caps());
    canvas_.SetDevice(&info_);
}

TPrinter::~TPrinter() {
    if (printing_) Abort();
}

TStrings* TPrinter::Printers() {
    names_->Clear();
    for (auto& p : draw::PrinterList::Instance().Printers()) names_->Add(p->Name());
    return names_.get();
}

int TPrinter::PrinterIndex() const {
    return index_;
}

void TPrinter::SetPrinterIndex(int index) {
    if (printing_) throw EPrinter("Printer is bezig met afdrukken");
    int count = static_cast<int>(draw::PrinterList::Instance().Printers().size());
    if (index < -1 || index >= count) throw EPrinter("Printer index buiten bereik");
    index_ = index;
    bindInformation();
}

std::shared_ptr<draw::PrintDestination> TPrinter::destination() const {
    auto list = draw::PrinterList::Instance().Printers();
    if (list.empty()) return nullptr;
    int i = index_ < 0 || index_ >= static_cast<int>(list.size()) ? 0 : index_;
    return list[i];
}

AnsiString TPrinter::PrinterName() {
    auto d = destination();
    return d ? d->Name() : AnsiString();
}

void TPrinter::SetOrientation(TPrinterOrientation o) {
    if (printing_) throw EPrinter("Printer is bezig met afdrukken");
    orientation_ = o;
    bindInformation();
}

void TPrinter::SetCopies(int n) {
    copies_ = n < 1 ? 1 : n;
}

TDeviceCaps TPrinter::caps() const {
    auto d = job_ ? job_ : destination();
    draw::Paper paper = d ? d->PaperOf() : draw::Paper{};
    bool landscape = orientation_ == poLandscape;
    TDeviceCaps c;
    c.dpiX = c.dpiY = paper.dpi;
    c.paperWidth = landscape ? paper.height : paper.width;
    c.paperHeight = landscape ? paper.width : paper.height;
    c.offsetX = landscape ? paper.marginY : paper.marginX;
    c.offsetY = landscape ? paper.marginX : paper.marginY;
    c.width = c.paperWidth - 2 * c.offsetX;
    c.height = c.paperHeight - 2 * c.offsetY;
    c.technology = DT_RASPRINTER;
    return c;
}

void TPrinter::startPage() {
    TDeviceCaps c = caps();
    cairo_rectangle_t extents{0, 0, double(c.paperWidth), double(c.paperHeight)};
    cairo_surface_t* page = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, &extents);
    pages_.push_back(page);
    if (cr_) cairo_destroy(cr_);
    cr_ = cairo_create(page);
    // Device coordinates start at the printable area, which is all that can be drawn on.
    cairo_translate(cr_, c.offsetX, c.offsetY);
    cairo_rectangle(cr_, 0, 0, c.width, c.height);
    cairo_clip(cr_);
    if (!device_)
        device_ = std::make_unique<draw::CairoDevice>(cr_, c);
    else
        device_->SetTarget(cr_);
    TCanvasDevice* own = job_ ? job_->PageDevice(c) : nullptr;
    canvas_.SetDevice(own ? own : device_.get());
}

void TPrinter::dropPages() {
    canvas_.SetDevice(nullptr);
    device_.reset();
    if (cr_) cairo_destroy(cr_);
    cr_ = nullptr;
    for (cairo_surface_t* p : pages_) cairo_surface_destroy(p);
    pages_.clear();
    job_.reset();
    printing_ = false;
    bindInformation();
}

void TPrinter::BeginDoc() {
    if (printing_) throw EPrinter("Printer is bezig met afdrukken");
    job_ = destination();
    if (!job_) throw EPrinter("Er is geen printer geïnstalleerd");
    aborted_ = false;
    printing_ = true;
    startPage();
}

void TPrinter::NewPage() {
    if (!printing_) throw EPrinter("Printer is niet aan het afdrukken");
    startPage();
}

void TPrinter::EndDoc() {
    if (!printing_) throw EPrinter("Printer is niet aan het afdrukken");
    if (cr_) cairo_surface_flush(cairo_get_target(cr_));
    TDeviceCaps c = caps();
    std::string error;
    auto job = job_;
    std::vector<cairo_surface_t*> pages = pages_;
    bool ok = job->Deliver(Title, copies_, orientation_ == poLandscape, pages, c.paperWidth, c.paperHeight,
                           c.dpiX, error);
    dropPages();
    if (!ok) throw EPrinter(AnsiString("Afdrukken mislukt: ") + AnsiString(rtl::Utf8ToAnsi(error)));
}

void TPrinter::Abort() {
    if (!printing_) return;
    dropPages();
    aborted_ = true;
}

bool TPrinter::SaveSetup(const AnsiString& fileName) const {
    auto d = destination();
    std::string text = "[Printer]\r\nNaam=" + (d ? d->Name().str() : std::string()) +
                       "\r\nOrientatie=" + (orientation_ == poLandscape ? "liggend" : "staand") +
                       "\r\nKopieen=" + std::to_string(copies_) + "\r\n";
    std::string native = sys::NativePath(fileName);
    return !native.empty() && sys::ReplaceFileAtomically(native, text);
}

bool TPrinter::LoadSetup(const AnsiString& fileName) {
    std::string native = sys::NativePath(fileName), bytes;
    if (native.empty() || !sys::ReadFile(native, bytes)) return false;
    std::string name, orientation, copies;
    size_t pos = 0;
    while (pos < bytes.size()) {
        size_t end = bytes.find('\n', pos);
        std::string line = bytes.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? bytes.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        if (key == "Naam") name = value;
        if (key == "Orientatie") orientation = value;
        if (key == "Kopieen") copies = value;
    }
    auto list = draw::PrinterList::Instance().Printers();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->Name() == AnsiString(name)) index_ = static_cast<int>(i);
    if (!printing_) orientation_ = orientation == "liggend" ? poLandscape : poPortrait;
    if (!copies.empty()) SetCopies(std::atoi(copies.c_str()));
    if (!printing_) bindInformation();
    return true;
}

namespace Printers {

namespace {
TPrinter*& Current() {
    static TPrinter* current = nullptr;
    return current;
}
TPrinter* Own() {
    static TPrinter own;
    return &own;
}
}  // namespace

TPrinter* Printer() {
    TPrinter*& c = Current();
    return c ? c : Own();
}

TPrinter* SetPrinter(TPrinter* printer) {
    TPrinter* previous = Printer();
    Current() = printer;
    return previous;
}

}  // namespace Printers

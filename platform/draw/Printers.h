#pragma once
// Printers: the list of installed printers, print jobs of pages drawn on a canvas, and the
// application's printer. A page is recorded while it is drawn and rendered when the job
// ends, so copies repeat it and an aborted job leaves nothing behind.
#include <memory>
#include <string>
#include <vector>

#include "draw/CairoDevice.h"
#include "forms/Graphics.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"

enum TPrinterOrientation { poPortrait, poLandscape };

namespace draw {

// The paper of a printer in portrait orientation, in device dots.
struct Paper {
    int dpi = 300;
    int width = 2480, height = 3508;  // A4
    int marginX = 50, marginY = 50;   // unprintable border on each side
};

// Where a finished job goes. The pages arrive as cairo recording surfaces in device dots.
class PrintDestination {
public:
    virtual ~PrintDestination() = default;
    virtual AnsiString Name() const = 0;
    virtual Paper PaperOf() const { return Paper{}; }
    // Delivers a whole job; false (with a message) when it could not be delivered.
    virtual bool Deliver(const AnsiString& title, int copies, bool landscape,
                         const std::vector<cairo_surface_t*>& pages, int width, int height, int dpi,
                         std::string& error) = 0;
    // The device a new page of a job is drawn on instead of the page's own surface, or null
    // (the default) for the surface. The page still counts and is still delivered (blank).
    virtual TCanvasDevice* PageDevice(const TDeviceCaps&) { return nullptr; }
};

// A printer that keeps what is drawn: every page of every job as the canvas operations on a
// recording device (device units, y downwards), and the title and page count of each job
// delivered. For tests and for checking a layout without paper.
class RecordingPrinter : public PrintDestination {
public:
    explicit RecordingPrinter(AnsiString name, Paper paper = Paper{})
        : name_(std::move(name)), paper_(paper) {}
    AnsiString Name() const override { return name_; }
    Paper PaperOf() const override { return paper_; }
    TCanvasDevice* PageDevice(const TDeviceCaps& caps) override;
    bool Deliver(const AnsiString& title, int copies, bool landscape,
                 const std::vector<cairo_surface_t*>& pages, int width, int height, int dpi,
                 std::string& error) override;
    struct Job {
        AnsiString title;
        int pages = 0;
        bool landscape = false;
    };
    // Every page begun, in order (pages of an aborted job too).
    const std::vector<std::unique_ptr<TRecordingDevice>>& Pages() const { return pages_; }
    const std::vector<Job>& Jobs() const { return jobs_; }
    void Clear() {
        pages_.clear();
        jobs_.clear();
    }

private:
    AnsiString name_;
    Paper paper_;
    std::vector<std::unique_ptr<TRecordingDevice>> pages_;
    std::vector<Job> jobs_;
};

// Writes every page of every copy as a PNG file into a folder: "<job>-<copy>-<page>.png",
// the job counted per printer from 1, copy and page from 1, each number four digits wide.
class PngFolderPrinter : public PrintDestination {
public:
    PngFolderPrinter(AnsiString name, std::string nativeFolder, Paper paper = Paper{150, 1240, 1754, 25, 25})
        : name_(std::move(name)), folder_(std::move(nativeFolder)), paper_(paper) {}
    AnsiString Name() const override { return name_; }
    Paper PaperOf() const override { return paper_; }
    bool Deliver(const AnsiString& title, int copies, bool landscape,
                 const std::vector<cairo_surface_t*>& pages, int width, int height, int dpi,
                 std::string& error) override;

private:
    AnsiString name_;
    std::string folder_;
    Paper paper_;
    int jobs_ = 0;
};

// Writes each job as one PDF file (copies one after the other), replacing the file.
class PdfFilePrinter : public PrintDestination {
public:
    PdfFilePrinter(AnsiString name, std::string nativePath)
        : name_(std::move(name)), path_(std::move(nativePath)) {}
    AnsiString Name() const override { return name_; }
    bool Deliver(const AnsiString& title, int copies, bool landscape,
                 const std::vector<cairo_surface_t*>& pages, int width, int height, int dpi,
                 std::string& error) override;

private:
    AnsiString name_;
    std::string path_;
};

// The PDF bytes of pages, each copies times.
bool RenderPdf(const AnsiString& title, int copies, const std::vector<cairo_surface_t*>& pages, int width,
               int height, int dpi, std::string& bytes);

// The installed printers: the CUPS destinations when a CUPS server answers (asked once, when
// the list is first used; the default destination first) and those the program adds (file
// printers, test printers). The first one is the default.
class PrinterList {
public:
    static PrinterList& Instance();
    void Add(std::shared_ptr<PrintDestination> printer);
    void Clear();
    // Asks the CUPS server for its destinations and adds those not yet listed; false when
    // no server answers.
    bool AddCupsPrinters();
    std::vector<std::shared_ptr<PrintDestination>> Printers() const;

private:
    PrinterList() = default;
    std::vector<std::shared_ptr<PrintDestination>> printers_;
};

}  // namespace draw

// A printer of the printer list with its print job. Canvas coordinates start at the corner
// of the printable area; every page starts with the device context's defaults (MM_TEXT).
// Outside a job the canvas still answers GetDeviceCaps and measures for the selected printer.
class TPrinter {
public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // The names of the installed printers.
    TStrings* Printers();
    // -1 selects the default printer (the first).
    int PrinterIndex() const;
    void SetPrinterIndex(int index);
    AnsiString PrinterName();

    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation o);
    int Copies() const { return copies_; }
    void SetCopies(int n);
    AnsiString Title;

    void BeginDoc();
    void NewPage();
    // Delivers the job; EPrinter when the printer cannot take it.
    void EndDoc();
    // Drops the job: nothing is printed.
    void Abort();
    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    int PageNumber() const { return static_cast<int>(pages_.size()); }
    int PageWidth() const { return caps().width; }
    int PageHeight() const { return caps().height; }
    TCanvas* Canvas() { return &canvas_; }
    HDC Handle() { return canvas_.Handle(); }

    // The printer's set-up file of our own: printer name, orientation and copies. Saving
    // replaces the file whole; loading selects the named printer when it is installed and
    // answers false when the file cannot be read.
    bool SaveSetup(const AnsiString& fileName) const;
    bool LoadSetup(const AnsiString& fileName);

private:
    std::shared_ptr<draw::PrintDestination> destination() const;
    TDeviceCaps caps() const;
    void startPage();
    void dropPages();

    int index_ = -1;
    TPrinterOrientation orientation_ = poPortrait;
    int copies_ = 1;
    bool printing_ = false, aborted_ = false;
    // Between jobs the canvas answers for the selected printer (device caps, text measures)
    // without drawing anywhere.
    void bindInformation();
    TRecordingDevice info_;
    std::shared_ptr<draw::PrintDestination> job_;
    std::vector<cairo_surface_t*> pages_;
    cairo_t* cr_ = nullptr;
    std::unique_ptr<draw::CairoDevice> device_;
    TCanvas canvas_;
    std::unique_ptr<TStringList> names_;
};

namespace Printers {
// The application's printer, made on first use.
TPrinter* Printer();
// Makes printer the application's printer (not owned; null returns to the one made on first
// use) and returns the previous one.
TPrinter* SetPrinter(TPrinter* printer);
}  // namespace Printers
using Printers::Printer;
using Printers::SetPrinter;

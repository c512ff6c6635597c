#pragma once
// A table of text cells written to a character-separated text file, one row
// per line (CR LF), cells quoted only where their text needs it.
#include <cstdint>
#include <cstdio>

#include "rtl/AnsiString.h"

namespace ZeltoUtility {

class CSVWriter {
public:
    // An empty file name leaves the writer closed until Open.
    CSVWriter(const AnsiString& fileName, char separator, char quote);
    ~CSVWriter();
    CSVWriter(const CSVWriter&) = delete;
    CSVWriter& operator=(const CSVWriter&) = delete;

    // Creates or truncates the file; a file that cannot be opened leaves the
    // writer closed without a report, and later cells are dropped.
    void Open(const AnsiString& fileName);
    void Close();
    // Short rows are filled up to this many columns by NextRow; 0 fills nothing.
    void SetAantalKols(int aantalKols);
    void WriteCell(const AnsiString& cell);
    void NextRow();
    // Bytes written so far (line ends count two); 0 while no file is open.
    int64_t GetSize() const;

private:
    std::FILE* file_ = nullptr;
    char separator_;
    char quote_;
    int aantalKols = 0;
    int cellCount_ = 0;
};

}  // namespace ZeltoUtility

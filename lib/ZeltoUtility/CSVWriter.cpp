#include "ZeltoUtility/CSVWriter.h"

#include <string>

#include "ZeltoUtility/TextModeFile.h"

namespace ZeltoUtility {

CSVWriter::CSVWriter(const AnsiString& fileName, char separator, char quote)
    : separator_(separator), quote_(quote) {
    if (!fileName.IsEmpty()) Open(fileName);
}

CSVWriter::~CSVWriter() {
    Close();
}

void CSVWriter::Open(const AnsiString& fileName) {
    Close();
    file_ = detail::OpenFile(fileName, "w+");
}

void CSVWriter::Close() {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
}

void CSVWriter::SetAantalKols(int kols) {
    aantalKols = kols;
}

void CSVWriter::WriteCell(const AnsiString& cell) {
    if (!file_) return;
    const std::string& in = cell.str();
    std::string out;
    out.reserve(in.size() + 2);
    bool quoted = false;
    for (char c : in) {
        if (c == '\r' || c == '\n') {
            out += c;
            quoted = true;
        } else if (c == quote_) {
            out += c;
            out += c;
            quoted = true;
        } else if (c == separator_ || c == ' ') {
            out += c;
            quoted = true;
        } else {
            out += c;
        }
    }
    if (quoted) out = quote_ + out + quote_;
    if (cellCount_ > 0) detail::WriteText(file_, std::string_view(&separator_, 1));
    // Written as a C string, as the format has always done: text after a zero byte is dropped.
    detail::WriteText(file_, std::string_view(out.c_str()));
    ++cellCount_;
}

void CSVWriter::NextRow() {
    if (file_) {
        if (cellCount_ < aantalKols) {
            // An empty row counts as one (empty) cell, so it reads back as aantalKols cells too.
            int written = cellCount_ == 0 ? 1 : cellCount_;
            for (int i = written; i < aantalKols; ++i)
                detail::WriteText(file_, std::string_view(&separator_, 1));
        }
        detail::WriteText(file_, "\n");
    }
    cellCount_ = 0;
}

int64_t CSVWriter::GetSize() const {
    if (!file_) return 0;
    return static_cast<int64_t>(std::ftell(file_));
}

}  // namespace ZeltoUtility

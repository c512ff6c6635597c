// ztlib::StringList.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "Zelto/files/Bestanden.h"
#include "Zelto/files/BestandenIntern.h"
#include "system/FileIo.h"
#include "system/Paths.h"

namespace ztlib {

using namespace bestanden;

namespace {

// Reads the whole file; false when it cannot be opened or read.
bool ReadWholeFile(const std::string& fileName, std::string& data) {
    std::string native;
    if (!sys::MapPath(AnsiString(fileName), native)) return false;
    if (sys::ReadFile(native, data)) return true;
    if (errno == EISDIR)
        SetLastError(ERROR_ACCESS_DENIED);
    else
        SetErrno();
    return false;
}

}  // namespace

bool StringList::LoadFromFile(std::vector<std::string>& lines, const std::string& fileName) {
    lines.clear();
    std::string data;
    if (!ReadWholeFile(fileName, data)) return false;
    // Text mode: CR LF and LF end a line; a final line end leaves an empty
    // last line, as reading line by line up to the end of the file does.
    size_t start = 0;
    for (;;) {
        size_t lf = data.find('\n', start);
        if (lf == std::string::npos) {
            lines.push_back(data.substr(start));
            break;
        }
        size_t end = lf > start && data[lf - 1] == '\r' ? lf - 1 : lf;
        lines.push_back(data.substr(start, end - start));
        start = lf + 1;
    }
    return true;
}

bool StringList::SaveToFile(const std::vector<std::string>& lines, const std::string& fileName) {
    std::string native;
    if (!sys::MapPath(AnsiString(fileName), native)) return false;
    std::string data;
    for (const auto& line : lines) {
        data += line;
        data += "\r\n";
    }
    if (sys::ReplaceFileAtomically(native, data)) return true;
    SetErrno();
    return false;
}

bool StringList::LoadFromFile(const std::string& fileName) {
    return LoadFromFile(*this, fileName);
}

bool StringList::SaveToFile(const std::string& fileName) const {
    return SaveToFile(*this, fileName);
}

void StringList::SplitString(std::vector<std::string>& list, const std::string& text, char separator) {
    list.clear();
    if (text.empty()) return;
    size_t start = 0;
    for (;;) {
        size_t i = text.find(separator, start);
        if (i == std::string::npos) {
            list.push_back(text.substr(start));
            return;
        }
        list.push_back(text.substr(start, i - start));
        start = i + 1;
    }
}

void StringList::SplitString(const std::string& text, char separator) {
    SplitString(*this, text, separator);
}

std::string StringList::BuildString(char separator) const {
    std::string out;
    for (size_t i = 0; i < size(); ++i) {
        if (i > 0) out += separator;
        out += (*this)[i];
    }
    return out;
}

StringList::const_iterator StringList::Find(const std::string& text) const {
    return std::find(begin(), end(), text);
}

}  // namespace ztlib

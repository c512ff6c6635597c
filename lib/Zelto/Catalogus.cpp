// Loading the translation catalogues of a language from the languages folder.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Zelto/Bestanden.h"
#include "Zelto/Config.h"
#include "Zelto/EZelto.h"
#include "Zelto/Taal.h"
#include "Zelto/TextUtil.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace {

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

// Delimited line reader: separator ",", text qualifier a double quote. A CR
// right before an LF is dropped; every other byte is an ordinary character.
class CatalogusReader {
public:
    explicit CatalogusReader(FILE* file) : file_(file) {}

    // The fields of the next line; false at the end of the data, and when an
    // enclosed field runs into the end (the rest of the file is not read).
    bool NextLine(std::vector<std::string>& fields) {
        if (done_) return false;
        fields.clear();
        for (;;) {
            std::string field;
            int r = NextField(field);
            if (r == kField) {
                fields.push_back(std::move(field));
                continue;
            }
            if (r == kEndOfLine) return true;
            done_ = true;
            return r == kEndOfFile && !fields.empty();
        }
    }

private:
    enum { kField, kEndOfFile, kEndOfLine, kBroken };
    static constexpr int kSeparator = ',';
    static constexpr int kQualifier = '"';

    int Get() {
        if (pushed_ != kNone) {
            int c = pushed_;
            pushed_ = kNone;
            return c;
        }
        int c = std::fgetc(file_);
        if (c == '\r') {
            int next = std::fgetc(file_);
            if (next == '\n') return '\n';
            if (next != EOF) std::ungetc(next, file_);
        }
        return c;
    }
    void PutBack(int c) { pushed_ = c; }

    int NextField(std::string& text) {
        int c = Get();
        if (c == EOF) return kEndOfFile;
        if (c == '\n') return kEndOfLine;
        if (c != kQualifier) {
            for (;; c = Get()) {
                if (c == kSeparator) return kField;
                if (c == '\n') {
                    PutBack(c);
                    return kField;
                }
                if (c == EOF) {
                    // The end is seen again by the next call.
                    return text.empty() ? kEndOfFile : kField;
                }
                text += static_cast<char>(c);
            }
        }
        for (;;) {
            c = Get();
            if (c == EOF) return kBroken;
            if (c != kQualifier) {
                text += static_cast<char>(c);
                continue;
            }
            int next = Get();
            if (next == kQualifier) {
                text += static_cast<char>(kQualifier);
                continue;
            }
            if (next != kSeparator && next != EOF) PutBack(next);
            return kField;
        }
    }

    static constexpr int kNone = -2;
    FILE* file_;
    int pushed_ = kNone;
    bool done_ = false;
};

bool Blank(const std::string& s) {
    for (char c : s)
        if (static_cast<unsigned char>(c) > 32) return false;
    return true;
}

// Appends the entries of one file and sorts the whole catalogue; a file that
// cannot be opened leaves it as it was.
void LoadFile(const AnsiString& path, t_Vertalingen& catalogue, bool testMode) {
    std::string native;
    if (!sys::MapPath(path, native)) return;
    FilePtr file(std::fopen(native.c_str(), "rb"));
    if (!file) return;
    CatalogusReader reader(file.get());
    std::vector<std::string> fields;
    while (reader.NextLine(fields)) {
        if (fields.empty()) continue;
        if (fields.size() >= 2 && !Blank(fields[1])) {
            catalogue.push_back(
                {ztlib::UnescapeSpecialChars(fields[0]), ztlib::UnescapeSpecialChars(fields[1])});
        } else if (testMode) {
            AnsiString source = ztlib::UnescapeSpecialChars(fields[0]);
            catalogue.push_back({source, "<?" + source + "?>"});
        }
    }
    ztlib::taal_detail::Sort(catalogue);
}

// Bare names of the entries matching pattern, in directory order. A pattern
// that is not absolute resolves against the data folder; before any
// administration is selected that gives nothing, not an error.
std::vector<AnsiString> ListNames(const AnsiString& pattern) {
    std::vector<AnsiString> names;
    TStringList list;
    try {
        ztlib::FindFiles(pattern, &list);
    } catch (const ztlib::EZelto&) {
        return names;
    }
    for (int i = 0; i < list.GetCount(); ++i) names.push_back(list.Get(i));
    return names;
}

}  // namespace

AnsiString _TAAL_GetTaalPad() {
    return ztlib::InstallPath() + "\\Talen";
}

void _TAAL_SetTaal(const AnsiString& taal) {
    const bool testMode = AnsiLowerCase(taal) == "test";
    const AnsiString p = _TAAL_GetTaalPad();
    t_Vertalingen algemeen;
    t_BestVertalingen best;

    if (FileExists(p + "\\settings." + taal)) LoadFile(p + "\\settings." + taal, algemeen, testMode);
    if (FileExists(p + "\\menu." + taal)) LoadFile(p + "\\menu." + taal, algemeen, testMode);
    LoadFile(p + "\\main." + taal, algemeen, testMode);

    for (const AnsiString& name : ListNames(p + "\\dbs_*." + taal)) {
        int dot = name.Pos(".");
        if (dot <= 5) continue;  // nothing between "dbs_" and the first dot
        AnsiString kaart = name.SubString(5, dot - 5);
        best.push_back({AnsiLowerCase(kaart), {}});
        LoadFile(p + "\\dbs_" + kaart + "." + taal, best.back().Vertalingen, testMode);
    }

    ztlib::taal_detail::Install(taal, std::move(algemeen), std::move(best));
    ztlib::taal_detail::CallOnSetTaal(taal);
}

#include "Zelto/files/Bestanden.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>

#include "Zelto/files/BestandenIntern.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "system/FileIo.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace ztlib {

using namespace bestanden;

namespace {

// The per-year listing on plain names; list and years as the public form says.
bool FindYearFiles(const AnsiString& name, t_Format format, std::vector<std::string>& list,
                   std::vector<int>* years) {
    list.clear();
    const int digits = format == YEAR2 ? 2 : format == YEAR4 ? 4 : 0;
    if (digits == 0) return false;
    const std::string& s = name.str();
    size_t dot = s.find('.');
    std::string base = dot == std::string::npos ? s : s.substr(0, dot);
    std::string ext = dot == std::string::npos ? std::string() : s.substr(dot);
    size_t slash = base.rfind('\\');
    std::string folder = slash == std::string::npos ? std::string() : base.substr(0, slash + 1);

    if (!ListEntries(ResolveA(AnsiString(base + std::string(static_cast<size_t>(digits), '?') + ext)), list))
        return false;

    // Keep the names with digits at the year's place; remember each one's year.
    std::vector<std::pair<int, std::string>> kept;
    for (size_t i = list.size(); i-- > 0;) {
        std::string full = folder + list[i];
        bool ok = full.size() >= base.size() + static_cast<size_t>(digits);
        int value = 0;
        for (int k = 0; ok && k < digits; ++k) {
            char c = full[base.size() + static_cast<size_t>(k)];
            ok = c >= '0' && c <= '9';
            value = value * 10 + (c - '0');
        }
        if (!ok) continue;
        int year = ExpandYear(value);
        if (years) years->push_back(year);
        kept.emplace_back(year, list[i]);
    }
    std::reverse(kept.begin(), kept.end());
    std::stable_sort(kept.begin(), kept.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    list.clear();
    for (auto& k : kept) list.push_back(std::move(k.second));
    if (years && !kept.empty()) std::sort(years->begin(), years->end());
    return !list.empty();
}

}  // namespace

int ExpandYear(int year) {
    if (year < 80) return 2000 + year;
    if (year < 100) return 1900 + year;
    return year;
}

bool FindFiles(const AnsiString& name, t_Format format, TStrings* list, std::vector<int>* years) {
    std::vector<std::string> names;
    bool found = FindYearFiles(name, format, names, years);
    if (list) {
        list->Clear();
        for (const auto& n : names) list->Add(AnsiString(n));
    }
    return found;
}

bool FindFiles(const AnsiString& pattern, TStrings* list) {
    if (!list) return false;
    list->Clear();
    std::vector<std::string> names;
    ListEntries(ResolveA(pattern), names);
    for (const auto& n : names) list->Add(AnsiString(n));
    return !names.empty();
}

bool FindFiles(const std::string& pattern, std::vector<std::string>& list) {
    list.clear();
    return ListEntries(ResolveA(AnsiString(pattern)), list);
}

bool GetFileDateTime(const AnsiString& name, TDateTime* created, TDateTime* accessed, TDateTime* written) {
    TSearchRec sr;
    if (FindFirst(ResolveA(name), faAnyFile, sr) != 0) return false;
    if (created) *created = FileTimeToDateTimeUtc(sr.FindData.ftCreationTime);
    if (accessed) *accessed = FileTimeToDateTimeUtc(sr.FindData.ftLastAccessTime);
    if (written) *written = FileTimeToDateTimeUtc(sr.FindData.ftLastWriteTime);
    FindClose(sr);
    return true;
}

TDateTime GetFileDateTime(const AnsiString& name) {
    std::string native;
    if (!sys::MapPath(name, native)) return TDateTime(0);
    {
        sys::UniqueFd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
        if (!fd.Valid()) return TDateTime(0);
    }
    int32_t fileDate = FileAge(name);
    if (fileDate == -1) return TDateTime(0);
    try {
        return FileDateToDateTime(fileDate);
    } catch (const EConvertError&) {
        return TDateTime(0);
    }
}

}  // namespace ztlib

#pragma once
// Helpers shared by the file functions of Bestanden.h; not for other units.
#include <string>
#include <vector>

#include "rtl/AnsiString.h"
#include "system/FileIo.h"

namespace ztlib::bestanden {

// Sets the last error from errno.
void SetErrno();

// Writes all bytes, retrying short writes and EINTR; false with the last
// error set.
bool WriteAll(int fd, const char* data, size_t size);

// A new file beside the target that replaces it only on Commit, so a reader
// of the target sees the old content or the whole new one, never a part.
class ReplacingFile {
public:
    explicit ReplacingFile(const std::string& nativeTarget);
    ~ReplacingFile();
    ReplacingFile(const ReplacingFile&) = delete;
    ReplacingFile& operator=(const ReplacingFile&) = delete;
    bool Valid() const { return m_Fd.Valid(); }
    int Get() const { return m_Fd.Get(); }
    bool Commit();

private:
    std::string m_Target;
    std::string m_Temp;
    sys::UniqueFd m_Fd;
    bool m_Committed = false;
};

// Rule A: "\\..." or "X:..." (or a native absolute name) unchanged, anything
// else inside the data folder of the selected administration.
AnsiString ResolveA(const AnsiString& name);
// Rule B: always inside the data folder.
AnsiString ResolveB(const AnsiString& name);

// The names of the directory search of a resolved pattern, in its order.
bool ListEntries(const AnsiString& pattern, std::vector<std::string>& names);

bool EndsWithSeparator(const AnsiString& s);

}  // namespace ztlib::bestanden

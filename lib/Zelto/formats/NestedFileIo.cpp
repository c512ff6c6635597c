// Reading and writing nested files by name.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>

#include "Zelto/EZelto.h"
#include "Zelto/formats/NestedFile.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Classes.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace ztlib {

void NestedFile::Inlezen(const AnsiString& fileName) {
    std::string native;
    if (!sys::MapPath(fileName, native)) return;
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(native.c_str(), "rb"), std::fclose);
    if (!file) return;
    Inlezen(file.get());
}

namespace {

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

void NestedFile::Opslaan(const AnsiString& fileName) const {
    // The old file is replaced only by a complete new one: write a temporary
    // file beside it, flush it to disk and rename it over the old name.
    auto fail = [&] {
        throw EMRuntime(ZltFormat(_TAAL("Kan bestand {1} niet opslaan.")) << fileName,
                        ZT_OPERATION_LOCATION("ztlib::NestedFile::Opslaan"));
    };
    const AnsiString programFolder = ExtractFileDir(fileName);
    if (!programFolder.IsEmpty()) ForceDirectories(programFolder);  // a failure shows when writing

    std::string native;
    if (!sys::MapPath(fileName, native)) fail();
    std::ostringstream out;
    Opslaan(out);
    const std::string data = out.str();

    static std::atomic<unsigned> counter{0};
    const size_t slash = native.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : native.substr(0, slash + 1);

    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // A short name beside the target: the rename stays on one file system
        // and a long target name cannot make it too long.
        temp = folder + ".nf" + std::to_string(::getpid()) + "_" + std::to_string(counter++) + ".tmp";
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) fail();
    bool ok = WriteAll(fd, data) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok || std::rename(temp.c_str(), native.c_str()) != 0) {
        ::unlink(temp.c_str());
        fail();
    }
    // Make the rename itself durable; the new file is complete either way.
    const std::string dir = folder.empty() ? "." : folder;
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
}

void NestedFile::Group::GetGroups(TStrings* list) const {
    if (!list) return;
    for (const auto& g : m_Groups) list->Add(g->m_Name);
}

void NestedFile::Group::GetValues(TStrings* list) const {
    if (!list) return;
    for (const auto& v : m_Values) list->Add(v->GetName());
}

}  // namespace ztlib

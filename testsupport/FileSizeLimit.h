#pragma once
// Makes every write past a file size fail with EFBIG in this process, as a
// full disk would, until the object goes. SIGXFSZ is ignored meanwhile, so
// the failing write returns its error instead of ending the process.
#include <sys/resource.h>

#include <csignal>

namespace zttest {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit r = m_Old;
        r.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &r);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_Old{};
    void (*m_OldHandler)(int) = nullptr;
};

}  // namespace zttest

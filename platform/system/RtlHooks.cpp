// The run-time library sits below this layer and cannot call it; when this
// layer loads, it points the library's file names and wall clock at the path
// mapping and the process-wide clock, so TFileStream opens "C:\..." names and
// Now() follows a test's manual clock like every other time reading.
#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "system/Clock.h"
#include "system/Paths.h"

namespace {

std::string MapForRtl(const AnsiString& fileName) {
    return sys::NativePath(fileName);
}

int64_t RealtimeForRtl() {
    return sys::CurrentClock().RealtimeNs();
}

const bool g_installed = [] {
    rtl::SetFileNameMapper(&MapForRtl);
    rtl::SetRealtimeSource(&RealtimeForRtl);
    return true;
}();

}  // namespace

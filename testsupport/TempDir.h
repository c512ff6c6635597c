#pragma once
#include <string>

namespace zttest {

// A fresh folder under $TMPDIR (or /tmp), removed with everything in it when the
// object goes. Tests point the system layer's roots (drives, data folders,
// registry store) into one of these.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    // Path() + "/" + relative
    std::string operator/(const std::string& relative) const { return path_ + "/" + relative; }

private:
    std::string path_;
};

}  // namespace zttest

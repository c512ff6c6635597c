#pragma once
// An X server of the test's own: Xvfb on a display number it picks itself (so parallel tests
// never collide), with DISPLAY pointing at it while it lives. Fails the test when Xvfb cannot
// start: a test that needs a screen never skips.
#include <sys/types.h>

#include <string>

namespace testsupport {

class XvfbDisplay {
public:
    explicit XvfbDisplay(int width = 1024, int height = 768);
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    // ":N", or empty when the server did not start.
    const std::string& Name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
    std::string previous_;
    bool hadPrevious_ = false;
};

}  // namespace testsupport

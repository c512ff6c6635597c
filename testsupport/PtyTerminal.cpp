#include "testsupport/PtyTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

#include <stdexcept>

#include "system/Registry.h"

namespace zttest {

PtyTerminal::PtyTerminal(int comNr) : comNr_(comNr) {
    char name[256] = {};
    if (openpty(&master_, &slave_, name, nullptr, nullptr) != 0) throw std::runtime_error("openpty failed");
    fcntl(master_, F_SETFL, O_NONBLOCK);
    termios t{};
    tcgetattr(master_, &t);
    cfmakeraw(&t);
    tcsetattr(master_, TCSANOW, &t);

    sys::SetRegistryFolder(HKEY_LOCAL_MACHINE, registry_ / "machine");
    HKEY key = nullptr;
    if (RegCreateKeyEx(HKEY_LOCAL_MACHINE, "HARDWARE\\DEVICEMAP\\SERIALCOMM", 0, nullptr, 0, KEY_ALL_ACCESS,
                       nullptr, &key, nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create the serial port registry key");
    const std::string com = "COM" + std::to_string(comNr);
    LONG r = RegSetValueEx(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(com.c_str()),
                           static_cast<DWORD>(com.size() + 1));
    RegCloseKey(key);
    if (r != ERROR_SUCCESS) throw std::runtime_error("cannot list the pseudo-terminal as " + com);
}

PtyTerminal::~PtyTerminal() {
    CloseMaster();
    if (slave_ >= 0) close(slave_);
    sys::SetRegistryFolder(HKEY_LOCAL_MACHINE, "");
}

std::string PtyTerminal::Read(size_t count, int ms) {
    std::string data;
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (master_ >= 0 && data.size() < count) {
        int left = static_cast<int>(
            std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                .count());
        if (left <= 0) break;
        pollfd p{master_, POLLIN, 0};
        if (poll(&p, 1, left) <= 0) continue;
        char buf[512];
        size_t want = std::min(sizeof buf, count - data.size());
        ssize_t n = read(master_, buf, want);
        if (n > 0) data.append(buf, static_cast<size_t>(n));
    }
    return data;
}

void PtyTerminal::Write(const std::string& bytes) {
    size_t done = 0;
    while (master_ >= 0 && done < bytes.size()) {
        ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            done += static_cast<size_t>(n);
            continue;
        }
        pollfd p{master_, POLLOUT, 0};
        if (poll(&p, 1, 1000) <= 0) throw std::runtime_error("pseudo-terminal write blocked");
    }
}

void PtyTerminal::CloseMaster() {
    if (master_ >= 0) close(master_);
    master_ = -1;
}

}  // namespace zttest

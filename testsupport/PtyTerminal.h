#pragma once
// A serial device played by a test: a pseudo-terminal pair whose slave the
// program opens as port "COM<nr>" (listed in the machine registry key
// HARDWARE\DEVICEMAP\SERIALCOMM, kept in a temporary registry store), while
// the test reads and writes the master. A pseudo-terminal has no modem lines
// and ignores the line speed and parity.
#include <chrono>
#include <string>

#include "testsupport/TempDir.h"

namespace zttest {

class PtyTerminal {
public:
    explicit PtyTerminal(int comNr);
    ~PtyTerminal();
    PtyTerminal(const PtyTerminal&) = delete;
    PtyTerminal& operator=(const PtyTerminal&) = delete;

    int ComNr() const { return comNr_; }
    // What the program sent, until `count` bytes arrived or `ms` passed.
    std::string Read(size_t count, int ms = 2000);
    // Everything that arrives within `ms`.
    std::string ReadAll(int ms) { return Read(static_cast<size_t>(-1), ms); }
    // Reads up to and including the first byte for which `done(bytesSoFar)`
    // holds, or until `ms` passed.
    template <typename Done>
    std::string ReadUntil(Done done, int ms = 2000) {
        std::string data;
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done(data)) {
            int left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now())
                    .count());
            if (left <= 0) break;
            std::string one = Read(1, left);
            if (one.empty()) break;
            data += one;
        }
        return data;
    }
    void Write(const std::string& bytes);
    // Hangs up: the program's side then fails to read and write.
    void CloseMaster();

private:
    TempDir registry_;
    int comNr_;
    int master_ = -1;
    int slave_ = -1;
};

}  // namespace zttest

#pragma once
// A serial device played by a thread on the other end of a pseudo-terminal:
// it collects every byte the program sends and answers ESC/POS status
// requests (DLE EOT n) with the byte the test set, or stays silent.
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "testsupport/PtyTerminal.h"

namespace zttest {

class PlayedDevice {
public:
    explicit PlayedDevice(int comNr) : pty_(comNr), thread_([this] { Loop(); }) {}
    ~PlayedDevice() {
        {
            std::lock_guard hold(m_);
            stop_ = true;
        }
        thread_.join();
    }
    int ComNr() const { return pty_.ComNr(); }

    // The answer to DLE EOT n; -1 keeps the device silent.
    void Answer(char n, int byte) {
        std::lock_guard hold(m_);
        answers_[n] = byte;
    }
    // Sends bytes unasked, as a device that chatters does.
    void Send(const std::string& bytes) {
        std::lock_guard hold(m_);
        unasked_ += bytes;
    }
    // The first count bytes received (fewer when ms passed), taken away.
    std::string Take(size_t count, int ms = 3000) {
        std::unique_lock hold(m_);
        cv_.wait_for(hold, std::chrono::milliseconds(ms), [&] { return received_.size() >= count; });
        std::string out = received_.substr(0, count);
        received_.erase(0, out.size());
        return out;
    }
    // Everything received within ms, taken away.
    std::string TakeAll(int ms = 300) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        std::lock_guard hold(m_);
        std::string out;
        out.swap(received_);
        return out;
    }

private:
    void Loop() {
        for (;;) {
            std::string uit;
            {
                std::lock_guard hold(m_);
                if (stop_) return;
                uit.swap(unasked_);
            }
            if (!uit.empty()) pty_.Write(uit);
            std::string b = pty_.Read(1, 10);
            if (b.empty()) continue;
            int antwoord = -1;
            {
                std::lock_guard hold(m_);
                received_ += b;
                const size_t n = received_.size();
                if (n >= 3 && received_[n - 3] == 0x10 && received_[n - 2] == 0x04) {
                    auto it = answers_.find(received_[n - 1]);
                    if (it != answers_.end()) antwoord = it->second;
                }
            }
            if (antwoord >= 0) pty_.Write(std::string(1, static_cast<char>(antwoord)));
            cv_.notify_all();
        }
    }

    PtyTerminal pty_;
    std::mutex m_;
    std::condition_variable cv_;
    std::map<char, int> answers_;
    std::string received_, unasked_;
    bool stop_ = false;
    std::thread thread_;
};

}  // namespace zttest

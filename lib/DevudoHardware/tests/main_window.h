#pragma once
// A plain form standing in for the till's main window: it takes messages
// 1027 and 1028 as the main window does (the texts copied, then freed with
// delete[]) and keeps what it got.
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "DevudoHardware/RfidReaders.h"
#include "forms/Forms.h"

namespace zttest {

class MainWindow : public TForm {
public:
    explicit MainWindow(TComponent* owner) : TForm(owner) { SetName("MainWindow"); }
    // "first|second" per message 1027 ("first|-" without a second text).
    std::vector<std::string> Reads;
    std::vector<uint64_t> Ids;
    // Messages 1025 and 1026 of the scales: their number and parameters.
    std::vector<UINT> Berichten;
    std::vector<std::pair<long, long>> Wegingen;

protected:
    LRESULT WndProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == Devudo::WM_MSR_DATA) {
            char* een = reinterpret_cast<char*>(wParam);
            char* twee = reinterpret_cast<char*>(lParam);
            Reads.push_back(std::string(een) + "|" + (twee ? std::string(twee) : std::string("-")));
            delete[] een;
            delete[] twee;
            return 0;
        }
        if (msg == Devudo::WM_RFID_ID) {
            Ids.push_back((uint64_t{static_cast<uint32_t>(wParam)} << 32) | static_cast<uint32_t>(lParam));
            return 0;
        }
        if (msg == WM_USER + 1 || msg == WM_USER + 2) {
            Berichten.push_back(msg);
            Wegingen.emplace_back(static_cast<long>(wParam), static_cast<long>(lParam));
            return 0;
        }
        return TForm::WndProc(msg, wParam, lParam);
    }
};

}  // namespace zttest

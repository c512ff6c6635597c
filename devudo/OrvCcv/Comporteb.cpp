#include "OrvCcv/Comporteb.h"

#include "system/Clock.h"

namespace {
// How long one Read waits for its first byte.
constexpr uint32_t LeesGeduldMs = 5000;
// A line that fails (hung up) is tried again after this pause, so the wait
// keeps its length instead of spinning.
constexpr uint32_t FoutPauzeMs = 100;
}  // namespace

ComPortEB::~ComPortEB() {
    Close();
}

bool ComPortEB::Open(int port, int baudRate, int dataBits, int parity, int stopBits, int flowControl,
                     bool overlapped) {
    Close();
    if (!m_Port.Open(port, baudRate, dataBits, static_cast<ComPort::t_Parity>(parity),
                     static_cast<ComPort::t_Stop>(stopBits), static_cast<ComPort::t_FlowControl>(flowControl),
                     overlapped))
        return false;
    // Reads: 100 ms between bytes, 10 ms per byte plus 110; writes 100 ms per
    // byte plus 110.
    if (!m_Port.SetTimeOuts(100, 10, 110, 100, 110)) {
        Close();
        return false;
    }
    m_DataBits = dataBits;
    char rest[10];
    while (m_Port.Read(rest, sizeof rest) == static_cast<int>(sizeof rest)) {
    }
    return true;
}

void ComPortEB::Close() {
    m_Port.Close();
}

int ComPortEB::Write(const char* data, int count) {
    int n = m_Port.Write(data, count);
    return n < 0 ? 0 : n;
}

int ComPortEB::Read(char* buffer, int maxCount) {
    const uint32_t start = GetTickCount();
    int n = 0;
    for (;;) {
        n = m_Port.Read(buffer, maxCount);
        if (n > 0) break;
        const bool mislukt = n < 0;
        n = 0;
        if (GetTickCount() - start > LeesGeduldMs) break;
        // An empty read has waited out the port's time-out; a failed one
        // returns at once.
        if (mislukt) Sleep(FoutPauzeMs);
    }
    if (m_DataBits == 7)
        for (int i = 0; i < n; ++i) buffer[i] = static_cast<char>(buffer[i] & 0x7F);
    return n;
}

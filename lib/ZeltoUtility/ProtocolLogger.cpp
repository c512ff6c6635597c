#include "ZeltoUtility/ProtocolLogger.h"

#include <cctype>
#include <string>

#include "ZeltoUtility/TextModeFile.h"

namespace ZeltoUtility {

namespace {

const char* ByteName(unsigned char b) {
    switch (b) {
        case 0x02:
            return " STX";
        case 0x03:
            return " ETX";
        case 0x06:
            return " ACK";
        case 0x10:
            return " DLE";
        case 0x13:
            return " WAK";
        case 0x15:
            return " NAK";
        default:
            return nullptr;
    }
}

}  // namespace

ProtocolLogger::~ProtocolLogger() {
    if (file_) std::fclose(file_);
}

bool ProtocolLogger::OpenComLog(const AnsiString& fileName) {
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
    }
    file_ = detail::OpenFile(fileName, "w+");
    return file_ != nullptr;
}

void ProtocolLogger::LogWritten(const char* data, int length) {
    if (!file_ || length == 0) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    detail::PrintText(file_, ">>> %02d:%02d:%02d.%03d bytes %d\n", now.wHour, now.wMinute, now.wSecond,
                      now.wMilliseconds, length);
    LogData(data, length);
    std::fflush(file_);
}

void ProtocolLogger::LogRead(const char* data, int length, SYSTEMTIME& started) {
    if (!file_ || length == 0) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    detail::PrintText(file_, "<<< %02d:%02d:%02d.%03d - %02d:%02d:%02d.%03d bytes %d\n", started.wHour,
                      started.wMinute, started.wSecond, started.wMilliseconds, now.wHour, now.wMinute,
                      now.wSecond, now.wMilliseconds, length);
    LogData(data, length);
    std::fflush(file_);
}

void ProtocolLogger::LogData(const char* data, int length) {
    if (!file_) return;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data);
    std::string out;
    for (int offset = 0; offset < length; offset += 16) {
        char cell[16];
        std::snprintf(cell, sizeof cell, "%04x:", offset);
        out += cell;
        for (int i = offset; i < offset + 16; ++i) {
            if (i >= length) {
                out += "    ";
            } else if (const char* name = ByteName(bytes[i])) {
                out += name;
            } else {
                std::snprintf(cell, sizeof cell, "  %02x", bytes[i]);
                out += cell;
            }
        }
        out += " |";
        for (int i = offset; i < offset + 16; ++i)
            out += i < length && std::isalnum(bytes[i]) ? static_cast<char>(bytes[i]) : ' ';
        out += "|\n";
    }
    out += "\n";
    detail::WriteText(file_, out);
}

void ProtocolLogger::LogExtra(const AnsiString& text) {
    if (!file_) return;
    // Written as a C string, like every other line of the log.
    detail::PrintText(file_, "%s\n", text.c_str());
    std::fflush(file_);
}

}  // namespace ZeltoUtility

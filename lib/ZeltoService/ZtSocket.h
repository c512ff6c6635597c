#pragma once
// The system's TCP socket: time-outs in whole seconds, a line reader over a
// 64-byte read-ahead buffer (bytes behind a line stay for the next read), and
// exceptions that carry the Winsock error number.
#include <netinet/in.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "system/Sockets.h"

namespace ztlib {
class StringList;
}

class EZtSocketError : public std::runtime_error {
public:
    EZtSocketError(const std::string& message, int32_t errorCode)
        : std::runtime_error(message), ErrorCode(errorCode) {}
    int32_t ErrorCode;
};

#define ZT_SOCKET_ERROR_CLASS(Name, Text)                                     \
    class Name : public EZtSocketError {                                      \
    public:                                                                   \
        explicit Name(int32_t errorCode) : EZtSocketError(Text, errorCode) {} \
    }

ZT_SOCKET_ERROR_CLASS(EZtSocketCreate, "Kan socket niet maken.");
ZT_SOCKET_ERROR_CLASS(EZtSocketResolv, "Kan hostnaam niet vinden.");
ZT_SOCKET_ERROR_CLASS(EZtSocketBind, "Kan geen binding maken.");
ZT_SOCKET_ERROR_CLASS(EZtSocketListen, "Kan niet luisteren naar verbindingen.");
ZT_SOCKET_ERROR_CLASS(EZtSocketConnect, "Kan geen verbinding maken met server.");
ZT_SOCKET_ERROR_CLASS(EZtSocketAccept, "Fout opgetreden bij het aannemen van de verbinding.");
#undef ZT_SOCKET_ERROR_CLASS

constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

class ZtSocket {
public:
    ZtSocket();
    ~ZtSocket();
    ZtSocket(const ZtSocket&) = delete;
    ZtSocket& operator=(const ZtSocket&) = delete;

    // 0 connected, -5 time-out (also a refused non-blocking connect), -6 wait failed.
    int32_t Connect(const char* host, uint16_t port, int32_t seconds, bool nonBlocking);
    int32_t Bind(uint16_t port);
    void Accept(ZtSocket& listener);
    int Shutdown(int32_t how);
    void Close();
    bool SetLinger(bool on, int32_t seconds);
    int Send(const void* data, int32_t length);
    // 0 all sent, -1 time-out, -2 wait failed, -3 send failed, -4 not writable.
    int32_t SendString(const char* text, int32_t seconds);
    int32_t SendString(const std::string& text, int32_t seconds);
    int Recv(void* destination, int32_t size);
    // 0 line complete, 1 buffer full, -1 time-out, -2 failed, -3 closed by the peer, -4 not readable.
    // A size below 1 leaves no room for the closing zero: 1 at once, nothing written or consumed.
    int32_t ReadString(char* buffer, int32_t size, int32_t seconds, char terminator);
    int32_t ReadString(char* buffer, int32_t size, int32_t seconds) {
        return ReadString(buffer, size, seconds, '\n');
    }
    int32_t ReadString(std::string& line, int32_t seconds, char terminator);
    int32_t ReadString(std::string& line, int32_t seconds) { return ReadString(line, seconds, '\n'); }
    // A complete line (ending in a line feed) is buffered already.
    bool PeekString() const;
    // Bytes read ahead wait in the buffer, a complete line or the start of one.
    bool HasBuffered() const { return buffered_ > 0; }
    int EventSelect(HANDLE event, int32_t networkEvents);
    std::string ClientIp() const;
    SOCKET Handle() const { return socket_; }

private:
    // 1 ready, 0 time-out, -1 failed; `seconds` is what is left of the operation.
    int WaitFor(bool forWrite, int32_t seconds);
    int32_t Remaining(int32_t seconds, uint32_t startTick) const;

    SOCKET socket_ = INVALID_SOCKET;
    char buffer_[65] = {};
    int32_t buffered_ = 0;
    sockaddr_in peer_{};
};

// Reads lines of tab-separated fields into `lines` until an empty line or a line
// whose first field is "BESTAND" (that one included); 15 seconds per line.
int32_t ReceiveMessage(ZtSocket& socket, ztlib::StringList& lines);

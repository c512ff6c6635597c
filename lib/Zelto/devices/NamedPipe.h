#pragma once
// Client end of a pipe that another program on this machine serves (the till
// exchanges text messages with a scale application through one).
//
// A pipe name "\\.\pipe\<name>" is the local socket "<name>" in the user's
// runtime folder ($XDG_RUNTIME_DIR, else /tmp); a name that starts with "/" is
// the socket's path itself. A server that speaks in messages (a sequenced
// packet socket) gets whole messages, a stream server a stream of bytes. Only
// a server run by this user or the system is accepted.
#include "rtl/AnsiString.h"

namespace ztlib {

class NamedPipe {
public:
    NamedPipe() = default;
    ~NamedPipe();
    NamedPipe(const NamedPipe&) = delete;
    NamedPipe& operator=(const NamedPipe&) = delete;

    // False when the pipe cannot be opened (the name then stays as it was).
    bool Open(const AnsiString& naam);
    void Close();
    // Writes the whole text in one write and returns its length; raises
    // Exception when the pipe is closed, the write fails or falls short.
    int Write(const AnsiString& tekst);
    // Waits for the next message (or, from a stream, up to 255 bytes) and
    // returns it; raises Exception when the pipe is closed or the read fails.
    AnsiString Read();

    const AnsiString& Naam() const { return m_Naam; }

private:
    AnsiString m_Naam;
    int m_Fd = -1;
    bool m_Berichten = false;  // the server speaks in messages
};

namespace namedpipe_detail {
// The socket path of a pipe name (see above).
std::string SocketPad(const AnsiString& naam);
}  // namespace namedpipe_detail

}  // namespace ztlib

#include "Zelto/devices/NamedPipe.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "rtl/Exception.h"
#include "testsupport/TempDir.h"

namespace {

// A local server of the given socket kind at path, serving one client.
class Server {
public:
    Server(const std::string& pad, int type) {
        luister_ = socket(AF_UNIX, type, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, pad.c_str(), sizeof a.sun_path - 1);
        EXPECT_EQ(bind(luister_, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(listen(luister_, 1), 0);
    }
    ~Server() {
        SluitClient();
        close(luister_);
    }
    void Accepteer() { client_ = accept(luister_, nullptr, nullptr); }
    void Zend(const std::string& s) { EXPECT_EQ(send(client_, s.data(), s.size(), 0), ssize_t(s.size())); }
    std::string Ontvang(size_t n) {
        std::string s;
        char buf[1024];
        while (s.size() < n) {
            ssize_t r = recv(client_, buf, sizeof buf, 0);
            if (r <= 0) break;
            s.append(buf, size_t(r));
        }
        return s;
    }
    void SluitClient() {
        if (client_ >= 0) close(client_);
        client_ = -1;
    }

private:
    int luister_ = -1, client_ = -1;
};

template <class F>
std::string Fout(F&& f) {
    try {
        f();
    } catch (const Exception& e) {
        return e.Message.str();
    }
    return "(geen fout)";
}

TEST(NamedPipeTest, AStreamServerDeliversAtMost255BytesARead) {
    zttest::TempDir dir;
    const std::string pad = dir / "weegschaal";
    Server server(pad, SOCK_STREAM);
    ztlib::NamedPipe pipe;
    ASSERT_TRUE(pipe.Open(pad.c_str()));
    server.Accepteer();

    EXPECT_EQ(pipe.Write("GEWICHT?"), 8);
    EXPECT_EQ(server.Ontvang(8), "GEWICHT?");
    EXPECT_EQ(pipe.Write(""), 0);

    std::string lang(600, 'g');
    lang[10] = '\0';
    server.Zend(lang);
    std::string ontvangen;
    while (ontvangen.size() < lang.size()) {
        AnsiString stuk = pipe.Read();
        EXPECT_LE(stuk.Length(), 255);
        ASSERT_GT(stuk.Length(), 0);
        ontvangen += stuk.str();
    }
    EXPECT_EQ(ontvangen, lang);

    // The server goes away: reads and writes fail with the broken-pipe code.
    server.SluitClient();
    const std::string naam = "\"" + pad + "\"";
    EXPECT_EQ(Fout([&] { pipe.Read(); }), "ReadFile op namedpipe " + naam + " mislukt, error code: 109");
    EXPECT_EQ(Fout([&] { pipe.Write("x"); }), "WriteFile op namedpipe " + naam + " mislukt, error code: 109");
}

TEST(NamedPipeTest, AMessageServerDeliversWholeMessages) {
    zttest::TempDir dir;
    const std::string pad = dir / "berichten";
    Server server(pad, SOCK_SEQPACKET);
    ztlib::NamedPipe pipe;
    ASSERT_TRUE(pipe.Open(pad.c_str()));
    server.Accepteer();
    const std::string lang(700, 'm');
    server.Zend(lang);
    server.Zend("kort");
    EXPECT_EQ(pipe.Read().str(), lang);
    EXPECT_EQ(pipe.Read().str(), "kort");
    EXPECT_EQ(pipe.Write("antwoord"), 8);
    EXPECT_EQ(server.Ontvang(8), "antwoord");
}

TEST(NamedPipeTest, PipeNamesLiveInTheRuntimeFolder) {
    zttest::TempDir dir;
    const char* oud = std::getenv("XDG_RUNTIME_DIR");
    std::string bewaard = oud ? oud : "";
    setenv("XDG_RUNTIME_DIR", dir.Path().c_str(), 1);
    EXPECT_EQ(ztlib::namedpipe_detail::SocketPad("\\\\.\\pipe\\Weeg"), dir / "Weeg");
    EXPECT_EQ(ztlib::namedpipe_detail::SocketPad("\\\\.\\PIPE\\Weeg"), dir / "Weeg");
    EXPECT_EQ(ztlib::namedpipe_detail::SocketPad("\\\\.\\pipe\\..\\etc"), "");
    EXPECT_EQ(ztlib::namedpipe_detail::SocketPad("\\\\.\\pipe\\a/b"), "");
    EXPECT_EQ(ztlib::namedpipe_detail::SocketPad("weeg"), "");
    {
        Server server(dir / "Weeg", SOCK_STREAM);
        ztlib::NamedPipe pipe;
        EXPECT_TRUE(pipe.Open("\\\\.\\pipe\\Weeg"));
        EXPECT_EQ(pipe.Naam(), "\\\\.\\pipe\\Weeg");
        // A failed open keeps the name and the pipe of the last good one.
        EXPECT_FALSE(pipe.Open("\\\\.\\pipe\\Anders"));
        EXPECT_EQ(pipe.Naam(), "\\\\.\\pipe\\Weeg");
        server.Accepteer();
        EXPECT_EQ(pipe.Write("nog open"), 8);
        pipe.Close();
        EXPECT_EQ(pipe.Naam(), "\\\\.\\pipe\\Weeg");
    }
    if (oud)
        setenv("XDG_RUNTIME_DIR", bewaard.c_str(), 1);
    else
        unsetenv("XDG_RUNTIME_DIR");
}

TEST(NamedPipeTest, AServerOfAnotherUserIsRefused) {
    if (geteuid() != 0) GTEST_SKIP() << "needs to start a server as another user";
    zttest::TempDir dir;
    ASSERT_EQ(chmod(dir.Path().c_str(), 0777), 0);
    const std::string pad = dir / "vreemd";
    int gereed[2], klaar[2];
    ASSERT_EQ(pipe(gereed), 0);
    ASSERT_EQ(pipe(klaar), 0);
    pid_t kind = fork();
    if (kind == 0) {
        // The child serves as "nobody" until the parent is done.
        close(gereed[0]);
        close(klaar[1]);
        if (setgid(65534) != 0 || setuid(65534) != 0) _exit(1);
        int s = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::strncpy(a.sun_path, pad.c_str(), sizeof a.sun_path - 1);
        if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(s, 1) != 0) _exit(2);
        char c = 'k';
        if (write(gereed[1], &c, 1) != 1) _exit(3);
        if (read(klaar[0], &c, 1) < 0) _exit(4);
        _exit(0);
    }
    ASSERT_GT(kind, 0);
    close(gereed[1]);
    close(klaar[0]);
    char c = 0;
    EXPECT_EQ(read(gereed[0], &c, 1), 1);  // 0 when the child could not serve
    if (c == 'k') {
        ztlib::NamedPipe pipe;
        EXPECT_FALSE(pipe.Open(pad.c_str()));
        EXPECT_EQ(pipe.Naam(), "");
    }
    close(klaar[1]);
    int status = 0;
    waitpid(kind, &status, 0);
    close(gereed[0]);
}

TEST(NamedPipeTest, AClosedPipeRaises) {
    ztlib::NamedPipe pipe;
    EXPECT_EQ(Fout([&] { pipe.Write("x"); }), "Namedpipe is niet geopend [NamedPipe::Write].");
    EXPECT_EQ(Fout([&] { pipe.Read(); }), "Namedpipe is niet geopend [NamedPipe::Read].");
    EXPECT_FALSE(pipe.Open("/geen/server/hier"));
    EXPECT_EQ(pipe.Naam(), "");
}

}  // namespace

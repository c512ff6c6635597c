#include "Zelto/devices/ComPort.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "Zelto/settings/ZtRegistry.h"
#include "Zelto/translation/Taal.h"
#include "forms/StdCtrls.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/Process.h"
#include "system/Sync.h"

namespace {

constexpr uint32_t MAXDWORD_ = 0xFFFFFFFFu;
const char* const SerialCommKey = "HARDWARE\\DEVICEMAP\\SERIALCOMM";

// Transfers wait on the operating system's clock: the device does not stop
// for a test's manual clock.
int64_t NuNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
}

// Milliseconds left until deadline for poll, rounded up; -1 without deadline.
int RestMs(int64_t deadlineNs) {
    if (deadlineNs < 0) return -1;
    int64_t rest = deadlineNs - NuNs();
    if (rest <= 0) return 0;
    return static_cast<int>(std::min<int64_t>((rest + 999999) / 1000000, 1 << 30));
}

speed_t Snelheid(uint32_t baud, bool& bekend) {
    static const std::pair<uint32_t, speed_t> tabel[] = {
        {50, B50},           {75, B75},           {110, B110},         {134, B134},
        {150, B150},         {200, B200},         {300, B300},         {600, B600},
        {1200, B1200},       {1800, B1800},       {2400, B2400},       {4800, B4800},
        {9600, B9600},       {19200, B19200},     {38400, B38400},     {57600, B57600},
        {115200, B115200},   {230400, B230400},   {460800, B460800},   {500000, B500000},
        {576000, B576000},   {921600, B921600},   {1000000, B1000000}, {1152000, B1152000},
        {1500000, B1500000}, {2000000, B2000000}, {2500000, B2500000}, {3000000, B3000000},
        {3500000, B3500000}, {4000000, B4000000},
    };
    for (const auto& [b, s] : tabel)
        if (b == baud) {
            bekend = true;
            return s;
        }
    bekend = false;
    return B9600;
}

// The number after prefix in name ("ttyS12" -> 12), or -1.
int Nummer(const std::string& name, const std::string& prefix) {
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return -1;
    int n = 0;
    for (size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9' || n > 100000) return -1;
        n = n * 10 + (name[i] - '0');
    }
    return n;
}

}  // namespace

namespace ztlib::comport_detail {

std::vector<std::pair<int, std::string>> SysfsPoorten(const std::string& ttyFolder,
                                                      const std::string& devFolder) {
    namespace fs = std::filesystem;
    std::vector<std::pair<int, std::string>> poorten;
    std::error_code ec;
    for (fs::directory_iterator it(ttyFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string naam = it->path().filename().string();
        int nr = -1;
        if (int k = Nummer(naam, "ttyS"); k >= 0) {
            // The kernel keeps placeholders for absent UARTs: their type is 0.
            std::ifstream type(it->path() / "type");
            int soort = 0;
            if (type >> soort && soort != 0) nr = k + 1;
        } else if (int k = Nummer(naam, "ttyUSB"); k >= 0 && k < 100) {
            nr = 100 + k;
        } else if (int k = Nummer(naam, "ttyACM"); k >= 0 && k < 56) {
            nr = 200 + k;
        }
        if (nr > 0) poorten.emplace_back(nr, devFolder + "/" + naam);
    }
    std::sort(poorten.begin(), poorten.end());
    return poorten;
}

std::string ApparaatPad(int nr) {
    if (nr < 1) return "";
    const AnsiString com = "COM" + IntToStr(nr);
    ZtRegistry reg;
    if (reg.OpenKey(HKEY_LOCAL_MACHINE, SerialCommKey, KEY_QUERY_VALUE)) {
        std::vector<AnsiString> namen;
        reg.GetValues(namen);
        for (const AnsiString& naam : namen) {
            AnsiString data;
            if (reg.ReadString(naam, data) && data.UpperCase() == com && naam.str().rfind('/', 0) == 0)
                return naam.str();
        }
    }
    for (const auto& [n, pad] : SysfsPoorten("/sys/class/tty", "/dev"))
        if (n == nr) return pad;
    return "/dev/ttyS" + std::to_string(nr - 1);
}

}  // namespace ztlib::comport_detail

ComPort::ComPort() : m_Handle(INVALID_HANDLE_VALUE) {}

ComPort::~ComPort() {
    Close();
}

int ComPort::Fd() const {
    return sys::HandleToFd(m_Handle);
}

bool ComPort::Open(int nr, int baud, int dataBits, t_Parity parity, t_Stop stop, t_FlowControl flow) {
    return Open(nr, baud, dataBits, parity, stop, flow, false);
}

bool ComPort::Open(int nr, int baud, int dataBits, t_Parity parity, t_Stop stop, t_FlowControl flow,
                   bool /*overlapped: every transfer here waits with poll*/) {
    Close();
    const std::string pad = ztlib::comport_detail::ApparaatPad(nr);
    if (pad.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    int fd = ::open(pad.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A port held in exclusive mode refuses as busy: in use, like a lock.
        SetLastError(errno == EBUSY ? ERROR_ACCESS_DENIED : sys::ErrnoToWin32(errno));
        return false;
    }
    // Only a terminal device is a port; the lock keeps other openers out
    // (also privileged ones, whom the exclusive mode lets through).
    if (!isatty(fd)) {
        ::close(fd);
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    ioctl(fd, TIOCEXCL);
    m_Handle = sys::FdToHandle(fd);

    m_Dcb.BaudRate = static_cast<uint32_t>(baud);
    m_Dcb.fBinary = true;
    m_Dcb.fParity = parity != NoParity;
    m_Dcb.fOutxCtsFlow = false;
    m_Dcb.fOutxDsrFlow = false;
    m_Dcb.fDtrControl = 0;
    m_Dcb.fDsrSensitivity = false;
    m_Dcb.fTXContinueOnXoff = false;
    m_Dcb.fOutX = false;
    m_Dcb.fInX = false;
    m_Dcb.fErrorChar = false;
    m_Dcb.fNull = false;
    m_Dcb.fRtsControl = 0;
    m_Dcb.fAbortOnError = false;
    m_Dcb.XonLim = 200;
    m_Dcb.XoffLim = 200;
    m_Dcb.ByteSize = static_cast<uint8_t>(dataBits);
    m_Dcb.Parity = static_cast<uint8_t>(parity);
    m_Dcb.StopBits = static_cast<uint8_t>(stop);
    m_Dcb.XonChar = 17;
    m_Dcb.XoffChar = 19;
    m_Dcb.ErrorChar = 63;
    m_Dcb.EofChar = 0;
    m_Dcb.EvtChar = 0;
    if (flow == XonXoff) {
        m_Dcb.fOutX = true;
        m_Dcb.fInX = true;
    } else if (flow == DtrDsr) {
        m_Dcb.fDtrControl = 2;
        m_Dcb.fOutxDsrFlow = true;
    }
    ZetLijn();  // like the system's answer to a new set-up, not used
    return SetTimeOuts(100, 10, 1000, 100, 1000);
}

bool ComPort::ZetLijn() {
    const int fd = Fd();
    termios t{};
    if (tcgetattr(fd, &t) != 0) return false;
    cfmakeraw(&t);
    t.c_cflag |= CLOCAL | CREAD;
    t.c_cflag &= ~static_cast<tcflag_t>(HUPCL | CRTSCTS | CSIZE | CSTOPB | PARENB | PARODD | CMSPAR);
    switch (m_Dcb.ByteSize) {
        case 5:
            t.c_cflag |= CS5;
            break;
        case 6:
            t.c_cflag |= CS6;
            break;
        case 7:
            t.c_cflag |= CS7;
            break;
        default:
            t.c_cflag |= CS8;
            break;
    }
    switch (m_Dcb.Parity) {
        case OddParity:
            t.c_cflag |= PARENB | PARODD;
            break;
        case EvenParity:
            t.c_cflag |= PARENB;
            break;
        case MarkParity:
            t.c_cflag |= PARENB | CMSPAR | PARODD;
            break;
        case SpaceParity:
            t.c_cflag |= PARENB | CMSPAR;
            break;
        default:
            break;
    }
    // One and a half stop bits exist only with five data bits, where the
    // line's two-stop-bit setting gives them.
    if (m_Dcb.StopBits != OneStopBit) t.c_cflag |= CSTOPB;
    t.c_iflag &= ~static_cast<tcflag_t>(INPCK | IXON | IXOFF | IXANY);
    if (m_Dcb.fParity) t.c_iflag |= INPCK;
    if (m_Dcb.fOutX) t.c_iflag |= IXON;
    if (m_Dcb.fInX) t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(m_Dcb.XonChar);
    t.c_cc[VSTOP] = static_cast<cc_t>(m_Dcb.XoffChar);
    t.c_cc[VMIN] = 0;
    t.c_cc[VTIME] = 0;
    bool bekend = false;
    speed_t s = Snelheid(m_Dcb.BaudRate, bekend);
    if (bekend) cfsetspeed(&t, s);
    // An unknown rate keeps the line's speed and makes the set-up fail.
    bool ok = tcsetattr(fd, TCSANOW, &t) == 0 && bekend;
    // Modem lines: DTR raised only for the handshake (ready to receive), RTS
    // always low. A pseudo-terminal has no modem lines; that is no failure.
    int dtr = TIOCM_DTR, rts = TIOCM_RTS;
    ioctl(fd, m_Dcb.fDtrControl != 0 ? TIOCMBIS : TIOCMBIC, &dtr);
    if (m_Dcb.fRtsControl == 0) ioctl(fd, TIOCMBIC, &rts);
    return ok;
}

bool ComPort::SetTimeOuts(int readInterval, int readMultiplier, int readConstant, int writeMultiplier,
                          int writeConstant) {
    if (m_Handle == INVALID_HANDLE_VALUE) return false;
    m_ReadInterval = static_cast<uint32_t>(readInterval);
    m_ReadMultiplier = static_cast<uint32_t>(readMultiplier);
    m_ReadConstant = static_cast<uint32_t>(readConstant);
    m_WriteMultiplier = static_cast<uint32_t>(writeMultiplier);
    m_WriteConstant = static_cast<uint32_t>(writeConstant);
    return true;
}

void ComPort::Close() {
    if (m_Handle == INVALID_HANDLE_VALUE) return;
    CloseHandle(m_Handle);
    m_Handle = INVALID_HANDLE_VALUE;
}

int ComPort::Write(char* buffer, int length) {
    return Write(static_cast<const char*>(buffer), length);
}

int ComPort::Write(const std::string& data) {
    return Write(data.data(), static_cast<int>(data.size()));
}

bool ComPort::WachtOpDsr(int64_t deadlineNs) {
    const int fd = Fd();
    for (;;) {
        int lijnen = 0;
        if (ioctl(fd, TIOCMGET, &lijnen) != 0) return true;  // no modem lines to wait for
        if (lijnen & TIOCM_DSR) return true;
        if (deadlineNs >= 0 && NuNs() >= deadlineNs) return false;
        usleep(10000);
    }
}

int ComPort::Write(const char* buffer, int length) {
    if (m_Handle == INVALID_HANDLE_VALUE) throw Exception(_TAAL("Write: Port not open"));
    if (length <= 0) return 0;
    const int fd = Fd();
    int64_t deadline = -1;
    if (m_WriteMultiplier != 0 || m_WriteConstant != 0)
        deadline = NuNs() + (static_cast<int64_t>(m_WriteMultiplier) * length + m_WriteConstant) * 1000000;
    int geschreven = 0;
    while (geschreven < length) {
        if (m_Dcb.fOutxDsrFlow && !WachtOpDsr(deadline)) break;
        ssize_t r = ::write(fd, buffer + geschreven, static_cast<size_t>(length - geschreven));
        if (r > 0) {
            geschreven += static_cast<int>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN) return -1;
        const int wacht = RestMs(deadline);
        if (wacht == 0) break;
        pollfd p{fd, POLLOUT, 0};
        int n = poll(&p, 1, wacht);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        if ((p.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(p.revents & POLLOUT)) return -1;
    }
    return geschreven;
}

int ComPort::Read(char* buffer, int length) {
    if (m_Handle == INVALID_HANDLE_VALUE) throw Exception(_TAAL("Read: Port not open"));
    if (length <= 0) return 0;
    const int fd = Fd();
    // The system's time-out rules: interval "all bits" with no totals
    // returns at once; with the multiplier "all bits" too it waits up to the
    // constant for the first byte; otherwise the totals bound the whole read
    // and the interval the pause between two bytes.
    const bool direct = m_ReadInterval == MAXDWORD_ && m_ReadMultiplier == 0 && m_ReadConstant == 0;
    const bool eersteByte = m_ReadInterval == MAXDWORD_ && m_ReadMultiplier == MAXDWORD_ &&
                            m_ReadConstant != 0 && m_ReadConstant != MAXDWORD_;
    int64_t deadline = -1;
    if (eersteByte)
        deadline = NuNs() + static_cast<int64_t>(m_ReadConstant) * 1000000;
    else if (!direct && (m_ReadMultiplier != 0 || m_ReadConstant != 0))
        deadline = NuNs() + (static_cast<int64_t>(m_ReadMultiplier) * length + m_ReadConstant) * 1000000;
    const bool interval = m_ReadInterval != 0 && m_ReadInterval != MAXDWORD_;

    int gelezen = 0;
    bool opgehangen = false;
    while (gelezen < length) {
        ssize_t r = ::read(fd, buffer + gelezen, static_cast<size_t>(length - gelezen));
        if (r > 0) {
            gelezen += static_cast<int>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        if (r < 0 && errno != EAGAIN) return gelezen > 0 ? gelezen : -1;
        // A hung-up line reads as empty and polls as readable at once: it
        // never delivers again, so the read fails instead of spinning out
        // its time-out.
        if (opgehangen) return gelezen > 0 ? gelezen : -1;
        if (direct || (eersteByte && gelezen > 0)) break;
        int wacht = RestMs(deadline);
        if (wacht == 0) break;
        if (interval && gelezen > 0) {
            const int pauze = static_cast<int>(std::min<uint32_t>(m_ReadInterval, 1u << 30));
            wacht = wacht < 0 ? pauze : std::min(wacht, pauze);
        }
        pollfd p{fd, POLLIN, 0};
        int n = poll(&p, 1, wacht);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return -1;
        if (n == 0) break;
        if (p.revents & (POLLERR | POLLHUP | POLLNVAL)) {
            if (!(p.revents & POLLIN)) return gelezen > 0 ? gelezen : -1;
            opgehangen = true;  // what is still buffered is read first
        }
    }
    return gelezen;
}

bool ComPort::Purge(bool /*abortTransmit*/, bool /*abortReceive*/, bool clearTransmit, bool clearReceive) {
    if (m_Handle == INVALID_HANDLE_VALUE) return false;
    if (!clearTransmit && !clearReceive) return true;
    int welke = clearTransmit && clearReceive ? TCIOFLUSH : clearTransmit ? TCOFLUSH : TCIFLUSH;
    return tcflush(Fd(), welke) == 0;
}

void ComPort::EnumComPorts(TStrings* list) {
    list->Clear();
    ztlib::ZtRegistry reg;
    if (reg.OpenKey(HKEY_LOCAL_MACHINE, SerialCommKey, KEY_QUERY_VALUE)) {
        std::vector<AnsiString> namen;
        reg.GetValues(namen);
        for (const AnsiString& naam : namen) {
            AnsiString data;
            if (reg.ReadString(naam, data) && data.Length() > 3 && data.SubString(1, 3).UpperCase() == "COM")
                list->Add(data);
        }
        return;
    }
    for (const auto& poort : ztlib::comport_detail::SysfsPoorten("/sys/class/tty", "/dev"))
        list->Add("COM" + IntToStr(poort.first));
}

namespace ztlib {

int GetComNummerFromCombo(TComboBox* combo) {
    const int i = combo->ItemIndex();
    if (i < 0 || i >= combo->Items()->Count) return 0;
    AnsiString tekst = combo->Items()->Get(i);
    return StrToIntDef(tekst.SubString(4, tekst.Length()), 0);
}

void SetComNummerToCombo(TComboBox* combo, int nr) {
    const AnsiString gezocht = "COM" + IntToStr(nr);
    for (int i = 0; i < combo->Items()->Count; ++i)
        if (combo->Items()->Get(i) == gezocht) {
            combo->SetItemIndex(i);
            return;
        }
}

}  // namespace ztlib

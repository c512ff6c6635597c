#include "Zelto/settings/Werkplek.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/files/Bestanden.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/ZtRegistry.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/FileIo.h"
#include "system/Files.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

constexpr size_t kRecordSize = sizeof(DOS_tty_strukt);
// The pseudo address keeps one byte of the user's line number.
constexpr int kMaxTerminalUsers = 256;

AnsiString TtyFolder() {
    return Administratie::Object()->Pad() + "\\..\\tty";
}

[[noreturn]] void NoTty() {
    throw EMRNoTty(_TAAL("Werkplek niet geregistreerd."), "Tty: GetTtyNr");
}

std::string Native(const AnsiString& path) {
    std::string native;
    if (!sys::MapPath(path, native))
        throw EMRFileOpen(ZltFormat(_TAAL("Kan bestand {1} niet openen.")) << path, "Tty");
    return native;
}

// Registration, removal and new terminal-server users change the shared
// table and list: they hold an exclusive lock on "tty.lck" beside them, so two
// workstations never take the same slot or line. The lock goes with its
// descriptor, also when the process dies.
class TtyLock {
public:
    TtyLock() {
        AnsiString folder = TtyFolder();
        ForceDirectories(folder);
        std::string native = Native(folder + "\\tty.lck");
        int fd;
        do fd = ::open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) Refused(errno);
        m_File.Reset(fd);
        // An open-file-description lock: it excludes other processes and other
        // threads of this one, and network file systems carry it to the server.
        struct flock whole {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        while (::fcntl(fd, F_OFD_SETLKW, &whole) != 0) {
            if (errno != EINTR) Refused(errno);
        }
    }
    TtyLock(const TtyLock&) = delete;
    TtyLock& operator=(const TtyLock&) = delete;

private:
    [[noreturn]] static void Refused(int error) {
        throw EMRuntime(ZltFormat(_TAAL("Kan werkplekken niet vergrendelen: {1}"))
                            << Trim(FormatWin32Message(sys::ErrnoToWin32(error))),
                        "Tty");
    }

    sys::UniqueFd m_File;
};

// The workstation table, opened for one operation: 68-byte records numbered
// from 1, each write flushed to disk before the operation goes on.
class TtyTable {
public:
    explicit TtyTable(bool write) : m_Name(TtyFolder() + "\\tty.def") {
        if (write) ForceDirectories(TtyFolder());
        std::string native = Native(m_Name);
        int fd;
        do fd = ::open(native.c_str(), (write ? O_RDWR | O_CREAT : O_RDONLY) | O_CLOEXEC, 0666);
        while (fd < 0 && errno == EINTR);
        if (fd < 0) {
            if (!write && errno == ENOENT) return;  // no table yet: no records
            throw EMRFileOpen(ZltFormat(_TAAL("Kan bestand {1} niet openen.")) << m_Name, "Tty");
        }
        m_File.Reset(fd);
        struct stat st;
        if (::fstat(fd, &st) != 0)
            throw EMRFile(ZltFormat(_TAAL("Fout bij lezen van {1}.")) << m_Name, "Tty");
        if (static_cast<size_t>(st.st_size) % kRecordSize != 0)
            throw EMRFileCorrupt(ZltFormat(_TAAL("Bestand {1} is beschadigd.")) << m_Name, "Tty");
        m_Count = static_cast<int>(static_cast<size_t>(st.st_size) / kRecordSize);
    }

    int Count() const { return m_Count; }

    DOS_tty_strukt Read(int nr) const {
        DOS_tty_strukt record;
        size_t got = 0;
        if (nr < 1 || nr > m_Count ||
            !sys::PReadAll(m_File.Get(), &record, kRecordSize, static_cast<off_t>(nr - 1) * kRecordSize,
                           got) ||
            got != kRecordSize)
            throw EMRFile(ZltFormat(_TAAL("Fout bij lezen van record {1} van {2}."))
                              << AnsiString(nr) << m_Name,
                          "Tty");
        return record;
    }

    void Write(int nr, const DOS_tty_strukt& record) {
        if (nr < 1 ||
            !sys::PWriteAll(m_File.Get(), &record, kRecordSize, static_cast<off_t>(nr - 1) * kRecordSize) ||
            ::fdatasync(m_File.Get()) != 0)
            throw EMRFile(ZltFormat(_TAAL("Fout bij schrijven van record {1} van {2}."))
                              << AnsiString(nr) << m_Name,
                          "Tty");
        if (nr > m_Count) m_Count = nr;
    }

private:
    AnsiString m_Name;
    sys::UniqueFd m_File;
    int m_Count = 0;
};

AnsiString MacText(const DOS_tty_strukt& record) {
    return AnsiString(std::string(record.mac, strnlen(record.mac, sizeof record.mac)));
}

AnsiString NaamText(const DOS_tty_strukt& record) {
    return AnsiString(std::string(record.naam, strnlen(record.naam, sizeof record.naam)));
}

void SetNaam(DOS_tty_strukt& record, const AnsiString& name) {
    std::memset(record.naam, 0, sizeof record.naam);
    std::memcpy(record.naam, name.c_str(), std::min<size_t>(name.str().size(), 10));
}

AnsiString HexMac(uint64_t mac) {
    char text[32];
    std::snprintf(text, sizeof text, "%012llX", static_cast<unsigned long long>(mac));
    return AnsiString(text);
}

// 12 hexadecimal digits, with or without ":" or "-" between the bytes, as
// capitals; empty for anything else.
std::string NormaliseMac(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c == ':' || c == '-') continue;
        if (!std::isxdigit(static_cast<unsigned char>(c))) return "";
        digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return digits.size() == 12 ? digits : "";
}

std::string ReadSysFile(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

// The physical interfaces (those backed by a device) in interface-index order.
std::vector<std::string> PhysicalMacs() {
    std::vector<std::pair<int, std::string>> found;
    const std::string root = "/sys/class/net/";
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(root.c_str()), ::closedir);
    if (!dir) return {};
    while (dirent* entry = ::readdir(dir.get())) {
        std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (::access((root + name + "/device").c_str(), F_OK) != 0) continue;
        std::string mac = NormaliseMac(ReadSysFile(root + name + "/address"));
        if (mac.empty() || mac == "000000000000") continue;
        found.emplace_back(std::atoi(ReadSysFile(root + name + "/ifindex").c_str()), mac);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> macs;
    for (auto& f : found) macs.push_back(f.second);
    return macs;
}

std::vector<std::string> AdapterMacs() {
    const char* setting = std::getenv("ORVANE_MAC_ADDRESSES");
    if (!setting || !*setting) return PhysicalMacs();
    std::vector<std::string> macs;
    std::string text = setting;
    size_t i = 0;
    while (i < text.size()) {
        size_t j = text.find_first_of(", \t", i);
        if (j == std::string::npos) j = text.size();
        std::string mac = NormaliseMac(text.substr(i, j - i));
        if (!mac.empty()) macs.push_back(mac);
        i = j + 1;
    }
    return macs;
}

AnsiString UsersFile() {
    return TtyFolder() + "\\tmusers.def";
}

void LoadUsers(TStringList& list) {
    list.Clear();
    AnsiString name = UsersFile();
    if (FileExists(name)) list.LoadFromFile(AnsiString(Native(name)));
}

// Written through a temporary file and a rename, so a failure never leaves half a list.
void SaveUsers(const TStringList& list) {
    std::vector<std::string> lines;
    const TStrings& lijst = list;
    for (int i = 0; i < lijst.Count; ++i) lines.push_back(lijst[i].str());
    if (!StringList::SaveToFile(lines, UsersFile().str()))
        throw EWriteError(ZltFormat(_TAAL("Kan bestand {1} niet schrijven.")) << UsersFile());
}

// The line of the current user in the terminal-server list, taken on first use.
int PseudoNummer() {
    AnsiString user = GetWinUserName();
    TStringList list;
    LoadUsers(list);
    int index = list.IndexOf(user);
    if (index >= 0) return index;

    TtyLock lock;
    LoadUsers(list);  // another user may have been added meanwhile
    index = list.IndexOf(user);
    if (index >= 0) return index;
    const TStrings& lijst = list;
    for (int i = 0; i < lijst.Count && i < kMaxTerminalUsers; ++i) {
        if (lijst[i].IsEmpty()) {
            index = i;
            break;
        }
    }
    if (index < 0) {
        // Beyond 256 lines two users would share one address and one workstation.
        if (list.Count >= kMaxTerminalUsers)
            throw EMRuntime(_TAAL("Maximaal aantal terminal-server gebruikers bereikt."), "Tty");
        index = list.Add(user);
    } else {
        list.Put(index, user);
    }
    SaveUsers(list);
    return index;
}

uint64_t PseudoMac(int nummer) {
    return 0xFFFFFFFFFF00ULL | static_cast<uint64_t>(nummer & 0xFF);
}

void ReleaseUserLine(const AnsiString& mac) {
    std::string text = LowerCase(Trim(mac)).str();
    if (text.size() != 12 || text.compare(0, 10, "ffffffffff") != 0) return;
    int index = static_cast<int>(std::strtol(text.substr(10).c_str(), nullptr, 16));
    TtyLock lock;
    TStringList list;
    LoadUsers(list);
    if (index < list.Count) list.Put(index, "");
    SaveUsers(list);
}

}  // namespace

AnsiString GetWinUserName() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd pw;
    struct passwd* result = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buffer.data(), buffer.size(), &result) != 0 || !result ||
        !result->pw_name)
        return AnsiString();
    return LowerCase(Trim(AnsiString(result->pw_name)));
}

bool TerminalServerMode() {
    if (IsZeltoQApp() || IsZeltoQService()) return false;
    ZtRegistry reg;
    if (!reg.OpenMachineKey("", 0x20019)) return false;
    bool mode = false;
    reg.ReadBool("TerminalServer", mode);
    return mode;
}

uint64_t GetMacAddress() {
    if (TerminalServerMode()) return PseudoMac(PseudoNummer());
    std::vector<std::string> macs = AdapterMacs();
    return macs.empty() ? 0 : std::strtoull(macs.front().c_str(), nullptr, 16);
}

void GetMacAddresses(std::vector<AnsiString>& list) {
    list.clear();
    if (TerminalServerMode()) {
        list.push_back(HexMac(PseudoMac(PseudoNummer())));
        return;
    }
    for (const std::string& mac : AdapterMacs()) list.push_back(AnsiString(mac));
}

int GetTtyNr() {
    if (g_ProductName == "ZeltoFB") return 995;
    if (g_ProductName == "ZeltoKS") return 997;
    if (g_ProductName == "PvZadir") return 1;
    std::vector<AnsiString> macs;
    GetMacAddresses(macs);
    if (macs.empty()) return 1;
    TtyTable table(false);
    for (int nr = 1; nr <= table.Count(); ++nr) {
        AnsiString recorded = UpperCase(MacText(table.Read(nr)));
        if (std::find(macs.begin(), macs.end(), recorded) != macs.end()) return nr;
    }
    NoTty();
}

int GetTtyNr(uint64_t mac) {
    return GetTtyNr(HexMac(mac));
}

int GetTtyNr(const AnsiString& mac) {
    AnsiString wanted = Trim(mac);
    if (wanted.Length() != 12) NoTty();
    TtyTable table(false);
    for (int nr = 1; nr <= table.Count(); ++nr) {
        if (SameText(MacText(table.Read(nr)), wanted)) return nr;
    }
    NoTty();
}

uint64_t TtyToMac(int nr) {
    AnsiString mac = LowerCase(MacText(TtyTable(false).Read(nr)));
    uint64_t value = 0;
    for (int i = 1; i <= 12; ++i) {
        char c = mac[i];  // a shorter text raises the index error
        value = value * 16 + static_cast<uint64_t>(c >= '0' && c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return value;
}

bool TtyToevoegen(const AnsiString& name) {
    // Asked before the lock: on a terminal server it takes the lock itself.
    uint64_t mac = GetMacAddress();
    TtyLock lock;
    TtyTable table(true);
    int nr = table.Count() + 1;
    for (int i = 1; i <= table.Count(); ++i) {
        if (table.Read(i).mac[0] == 0) {
            nr = i;
            break;
        }
    }
    DOS_tty_strukt record;
    std::memset(&record, 0, sizeof record);
    std::memcpy(record.mac, HexMac(mac).c_str(), 12);
    SetNaam(record, name);
    for (DOS_tty_poort& poort : record.poorten) poort = {9600, 8, 1, 0};
    record.extra1 = 1;
    record.extra2 = 0;
    table.Write(nr, record);
    return true;
}

void TtyWijzigen(int nr, const AnsiString& name) {
    TtyLock lock;
    TtyTable table(true);
    DOS_tty_strukt record = table.Read(nr);
    SetNaam(record, name);
    table.Write(nr, record);
}

void TtyVerwijderen(int nr) {
    AnsiString mac;
    {
        TtyLock lock;
        TtyTable table(true);
        mac = MacText(table.Read(nr));
        DOS_tty_strukt empty;
        std::memset(&empty, 0, sizeof empty);
        table.Write(nr, empty);
    }
    if (TerminalServerMode()) ReleaseUserLine(mac);
}

AnsiString TtyNaam(int nr) {
    return NaamText(TtyTable(false).Read(nr));
}

void TtyNrsNamen(TStrings* list) {
    list->Clear();
    TtyTable table(false);
    for (int nr = 1; nr <= table.Count(); ++nr) {
        DOS_tty_strukt record = table.Read(nr);
        if (!Trim(MacText(record)).IsEmpty()) list->Add(IntToStr(nr) + " - " + NaamText(record));
    }
}

}  // namespace ztlib

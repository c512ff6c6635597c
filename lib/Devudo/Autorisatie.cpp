#include "Devudo/Autorisatie.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Devudo/KasBestanden.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/text/Md5.h"
#include "Zelto/text/TextUtil.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"
#include "system/FileIo.h"
#include "system/Files.h"
#include "system/Paths.h"
#include "system/ScopeExit.h"

namespace Devudo {

const char* const Autorisatie::s_DefaultTrue[] = {
    "{50789D4F-9CAA-430a-A7FE-477CC06A36AF}",  // open the drawer automatically
    nullptr,
};

namespace {

// strtol base 16 over `count` characters of `text` from 0-based `from`,
// with a 32-bit long's ceiling.
long Hex(const char* text, int from, int count) {
    char part[9] = {};
    std::memcpy(part, text + from, static_cast<size_t>(count));
    long v = std::strtol(part, nullptr, 16);
    if (v > 0x7FFFFFFFL) v = 0x7FFFFFFFL;
    if (v < -0x7FFFFFFFL - 1) v = -0x7FFFFFFFL - 1;
    return v;
}

bool IsAsciiAlnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool Autorisatie::GuidStrToBin(const AnsiString& text, GUID& guid) {
    std::memset(&guid, 0, sizeof guid);
    if (text.Length() != 38) return false;
    const char* s = text.c_str();
    if (s[0] != '{' || s[37] != '}') return false;
    for (int pos = 2; pos <= 37; ++pos) {
        if (pos == 10 || pos == 15 || pos == 20 || pos == 25) continue;
        if (!IsAsciiAlnum(s[pos - 1])) return false;
    }
    guid.Data1 = static_cast<uint32_t>(Hex(s, 1, 8));
    guid.Data2 = static_cast<uint16_t>(Hex(s, 10, 4));
    guid.Data3 = static_cast<uint16_t>(Hex(s, 15, 4));
    for (int j = 0; j < 8; ++j) guid.Data4[j] = static_cast<uint8_t>(Hex(s, 20 + 2 * j, 2));
    return true;
}

AnsiString Autorisatie::MaakValue(const AnsiString& key, int32_t nr) {
    GUID guid;
    if (!GuidStrToBin(key, guid)) return AnsiString();
    const auto* bytes = reinterpret_cast<const unsigned char*>(&guid);
    uint32_t state[4];
    for (int i = 0; i < 4; ++i)
        state[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 |
                   uint32_t(bytes[4 * i + 2]) << 16 | uint32_t(bytes[4 * i + 3]) << 24;
    char number[16];
    std::snprintf(number, sizeof number, "%ld", static_cast<long>(nr));
    ztlib::MD5 md5(number, state);
    char* hex = md5.hex_digest();
    AnsiString value(hex);
    delete[] hex;
    return value;
}

AnsiString Autorisatie::FileNaam(int32_t nr) {
    AnsiString naam;
    naam.sprintf("autor%03ld", static_cast<long>(nr));
    return ztlib::Administratie::Object()->Pad() + "\\" + SKAddDir(naam, 1);
}

bool Autorisatie::GetDefault(const AnsiString& key) {
    for (const char* const* p = s_DefaultTrue; *p; ++p)
        if (key == AnsiString(*p)) return true;
    return false;
}

bool Autorisatie::Get(const AnsiString& key) const {
    auto it = m_Items.find(key);
    return it != m_Items.end() ? it->second : GetDefault(key);
}

void Autorisatie::Set(const AnsiString& key, bool allowed) {
    m_Items[key] = allowed;
}

void Autorisatie::Inlezen(int32_t nr) {
    const std::string native = sys::NativePath(FileNaam(nr));
    if (native.empty()) return;
    FILE* file = std::fopen(native.c_str(), "rb");
    if (!file) return;
    sys::ScopeExit close([file] { std::fclose(file); });
    char buffer[128];
    while (::scanf_s(file, buffer, sizeof buffer) >= 0) {
        std::string line(buffer);
        while (!line.empty() && std::strchr(" \t\r\n\v\f", line.back())) line.pop_back();
        const size_t is = line.find('=');
        if (is == std::string::npos) continue;
        const AnsiString key(line.substr(0, is));
        m_Items[key] = AnsiString(line.substr(is + 1)) == MaakValue(key, nr);
    }
}

void Autorisatie::Opslaan(int32_t nr) const {
    std::string data;
    for (const auto& [key, allowed] : m_Items) {
        data += key.str();
        data += '=';
        if (allowed) data += MaakValue(key, nr).str();
        data += "\r\n";
    }
    const AnsiString pad = FileNaam(nr);
    std::string native;
    if (!sys::MapPath(pad, native) || !sys::ReplaceFileAtomically(native, data))
        throw EWriteError("Cannot write " + pad + ": " + AnsiString(std::strerror(errno)));
}

void Autorisatie::Verwijder(int32_t nr) {
    DeleteFile(FileNaam(nr));
}

}  // namespace Devudo

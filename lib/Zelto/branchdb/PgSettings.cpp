#include "Zelto/branchdb/PgSettings.h"

#include <cctype>

#include "Zelto/settings/Config.h"
#include "Zelto/settings/ZtRegistry.h"
#include "crypto/ZltCrypt.h"
#include "rtl/SysUtils.h"

namespace ZeltoPostgres {

namespace {

constexpr const char* kDefaultKey = "B82E4C07D15A96F3E0C8D4A71B53F62E";
constexpr size_t kBlock = 16;

bool HasLetter(const AnsiString& text) {
    for (char c : text.str())
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
    return false;
}

}  // namespace

AnsiString ConnInfoValue(const AnsiString& value) {
    bool quote = value.IsEmpty();
    for (char c : value.str())
        if (std::isspace(static_cast<unsigned char>(c)) || c == '\'' || c == '\\') quote = true;
    if (!quote) return value;
    std::string out = "'";
    for (char c : value.str()) {
        if (c == '\'' || c == '\\') out += '\\';
        out += c;
    }
    out += '\'';
    return AnsiString(out);
}

PgSettings::PgSettings(ztlib::AbstractSettings& store)
    : HostAdres("127.0.0.1"), Poort(5432), Ssl(sslPrefer), Store(store) {}

void PgSettings::Get() {
    HostAdres = Store.ReadString("hostadres", "");
    Poort = Store.ReadInteger("poort", 5432);
    DbNaam = Store.ReadString("dbnaam", "");
    User = Store.ReadString("user", "");
    // Only the low byte is kept, as the field holds one.
    Ssl = static_cast<t_Ssl>(static_cast<int8_t>(Store.ReadInteger("ssl", sslPrefer) & 0xFF));
    Pw = Decipher(Store.ReadString("pw", ""));
}

void PgSettings::Put() {
    Store.WriteString("hostadres", HostAdres);
    Store.WriteInteger("poort", Poort);
    Store.WriteString("dbnaam", DbNaam);
    Store.WriteString("user", User);
    Store.WriteInteger("ssl", Ssl);
    Store.WriteString("pw", Encipher(Pw));
}

AnsiString PgSettings::GetConnectionStr() const {
    AnsiString s = (HasLetter(HostAdres) ? "host=" : "hostaddr=") + ConnInfoValue(HostAdres);
    s += " port=" + IntToStr(Poort);
    s += " user=" + ConnInfoValue(User);
    if (!Pw.IsEmpty()) s += " password=" + ConnInfoValue(Pw);
    s += " dbname=" + ConnInfoValue(DbNaam);
    s += " sslmode=" + SslToString(Ssl);
    return s;
}

AnsiString PgSettings::SslToString(t_Ssl ssl) {
    switch (ssl) {
        case sslDisable:
            return "disable";
        case sslAllow:
            return "allow";
        case sslRequire:
            return "require";
        default:
            return "prefer";
    }
}

AnsiString PgSettings::CipherKey() {
    AnsiString key = kDefaultKey;
    ztlib::ZtRegistry reg;
    if (reg.OpenKey(HKEY_LOCAL_MACHINE, "Software\\" + ztlib::g_CompanyName, KEY_READ))
        reg.ReadString("PgSleutel", key);
    return key;
}

AnsiString PgSettings::Encipher(const AnsiString& password) {
    std::string clear = password.str();
    if (clear.size() % kBlock != 0) clear.append(kBlock - clear.size() % kBlock, ' ');
    return AnsiString(ZltCrypt::StringToHex(ZltCrypt::AesEncrypt(CipherKey().str(), clear)));
}

AnsiString PgSettings::Decipher(const AnsiString& stored) {
    if (stored.IsEmpty()) return AnsiString();
    std::string clear = ZltCrypt::AesDecrypt(CipherKey().str(), ZltCrypt::HexToString(stored.str()));
    const size_t zero = clear.find('\0');
    if (zero != std::string::npos) clear.erase(zero);
    while (!clear.empty() && static_cast<unsigned char>(clear.back()) <= 32) clear.pop_back();
    return AnsiString(clear);
}

}  // namespace ZeltoPostgres

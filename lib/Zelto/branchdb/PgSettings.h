#pragma once
// What it takes to reach one PostgreSQL database (server, port, database,
// user, password, SSL mode), kept as six keys of any settings store and turned
// into a libpq connection string. A plain value: callers make one on the
// stack for each read or write.
//
// The store never holds the password in clear: "pw" holds the hexadecimal
// text of its AES encryption under the installation's cipher key (see
// CipherKey), the clear text filled up with blanks to whole blocks of 16.
#include <cstdint>

#include "Zelto/settings/Settings.h"
#include "rtl/AnsiString.h"

namespace ZeltoPostgres {

class PgSettings {
public:
    // The SSL mode as stored under "ssl". Any other value reads as prefer.
    enum t_Ssl : int8_t { sslDisable = 0, sslAllow = 1, sslPrefer = 2, sslRequire = 3 };

    explicit PgSettings(ztlib::AbstractSettings& store);

    // Reads "hostadres", "poort", "dbnaam", "user", "ssl" and "pw", in this
    // order. A "pw" that is not the hex text of whole cipher blocks throws,
    // after the fields before it have been set.
    void Get();
    // Writes the same six keys; the password is always enciphered, an empty
    // one too.
    void Put();
    // host= for a name with a letter, hostaddr= for a numeric address (also
    // an empty one), then port, user, password (only when set), dbname and
    // sslmode. A value that is empty or holds a blank, a quote or a backslash
    // is quoted and escaped as libpq reads it, so no value can end early or
    // add a keyword of its own.
    AnsiString GetConnectionStr() const;

    static AnsiString SslToString(t_Ssl ssl);

    // The cipher key of the stored passwords: value "PgSleutel" of the
    // machine key "Software\<company>", the same for every program of the
    // installation; B82E4C07D15A96F3E0C8D4A71B53F62E when absent.
    static AnsiString CipherKey();
    // The enciphered form written under "pw", and back. Decipher throws for
    // a text that is not the hex text of whole cipher blocks.
    static AnsiString Encipher(const AnsiString& password);
    static AnsiString Decipher(const AnsiString& stored);

    AnsiString HostAdres;
    int32_t Poort;
    AnsiString DbNaam;
    AnsiString User;
    AnsiString Pw;
    t_Ssl Ssl;
    ztlib::AbstractSettings& Store;
};

// One value of a libpq connection string, exactly as libpq reads it back:
// unchanged when that is safe, otherwise between single quotes with every
// quote and backslash escaped.
AnsiString ConnInfoValue(const AnsiString& value);

}  // namespace ZeltoPostgres

#include "Zelto/articles/Ean13.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "Zelto/admin/Administratie.h"
#include "system/FileIo.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

constexpr int kStandaardPrefix = 9231;

// The first item of the prefix file as a whole number; 0 when the file holds
// none, kStandaardPrefix when it cannot be read.
int LeesPrefix() {
    std::string native, inhoud;
    if (!sys::MapPath(Administratie::Object()->Pad() + "\\pc_data.dat", native) ||
        !sys::ReadFile(native, inhoud))
        return kStandaardPrefix;
    const char* begin = inhoud.c_str();
    char* einde = nullptr;
    errno = 0;
    const long waarde = std::strtol(begin, &einde, 10);
    if (einde == begin || errno == ERANGE || waarde < INT_MIN || waarde > INT_MAX) return 0;
    return static_cast<int>(waarde);
}

}  // namespace

bool AddEan13CheckSum(AnsiString& code) {
    if (code.Length() != 12) return false;
    int som = 0;
    for (int i = 1; i <= 12; ++i) som += (code[i] - '0') * (i % 2 == 0 ? 3 : 1);
    // The sum of raw character values may be negative; the digit stays 0..9.
    const int rest = ((som % 10) + 10) % 10;
    code += static_cast<char>('0' + (10 - rest) % 10);
    return true;
}

AnsiString GenEan13Code(int prefix, int number, int digits) {
    if (prefix == 0) {
        prefix = LeesPrefix();
        if (prefix < 1000 || prefix > 9999) prefix = kStandaardPrefix;
    }
    AnsiString p(prefix);
    if (digits > 6) p = digits >= 10 ? AnsiString() : p.SubString(1, 10 - digits);
    AnsiString code = "25" + p + AnsiString().sprintf("%0*d", digits, number);
    AddEan13CheckSum(code);
    return code;
}

}  // namespace ztlib

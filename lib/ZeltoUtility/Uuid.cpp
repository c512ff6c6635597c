#include "ZeltoUtility/Uuid.h"

#include "rtl/Exception.h"

namespace ZeltoUtility {

Uuid::Uuid(const GUID& guid) : m_uuid(ConvertGuidToStr(guid)) {}

Uuid::Uuid(const AnsiString& text) {
    if (text.IsEmpty()) return;
    std::string digits;
    digits.reserve(32);
    for (char c : text.str()) {
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))
            digits += c;
        else if (c >= 'a' && c <= 'f')
            digits += static_cast<char>(c - 'a' + 'A');
    }
    if (digits.size() != 32) throw Exception("Ongeldige UUID");
    m_uuid = AnsiString(std::move(digits));
}

Uuid Uuid::Create() {
    GUID guid{};
    // Without random bytes every new identifier would be the same one, so this is not passed over.
    if (CreateGUID(guid) != 0) throw Exception("Kan geen nieuwe UUID maken");
    return Uuid(guid);
}

AnsiString Uuid::ConvertGuidToStr(const GUID& g) {
    AnsiString s;
    s.sprintf("%08X%04X%04X%02X%02X%02X%02X%02X%02X%02X%02X", static_cast<unsigned>(g.Data1),
              static_cast<unsigned>(g.Data2), static_cast<unsigned>(g.Data3), g.Data4[0], g.Data4[1],
              g.Data4[2], g.Data4[3], g.Data4[4], g.Data4[5], g.Data4[6], g.Data4[7]);
    return s;
}

}  // namespace ZeltoUtility

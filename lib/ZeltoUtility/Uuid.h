#pragma once
// A universally unique identifier in one canonical text form: 32 upper-case
// hexadecimal digits without separators, or the empty text for the null value.
// Keeping only that form lets values be compared, sorted and used as keys
// without parsing.
#include "rtl/AnsiString.h"
#include "rtl/Guid.h"

namespace ZeltoUtility {

class Uuid {
public:
    // The null identifier.
    Uuid() = default;
    Uuid(const GUID& guid);
    // Takes the hexadecimal digits of the text in order (upper-casing a-f) and
    // skips every other character. An empty text gives the null identifier; a
    // text with other than 32 digits raises Exception "Ongeldige UUID".
    Uuid(const AnsiString& text);

    // A new random identifier.
    static Uuid Create();
    static AnsiString ConvertGuidToStr(const GUID& guid);

    AnsiString ToString() const { return m_uuid; }
    bool IsNull() const { return m_uuid.IsEmpty(); }

    // Byte-wise on the texts, so the null identifier sorts first.
    bool operator<(const Uuid& rhs) const { return m_uuid < rhs.m_uuid; }
    bool operator==(const Uuid& rhs) const { return m_uuid == rhs.m_uuid; }
    bool operator!=(const Uuid& rhs) const { return !(m_uuid == rhs.m_uuid); }

private:
    AnsiString m_uuid;
};

}  // namespace ZeltoUtility

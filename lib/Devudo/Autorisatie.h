#pragma once
// The till's rights table of one employee: right key (a GUID text) to an
// allowed flag, kept in the text file "tolva001\autorNNN" of the
// administration. An allowed entry carries a check value bound to the number
// and the key, so an entry typed, altered or copied from another number's
// file reads back as refused. The check value is an unsalted MD5 whose
// chaining words start from the key's GUID bytes; stored files depend on it.
#include <cstdint>
#include <map>

#include "rtl/AnsiString.h"

namespace Devudo {

// The Windows GUID layout: Data1 and the two 16-bit fields little-endian.
#pragma pack(push, 1)
struct GUID {
    uint32_t Data1;
    uint16_t Data2;
    uint16_t Data3;
    uint8_t Data4[8];
};
#pragma pack(pop)
static_assert(sizeof(GUID) == 16);

class Autorisatie {
public:
    Autorisatie() = default;

    // Entries read replace those of the same key; others stay. A file that
    // cannot be opened leaves the table unchanged. A line over 127
    // characters raises the line reader's error, keeping what was read.
    void Inlezen(int32_t nr);
    // Replaces the file through a temporary file and a rename; raises
    // EWriteError when it cannot be written, leaving the old file as it was.
    void Opslaan(int32_t nr) const;
    static void Verwijder(int32_t nr);

    bool Get(const AnsiString& key) const;
    void Set(const AnsiString& key, bool allowed);

    // 32 lowercase hex digits; empty when the key is not a GUID text.
    static AnsiString MaakValue(const AnsiString& key, int32_t nr);
    // Fields are read as by strtol base 16 on fixed positions: the eight
    // bytes come from the pairs at 21-22 .. 35-36, so the hyphen at 25 reads
    // as a minus sign for byte 2 and position 37 is unused. Letters beyond
    // "f" pass the check and stop their field's conversion.
    static bool GuidStrToBin(const AnsiString& text, GUID& guid);
    static AnsiString FileNaam(int32_t nr);
    static bool GetDefault(const AnsiString& key);

    // Keys allowed by default, ended by a null entry: only the automatic
    // opening of the cash drawer after a sale.
    static const char* const s_DefaultTrue[];

    const std::map<AnsiString, bool>& Items() const { return m_Items; }

private:
    std::map<AnsiString, bool> m_Items;
};

}  // namespace Devudo

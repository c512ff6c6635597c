// Ini files: any bytes as a file, read through every typed reader, and
// entries cut from the input written and read back. The first byte steers
// the writes; the input up to the first NUL is the file, then NUL-separated
// section, key and value triples to write.
#include <fstream>
#include <string>
#include <vector>

#include "rtl/Exception.h"
#include "system/IniFiles.h"
#include "testsupport/FuzzTarget.h"

namespace {

std::vector<std::string> Split(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t nul = s.find('\0', start);
        parts.push_back(s.substr(start, nul == std::string::npos ? std::string::npos : nul - start));
        if (nul == std::string::npos) return parts;
        start = nul + 1;
    }
}

bool Trimmed(const std::string& s) {
    return s.empty() ||
           (static_cast<unsigned char>(s.front()) > ' ' && static_cast<unsigned char>(s.back()) > ' ');
}

std::string Trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

}  // namespace

ZT_FUZZ_TARGET(inifile) {
    if (size < 1) return;
    const uint8_t steer = data[0];
    const std::vector<std::string> parts =
        Split(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));

    // The file through the typed readers of the class.
    const std::string path = ztfuzz::ScratchDir() + "/fuzz.ini";
    std::ofstream(path, std::ios::binary | std::ios::trunc) << parts[0];
    TMemIniFile ini(path.c_str());
    TStringList sections, keys, values;
    ini.ReadSections(&sections);
    for (int s = 0; s < sections.Count && s < 16; ++s) {
        ini.ReadSection(sections[s], &keys);
        ini.ReadSectionValues(sections[s], &values);
        for (int k = 0; k < keys.Count && k < 16; ++k) {
            ini.ReadInteger(sections[s], keys[k], 0);
            ini.ReadBool(sections[s], keys[k], false);
            ini.ReadFloat(sections[s], keys[k], 0);
            ini.ReadDateTime(sections[s], keys[k], TDateTime(0.0));
        }
    }

    // Writes: refused, or read back as written from the saved text.
    sys::IniText text;
    text.Parse(parts[0]);
    text.stripQuotes = steer & 1;
    for (size_t i = 1; i + 2 < parts.size(); i += 3) {
        const std::string &section = parts[i], &key = parts[i + 1], &value = parts[i + 2];
        try {
            text.Set(section, key, value);
        } catch (const EIniFileException&) {
            continue;
        }
        if (!Trimmed(section) || !Trimmed(key) || text.stripQuotes) continue;
        sys::IniText back;
        back.Parse(text.Serialize());
        std::string got;
        ztfuzz::Require(back.Get(section, key, got), "a written key is missing after reading back");
        ztfuzz::Require(got == Trim(value), "a written value reads back changed");
    }
}

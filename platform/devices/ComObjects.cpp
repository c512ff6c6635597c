#include "devices/ComObjects.h"

#include <cstring>
#include <mutex>

#include "rtl/CodePage.h"

namespace dev {

namespace {

struct Klasse {
    GUID clsid;
    ComClassFactory factory;
};

std::mutex& Slot() {
    static std::mutex m;
    return m;
}

std::vector<Klasse>& Klassen() {
    static std::vector<Klasse> k;
    return k;
}

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

bool SameGuid(const GUID& a, const GUID& b) {
    return std::memcmp(&a, &b, sizeof(GUID)) == 0;
}

GUID GuidFromString(const std::string& text) {
    GUID g{};
    // {8-4-4-4-12}
    if (text.size() != 38 || text.front() != '{' || text.back() != '}') return g;
    std::string hex;
    for (size_t i = 1; i + 1 < text.size(); ++i) {
        const bool streep = i == 9 || i == 14 || i == 19 || i == 24;
        if (streep != (text[i] == '-')) return GUID{};
        if (!streep) {
            if (Hex(text[i]) < 0) return GUID{};
            hex += text[i];
        }
    }
    auto deel = [&](size_t from, size_t n) {
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v = v * 16 + static_cast<uint64_t>(Hex(hex[from + i]));
        return v;
    };
    g.Data1 = static_cast<uint32_t>(deel(0, 8));
    g.Data2 = static_cast<uint16_t>(deel(8, 4));
    g.Data3 = static_cast<uint16_t>(deel(12, 4));
    for (size_t i = 0; i < 8; ++i) g.Data4[i] = static_cast<uint8_t>(deel(16 + 2 * i, 2));
    return g;
}

void RegisterComClass(const GUID& clsid, ComClassFactory factory) {
    std::lock_guard hold(Slot());
    auto& k = Klassen();
    for (auto it = k.begin(); it != k.end(); ++it)
        if (SameGuid(it->clsid, clsid)) {
            k.erase(it);
            break;
        }
    if (factory) k.push_back({clsid, std::move(factory)});
}

std::shared_ptr<ComObject> CreateComObject(const GUID& clsid) {
    ComClassFactory factory;
    {
        std::lock_guard hold(Slot());
        for (const Klasse& k : Klassen())
            if (SameGuid(k.clsid, clsid)) factory = k.factory;
    }
    // Outside the lock: a factory may create further objects.
    return factory ? factory() : nullptr;
}

int32_t DispInt(const DispValue& value) {
    if (const int32_t* i = std::get_if<int32_t>(&value)) return *i;
    if (const bool* b = std::get_if<bool>(&value)) return *b ? 1 : 0;
    return 0;
}

std::string DispText(const DispValue& value) {
    if (const std::string* s = std::get_if<std::string>(&value)) return *s;
    if (const std::u16string* w = std::get_if<std::u16string>(&value)) return rtl::WideToAnsi(*w);
    if (const int32_t* i = std::get_if<int32_t>(&value)) return std::to_string(*i);
    return "";
}

bool DispBool(const DispValue& value) {
    return DispInt(value) != 0;
}

}  // namespace dev

#include "Zelto/text/ZltFormat.h"

#include <cctype>
#include <climits>
#include <mutex>
#include <shared_mutex>
#include <string>

#include "Zelto/translation/Taal.h"
#include "rtl/SysUtils.h"

namespace {

struct AliasTable {
    std::shared_mutex mutex;
    t_WoordAliassen aliases;
};

AliasTable& Aliases() {
    static AliasTable* table = new AliasTable;  // formatted from static destructors too
    return *table;
}

// A whole-name decimal integer: optional sign, then digits only, in 32 bits.
bool ParseNumber(const std::string& name, long long& value) {
    size_t i = 0;
    bool negative = false;
    if (i < name.size() && (name[i] == '+' || name[i] == '-')) negative = name[i++] == '-';
    if (i == name.size()) return false;
    long long v = 0;
    for (; i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
        v = v * 10 + (name[i] - '0');
        if (v > static_cast<long long>(INT_MAX) + 1) return false;  // beyond 32 bits: no number
    }
    value = negative ? -v : v;
    return value >= INT_MIN && value <= INT_MAX;
}

bool LookUpAlias(const std::string& name, std::string& value) {
    AliasTable& t = Aliases();
    std::shared_lock lock(t.mutex);
    if (t.aliases.empty()) return false;
    auto it = t.aliases.find(AnsiLowerCase(name));
    if (it == t.aliases.end()) return false;
    value = it->second.str();
    if (!name.empty() && name[0] >= 'A' && name[0] <= 'Z' && !value.empty())
        value = AnsiUpperCase(value.substr(0, 1)).str() + value.substr(1);
    return true;
}

}  // namespace

ZltFormat::operator AnsiString() const {
    std::string s = m_Format.str();
    // 0-based i here; the placeholder rules read the same. Everything before
    // `scanned` came from an inserted value and is never looked at again.
    size_t i = 0;
    size_t scanned = 0;
    while (i < s.size()) {
        if (s[i] != '{') {
            ++i;
            continue;
        }
        if (i + 1 < s.size() && s[i + 1] == '{') {
            ++i;
            continue;
        }
        if (i > scanned && s[i - 1] == '{') {
            // Second brace of a pair: the pair becomes one literal brace and
            // what follows is not read as a placeholder.
            s.erase(i, 1);
            continue;
        }
        const size_t start = i;
        if (s.size() - start - 1 < 2) {
            ++i;
            continue;
        }
        const size_t close = s.find('}', start + 1);
        if (close == std::string::npos) break;
        const std::string name = s.substr(start + 1, close - start - 1);
        i = close + 1;
        if (name.empty()) continue;

        std::string value;
        bool found = false;
        long long n;
        if (ParseNumber(name, n) && n >= 1 && n <= static_cast<long long>(m_Args.size())) {
            value = m_Args[static_cast<size_t>(n - 1)].str();
            found = true;
        } else {
            found = LookUpAlias(name, value);
        }
        if (!found) continue;
        s.replace(start, close - start + 1, value);
        i = start + value.size();
        scanned = i;
    }
    return s;
}

void _TAAL_ClearWoordAliassen() {
    AliasTable& t = Aliases();
    std::unique_lock lock(t.mutex);
    t.aliases.clear();
}

t_WoordAliassen _TAAL_GetWoordAliassen() {
    AliasTable& t = Aliases();
    std::shared_lock lock(t.mutex);
    return t.aliases;
}

void _TAAL_SetWoordAlias(const AnsiString& woord, const AnsiString& alias) {
    AliasTable& t = Aliases();
    std::unique_lock lock(t.mutex);
    t.aliases[woord] = alias;
}

namespace {

// The part of the message still to be searched, as a range of the message
// as given; markers are found in its lower-case twin at the same positions.
class Search {
public:
    explicit Search(const AnsiString& message) : text_(message.str()), lower_(LowerCase(message).str()) {}

    bool Contains(const std::string& marker) const { return lower_.find(marker) != std::string::npos; }

    // Finds marker in the remaining part; on success `before` is the trimmed
    // part before it and, when `advance`, the remainder becomes the trimmed
    // rest after it.
    bool Find(const std::string& marker, std::string* before = nullptr, bool advance = true) {
        size_t pos = lower_.find(marker, begin_);
        if (pos == std::string::npos || pos + marker.size() > end_) return false;
        if (before) *before = Trimmed(begin_, pos);
        if (advance) {
            begin_ = pos + marker.size();
            TrimRange();
        }
        return true;
    }
    // Only called with both ends inside the text.
    std::string Rest() const { return text_.substr(begin_, end_ - begin_); }

    void StartAfter(const std::string& marker) {
        begin_ = 0;
        end_ = text_.size();
        Find(marker);
    }

private:
    static bool Blank(char c) { return static_cast<unsigned char>(c) <= 32; }
    std::string Trimmed(size_t b, size_t e) const {
        while (b < e && Blank(text_[b])) ++b;
        while (e > b && Blank(text_[e - 1])) --e;
        return text_.substr(b, e - b);
    }
    void TrimRange() {
        while (begin_ < end_ && Blank(text_[begin_])) ++begin_;
        while (end_ > begin_ && Blank(text_[end_ - 1])) --end_;
    }

    std::string text_;
    std::string lower_;
    size_t begin_ = 0;
    size_t end_ = 0;
};

const std::string DQ = "\"";

}  // namespace

AnsiString _TAAL_MakeReadable(const AnsiString& message) {
    Search s(message);
    std::string part;

    if (s.Contains("could not translate host name " + DQ)) {
        s.StartAfter("could not translate host name " + DQ);
        AnsiString r = _TAAL("Het adres van de server kan niet worden bepaald.");
        if (s.Find(DQ + " to address:", &part) && !part.empty())
            r = ZltFormat(_TAAL("Het adres van de server (" + DQ + "{1}" + DQ + ") kan niet worden bepaald."))
                << part;
        if (s.Find("unknown server error", nullptr, false)) return r + " " + _TAAL("Onbekende server.");
        if (s.Find("unknown host", nullptr, false)) return r + " " + _TAAL("Onbekend adres.");
        std::string rest = s.Rest();
        return rest.empty() ? r : r + " [" + rest + "]";
    }

    if (s.Contains("could not connect to server")) {
        s.StartAfter("could not connect to server");
        AnsiString r = _TAAL("Kan niet verbinden met de server.");
        if (s.Find("network is unreachable")) r = _TAAL("Het netwerk is onbereikbaar.");
        if (s.Find("connection refused")) r = _TAAL("De verbinding is geweigerd.");
        if (s.Find("connection timed out"))
            r = _TAAL("Het maken van de verbinding duurt te lang (time-out).");
        if (s.Find("is the server running on host " + DQ)) {
            AnsiString q = _TAAL("Draait de server?");
            std::string host, port;
            if (s.Find(DQ + " and accepting", &host)) {
                if (!host.empty()) q = ZltFormat(_TAAL("Draait de server op adres {1}?")) << host;
                if (s.Find("connections on port ")) {
                    s.Find("?", &port, false);
                    if (!host.empty() && !port.empty())
                        q = ZltFormat(_TAAL("Draait de server op adres {1} en accepteert deze "
                                            "TCP/IP-verbindingen op poort {2}?"))
                            << host << port;
                    else if (!port.empty())
                        q = ZltFormat(_TAAL("Accepteert de server TCP/IP-verbindingen op poort {1}?"))
                            << port;
                }
            }
            r = r + "\n\n" + q;
        }
        return r;
    }

    if (s.Contains("fatal:  database " + DQ)) {
        s.StartAfter("fatal:  database " + DQ);
        AnsiString r = _TAAL("De database bestaat niet.");
        if (s.Find(DQ + " does not exist", &part) && !part.empty())
            r = ZltFormat(_TAAL("De database (" + DQ + "{1}" + DQ + ") bestaat niet.")) << part;
        return r;
    }

    if (s.Contains("fatal:  password authentication failed for user " + DQ)) {
        s.StartAfter("fatal:  password authentication failed for user " + DQ);
        AnsiString r = _TAAL("Het gebruikte wachtwoord is niet geldig.");
        if (s.Find(DQ, &part) && !part.empty())
            r = ZltFormat(
                    _TAAL("Het gebruikte wachtwoord voor gebruiker " + DQ + "{1}" + DQ + " is niet geldig."))
                << part;
        return r;
    }

    return message;
}

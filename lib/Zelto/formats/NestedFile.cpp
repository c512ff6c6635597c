#include "Zelto/formats/NestedFile.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>

#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

bool IsLetter(int c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(int c) {
    return c >= '0' && c <= '9';
}

void CheckName(const AnsiString& name) {
    const std::string& s = name.str();
    if (s.empty()) throw Exception(_TAAL("Geen naam"));
    if (!IsLetter(static_cast<unsigned char>(s[0]))) throw Exception(_TAAL("Ongeldige naam"));
    for (char c : s)
        if (!IsLetter(static_cast<unsigned char>(c)) && !IsDigit(static_cast<unsigned char>(c)))
            throw Exception(_TAAL("Ongeldige naam"));
}

[[noreturn]] void Fail(const char* text, int line) {
    throw Exception(ZltFormat(_TAAL(text)) << IntToStr(line));
}
[[noreturn]] void Fail(const char* text) {
    throw Exception(_TAAL(text));
}

// At most 15 significant digits, always with a "." and never with an
// exponent, which the reader does not know: what is written reads back as
// the same text.
std::string DoubleText(double v) {
    char buf[64];
    // d.dddddddddddddde[+-]x: the digits rounded to 15, then placed by hand.
    auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
    const std::string sci(buf, r.ptr);
    const size_t e = sci.find('e');
    std::string digits = sci.substr(0, 1) + sci.substr(2, e - 2);
    const int exponent = std::stoi(sci.substr(e + 1));
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    std::string s = std::signbit(v) ? "-" : "";
    if (exponent < 0) {
        s += "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
    } else {
        const size_t integer = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= integer)
            s += digits + std::string(integer - digits.size(), '0') + ".0";
        else
            s += digits.substr(0, integer) + "." + digits.substr(integer);
    }
    return s;
}

// Deeper groups are refused on reading and on writing: no layout or settings
// file comes near, and every walk over a tree stays bounded.
constexpr int kMaxDepth = 256;

}  // namespace

// ---- values ---------------------------------------------------------------

NestedFile::Value::Value(const AnsiString& name) {
    CheckName(name);
    m_Name = name;
}

NestedFile::Value::~Value() = default;

void NestedFile::Value::SetName(const AnsiString& name) {
    CheckName(name);
    m_Name = name;
}

std::ostream& NestedFile::Value::WriteLine(std::ostream& out, int depth, const std::string& contents) const {
    out << std::string(static_cast<size_t>(4 * (depth < 0 ? 0 : depth)), ' ') << m_Name.str() << " = "
        << contents << ";\r\n";
    return out;
}

std::ostream& NestedFile::IntegerValue::Opslaan(std::ostream& out, int depth) const {
    return WriteLine(out, depth, std::to_string(m_Value));
}
AnsiString NestedFile::IntegerValue::AsString() const {
    return IntToStr(m_Value);
}

NestedFile::DoubleValue::DoubleValue(const AnsiString& name, double value) : Value(name), m_Value(value) {
    // The file knows no infinity nor NaN: such a value could never be read back.
    if (!std::isfinite(value)) Fail("Ongeldig getal");
}

std::ostream& NestedFile::DoubleValue::Opslaan(std::ostream& out, int depth) const {
    return WriteLine(out, depth, DoubleText(m_Value));
}
AnsiString NestedFile::DoubleValue::AsString() const {
    return FloatToStr(m_Value);
}

std::ostream& NestedFile::TextValue::Opslaan(std::ostream& out, int depth) const {
    const std::string& s = m_Value.str();
    std::string q = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '"')
            q += "\\\"";
        else if (c == '\\')
            q += "\\\\";
        else if (c == '\n')
            q += "\\n";
        else if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
            q += "\\n", ++i;
        else
            q += c;
    }
    q += '"';
    return WriteLine(out, depth, q);
}

std::ostream& NestedFile::IdValue::Opslaan(std::ostream& out, int depth) const {
    return WriteLine(out, depth, m_Value.str());
}

std::ostream& NestedFile::SetValue::Opslaan(std::ostream& out, int depth) const {
    if (m_Value.empty()) return out;
    std::string s = "( ";
    for (size_t i = 0; i < m_Value.size(); ++i) {
        if (i) s += ", ";
        s += m_Value[i].str();
    }
    s += " )";
    return WriteLine(out, depth, s);
}

AnsiString NestedFile::SetValue::AsString() const {
    std::string s = "(";
    for (size_t i = 0; i < m_Value.size(); ++i) {
        if (i) s += ", ";
        s += m_Value[i].str();
    }
    return s + ")";
}

// ---- groups ---------------------------------------------------------------

NestedFile::Group::Group(const AnsiString& name) {
    CheckName(name);
    m_Name = name;
}

// Copying, destroying and writing walk the tree with a list of their own
// instead of the call stack, so no depth of groups overflows it.
NestedFile::Group::Group(const Group& other) : m_Name(other.m_Name), m_Parent(other.m_Parent) {
    std::vector<std::pair<const Group*, Group*>> todo{{&other, this}};
    while (!todo.empty()) {
        const auto [from, to] = todo.back();
        todo.pop_back();
        for (const auto& v : from->m_Values) to->m_Values.emplace_back(v->Clone());
        for (const auto& g : from->m_Groups) {
            auto copy = std::make_unique<Group>(g->m_Name);
            copy->m_Parent = to;
            todo.emplace_back(g.get(), copy.get());
            to->m_Groups.push_back(std::move(copy));
        }
    }
}

NestedFile::Group::~Group() {
    std::vector<std::unique_ptr<Group>> pending = std::move(m_Groups);
    while (!pending.empty()) {
        std::unique_ptr<Group> g = std::move(pending.back());
        pending.pop_back();
        for (auto& child : g->m_Groups) pending.push_back(std::move(child));
        g->m_Groups.clear();
    }
}

void NestedFile::Group::SetName(const AnsiString& name) {
    CheckName(name);
    m_Name = name;
}

NestedFile::Group* NestedFile::Group::Descent() const {
    return m_Groups.empty() ? nullptr : m_Groups.front().get();
}

NestedFile::Group* NestedFile::Group::NextGroup(const Group* child) const {
    for (size_t i = 0; i < m_Groups.size(); ++i)
        if (m_Groups[i].get() == child) return i + 1 < m_Groups.size() ? m_Groups[i + 1].get() : nullptr;
    return nullptr;
}

void NestedFile::Group::AddGroup(Group* group) {
    if (!group) return;
    group->m_Parent = this;
    m_Groups.emplace_back(group);
}

void NestedFile::Group::AddValue(Value* value) {
    if (value) m_Values.emplace_back(value);
}

void NestedFile::Group::DelGroup(Group* group) {
    for (auto it = m_Groups.begin(); it != m_Groups.end(); ++it) {
        if (it->get() == group) {
            m_Groups.erase(it);
            return;
        }
    }
}

void NestedFile::Group::DelValue(const AnsiString& name) {
    for (auto it = m_Values.begin(); it != m_Values.end(); ++it) {
        if ((*it)->GetName() == name) {
            m_Values.erase(it);
            return;
        }
    }
}

NestedFile::Group* NestedFile::Group::GetGroup(const AnsiString& name) const {
    for (const auto& g : m_Groups)
        if (g->m_Name == name) return g.get();
    return nullptr;
}

NestedFile::Value* NestedFile::Group::GetValue(const AnsiString& name) const {
    for (const auto& v : m_Values)
        if (v->GetName() == name) return v.get();
    return nullptr;
}

namespace {
template <class Kind, class Out>
bool GetAs(const NestedFile::Group& g, const AnsiString& name, Out& out) {
    const auto* v = dynamic_cast<const Kind*>(g.GetValue(name));
    if (!v) return false;
    out = v->GetValue();
    return true;
}
}  // namespace

bool NestedFile::Group::GetTextValue(const AnsiString& name, AnsiString& out) const {
    return GetAs<TextValue>(*this, name, out);
}
bool NestedFile::Group::GetIdValue(const AnsiString& name, AnsiString& out) const {
    return GetAs<IdValue>(*this, name, out);
}
bool NestedFile::Group::GetIntegerValue(const AnsiString& name, int& out) const {
    return GetAs<IntegerValue>(*this, name, out);
}
bool NestedFile::Group::GetDoubleValue(const AnsiString& name, double& out) const {
    return GetAs<DoubleValue>(*this, name, out);
}
bool NestedFile::Group::GetSetValue(const AnsiString& name, std::vector<AnsiString>& out) const {
    return GetAs<SetValue>(*this, name, out);
}

NestedFile::Value* NestedFile::Group::GetValueByIdx(int index) const {
    if (index < 0 || index >= static_cast<int>(m_Values.size())) return nullptr;
    return m_Values[static_cast<size_t>(index)].get();
}

std::ostream& NestedFile::Group::Opslaan(std::ostream& out, int depth) const {
    depth = depth < 0 ? 0 : depth;
    struct Frame {
        const Group* group;
        size_t next;  // the child to write next
    };
    // Checked before anything is written: the reader would refuse the text.
    {
        std::vector<std::pair<const Group*, int>> todo{{this, 0}};
        while (!todo.empty()) {
            const auto [g, d] = todo.back();
            todo.pop_back();
            if (d >= kMaxDepth) Fail("Groepen te diep genest");
            for (const auto& c : g->m_Groups) todo.emplace_back(c.get(), d + 1);
        }
    }
    auto indent = [](size_t level) { return std::string(4 * level, ' '); };
    std::vector<Frame> stack{{this, 0}};
    out << indent(static_cast<size_t>(depth)) << m_Name.str() << " {\r\n";
    for (const auto& v : m_Values) v->Opslaan(out, depth + 1);
    while (!stack.empty()) {
        Frame& top = stack.back();
        const size_t level = static_cast<size_t>(depth) + stack.size() - 1;
        if (top.next < top.group->m_Groups.size()) {
            const Group* child = top.group->m_Groups[top.next++].get();
            out << indent(level + 1) << child->m_Name.str() << " {\r\n";
            for (const auto& v : child->m_Values) v->Opslaan(out, static_cast<int>(level) + 2);
            stack.push_back({child, 0});
        } else {
            out << indent(level) << "}\r\n";
            stack.pop_back();
        }
    }
    return out;
}

// ---- reading ----------------------------------------------------------------

// One character at a time from a stream or a buffered file, with one
// character of push-back. Every byte value is an ordinary character.
class NestedFile::Source {
public:
    explicit Source(std::istream* in) : in_(in) {}
    explicit Source(FILE* file) : file_(file) {}
    int Get() {
        if (pushed_ >= 0) {
            int c = pushed_;
            pushed_ = -1;
            return c;
        }
        if (in_) {
            auto c = in_->get();
            return c == std::char_traits<char>::eof() ? EOF : static_cast<unsigned char>(c);
        }
        int c = std::fgetc(file_);
        return c == EOF ? EOF : static_cast<unsigned char>(c);
    }
    void Unget(int c) {
        if (c != EOF) pushed_ = c;
    }
    // The character read ahead and not consumed, or EOF.
    int Pushed() const { return pushed_; }

private:
    std::istream* in_ = nullptr;
    FILE* file_ = nullptr;
    int pushed_ = -1;
};

int NestedFile::NextToken(std::istream& in) {
    Source s(&in);
    int t = NextToken(s);
    // Give back a character read ahead, so a caller can go on with the stream.
    if (int c = s.Pushed(); c != EOF) in.putback(static_cast<char>(c));
    return t;
}

int NestedFile::NextToken(FILE* file) {
    Source s(file);
    int t = NextToken(s);
    if (int c = s.Pushed(); c != EOF) std::ungetc(c, file);
    return t;
}

int NestedFile::NextToken(Source& src) {
    int c;
    for (;;) {
        c = src.Get();
        if (c == EOF) return tkEndOfData;
        if (c == ' ' || c == '\t' || c == '\r') continue;
        if (c == '\n') {
            ++m_LineNr;
            continue;
        }
        if (c != '/') break;
        int next = src.Get();
        if (next == '/') {
            for (;;) {
                c = src.Get();
                if (c == EOF) return tkError;
                if (c == '\n') break;
            }
            ++m_LineNr;
        } else if (next == '*') {
            int prev = 0;
            for (;;) {
                c = src.Get();
                if (c == EOF) return tkError;
                if (c == '\n') ++m_LineNr;
                if (prev == '*' && c == '/') break;
                prev = c;
            }
        } else {
            src.Unget(next);
            return tkError;
        }
    }

    if (IsLetter(c)) {
        std::string name(1, static_cast<char>(c));
        for (;;) {
            c = src.Get();
            if (c == EOF) return tkError;  // a name is always followed by something
            if (!IsLetter(c) && !IsDigit(c)) break;
            name += static_cast<char>(c);
        }
        src.Unget(c);
        m_Text = name;
        return tkName;
    }

    if (IsDigit(c) || c == '+' || c == '-') {
        const bool negative = c == '-';
        double value = IsDigit(c) ? c - '0' : 0.0;
        bool point = false;
        double p = 10.0;
        for (;;) {
            c = src.Get();
            if (c == EOF) return tkError;
            if (c == '.') {
                point = true;
            } else if (IsDigit(c)) {
                if (point) {
                    value += (c - '0') / p;
                    p *= 10.0;
                } else {
                    value = value * 10.0 + (c - '0');
                }
            } else {
                break;
            }
        }
        src.Unget(c);
        if (negative) value = -value;
        if (point) {
            // Too many digits read as infinity, which no file may hold.
            if (!std::isfinite(value)) return tkError;
            m_Double = value;
            return tkDouble;
        }
        // Out of 32 bits a conversion has no defined result; the platform's
        // "integer indefinite" is what the stored files met before.
        const double truncated = std::trunc(value);
        m_Integer = (truncated >= INT_MIN && truncated <= INT_MAX) ? static_cast<int>(truncated) : INT_MIN;
        return tkInteger;
    }

    if (c == '"') {
        std::string text;
        for (;;) {
            c = src.Get();
            if (c == EOF) return tkError;
            if (c == '\\') {
                c = src.Get();
                if (c == EOF) return tkError;
                if (c == 'n')
                    text += "\r\n";
                else
                    text += static_cast<char>(c);
            } else if (c == '"') {
                // Adjacent texts join into one.
                do {
                    c = src.Get();
                    if (c == '\n') ++m_LineNr;
                } while (c == ' ' || c == '\t' || c == '\r' || c == '\n');
                if (c == '"') continue;
                src.Unget(c);
                m_Text = text;
                return tkText;
            } else {
                text += static_cast<char>(c);
            }
        }
    }

    switch (c) {
        case '{':
            return tkOpenGroup;
        case '}':
            return tkCloseGroup;
        case ';':
            return tkEndValue;
        case '=':
            return tkAssign;
        case '(':
            return tkOpenSet;
        case ')':
            return tkCloseSet;
        case ',':
            return tkSetSeparator;
        default:
            return tkError;
    }
}

NestedFile::~NestedFile() {
    delete m_Top;
}

void NestedFile::Inlezen(std::istream& in) {
    Source s(&in);
    Read(s);
}

void NestedFile::Inlezen(FILE* file) {
    Source s(file);
    Read(s);
}

void NestedFile::Read(Source& src) {
    delete m_Top;
    m_Top = nullptr;
    m_LineNr = 1;
    Group* current = nullptr;
    int depth = 0;
    // An error token is reported as such wherever it stands, also where a
    // value or a separator was expected.
    auto next = [&] {
        int t = NextToken(src);
        if (t == tkError) Fail("Fout op regel: {1}", m_LineNr);
        return t;
    };

    for (;;) {
        int token = next();
        switch (token) {
            case tkEndOfData:
                if (!current) return;
                Fail("Fout in layout bestand, haken niet in balans.");
            case tkCloseGroup:
                if (!current) Fail("Te veel rechter haken regel: {1}", m_LineNr);
                current = current->Ascent();
                --depth;
                break;
            case tkName: {
                const AnsiString name = m_Text;
                token = next();
                if (token == tkOpenGroup) {
                    if (++depth > kMaxDepth) Fail("Fout op regel: {1}", m_LineNr);
                    if (!m_Top) {
                        m_Top = new Group(name);
                        current = m_Top;
                    } else if (current) {
                        auto* g = new Group(name);
                        current->AddGroup(g);
                        current = g;
                    } else {
                        Fail("Onverwachte data na eind van data structuur.");
                    }
                } else if (token == tkAssign) {
                    if (!current) Fail("Onverwachte data na eind van data structuur.");
                    std::unique_ptr<Value> value;
                    switch (next()) {
                        case tkText:
                            value = std::make_unique<TextValue>(name, m_Text);
                            break;
                        case tkInteger:
                            value = std::make_unique<IntegerValue>(name, m_Integer);
                            break;
                        case tkDouble:
                            value = std::make_unique<DoubleValue>(name, m_Double);
                            break;
                        case tkName:
                            value = std::make_unique<IdValue>(name, m_Text);
                            break;
                        case tkOpenSet: {
                            auto set = std::make_unique<SetValue>(name);
                            for (;;) {
                                if (next() != tkName) Fail("Onverwacht token op regel: {1}", m_LineNr);
                                set->Add(m_Text);
                                int t = next();
                                if (t == tkCloseSet) break;
                                if (t != tkSetSeparator) Fail("Onverwacht token op regel: {1}", m_LineNr);
                            }
                            value = std::move(set);
                            break;
                        }
                        default:
                            Fail("Overwacht token op regel: {1}", m_LineNr);
                    }
                    current->AddValue(value.release());
                    if (next() != tkEndValue)
                        Fail("Fout in layout bestand, puntkomma verwacht, regel: {1}", m_LineNr);
                } else {
                    Fail("Overwacht token op regel: {1}", m_LineNr);
                }
                break;
            }
            default:
                break;  // stray tokens between statements are skipped
        }
    }
}

void NestedFile::Opslaan(std::ostream& out) const {
    if (m_Top) m_Top->Opslaan(out, 0);
}

}  // namespace ztlib

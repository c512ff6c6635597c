#include "system/IniFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <iterator>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "rtl/SysUtils.h"
#include "system/FileIo.h"
#include "system/FileStamp.h"
#include "system/Paths.h"
#include "system/Sync.h"

namespace {

std::string TrimWs(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
    while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
    return s.substr(b, e - b);
}

// What one line is: a section header, a key line, or neither.
struct LineInfo {
    enum { Other, Header, Key } kind = Other;
    std::string name;   // section or key
    std::string value;  // key lines
};

LineInfo Classify(const std::string& line) {
    LineInfo info;
    std::string t = TrimWs(line);
    if (t.empty() || t[0] == ';') return info;
    if (t[0] == '[') {
        size_t close = t.find(']');
        if (close != std::string::npos) {
            info.kind = LineInfo::Header;
            info.name = TrimWs(t.substr(1, close - 1));
        }
        return info;
    }
    size_t eq = t.find('=');
    if (eq == std::string::npos) return info;
    info.kind = LineInfo::Key;
    info.name = TrimWs(t.substr(0, eq));
    info.value = TrimWs(t.substr(eq + 1));
    return info;
}

std::string Unquote(const std::string& v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        return v.substr(1, v.size() - 2);
    return v;
}

// The file's bytes; a missing file reads as empty, any other failure is
// reported, so a writer never replaces a file it could not read.
bool ReadExisting(const std::string& native, std::string& out) {
    out.clear();
    return sys::ReadFile(native, out) || errno == ENOENT;
}

[[noreturn]] void WriteError(const AnsiString& fileName) {
    throw EIniFileException(AnsiString("Kan niet schrijven naar " + fileName.str()));
}

void Fill(TStrings* list, const std::vector<std::string>& items) {
    if (!list) return;
    list->BeginUpdate();
    list->Clear();
    for (const auto& s : items) list->Add(AnsiString(s));
    list->EndUpdate();
}

}  // namespace

namespace sys {

void IniText::Section::IndexKeys() {
    keys.clear();
    for (size_t i = 0; i < lines.size(); ++i) {
        LineInfo li = Classify(lines[i]);
        if (li.kind == LineInfo::Key) keys.emplace(FileNameKey(li.name), i);  // the first one wins
    }
}

IniText::IniText() {
    sections_.emplace_back();  // the lines before the first header
}

void IniText::AddSection(std::string name, std::vector<std::string> lines) {
    Section& s = sections_.emplace_back();
    s.name = std::move(name);
    s.lines = std::move(lines);
    s.IndexKeys();
    index_[FileNameKey(s.name)].push_back(std::prev(sections_.end()));
}

void IniText::Parse(const std::string& bytes) {
    sections_.clear();
    index_.clear();
    sections_.emplace_back();
    std::string name;
    std::vector<std::string> lines;
    bool header = false;
    auto finish = [&] {
        if (header) {
            AddSection(std::move(name), std::move(lines));
        } else {
            sections_.front().lines = std::move(lines);
            sections_.front().IndexKeys();
        }
        lines.clear();
    };
    size_t start = 0;
    while (start < bytes.size()) {
        size_t nl = bytes.find('\n', start);
        std::string line = bytes.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        LineInfo li = Classify(line);
        if (li.kind == LineInfo::Header) {
            finish();
            header = true;
            name = std::move(li.name);
        }
        lines.push_back(std::move(line));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    finish();
}

std::string IniText::Serialize() const {
    std::string out;
    for (const auto& s : sections_) {
        for (const auto& l : s.lines) {
            out += l;
            out += "\r\n";
        }
    }
    return out;
}

const IniText::Section* IniText::Find(const std::string& section) const {
    auto it = index_.find(FileNameKey(section));
    return it == index_.end() ? nullptr : &*it->second.front();
}

IniText::Section* IniText::Find(const std::string& section) {
    return const_cast<Section*>(std::as_const(*this).Find(section));
}

long IniText::FindKey(const Section& s, const std::string& key) const {
    auto it = s.keys.find(FileNameKey(key));
    return it == s.keys.end() ? -1 : static_cast<long>(it->second);
}

bool IniText::Get(const std::string& section, const std::string& key, std::string& value) const {
    const Section* s = Find(section);
    if (!s) return false;
    long k = FindKey(*s, key);
    if (k < 0) return false;
    value = Classify(s->lines[static_cast<size_t>(k)]).value;
    if (stripQuotes) value = Unquote(value);
    return true;
}

void IniText::CheckEntry(const std::string& section, const std::string& key, const std::string& value) {
    auto refuse = [](const std::string& what, const std::string& text) {
        throw EIniFileException(AnsiString("Ongeldige " + what + " voor een ini-bestand: \"" + text + "\""));
    };
    // Each would read back as another line, key or section than the one written.
    if (section.find_first_of("\r\n]") != std::string::npos) refuse("sectienaam", section);
    if (key.find_first_of("\r\n=") != std::string::npos) refuse("sleutel", key);
    const std::string k = TrimWs(key);
    if (!k.empty() && (k[0] == '[' || k[0] == ';')) refuse("sleutel", key);
    if (value.find_first_of("\r\n") != std::string::npos) refuse("waarde", value);
}

void IniText::Set(const std::string& section, const std::string& key, const std::string& value) {
    CheckEntry(section, key, value);
    std::string line = key + "=" + value;
    Section* s = Find(section);
    if (!s) {
        AddSection(TrimWs(section), {"[" + section + "]", std::move(line)});
        return;
    }
    long k = FindKey(*s, key);
    if (k >= 0) {
        s->lines[static_cast<size_t>(k)] = std::move(line);
        return;
    }
    // After the section's last key, before the blank lines that part it from
    // the next; only blank lines follow, so no indexed line moves.
    size_t at = s->lines.size();
    while (at > 1 && TrimWs(s->lines[at - 1]).empty()) --at;
    s->lines.insert(s->lines.begin() + static_cast<long>(at), std::move(line));
    s->keys.emplace(FileNameKey(TrimWs(key)), at);
}

bool IniText::DeleteKey(const std::string& section, const std::string& key) {
    Section* s = Find(section);
    if (!s || FindKey(*s, key) < 0) return false;
    const std::string folded = FileNameKey(key);
    std::erase_if(s->lines, [&](const std::string& l) {
        LineInfo li = Classify(l);
        return li.kind == LineInfo::Key && FileNameKey(li.name) == folded;
    });
    s->IndexKeys();
    return true;
}

bool IniText::EraseSection(const std::string& section) {
    auto it = index_.find(FileNameKey(section));
    if (it == index_.end()) return false;
    for (SectionList::iterator s : it->second) sections_.erase(s);
    index_.erase(it);
    return true;
}

bool IniText::HasSection(const std::string& section) const {
    return Find(section) != nullptr;
}

std::vector<std::string> IniText::Sections() const {
    std::vector<std::string> out;
    std::unordered_set<std::string> seen;
    for (auto s = std::next(sections_.begin()); s != sections_.end(); ++s)
        if (seen.insert(FileNameKey(s->name)).second) out.push_back(s->name);
    return out;
}

std::vector<std::pair<std::string, std::string>> IniText::Values(const std::string& section) const {
    std::vector<std::pair<std::string, std::string>> out;
    const Section* s = Find(section);
    if (!s) return out;
    for (size_t i = 1; i < s->lines.size(); ++i) {
        LineInfo li = Classify(s->lines[i]);
        if (li.kind != LineInfo::Key) continue;
        auto k = s->keys.find(FileNameKey(li.name));
        if (k != s->keys.end() && k->second == i)
            out.emplace_back(li.name, stripQuotes ? Unquote(li.value) : li.value);
    }
    return out;
}

std::vector<std::string> IniText::Keys(const std::string& section) const {
    std::vector<std::string> out;
    for (const auto& kv : Values(section)) out.push_back(kv.first);
    return out;
}

}  // namespace sys

// ------------------------------------------------------------ TCustomIniFile

TCustomIniFile::TCustomIniFile(const AnsiString& fileName) : FileName(fileName) {}
TCustomIniFile::~TCustomIniFile() = default;

bool TCustomIniFile::SectionExists(const AnsiString& Section) {
    TStringList keys;
    ReadSection(Section, &keys);
    if (keys.Count > 0) return true;
    TStringList sections;
    ReadSections(&sections);
    for (int i = 0; i < sections.Count; ++i) {
        if (sys::SameFileName(sections[i].str(), Section.str())) return true;
    }
    return false;
}

bool TCustomIniFile::ValueExists(const AnsiString& Section, const AnsiString& Ident) {
    TStringList keys;
    ReadSection(Section, &keys);
    for (int i = 0; i < keys.Count; ++i) {
        if (sys::SameFileName(keys[i].str(), Ident.str())) return true;
    }
    return false;
}

int TCustomIniFile::ReadInteger(const AnsiString& Section, const AnsiString& Ident, int Default) {
    int v;
    return TryStrToInt(ReadString(Section, Ident, ""), v) ? v : Default;
}

void TCustomIniFile::WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value) {
    WriteString(Section, Ident, IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default) {
    return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value) {
    WriteString(Section, Ident, Value ? "1" : "0");
}

// A value stored as text: the parsed text, or the default when the key is
// missing, empty or not of the type.
template <typename T, typename Parse>
T ReadParsed(TCustomIniFile& ini, const AnsiString& Section, const AnsiString& Ident, T Default,
             Parse parse) {
    AnsiString s = ini.ReadString(Section, Ident, "");
    T v;
    if (!s.IsEmpty() && parse(s, v)) return v;
    return Default;
}

double TCustomIniFile::ReadFloat(const AnsiString& Section, const AnsiString& Ident, double Default) {
    return ReadParsed(*this, Section, Ident, Default,
                      [](const AnsiString& s, double& v) { return TryStrToFloat(s, v); });
}

void TCustomIniFile::WriteFloat(const AnsiString& Section, const AnsiString& Ident, double Value) {
    WriteString(Section, Ident, FloatToStr(Value));
}

TDateTime TCustomIniFile::ReadDate(const AnsiString& Section, const AnsiString& Ident, TDateTime Default) {
    return ReadParsed(*this, Section, Ident, Default,
                      [](const AnsiString& s, TDateTime& v) { return TryStrToDate(s, v); });
}

void TCustomIniFile::WriteDate(const AnsiString& Section, const AnsiString& Ident, TDateTime Value) {
    WriteString(Section, Ident, DateToStr(Value));
}

TDateTime TCustomIniFile::ReadTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Default) {
    return ReadParsed(*this, Section, Ident, Default,
                      [](const AnsiString& s, TDateTime& v) { return TryStrToTime(s, v); });
}

void TCustomIniFile::WriteTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Value) {
    WriteString(Section, Ident, TimeToStr(Value));
}

TDateTime TCustomIniFile::ReadDateTime(const AnsiString& Section, const AnsiString& Ident,
                                       TDateTime Default) {
    return ReadParsed(*this, Section, Ident, Default,
                      [](const AnsiString& s, TDateTime& v) { return TryStrToDateTime(s, v); });
}

void TCustomIniFile::WriteDateTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Value) {
    WriteString(Section, Ident, DateTimeToStr(Value));
}

// ------------------------------------------------------------------ TIniFile

namespace {

// The text TIniFile last read of each file, with the file's stamp taken
// before reading: used while the file keeps that stamp (see FileStamp.h),
// so a read costs one stat until a writer, here or in another process,
// changes the file. A write of this process drops its file at once.
struct ReadTexts {
    std::mutex lock;
    std::unordered_map<std::string, std::pair<sys::FileStamp, std::shared_ptr<const sys::IniText>>> files;
};

ReadTexts& Texts() {
    static auto* t = new ReadTexts;
    return *t;
}

// Enough for the ini files of a program; past it the texts start over.
constexpr size_t kMaxTexts = 64;

void Forget(const std::string& native) {
    std::lock_guard<std::mutex> g(Texts().lock);
    Texts().files.erase(native);
}

}  // namespace

TIniFile::TIniFile(const AnsiString& fileName) : TCustomIniFile(fileName) {}
TIniFile::~TIniFile() = default;

std::shared_ptr<const sys::IniText> TIniFile::Load() const {
    std::string native;
    if (!sys::MapPath(FileName, native)) {
        auto empty = std::make_shared<sys::IniText>();
        empty->stripQuotes = true;
        return empty;
    }
    ReadTexts& texts = Texts();
    {
        std::lock_guard<std::mutex> g(texts.lock);
        auto it = texts.files.find(native);
        if (it != texts.files.end() && sys::Unchanged(it->second.first, native)) return it->second.second;
    }
    const sys::FileStamp stamp = sys::Stamp(native);
    auto t = std::make_shared<sys::IniText>();
    t->stripQuotes = true;
    std::string bytes;
    // A file that could not be read reads as empty this time, and is read again next time.
    if (!ReadExisting(native, bytes)) return t;
    t->Parse(bytes);
    std::lock_guard<std::mutex> g(texts.lock);
    if (texts.files.size() >= kMaxTexts) texts.files.clear();
    texts.files.insert_or_assign(native, std::make_pair(stamp, t));
    return t;
}

template <typename F>
void TIniFile::Change(F change) {
    std::string native;
    if (!sys::MapPath(FileName, native)) WriteError(FileName);
    // Lock the file itself; when another writer replaced it meanwhile, lock the new one.
    sys::UniqueFd fd;
    for (int attempt = 0; attempt < 100 && !fd; ++attempt) {
        fd.Reset(open(native.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
        if (!fd) WriteError(FileName);
        while (flock(fd.Get(), LOCK_EX) != 0 && errno == EINTR) {
        }
        struct stat held {
        }, now{};
        if (fstat(fd.Get(), &held) != 0 || stat(native.c_str(), &now) != 0 || held.st_ino != now.st_ino ||
            held.st_dev != now.st_dev)
            fd.Reset();
    }
    if (!fd) WriteError(FileName);
    // The locked descriptor is the current file: read through it, and refuse
    // to write over a file whose contents could not be read.
    std::string bytes;
    if (!sys::ReadAll(fd.Get(), bytes)) WriteError(FileName);
    sys::IniText t;
    t.Parse(bytes);
    const bool changed = change(t);
    // Whatever happens now, the file may differ from the text read before.
    Forget(native);
    if (changed && !sys::ReplaceFileAtomically(native, t.Serialize())) WriteError(FileName);
}

AnsiString TIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident,
                                const AnsiString& Default) {
    std::string v;
    return Load()->Get(Section.str(), Ident.str(), v) ? AnsiString(v) : Default;
}

void TIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value) {
    sys::IniText::CheckEntry(Section.str(), Ident.str(), Value.str());  // before the file is touched
    Change([&](sys::IniText& t) {
        t.Set(Section.str(), Ident.str(), Value.str());
        return true;
    });
}

void TIniFile::ReadSection(const AnsiString& Section, TStrings* Strings) {
    Fill(Strings, Load()->Keys(Section.str()));
}

void TIniFile::ReadSections(TStrings* Strings) {
    Fill(Strings, Load()->Sections());
}

void TIniFile::ReadSectionValues(const AnsiString& Section, TStrings* Strings) {
    std::vector<std::string> lines;
    for (const auto& [k, v] : Load()->Values(Section.str())) lines.push_back(k + "=" + v);
    Fill(Strings, lines);
}

void TIniFile::EraseSection(const AnsiString& Section) {
    Change([&](sys::IniText& t) { return t.EraseSection(Section.str()); });
}

void TIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident) {
    Change([&](sys::IniText& t) { return t.DeleteKey(Section.str(), Ident.str()); });
}

void TIniFile::UpdateFile() {}

// --------------------------------------------------------------- TMemIniFile

TMemIniFile::TMemIniFile(const AnsiString& fileName) : TCustomIniFile(fileName) {
    Rename(fileName, true);
}
TMemIniFile::~TMemIniFile() = default;

void TMemIniFile::Rename(const AnsiString& fileName, bool Reload) {
    const_cast<AnsiString&>(FileName) = fileName;
    if (!Reload) return;
    std::string native, bytes;
    text_ = sys::IniText{};
    if (sys::MapPath(fileName, native) && ReadExisting(native, bytes)) text_.Parse(bytes);
}

void TMemIniFile::Clear() {
    text_ = sys::IniText{};
}

void TMemIniFile::GetStrings(TStrings* List) {
    if (!List) return;
    List->SetTextStr(AnsiString(text_.Serialize()));
}

void TMemIniFile::SetStrings(TStrings* List) {
    if (!List) return;
    std::string all;
    for (int i = 0; i < List->Count; ++i) all += (*List)[i].str() + "\n";
    text_.Parse(all);
}

AnsiString TMemIniFile::ReadString(const AnsiString& Section, const AnsiString& Ident,
                                   const AnsiString& Default) {
    std::string v;
    return text_.Get(Section.str(), Ident.str(), v) ? AnsiString(v) : Default;
}

void TMemIniFile::WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value) {
    text_.Set(Section.str(), Ident.str(), Value.str());
}

void TMemIniFile::ReadSection(const AnsiString& Section, TStrings* Strings) {
    Fill(Strings, text_.Keys(Section.str()));
}

void TMemIniFile::ReadSections(TStrings* Strings) {
    Fill(Strings, text_.Sections());
}

void TMemIniFile::ReadSectionValues(const AnsiString& Section, TStrings* Strings) {
    std::vector<std::string> lines;
    for (const auto& [k, v] : text_.Values(Section.str())) lines.push_back(k + "=" + v);
    Fill(Strings, lines);
}

void TMemIniFile::EraseSection(const AnsiString& Section) {
    text_.EraseSection(Section.str());
}

void TMemIniFile::DeleteKey(const AnsiString& Section, const AnsiString& Ident) {
    text_.DeleteKey(Section.str(), Ident.str());
}

void TMemIniFile::UpdateFile() {
    std::string native;
    if (!sys::MapPath(FileName, native)) WriteError(FileName);
    // Replacing keeps the old file's permissions; a read-only file stays unwritten.
    if (access(native.c_str(), F_OK) == 0 && access(native.c_str(), W_OK) != 0) WriteError(FileName);
    Forget(native);
    if (!sys::ReplaceFileAtomically(native, text_.Serialize())) WriteError(FileName);
}

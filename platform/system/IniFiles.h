#pragma once
// Ini files (TIniFile, TMemIniFile).
//
// Format rules (both classes): "[section]" lines open sections, "key=value"
// lines hold values, names compare case-insensitively, the first of two equal
// sections or keys wins, ";" starts a comment line, bytes are Windows-1252 as
// they stand, lines are written with CR LF (LF alone is read too). Keys and
// values are trimmed. A missing file reads as empty, so every read gives its
// default. Integers are read in decimal or in hex with "$" or "0x".
//
// TIniFile writes every change to the file at once, under a lock of the file
// and through a temporary file and a rename, so a crash never leaves half a
// file. A read sees every change made before it, by this process or another:
// the text read last is kept only while the file keeps its stamp (see
// system/FileStamp.h). It drops one pair of quotes around a value. A refused write raises
// EIniFileException.
//
// TMemIniFile reads the file once when made and writes it only on UpdateFile.
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/Classes.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace sys {
// The lines of one ini text and the operations on them (shared by both classes).
//
// The text is kept as its sections: the lines before the first header, then
// per header its line and the lines up to the next header, so writing it out
// gives back every line as read. Each section indexes its key lines and the
// text indexes its sections, by the case-folded name (FileNameKey), so a
// read costs one lookup whatever the size of the file. Every change keeps
// both indexes in step with the lines.
class IniText {
public:
    IniText();
    IniText(IniText&&) noexcept = default;
    IniText& operator=(IniText&&) noexcept = default;
    // The indexes point into the section list; a copy would point into this one.
    IniText(const IniText&) = delete;
    IniText& operator=(const IniText&) = delete;

    void Parse(const std::string& bytes);
    std::string Serialize() const;  // CR LF after every line

    bool Get(const std::string& section, const std::string& key, std::string& value) const;
    // Raises EIniFileException for an entry that would not read back as written:
    // a line break anywhere, "]" in a section name, "=" in a key or a key
    // starting with "[" or ";".
    static void CheckEntry(const std::string& section, const std::string& key, const std::string& value);
    void Set(const std::string& section, const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& section, const std::string& key);
    bool EraseSection(const std::string& section);
    bool HasSection(const std::string& section) const;
    std::vector<std::string> Sections() const;
    std::vector<std::string> Keys(const std::string& section) const;
    std::vector<std::pair<std::string, std::string>> Values(const std::string& section) const;

    bool stripQuotes = false;

private:
    struct Section {
        std::string name;                // as its header gives it; empty before the first header
        std::vector<std::string> lines;  // the header line first (none before the first header)
        // Folded key name -> the first of its key lines.
        std::unordered_map<std::string, size_t> keys;
        void IndexKeys();
    };
    using SectionList = std::list<Section>;

    // The first section of that name (the one reads see), null when none.
    const Section* Find(const std::string& section) const;
    Section* Find(const std::string& section);
    // The line of the first key of that name, -1 when none.
    long FindKey(const Section& s, const std::string& key) const;
    void AddSection(std::string name, std::vector<std::string> lines);

    SectionList sections_;
    // Folded section name -> every section of that name, in file order.
    std::unordered_map<std::string, std::vector<SectionList::iterator>> index_;
};
}  // namespace sys

class TCustomIniFile {
public:
    explicit TCustomIniFile(const AnsiString& fileName);
    virtual ~TCustomIniFile();
    TCustomIniFile(const TCustomIniFile&) = delete;
    TCustomIniFile& operator=(const TCustomIniFile&) = delete;

    const AnsiString FileName;

    bool SectionExists(const AnsiString& Section);
    bool ValueExists(const AnsiString& Section, const AnsiString& Ident);

    virtual AnsiString ReadString(const AnsiString& Section, const AnsiString& Ident,
                                  const AnsiString& Default) = 0;
    virtual void WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value) = 0;
    virtual int ReadInteger(const AnsiString& Section, const AnsiString& Ident, int Default);
    virtual void WriteInteger(const AnsiString& Section, const AnsiString& Ident, int Value);
    virtual bool ReadBool(const AnsiString& Section, const AnsiString& Ident, bool Default);
    virtual void WriteBool(const AnsiString& Section, const AnsiString& Ident, bool Value);
    virtual double ReadFloat(const AnsiString& Section, const AnsiString& Ident, double Default);
    virtual void WriteFloat(const AnsiString& Section, const AnsiString& Ident, double Value);
    virtual TDateTime ReadDate(const AnsiString& Section, const AnsiString& Ident, TDateTime Default);
    virtual void WriteDate(const AnsiString& Section, const AnsiString& Ident, TDateTime Value);
    virtual TDateTime ReadTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Default);
    virtual void WriteTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Value);
    virtual TDateTime ReadDateTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Default);
    virtual void WriteDateTime(const AnsiString& Section, const AnsiString& Ident, TDateTime Value);

    // Clear the list first, then add the keys / section names / "key=value" lines.
    virtual void ReadSection(const AnsiString& Section, TStrings* Strings) = 0;
    virtual void ReadSections(TStrings* Strings) = 0;
    virtual void ReadSectionValues(const AnsiString& Section, TStrings* Strings) = 0;
    virtual void EraseSection(const AnsiString& Section) = 0;
    virtual void DeleteKey(const AnsiString& Section, const AnsiString& Ident) = 0;
    virtual void UpdateFile() = 0;
};

class TIniFile : public TCustomIniFile {
public:
    explicit TIniFile(const AnsiString& fileName);
    ~TIniFile() override;

    AnsiString ReadString(const AnsiString& Section, const AnsiString& Ident,
                          const AnsiString& Default) override;
    void WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value) override;
    void ReadSection(const AnsiString& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void ReadSectionValues(const AnsiString& Section, TStrings* Strings) override;
    void EraseSection(const AnsiString& Section) override;
    void DeleteKey(const AnsiString& Section, const AnsiString& Ident) override;
    void UpdateFile() override;  // nothing to do: every change is on disk already

private:
    std::shared_ptr<const sys::IniText> Load() const;
    template <typename F>
    void Change(F change);
};

class TMemIniFile : public TCustomIniFile {
public:
    explicit TMemIniFile(const AnsiString& fileName);
    ~TMemIniFile() override;

    AnsiString ReadString(const AnsiString& Section, const AnsiString& Ident,
                          const AnsiString& Default) override;
    void WriteString(const AnsiString& Section, const AnsiString& Ident, const AnsiString& Value) override;
    void ReadSection(const AnsiString& Section, TStrings* Strings) override;
    void ReadSections(TStrings* Strings) override;
    void ReadSectionValues(const AnsiString& Section, TStrings* Strings) override;
    void EraseSection(const AnsiString& Section) override;
    void DeleteKey(const AnsiString& Section, const AnsiString& Ident) override;
    // Writes the whole file (temporary file and rename); raises EIniFileException on failure.
    void UpdateFile() override;

    // Forgets unsaved changes and reads the file again.
    void Rename(const AnsiString& fileName, bool Reload);
    void Clear();
    void GetStrings(TStrings* List);
    void SetStrings(TStrings* List);

private:
    sys::IniText text_;
};

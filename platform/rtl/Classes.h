#pragma once
// String lists (TStrings, TStringList) and streams (TStream and its file and
// memory forms).
// Texts are AnsiString (Windows-1252 bytes); files keep those bytes as they are.
#include <cstdint>
#include <string>
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/Exception.h"
#include "rtl/Property.h"

namespace rtl {
// Maps a program file name (Windows form) to the name the operating system
// opens. The system layer installs its path mapping here when it loads; an
// empty result, or no mapper, opens the name as given.
using FileNameMapper = std::string (*)(const AnsiString& fileName);
void SetFileNameMapper(FileNameMapper mapper);
std::string MapFileName(const AnsiString& fileName);
}  // namespace rtl

class TObject;
class TStream;

using Word = uint16_t;

enum TDuplicates { dupIgnore, dupAccept, dupError };

// ---------------------------------------------------------------- TStrings

// Abstract list of texts with an object pointer each. Derived lists provide
// Get, GetCount, Put, Insert, Delete and Clear (and the object forms).
class TStrings {
public:
    TStrings();
    virtual ~TStrings() = default;
    TStrings(const TStrings&) = delete;
    TStrings& operator=(const TStrings&) = delete;

    // ---- what a derived list provides
    virtual AnsiString Get(int index) const = 0;
    virtual int GetCount() const = 0;
    virtual TObject* GetObject(int index) const;
    virtual void Put(int index, AnsiString s);
    virtual void PutObject(int index, TObject* object);
    virtual void Insert(int index, const AnsiString& s) = 0;
    virtual void InsertObject(int index, const AnsiString& s, TObject* object);
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;

    // ---- shared behaviour
    virtual int Add(const AnsiString& s);
    virtual int AddObject(const AnsiString& s, TObject* object);
    void Append(const AnsiString& s) { Add(s); }
    void AddStrings(const TStrings* strings);
    virtual void Assign(const TStrings* source);
    void Assign(const TStrings& source) { Assign(&source); }
    // Case-insensitive unless a derived list says otherwise; -1 when absent.
    virtual int IndexOf(const AnsiString& s) const;
    int IndexOfName(const AnsiString& name) const;
    int IndexOfObject(const TObject* object) const;
    virtual void Exchange(int index1, int index2);
    virtual void Move(int currentIndex, int newIndex);
    bool Equals(const TStrings* strings) const;
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate() {
        if (updateCount_ > 0) --updateCount_;
    }

    // Raises EFOpenError when the file cannot be opened; the list is kept then.
    virtual void LoadFromFile(const AnsiString& fileName);
    // Raises EFCreateError or EWriteError; each line ends with CR LF.
    virtual void SaveToFile(const AnsiString& fileName) const;
    virtual void LoadFromStream(TStream* stream);
    virtual void SaveToStream(TStream* stream) const;

    // ---- property accessors
    AnsiString GetTextStr() const;
    virtual void SetTextStr(AnsiString text);
    AnsiString GetCommaText() const;
    void SetCommaText(AnsiString text);
    AnsiString GetDelimitedText() const;
    void SetDelimitedText(AnsiString text);
    AnsiString GetName(int index) const;
    AnsiString GetValue(AnsiString name) const;
    // An empty value removes the entry.
    void SetValue(AnsiString name, AnsiString value);
    AnsiString GetValueFromIndex(int index) const;
    void SetValueFromIndex(int index, AnsiString value);
    char GetDelimiter() const { return delimiter_; }
    void SetDelimiter(char c) { delimiter_ = c; }
    char GetQuoteChar() const { return quoteChar_; }
    void SetQuoteChar(char c) { quoteChar_ = c; }
    char GetNameValueSeparator() const { return nameValueSeparator_; }
    void SetNameValueSeparator(char c) { nameValueSeparator_ = c; }
    bool GetStrictDelimiter() const { return strictDelimiter_; }
    void SetStrictDelimiter(bool b) { strictDelimiter_ = b; }
    AnsiString GetString(int index) const { return Get(index); }
    void SetString(int index, AnsiString s) { Put(index, std::move(s)); }
    int UpdateCount() const { return updateCount_; }

    rtl::ReadOnlyProperty<TStrings, int, &TStrings::GetCount> Count;
    rtl::TextIndex<TStrings, int, &TStrings::GetString, &TStrings::SetString> Strings;
    rtl::ValueIndex<TStrings, TObject*, &TStrings::GetObject, &TStrings::PutObject> Objects;
    rtl::ReadOnlyTextIndex<TStrings, int, &TStrings::GetName> Names;
    rtl::TextIndex<TStrings, AnsiString, &TStrings::GetValue, &TStrings::SetValue> Values;
    rtl::TextIndex<TStrings, int, &TStrings::GetValueFromIndex, &TStrings::SetValueFromIndex> ValueFromIndex;
    rtl::Property<TStrings, AnsiString, &TStrings::GetTextStr, &TStrings::SetTextStr> Text;
    rtl::Property<TStrings, AnsiString, &TStrings::GetCommaText, &TStrings::SetCommaText> CommaText;
    rtl::Property<TStrings, AnsiString, &TStrings::GetDelimitedText, &TStrings::SetDelimitedText>
        DelimitedText;
    rtl::Property<TStrings, char, &TStrings::GetDelimiter, &TStrings::SetDelimiter> Delimiter;
    rtl::Property<TStrings, char, &TStrings::GetQuoteChar, &TStrings::SetQuoteChar> QuoteChar;
    rtl::Property<TStrings, char, &TStrings::GetNameValueSeparator, &TStrings::SetNameValueSeparator>
        NameValueSeparator;
    rtl::Property<TStrings, bool, &TStrings::GetStrictDelimiter, &TStrings::SetStrictDelimiter>
        StrictDelimiter;

    rtl::TextItem<TStrings, int, &TStrings::GetString, &TStrings::SetString> operator[](int index) {
        return Strings[index];
    }
    AnsiString operator[](int index) const { return Get(index); }

protected:
    [[noreturn]] void IndexError(int index) const;
    AnsiString JoinDelimited(char delimiter, char quoteChar, bool strict) const;
    void SplitDelimited(const AnsiString& text, char delimiter, char quoteChar, bool strict);
    virtual int CompareStrings(const AnsiString& a, const AnsiString& b) const;

private:
    char delimiter_ = ',';
    char quoteChar_ = '"';
    char nameValueSeparator_ = '=';
    bool strictDelimiter_ = false;
    int updateCount_ = 0;
};

// ---------------------------------------------------------------- TStringList

class TStringList;
using TStringListSortCompare = int (*)(TStringList* list, int index1, int index2);

class TStringList : public TStrings {
public:
    TStringList();
    ~TStringList() override;

    AnsiString Get(int index) const override;
    int GetCount() const override;
    TObject* GetObject(int index) const override;
    void Put(int index, AnsiString s) override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const AnsiString& s) override;
    void InsertObject(int index, const AnsiString& s, TObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const AnsiString& s) override;
    int AddObject(const AnsiString& s, TObject* object) override;
    int IndexOf(const AnsiString& s) const override;
    void Exchange(int index1, int index2) override;

    // Binary search of a sorted list: true and the index when present,
    // false and the insertion point when not.
    virtual bool Find(const AnsiString& s, int& index) const;
    virtual void Sort();
    // Sorts stably with the given comparison.
    virtual void CustomSort(TStringListSortCompare compare);

    bool GetSorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates GetDuplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates d) { duplicates_ = d; }
    bool GetCaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool b);

    rtl::Property<TStringList, bool, &TStringList::GetSorted, &TStringList::SetSorted> Sorted;
    rtl::Property<TStringList, TDuplicates, &TStringList::GetDuplicates, &TStringList::SetDuplicates>
        Duplicates;
    rtl::Property<TStringList, bool, &TStringList::GetCaseSensitive, &TStringList::SetCaseSensitive>
        CaseSensitive;

protected:
    int CompareStrings(const AnsiString& a, const AnsiString& b) const override;

private:
    struct Item {
        AnsiString text;
        TObject* object;
    };
    void InsertItem(int index, const AnsiString& s, TObject* object);

    std::vector<Item> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
    bool caseSensitive_ = false;
};

// ---------------------------------------------------------------- streams

enum TSeekOrigin { soBeginning, soCurrent, soEnd };
constexpr Word soFromBeginning = 0;
constexpr Word soFromCurrent = 1;
constexpr Word soFromEnd = 2;

class TStream {
public:
    TStream();
    virtual ~TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;

    // Read and Write move up to count bytes and return how many they moved.
    virtual int Read(void* buffer, int count) = 0;
    virtual int Write(const void* buffer, int count) = 0;
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
    int64_t Seek(int64_t offset, int origin) { return Seek(offset, static_cast<TSeekOrigin>(origin)); }
    // Raise EReadError / EWriteError when fewer bytes move than asked.
    void ReadBuffer(void* buffer, int count);
    void WriteBuffer(const void* buffer, int count);
    // Copies count bytes from the source's position; count 0 copies the whole
    // source from its start. Returns the bytes copied.
    int64_t CopyFrom(TStream* source, int64_t count);

    int64_t GetPosition() const;
    void SetPosition(int64_t position);
    virtual int64_t GetSize() const;
    virtual void SetSize(int64_t size);

    rtl::Property<TStream, int64_t, &TStream::GetPosition, &TStream::SetPosition> Position;
    rtl::Property<TStream, int64_t, &TStream::GetSize, &TStream::SetSize> Size;
};

// Open modes: one access mode or'ed with one share mode; fmCreate creates or
// empties the file and opens it for reading and writing.
constexpr Word fmCreate = 0xFF00;
constexpr Word fmOpenRead = 0x0000;
constexpr Word fmOpenWrite = 0x0001;
constexpr Word fmOpenReadWrite = 0x0002;
constexpr Word fmShareCompat = 0x0000;
constexpr Word fmShareExclusive = 0x0010;
constexpr Word fmShareDenyWrite = 0x0020;
constexpr Word fmShareDenyRead = 0x0030;
constexpr Word fmShareDenyNone = 0x0040;

// A file on a POSIX path. Share modes are advisory whole-file locks (flock)
// that cooperating openers honour: an exclusive opener holds the file alone,
// a deny-write opener keeps writers out, a deny-none opener checks only.
// fmCreate without a share mode opens exclusively. Raises EFCreateError or
// EFOpenError with the system's reason.
class THandleStream : public TStream {
public:
    explicit THandleStream(int handle) : handle_(handle) {}
    using TStream::Seek;
    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    void SetSize(int64_t size) override;
    int Handle() const { return handle_; }

protected:
    int handle_ = -1;
};

class TFileStream : public THandleStream {
public:
    TFileStream(const AnsiString& fileName, Word mode);
    TFileStream(const AnsiString& fileName, Word mode, uint32_t rights);
    ~TFileStream() override;
    const AnsiString& FileName() const { return fileName_; }

private:
    AnsiString fileName_;
};

class TCustomMemoryStream : public TStream {
public:
    using TStream::Seek;
    int Read(void* buffer, int count) override;
    int64_t Seek(int64_t offset, TSeekOrigin origin) override;
    int64_t GetSize() const override { return static_cast<int64_t>(data_.size()); }
    void* Memory() { return data_.data(); }
    const void* Memory() const { return data_.data(); }
    void SaveToStream(TStream* stream) const;
    void SaveToFile(const AnsiString& fileName) const;

protected:
    std::string data_;
    int64_t position_ = 0;
};

class TMemoryStream : public TCustomMemoryStream {
public:
    int Write(const void* buffer, int count) override;
    void SetSize(int64_t size) override;
    void Clear();
    void LoadFromStream(TStream* stream);
    void LoadFromFile(const AnsiString& fileName);
};

// A stream over a text; DataString is what has been written.
class TStringStream : public TMemoryStream {
public:
    explicit TStringStream(const AnsiString& text = AnsiString());
    AnsiString GetDataString() const { return AnsiString(data_); }
    // Reads up to count bytes from the position.
    AnsiString ReadString(int count);
    void WriteString(const AnsiString& text);

    rtl::ReadOnlyProperty<TStringStream, AnsiString, &TStringStream::GetDataString> DataString;
};

namespace Classes {
using ::TFileStream;
using ::TMemoryStream;
using ::TStream;
using ::TStringList;
using ::TStrings;
using ::TStringStream;
}  // namespace Classes

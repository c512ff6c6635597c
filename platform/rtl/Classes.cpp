#include "rtl/Classes.h"

#include <atomic>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "rtl/SysUtils.h"

// ---------------------------------------------------------------- TStrings

TStrings::TStrings()
    : Count(this),
      Strings(this),
      Objects(this),
      Names(this),
      Values(this),
      ValueFromIndex(this),
      Text(this),
      CommaText(this),
      DelimitedText(this),
      Delimiter(this),
      QuoteChar(this),
      NameValueSeparator(this),
      StrictDelimiter(this) {}

void TStrings::IndexError(int index) const {
    throw EStringListError(Format("List index out of bounds (%d)", index));
}

int TStrings::CompareStrings(const AnsiString& a, const AnsiString& b) const {
    return AnsiCompareText(a, b);
}

TObject* TStrings::GetObject(int) const {
    return nullptr;
}

void TStrings::Put(int index, AnsiString s) {
    TObject* object = GetObject(index);
    Delete(index);
    InsertObject(index, s, object);
}

void TStrings::PutObject(int, TObject*) {}

void TStrings::InsertObject(int index, const AnsiString& s, TObject* object) {
    Insert(index, s);
    PutObject(index, object);
}

int TStrings::Add(const AnsiString& s) {
    int index = GetCount();
    Insert(index, s);
    return index;
}

int TStrings::AddObject(const AnsiString& s, TObject* object) {
    int index = Add(s);
    PutObject(index, object);
    return index;
}

void TStrings::AddStrings(const TStrings* strings) {
    if (!strings) return;
    BeginUpdate();
    int n = strings->GetCount();
    for (int i = 0; i < n; ++i) AddObject(strings->Get(i), strings->GetObject(i));
    EndUpdate();
}

void TStrings::Assign(const TStrings* source) {
    if (source == this) return;
    BeginUpdate();
    Clear();
    AddStrings(source);
    delimiter_ = source ? source->delimiter_ : delimiter_;
    quoteChar_ = source ? source->quoteChar_ : quoteChar_;
    nameValueSeparator_ = source ? source->nameValueSeparator_ : nameValueSeparator_;
    strictDelimiter_ = source ? source->strictDelimiter_ : strictDelimiter_;
    EndUpdate();
}

int TStrings::IndexOf(const AnsiString& s) const {
    int n = GetCount();
    for (int i = 0; i < n; ++i)
        if (CompareStrings(Get(i), s) == 0) return i;
    return -1;
}

int TStrings::IndexOfName(const AnsiString& name) const {
    int n = GetCount();
    for (int i = 0; i < n; ++i) {
        AnsiString s = Get(i);
        int p = s.Pos(AnsiString(nameValueSeparator_));
        if (p > 0 && CompareStrings(s.SubString(1, p - 1), name) == 0) return i;
    }
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    int n = GetCount();
    for (int i = 0; i < n; ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

void TStrings::Exchange(int index1, int index2) {
    AnsiString s = Get(index1);
    TObject* o = GetObject(index1);
    Put(index1, Get(index2));
    PutObject(index1, GetObject(index2));
    Put(index2, s);
    PutObject(index2, o);
}

void TStrings::Move(int currentIndex, int newIndex) {
    if (currentIndex == newIndex) return;
    AnsiString s = Get(currentIndex);
    TObject* o = GetObject(currentIndex);
    Delete(currentIndex);
    InsertObject(newIndex, s, o);
}

bool TStrings::Equals(const TStrings* strings) const {
    if (!strings || strings->GetCount() != GetCount()) return false;
    for (int i = 0; i < GetCount(); ++i)
        if (Get(i) != strings->Get(i)) return false;
    return true;
}

AnsiString TStrings::GetTextStr() const {
    std::string out;
    int n = GetCount();
    for (int i = 0; i < n; ++i) {
        out += Get(i).str();
        out += "\r\n";
    }
    return AnsiString(std::move(out));
}

void TStrings::SetTextStr(AnsiString text) {
    BeginUpdate();
    Clear();
    const std::string& s = text.str();
    size_t p = 0;
    while (p < s.size()) {
        size_t start = p;
        while (p < s.size() && s[p] != '\r' && s[p] != '\n') ++p;
        Add(AnsiString(s.substr(start, p - start)));
        if (p < s.size() && s[p] == '\r') ++p;
        if (p < s.size() && s[p] == '\n') ++p;
    }
    EndUpdate();
}

AnsiString TStrings::GetDelimitedText() const {
    return JoinDelimited(delimiter_, quoteChar_, strictDelimiter_);
}

AnsiString TStrings::JoinDelimited(char delimiter, char quoteChar, bool strict) const {
    int n = GetCount();
    if (n == 1 && Get(0).IsEmpty()) return AnsiString(std::string(2, quoteChar));
    std::string out;
    for (int i = 0; i < n; ++i) {
        std::string s = Get(i).str();
        bool quote = false;
        for (char c : s) {
            if ((!strict && static_cast<unsigned char>(c) <= ' ') || c == quoteChar || c == delimiter) {
                quote = true;
                break;
            }
        }
        if (quote) {
            std::string q(1, quoteChar);
            for (char c : s) {
                q.push_back(c);
                if (c == quoteChar) q.push_back(c);
            }
            q.push_back(quoteChar);
            s = q;
        }
        if (i > 0) out.push_back(delimiter);
        out += s;
    }
    return AnsiString(std::move(out));
}

void TStrings::SetDelimitedText(AnsiString text) {
    SplitDelimited(text, delimiter_, quoteChar_, strictDelimiter_);
}

void TStrings::SplitDelimited(const AnsiString& text, char delimiter, char quoteChar, bool strict) {
    // The text ends at its first zero byte; what follows is ignored.
    const std::string s = text.str().substr(0, text.str().find('\0'));
    auto blank = [&](size_t p) { return !strict && p < s.size() && static_cast<unsigned char>(s[p]) <= ' '; };
    BeginUpdate();
    Clear();
    size_t p = 0;
    while (blank(p)) ++p;
    while (p < s.size()) {
        std::string item;
        if (s[p] == quoteChar) {
            // Up to the quote that is not doubled; an unclosed quote runs to the end.
            ++p;
            while (p < s.size()) {
                if (s[p] == quoteChar) {
                    if (p + 1 < s.size() && s[p + 1] == quoteChar) {
                        item.push_back(quoteChar);
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item.push_back(s[p++]);
            }
        } else {
            size_t start = p;
            while (p < s.size() && s[p] != delimiter && (strict || static_cast<unsigned char>(s[p]) > ' '))
                ++p;
            item = s.substr(start, p - start);
        }
        Add(AnsiString(std::move(item)));
        while (blank(p)) ++p;
        if (p < s.size() && s[p] == delimiter) {
            if (p + 1 == s.size()) Add(AnsiString());
            ++p;
            while (blank(p)) ++p;
        }
    }
    EndUpdate();
}

// CommaText keeps its own rules whatever Delimiter, QuoteChar and StrictDelimiter say.
AnsiString TStrings::GetCommaText() const {
    return JoinDelimited(',', '"', false);
}

void TStrings::SetCommaText(AnsiString text) {
    SplitDelimited(text, ',', '"', false);
}

AnsiString TStrings::GetName(int index) const {
    AnsiString s = Get(index);
    int p = s.Pos(AnsiString(nameValueSeparator_));
    return p > 0 ? s.SubString(1, p - 1) : AnsiString();
}

AnsiString TStrings::GetValue(AnsiString name) const {
    int i = IndexOfName(name);
    if (i < 0) return AnsiString();
    AnsiString s = Get(i);
    return s.SubString(name.Length() + 2, s.Length());
}

void TStrings::SetValue(AnsiString name, AnsiString value) {
    int i = IndexOfName(name);
    if (!value.IsEmpty()) {
        if (i < 0) i = Add(AnsiString());
        Put(i, name + nameValueSeparator_ + value);
    } else if (i >= 0) {
        Delete(i);
    }
}

AnsiString TStrings::GetValueFromIndex(int index) const {
    AnsiString s = Get(index);
    int p = s.Pos(AnsiString(nameValueSeparator_));
    return p > 0 ? s.SubString(p + 1, s.Length()) : AnsiString();
}

void TStrings::SetValueFromIndex(int index, AnsiString value) {
    if (!value.IsEmpty()) {
        if (index < 0) index = Add(AnsiString());
        Put(index, GetName(index) + nameValueSeparator_ + value);
    } else if (index >= 0) {
        Delete(index);
    }
}

void TStrings::LoadFromFile(const AnsiString& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TStrings::SaveToFile(const AnsiString& fileName) const {
    TFileStream stream(fileName, fmCreate);
    SaveToStream(&stream);
}

void TStrings::LoadFromStream(TStream* stream) {
    int64_t size = stream->GetSize() - stream->GetPosition();
    std::string data(static_cast<size_t>(size > 0 ? size : 0), '\0');
    if (!data.empty()) stream->ReadBuffer(data.data(), static_cast<int>(data.size()));
    SetTextStr(AnsiString(std::move(data)));
}

void TStrings::SaveToStream(TStream* stream) const {
    AnsiString text = GetTextStr();
    stream->WriteBuffer(text.c_str(), text.Length());
}

// ---------------------------------------------------------------- TStringList

namespace {
[[noreturn]] void SortedListError() {
    throw EStringListError("Operation not allowed on sorted list");
}
}  // namespace

TStringList::TStringList() : Sorted(this), Duplicates(this), CaseSensitive(this) {}
TStringList::~TStringList() = default;

int TStringList::CompareStrings(const AnsiString& a, const AnsiString& b) const {
    return caseSensitive_ ? AnsiCompareStr(a, b) : AnsiCompareText(a, b);
}

AnsiString TStringList::Get(int index) const {
    if (index < 0 || index >= GetCount()) IndexError(index);
    return items_[static_cast<size_t>(index)].text;
}

int TStringList::GetCount() const {
    return static_cast<int>(items_.size());
}

TObject* TStringList::GetObject(int index) const {
    if (index < 0 || index >= GetCount()) IndexError(index);
    return items_[static_cast<size_t>(index)].object;
}

void TStringList::Put(int index, AnsiString s) {
    if (sorted_) SortedListError();
    if (index < 0 || index >= GetCount()) IndexError(index);
    items_[static_cast<size_t>(index)].text = std::move(s);
}

void TStringList::PutObject(int index, TObject* object) {
    if (index < 0 || index >= GetCount()) IndexError(index);
    items_[static_cast<size_t>(index)].object = object;
}

void TStringList::InsertItem(int index, const AnsiString& s, TObject* object) {
    items_.insert(items_.begin() + index, Item{s, object});
}

void TStringList::Insert(int index, const AnsiString& s) {
    InsertObject(index, s, nullptr);
}

void TStringList::InsertObject(int index, const AnsiString& s, TObject* object) {
    if (sorted_) SortedListError();
    if (index < 0 || index > GetCount()) IndexError(index);
    InsertItem(index, s, object);
}

int TStringList::Add(const AnsiString& s) {
    return AddObject(s, nullptr);
}

int TStringList::AddObject(const AnsiString& s, TObject* object) {
    int index = GetCount();
    if (sorted_ && Find(s, index)) {
        if (duplicates_ == dupIgnore) return index;
        if (duplicates_ == dupError) throw EStringListError("String list does not allow duplicates");
    }
    InsertItem(index, s, object);
    return index;
}

void TStringList::Delete(int index) {
    if (index < 0 || index >= GetCount()) IndexError(index);
    items_.erase(items_.begin() + index);
}

void TStringList::Clear() {
    if (items_.empty()) return;
    items_.clear();
}

int TStringList::IndexOf(const AnsiString& s) const {
    if (!sorted_) return TStrings::IndexOf(s);
    int index;
    return Find(s, index) ? index : -1;
}

void TStringList::Exchange(int index1, int index2) {
    if (index1 < 0 || index1 >= GetCount()) IndexError(index1);
    if (index2 < 0 || index2 >= GetCount()) IndexError(index2);
    std::swap(items_[static_cast<size_t>(index1)], items_[static_cast<size_t>(index2)]);
}

bool TStringList::Find(const AnsiString& s, int& index) const {
    // The first of equal entries, so duplicates are found from their start.
    int lo = 0, hi = GetCount();
    while (lo < hi) {
        int mid = lo + (hi - lo) / 2;
        if (CompareStrings(items_[static_cast<size_t>(mid)].text, s) < 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    index = lo;
    return lo < GetCount() && CompareStrings(items_[static_cast<size_t>(lo)].text, s) == 0;
}

void TStringList::Sort() {
    if (sorted_ || items_.size() < 2) return;
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
}

void TStringList::CustomSort(TStringListSortCompare compare) {
    if (items_.size() < 2 || !compare) return;
    // The comparison reads entries by index, so sort a permutation and apply it.
    std::vector<int> order(items_.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return compare(this, a, b) < 0; });
    std::vector<Item> sorted;
    sorted.reserve(items_.size());
    for (int i : order) sorted.push_back(items_[static_cast<size_t>(i)]);
    items_ = std::move(sorted);
}

void TStringList::SetSorted(bool sorted) {
    if (sorted == sorted_) return;
    if (sorted) Sort();
    sorted_ = sorted;
}

void TStringList::SetCaseSensitive(bool b) {
    if (b == caseSensitive_) return;
    caseSensitive_ = b;
    if (sorted_) {
        sorted_ = false;
        Sort();
        sorted_ = true;
    }
}

// ---------------------------------------------------------------- TStream

TStream::TStream() : Position(this), Size(this) {}

int64_t TStream::GetPosition() const {
    return const_cast<TStream*>(this)->Seek(int64_t{0}, soCurrent);
}

void TStream::SetPosition(int64_t position) {
    Seek(position, soBeginning);
}

int64_t TStream::GetSize() const {
    auto* self = const_cast<TStream*>(this);
    int64_t pos = self->Seek(int64_t{0}, soCurrent);
    int64_t size = self->Seek(int64_t{0}, soEnd);
    self->Seek(pos, soBeginning);
    return size;
}

void TStream::SetSize(int64_t) {}

void TStream::ReadBuffer(void* buffer, int count) {
    if (count != 0 && Read(buffer, count) != count) throw EReadError("Stream read error");
}

void TStream::WriteBuffer(const void* buffer, int count) {
    if (count != 0 && Write(buffer, count) != count) throw EWriteError("Stream write error");
}

int64_t TStream::CopyFrom(TStream* source, int64_t count) {
    if (count <= 0) {
        source->SetPosition(0);
        count = source->GetSize();
    }
    constexpr int kBlock = 64 * 1024;
    std::vector<char> buffer(static_cast<size_t>(std::min<int64_t>(count, kBlock)));
    int64_t left = count;
    while (left > 0) {
        int n = static_cast<int>(std::min<int64_t>(left, kBlock));
        source->ReadBuffer(buffer.data(), n);
        WriteBuffer(buffer.data(), n);
        left -= n;
    }
    return count;
}

// ---------------------------------------------------------------- handle and file streams

int THandleStream::Read(void* buffer, int count) {
    if (count <= 0) return 0;
    char* p = static_cast<char*>(buffer);
    int done = 0;
    while (done < count) {
        ssize_t n = ::read(handle_, p + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<int>(n);
    }
    return done;
}

int THandleStream::Write(const void* buffer, int count) {
    if (count <= 0) return 0;
    const char* p = static_cast<const char*>(buffer);
    int done = 0;
    while (done < count) {
        ssize_t n = ::write(handle_, p + done, static_cast<size_t>(count - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<int>(n);
    }
    return done;
}

int64_t THandleStream::Seek(int64_t offset, TSeekOrigin origin) {
    int whence = origin == soCurrent ? SEEK_CUR : origin == soEnd ? SEEK_END : SEEK_SET;
    return static_cast<int64_t>(::lseek(handle_, static_cast<off_t>(offset), whence));
}

void THandleStream::SetSize(int64_t size) {
    Seek(size, soBeginning);
    if (::ftruncate(handle_, static_cast<off_t>(size)) != 0) {
        int e = errno;
        throw EOSError(Format("System Error.  Code: %d.\r\n%s", e, std::strerror(e)));
    }
}

namespace {

const char* const kInUse = "The process cannot access the file because it is being used by another process.";

// Takes the advisory lock that stands for the share mode; false when another
// opener's share mode refuses this one.
bool TakeShareLock(int fd, Word share, bool writing) {
    auto tryLock = [fd](int op) {
        int r;
        do r = ::flock(fd, op | LOCK_NB);
        while (r != 0 && errno == EINTR);
        return r == 0;
    };
    switch (share) {
        case fmShareExclusive:
            return tryLock(LOCK_EX);
        case fmShareDenyWrite:
        case fmShareDenyRead:
            if (writing && !tryLock(LOCK_EX)) return false;
            return tryLock(LOCK_SH);
        default:
            // Deny-none: a writer must find no deny-write holder, a reader no exclusive one.
            if (!tryLock(writing ? LOCK_EX : LOCK_SH)) return false;
            ::flock(fd, LOCK_UN);
            return true;
    }
}

}  // namespace

TFileStream::TFileStream(const AnsiString& fileName, Word mode) : TFileStream(fileName, mode, 0666) {}

TFileStream::TFileStream(const AnsiString& fileName, Word mode, uint32_t rights)
    : THandleStream(-1), fileName_(fileName) {
    const bool create = (mode & fmCreate) == fmCreate;
    Word share = static_cast<Word>(mode & 0x00F0);
    int access = mode & 0x0003;
    int flags = O_CLOEXEC;
    if (create) {
        flags |= O_RDWR | O_CREAT;
        if (share == 0) share = fmShareExclusive;
    } else if (access == fmOpenRead) {
        flags |= O_RDONLY;
    } else if (access == fmOpenWrite) {
        flags |= O_WRONLY;
    } else {
        flags |= O_RDWR;
    }
    auto fail = [&](const char* reason) -> void {
        if (create) throw EFCreateError(Format("Cannot create file \"%s\". %s", fileName, reason));
        throw EFOpenError(Format("Cannot open file \"%s\". %s", fileName, reason));
    };
    if (!create && access == 3) fail(std::strerror(EINVAL));
    int fd;
    const std::string native = rtl::MapFileName(fileName);
    do fd = ::open(native.c_str(), flags, static_cast<mode_t>(rights));
    while (fd < 0 && errno == EINTR);
    if (fd < 0) fail(std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) st.st_mode = S_IFREG;
    if (S_ISDIR(st.st_mode)) {
        ::close(fd);
        fail(std::strerror(EISDIR));
    }
    if (!TakeShareLock(fd, share, create || access != fmOpenRead)) {
        ::close(fd);
        fail(kInUse);
    }
    // Emptied only once the lock is held, so a refused create leaves the file alone.
    if (create && S_ISREG(st.st_mode) && ::ftruncate(fd, 0) != 0) {
        int e = errno;
        ::close(fd);
        fail(std::strerror(e));
    }
    handle_ = fd;
}

TFileStream::~TFileStream() {
    if (handle_ >= 0) ::close(handle_);
}

// ---------------------------------------------------------------- memory streams

int TCustomMemoryStream::Read(void* buffer, int count) {
    int64_t size = GetSize();
    if (count <= 0 || position_ < 0 || position_ >= size) return 0;
    int n = static_cast<int>(std::min<int64_t>(count, size - position_));
    std::memcpy(buffer, data_.data() + position_, static_cast<size_t>(n));
    position_ += n;
    return n;
}

int64_t TCustomMemoryStream::Seek(int64_t offset, TSeekOrigin origin) {
    switch (origin) {
        case soBeginning:
            position_ = offset;
            break;
        case soCurrent:
            position_ += offset;
            break;
        case soEnd:
            position_ = GetSize() + offset;
            break;
    }
    return position_;
}

void TCustomMemoryStream::SaveToStream(TStream* stream) const {
    stream->WriteBuffer(data_.data(), static_cast<int>(data_.size()));
}

void TCustomMemoryStream::SaveToFile(const AnsiString& fileName) const {
    TFileStream stream(fileName, fmCreate);
    SaveToStream(&stream);
}

int TMemoryStream::Write(const void* buffer, int count) {
    if (count <= 0 || position_ < 0) return 0;
    int64_t end = position_ + count;
    if (end > GetSize()) data_.resize(static_cast<size_t>(end));
    std::memcpy(data_.data() + position_, buffer, static_cast<size_t>(count));
    position_ = end;
    return count;
}

void TMemoryStream::SetSize(int64_t size) {
    data_.resize(static_cast<size_t>(size < 0 ? 0 : size));
    if (position_ > GetSize()) position_ = GetSize();
}

void TMemoryStream::Clear() {
    data_.clear();
    position_ = 0;
}

void TMemoryStream::LoadFromStream(TStream* stream) {
    stream->SetPosition(0);
    int64_t size = stream->GetSize();
    SetSize(size);
    if (size > 0) stream->ReadBuffer(data_.data(), static_cast<int>(size));
    position_ = 0;
}

void TMemoryStream::LoadFromFile(const AnsiString& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

TStringStream::TStringStream(const AnsiString& text) : DataString(this) {
    data_ = text.str();
}

AnsiString TStringStream::ReadString(int count) {
    int64_t size = GetSize();
    if (count <= 0 || position_ < 0 || position_ >= size) return AnsiString();
    int n = static_cast<int>(std::min<int64_t>(count, size - position_));
    AnsiString out(data_.substr(static_cast<size_t>(position_), static_cast<size_t>(n)));
    position_ += n;
    return out;
}

void TStringStream::WriteString(const AnsiString& text) {
    WriteBuffer(text.c_str(), text.Length());
}

namespace rtl {
namespace {
std::atomic<FileNameMapper> gFileNameMapper{nullptr};
}  // namespace

void SetFileNameMapper(FileNameMapper mapper) {
    gFileNameMapper.store(mapper);
}

std::string MapFileName(const AnsiString& fileName) {
    FileNameMapper mapper = gFileNameMapper.load();
    if (!mapper) return fileName.str();
    std::string native = mapper(fileName);
    return native.empty() ? fileName.str() : native;
}
}  // namespace rtl

#include "Zelto/storage/RecordCache.h"

#include <cstdio>
#include <cstring>

#include "Zelto/EZelto.h"
#include "Zelto/text/Getallen.h"

namespace ztlib {

namespace {

AnsiString AdminPrefix(int adminnr) {
    return "..\\admin" + Int2Str(adminnr, 3, '0', true) + "\\";
}

}  // namespace

RecordCacheImpl::RecordCacheImpl(int32_t rsize, const AnsiString& name, t_Format format, bool readOnly,
                                 bool autoFlush) {
    SetFileNameOpt(rsize, name, format, readOnly, autoFlush);
}

RecordCacheImpl::RecordCacheImpl(int adminnr, int32_t rsize, const AnsiString& name, t_Format format,
                                 bool readOnly, bool autoFlush) {
    if (adminnr > 0)
        SetFileNameOpt(adminnr, rsize, name, format, readOnly, autoFlush);
    else
        SetFileNameOpt(rsize, name, format, readOnly, autoFlush);
}

RecordCacheImpl::RecordCacheImpl(const RecordCacheImpl& other)
    : m_RSize(other.m_RSize),
      m_BaseName(other.m_BaseName),
      m_Extension(other.m_Extension),
      m_Format(other.m_Format),
      m_ReadOnly(other.m_ReadOnly),
      m_AutoFlush(other.m_AutoFlush) {
    if (m_RSize > 0) m_CurRec.reset(new uint8_t[m_RSize]());
}

RecordCacheImpl& RecordCacheImpl::operator=(const RecordCacheImpl& other) {
    if (this == &other) return *this;
    CloseAll();
    m_CurRec.reset();
    m_RSize = other.m_RSize;
    m_BaseName = other.m_BaseName;
    m_Extension = other.m_Extension;
    m_Format = other.m_Format;
    m_ReadOnly = other.m_ReadOnly;
    m_AutoFlush = other.m_AutoFlush;
    if (m_RSize > 0) m_CurRec.reset(new uint8_t[m_RSize]());
    return *this;
}

RecordCacheImpl::~RecordCacheImpl() {
    if (m_Journal) m_Journal->Detach(*this);
    CloseAll();
}

void RecordCacheImpl::SetFileName(int32_t rsize, const AnsiString& name, t_Format format, bool readOnly,
                                  bool autoFlush) {
    CloseAll();
    SetFileNameOpt(rsize, name, format, readOnly, autoFlush);
}

void RecordCacheImpl::SetFileName(int adminnr, int32_t rsize, const AnsiString& name, t_Format format,
                                  bool readOnly, bool autoFlush) {
    CloseAll();
    SetFileNameOpt(adminnr, rsize, name, format, readOnly, autoFlush);
}

void RecordCacheImpl::SetFileNameOpt(int32_t rsize, const AnsiString& name, t_Format format, bool readOnly,
                                     bool autoFlush) {
    ZT_PRECONDITION(rsize > 0);
    if (rsize != m_RSize || name != m_BaseName + m_Extension || format != m_Format ||
        readOnly != m_ReadOnly || autoFlush != m_AutoFlush)
        CloseAll();
    if (rsize != m_RSize || !m_CurRec) {
        m_CurRec.reset(new uint8_t[rsize]());
        m_RSize = rsize;
    }
    m_Format = format;
    m_ReadOnly = readOnly;
    m_AutoFlush = autoFlush;
    SplitName(name);
}

void RecordCacheImpl::SetFileNameOpt(int adminnr, int32_t rsize, const AnsiString& name, t_Format format,
                                     bool readOnly, bool autoFlush) {
    // The condition's text is the message a caller sees.
    // clang-format off
    ZT_PRECONDITION(adminnr > 0 && adminnr <1000);
    // clang-format on
    ZT_PRECONDITION(rsize > 0);
    const AnsiString prefix = AdminPrefix(adminnr);
    if (rsize == m_RSize) {
        if (prefix + name != m_BaseName + m_Extension || format != m_Format || readOnly != m_ReadOnly ||
            autoFlush != m_AutoFlush)
            CloseAll();
    } else {
        CloseAll();
    }
    if (rsize != m_RSize || !m_CurRec) {
        m_CurRec.reset(new uint8_t[rsize]());
        m_RSize = rsize;
    }
    m_Format = format;
    m_ReadOnly = readOnly;
    m_AutoFlush = autoFlush;
    SplitName(name);
    m_BaseName = prefix + m_BaseName;
}

void RecordCacheImpl::SplitName(const AnsiString& name) {
    const std::string& s = name.str();
    size_t pos = s.find_last_of("\\.");
    if (pos == std::string::npos || s[pos] == '\\') {
        m_BaseName = name;
        m_Extension = AnsiString();
    } else {
        m_BaseName = AnsiString(s.substr(0, pos));
        m_Extension = AnsiString(s.substr(pos));
    }
}

void RecordCacheImpl::Open(int year) const {
    ZT_PRECONDITION(m_Format != NONE);
    if (m_Files.count(year)) return;
    char number[16];
    if (m_Format == YEAR4)
        std::snprintf(number, sizeof(number), "%04d", year);
    else
        std::snprintf(number, sizeof(number), "%02d", year % 100);
    auto file = std::make_unique<RecordFileImpl>(static_cast<uint32_t>(m_RSize),
                                                 m_BaseName + number + m_Extension, m_ReadOnly, m_AutoFlush);
    file->SetJournal(m_Journal);
    m_Files.emplace(year, std::move(file));
}

void RecordCacheImpl::SetJournal(RecordJournal* journal) {
    m_Journal = journal;
    for (auto& f : m_Files) f.second->SetJournal(journal);
}

RecordFileImpl& RecordCacheImpl::File(int year) const {
    Open(year);
    return *m_Files.find(year)->second;
}

RecordFileImpl& RecordCacheImpl::PlainFile() const {
    auto it = m_Files.find(0);
    if (it == m_Files.end()) {
        auto file = std::make_unique<RecordFileImpl>(static_cast<uint32_t>(m_RSize), m_BaseName + m_Extension,
                                                     m_ReadOnly, m_AutoFlush);
        file->SetJournal(m_Journal);
        it = m_Files.emplace(0, std::move(file)).first;
    }
    return *it->second;
}

void* RecordCacheImpl::Record(int year, int32_t nr) {
    ZT_PRECONDITION(m_Format != NONE);
    ZT_PRECONDITION((year > 1979) && (year < 2080));
    ZT_PRECONDITION(m_CurRec != 0);
    File(year).Read(nr, m_CurRec.get());
    return m_CurRec.get();
}

void* RecordCacheImpl::Record(int32_t nr) {
    ZT_PRECONDITION(m_Format == NONE);
    ZT_PRECONDITION(m_CurRec != 0);
    PlainFile().Read(nr, m_CurRec.get());
    return m_CurRec.get();
}

int32_t RecordCacheImpl::Store(int year, int32_t nr, const void* rec) {
    ZT_PRECONDITION(m_Format != NONE);
    ZT_PRECONDITION((year > 1979) && (year < 2080));
    RecordFileImpl& f = File(year);
    return f.Put(nr, rec);
}

int32_t RecordCacheImpl::Store(int32_t nr, const void* rec) {
    ZT_PRECONDITION(m_Format == NONE);
    RecordFileImpl& f = PlainFile();
    return f.Put(nr, rec);
}

int32_t RecordCacheImpl::Storen(int year, int32_t nr, int32_t count, const void* recs) {
    ZT_PRECONDITION(m_Format != NONE);
    ZT_PRECONDITION((year > 1979) && (year < 2080));
    RecordFileImpl& f = File(year);
    return f.Put(nr, count, recs);
}

int32_t RecordCacheImpl::Storen(int32_t nr, int32_t count, const void* recs) {
    ZT_PRECONDITION(m_Format == NONE);
    RecordFileImpl& f = PlainFile();
    return f.Put(nr, count, recs);
}

int32_t RecordCacheImpl::Records(int year, int32_t nr, int32_t count, void* buffer) {
    ZT_PRECONDITION(m_Format != NONE);
    ZT_PRECONDITION((year > 1979) && (year < 2080));
    return File(year).Get(nr, count, buffer);
}

int32_t RecordCacheImpl::Records(int32_t nr, int32_t count, void* buffer) {
    ZT_PRECONDITION(m_Format == NONE);
    return PlainFile().Get(nr, count, buffer);
}

int32_t RecordCacheImpl::RecordCount(int year) const {
    ZT_PRECONDITION_MSG(m_Format != NONE, m_BaseName + m_Extension);
    return File(year).GetAantal();
}

int32_t RecordCacheImpl::RecordCount() const {
    ZT_PRECONDITION(m_Format == NONE);
    return PlainFile().GetAantal();
}

void RecordCacheImpl::Clear(int year) {
    ZT_PRECONDITION(m_Format != NONE);
    RecordFileImpl& f = File(year);
    f.Clear();
}

void RecordCacheImpl::Clear() {
    ZT_PRECONDITION(m_Format == NONE);
    RecordFileImpl& f = PlainFile();
    f.Clear();
}

void RecordCacheImpl::Truncate(int year, int32_t nr) {
    ZT_PRECONDITION(m_Format != NONE);
    RecordFileImpl& f = File(year);
    f.Truncate(nr);
}

void RecordCacheImpl::Truncate(int32_t nr) {
    ZT_PRECONDITION(m_Format == NONE);
    RecordFileImpl& f = PlainFile();
    f.Truncate(nr);
}

void RecordCacheImpl::FlushAll() {
    for (auto& f : m_Files) f.second->Flush();
}

void RecordCacheImpl::CloseAll() {
    m_Files.clear();
}

void RecordCacheImpl::BepaalJaren(std::vector<int>& jaren) const {
    if (m_Format == NONE) return;
    FindFiles(m_BaseName + m_Extension, m_Format, nullptr, &jaren);
}

}  // namespace ztlib

#include "Zelto/storage/BlobFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <unordered_set>

#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Classes.h"
#include "system/FileIo.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

constexpr int32_t kKop = 16;  // bookkeeping bytes of a data block

int32_t GetInt(const uint8_t* p) {
    uint32_t v = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    return static_cast<int32_t>(v);
}

void PutInt(uint8_t* p, int32_t value) {
    const uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

bool FullPath(const AnsiString& name) {
    const std::string& s = name.str();
    return s.size() >= 2 && ((s[0] == '\\' && s[1] == '\\') || s[1] == ':');
}

constexpr int32_t kNieuw = std::numeric_limits<int32_t>::min();

// The block size stored in an existing file of at least 20 bytes, else
// kNieuw: the file counts as new.
int32_t StoredBlockSize(const AnsiString& name) {
    const AnsiString pad = FullPath(name) ? name : Administratie::Object()->Pad() + "\\" + name;
    std::string native;
    if (!sys::MapPath(pad, native)) return kNieuw;
    sys::UniqueFd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return kNieuw;
    uint8_t head[4];
    size_t got = 0;
    struct stat st;
    const bool ok = ::fstat(fd.Get(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size >= 20 &&
                    sys::PReadAll(fd.Get(), head, sizeof head, 0, got) && got == sizeof head;
    return ok ? GetInt(head) : kNieuw;
}

int32_t BlockCount(int64_t lengte, int32_t payload) {
    return lengte <= 0 ? 0 : static_cast<int32_t>((lengte + payload - 1) / payload);
}

}  // namespace

BlobFile::BlobFile(const AnsiString& name, int32_t blokGrootte) {
    const int32_t stored = StoredBlockSize(name);
    const bool isNew = stored == kNieuw;
    if (isNew) {
        ZT_PRECONDITION(blokGrootte > kKop);
    } else if (stored <= kKop) {
        // Every block must hold its bookkeeping and some payload.
        throw EMRFileCorrupt(ZltFormat(_TAAL("Bestand {1} is beschadigd.")) << name,
                             ZT_OPERATION_LOCATION("BlobFile::BlobFile"));
    }
    const int32_t size = isNew ? blokGrootte : stored;
    m_BlokGrootte = size;
    m_DataGrootte = size - kKop;
    Open(static_cast<uint32_t>(size), name, false, false);
    if (isNew) {
        auto header = AllocBlok();
        PutInt(header.get(), size);
        WriteBlock(1, header.get());
        Flush();
    }
}

BlobFile::~BlobFile() = default;

std::unique_ptr<uint8_t[]> BlobFile::AllocBlok() const {
    return std::unique_ptr<uint8_t[]>(new uint8_t[static_cast<size_t>(m_BlokGrootte)]());
}

void BlobFile::ReadBlock(int32_t nr, uint8_t* block) {
    Get(nr, block);
}

void BlobFile::WriteBlock(int32_t nr, const uint8_t* block) {
    Put(nr, block);
}

void BlobFile::Damaged(const char* operation) const {
    throw EMRCorrupt(ZltFormat(_TAAL("Keten in bestand {1} is beschadigd.")) << GetFileName(),
                     ZT_OPERATION_LOCATION(operation));
}

long BlobFile::GetFreeRecord() {
    const int32_t result = TakeBlock();
    Flush();
    return result;
}

int32_t BlobFile::TakeBlock() {
    auto header = AllocBlok();
    ReadBlock(1, header.get());
    const int32_t f = GetInt(header.get() + 4);
    int32_t result;
    auto block = AllocBlok();
    if (f != 0) {
        // Handing out the header, or a block past the end, would wreck the file.
        if (f < 2 || f > GetAantal()) Damaged("BlobFile::GetFreeRecord");
        ReadBlock(f, block.get());
        // A block that links to itself would be handed out again by the
        // next take, while its new blob holds it.
        if (GetInt(block.get() + 4) == f) Damaged("BlobFile::GetFreeRecord");
        PutInt(header.get() + 4, GetInt(block.get() + 4));
        std::memset(block.get(), 0, static_cast<size_t>(m_BlokGrootte));
        WriteBlock(f, block.get());
        WriteBlock(1, header.get());
        result = f;
    } else {
        result = GetAantal() + 1;
        WriteBlock(result, block.get());
    }
    return result;
}

std::vector<int32_t> BlobFile::Chain(int32_t nr, const char* operation) {
    auto block = AllocBlok();
    std::vector<int32_t> chain;
    std::unordered_set<int32_t> seen;
    const int32_t count = GetAantal();
    for (int32_t c = nr; c > 0;) {
        if (!seen.insert(c).second || (!chain.empty() && (c < 2 || c > count))) Damaged(operation);
        ReadBlock(c, block.get());
        chain.push_back(c);
        c = GetInt(block.get() + 4);
    }
    return chain;
}

void BlobFile::FreeChain(const std::vector<int32_t>& chain, size_t from) {
    if (from >= chain.size()) return;
    auto header = AllocBlok();
    ReadBlock(1, header.get());
    const int32_t h = GetInt(header.get() + 4);
    // A chain that runs into the free list is freed already: freeing it
    // again would make the list loop.
    if (h != 0 && std::find(chain.begin() + static_cast<std::ptrdiff_t>(from), chain.end(), h) != chain.end())
        Damaged("BlobFile::Verwijder");
    PutInt(header.get() + 4, chain[from]);
    WriteBlock(1, header.get());
    auto block = AllocBlok();
    for (size_t i = from; i < chain.size(); ++i) {
        std::memset(block.get(), 0, static_cast<size_t>(m_BlokGrootte));
        PutInt(block.get() + 4, i + 1 < chain.size() ? chain[i + 1] : h);
        WriteBlock(chain[i], block.get());
    }
}

void BlobFile::Write(int32_t nr, int64_t lengte, const Bron& bron, const Voortgang& voortgang) {
    const char* operation = "BlobFile::Vervang";
    ZT_PRECONDITION(nr > 0);
    // The header is no blob: writing it as one would lose the block size.
    if (nr == 1) Damaged(operation);
    // Past the end lies no blob; writing there would grow the file by the gap.
    ZT_PRECONDITION(nr <= GetAantal());
    std::vector<int32_t> oud = Chain(nr, operation);
    const int32_t count = std::max(1, BlockCount(lengte, m_DataGrootte));
    auto block = AllocBlok();
    int32_t c = nr;
    for (int32_t i = 1; i <= count; ++i) {
        int32_t d = static_cast<size_t>(i) < oud.size() ? oud[static_cast<size_t>(i)] : 0;
        if (d != 0 && i == count) {
            FreeChain(oud, static_cast<size_t>(i));
            d = 0;
        }
        if (d == 0 && i < count) d = TakeBlock();
        std::memset(block.get(), 0, static_cast<size_t>(m_BlokGrootte));
        PutInt(block.get(), static_cast<int32_t>(lengte));
        PutInt(block.get() + 4, d);
        PutInt(block.get() + 8, nr);
        PutInt(block.get() + 12, i);
        const int64_t rest = lengte - int64_t(i - 1) * m_DataGrootte;
        const int n = static_cast<int>(std::clamp<int64_t>(rest, 0, m_DataGrootte));
        if (n > 0) bron(i, block.get() + kKop, n);
        WriteBlock(c, block.get());
        if (voortgang) voortgang(i, count);
        c = d;
    }
    Flush();
}

long BlobFile::Nieuw(const void* data, int lengte) {
    const int32_t b = static_cast<int32_t>(GetFreeRecord());
    if (lengte <= 0) return b;
    const auto* bytes = static_cast<const uint8_t*>(data);
    Write(b, lengte,
          [&](int i, uint8_t* payload, int n) {
              std::memcpy(payload, bytes + int64_t(i - 1) * m_DataGrootte, static_cast<size_t>(n));
          },
          {});
    return b;
}

namespace {

int64_t StreamLength(TStream* stream) {
    const int64_t size = stream->GetSize();
    // The length field holds 32 bits.
    ZT_PRECONDITION(size <= std::numeric_limits<int32_t>::max());
    return size;
}

}  // namespace

long BlobFile::Nieuw(TStream* stream) {
    ZT_PRECONDITION(stream != 0);
    const int64_t lengte = StreamLength(stream);
    const int32_t b = static_cast<int32_t>(GetFreeRecord());
    if (lengte <= 0) return b;
    Write(b, lengte, [&](int, uint8_t* payload, int n) { stream->Read(payload, n); }, {});
    return b;
}

void BlobFile::Vervang(long nr, const void* data, int lengte) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    Write(static_cast<int32_t>(nr), std::max(lengte, 0),
          [&](int i, uint8_t* payload, int n) {
              std::memcpy(payload, bytes + int64_t(i - 1) * m_DataGrootte, static_cast<size_t>(n));
          },
          {});
}

void BlobFile::Vervang(long nr, TStream* stream) {
    ZT_PRECONDITION(stream != 0);
    const int64_t lengte = StreamLength(stream);
    Write(static_cast<int32_t>(nr), lengte, [&](int, uint8_t* payload, int n) { stream->Read(payload, n); },
          {});
}

void BlobFile::Verwijder(long nr) {
    if (nr <= 0 || nr > GetAantal()) return;  // no blob there
    if (nr == 1) Damaged("BlobFile::Verwijder");
    FreeChain(Chain(static_cast<int32_t>(nr), "BlobFile::Verwijder"), 0);
    Flush();
}

long BlobFile::Grote(long nr) {
    auto block = AllocBlok();
    ReadBlock(static_cast<int32_t>(nr), block.get());
    return GetInt(block.get());
}

void BlobFile::ReadBlob(int32_t nr, const Sink& sink) {
    auto block = AllocBlok();
    ReadBlock(nr, block.get());
    int64_t r = GetInt(block.get());
    const int32_t count = std::max(1, BlockCount(r, m_DataGrootte));
    std::unordered_set<int32_t> seen;
    int i = 0;
    for (int32_t c = nr; c > 0;) {
        if (!seen.insert(c).second) Damaged("BlobFile::Inlezen");
        if (i > 0) ReadBlock(c, block.get());
        const int n = static_cast<int>(std::clamp<int64_t>(r, 0, m_DataGrootte));
        ++i;
        if (!sink(std::min(100, i * 100 / count), block.get() + kKop, n)) return;
        r -= n;
        c = GetInt(block.get() + 4);
    }
}

void BlobFile::Inlezen(long nr, void* buffer) {
    auto* out = static_cast<uint8_t*>(buffer);
    ReadBlob(static_cast<int32_t>(nr), [&](int, const uint8_t* payload, int n) {
        std::memcpy(out, payload, static_cast<size_t>(n));
        out += n;
        return true;
    });
}

void BlobFile::Inlezen(long nr, TStream* stream) {
    ZT_PRECONDITION(stream != 0);
    ReadBlob(static_cast<int32_t>(nr), [&](int, const uint8_t* payload, int n) {
        if (n > 0) stream->WriteBuffer(payload, n);
        return true;
    });
}

long BlobFile::Import(long nr, const AnsiString& bestand, const TBlobVoortgang& voortgang) {
    std::string native;
    if (!sys::MapPath(bestand, native)) return 0;
    sys::UniqueFd fd(::open(native.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd) return 0;
    struct stat st;
    // The length field holds 32 bits; a folder has no bytes.
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > std::numeric_limits<int32_t>::max())
        return 0;
    // Read whole before the blob file is touched: a file that cannot be read
    // to its length (an error, or cut short meanwhile) fails the import and
    // leaves the blob file as it was.
    std::string bytes(static_cast<size_t>(st.st_size), '\0');
    size_t got = 0;
    if (!sys::PReadAll(fd.Get(), bytes.data(), bytes.size(), 0, got) || got != bytes.size()) return 0;
    const int64_t lengte = static_cast<int64_t>(bytes.size());
    int32_t b = static_cast<int32_t>(nr);
    if (b == 0) b = static_cast<int32_t>(GetFreeRecord());
    Write(
        b, lengte,
        [&](int i, uint8_t* payload, int n) {
            std::memcpy(payload, bytes.data() + int64_t(i - 1) * m_DataGrootte, static_cast<size_t>(n));
        },
        [&](int i, int count) {
            if (voortgang) voortgang(i * 100 / count);
        });
    return b;
}

bool BlobFile::Export(long nr, const AnsiString& bestand, const TBlobVoortgang& voortgang) {
    std::string native;
    if (!sys::MapPath(bestand, native)) return false;
    sys::UniqueFd fd(::open(native.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!fd) return false;
    bool ok = true;
    ReadBlob(static_cast<int32_t>(nr), [&](int procent, const uint8_t* payload, int n) {
        if (n > 0 && !sys::WriteAll(fd.Get(), payload, static_cast<size_t>(n))) {
            ok = false;
            return false;
        }
        if (voortgang) voortgang(procent);
        return true;
    });
    // A write error may only show at closing.
    return fd.Close() && ok;
}

// ---------------------------------------------------------------- per year

BlobFileJaar::BlobFileJaar(const AnsiString& naam, int32_t blokGrootte) : m_BlokGrootte(blokGrootte) {
    const std::string& s = naam.str();
    const size_t slash = s.find_last_of('\\');
    const size_t dot = s.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
        m_BaseName = s.substr(0, dot);
        m_Extension = s.substr(dot);
    } else {
        m_BaseName = naam;
    }
}

BlobFileJaar::~BlobFileJaar() {
    CloseAll();
}

BlobFile* BlobFileJaar::GetBlobFile(int jaar) {
    auto it = m_Files.find(jaar);
    if (it != m_Files.end()) return it->second.get();
    const AnsiString naam = m_BaseName + Int2Str(jaar % 100, 2, '0', true) + m_Extension;
    auto file = std::make_unique<BlobFile>(naam, m_BlokGrootte);
    BlobFile* result = file.get();
    m_Files.emplace(jaar, std::move(file));
    return result;
}

void BlobFileJaar::CloseAll() {
    for (auto& entry : m_Files) entry.second->CloseAll();
    m_Files.clear();
}

}  // namespace ztlib

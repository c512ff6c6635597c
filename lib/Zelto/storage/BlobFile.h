#pragma once
// Pieces of data of any length (long texts, scans, pictures) in a record
// file of fixed-size blocks. A blob is a chain of blocks named by its first
// block; freed blocks go on a free list that block 1, the header, heads.
//
//   header:     block size (int32), first free block (int32), zeros
//   data block: total length, next block (0: last), first block, sequence
//               number from 1 (int32 each), then block size - 16 bytes of
//               payload, zeros after the data in the last block
//   free block: zeros but offset 4, the next free block
//
// The block size stored in an existing file wins over the one given. No
// locks are taken: callers that share a blob file hold its named lock
// around every change (the free list lives in the shared header).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "Zelto/storage/RecordFile.h"
#include "rtl/AnsiString.h"

class TStream;

namespace ztlib {

// Called after each block with the percentage done.
using TBlobVoortgang = std::function<void(int)>;

class BlobFile : public RecordFileImpl {
public:
    // name is relative to the selected administration's data folder.
    BlobFile(const AnsiString& name, int32_t blokGrootte);
    ~BlobFile();

    // A buffer of one block, owned by the caller.
    std::unique_ptr<uint8_t[]> AllocBlok() const;
    // Reserves a zeroed block: the head of the free list, or a new one.
    long GetFreeRecord();

    long Nieuw(const void* data, int lengte);
    long Nieuw(TStream* stream);
    void Vervang(long nr, const void* data, int lengte);
    void Vervang(long nr, TStream* stream);
    void Verwijder(long nr);
    long Grote(long nr);
    // buffer holds at least Grote(nr) bytes.
    void Inlezen(long nr, void* buffer);
    void Inlezen(long nr, TStream* stream);
    // Stores an ordinary file as blob nr (0: a new blob); 0 when the file
    // cannot be opened.
    long Import(long nr, const AnsiString& bestand, const TBlobVoortgang& voortgang);
    // False when the file cannot be created or written.
    bool Export(long nr, const AnsiString& bestand, const TBlobVoortgang& voortgang);
    void CloseAll() { Close(); }

    int32_t GetBlokGrootte() const { return m_BlokGrootte; }
    int32_t GetDataGrootte() const { return m_DataGrootte; }

private:
    // Fills the payload of block i (from 1) with n bytes.
    using Bron = std::function<void(int i, uint8_t* payload, int n)>;
    using Voortgang = std::function<void(int i, int count)>;

    // GetFreeRecord without the flush, for operations that flush once at
    // their end.
    int32_t TakeBlock();
    void ReadBlock(int32_t nr, uint8_t* block);
    void WriteBlock(int32_t nr, const uint8_t* block);
    // The blocks of the blob that starts at nr, checked for loops and links
    // outside the file before anything is written.
    std::vector<int32_t> Chain(int32_t nr, const char* operation);
    void FreeChain(const std::vector<int32_t>& chain, size_t from);
    void Write(int32_t nr, int64_t lengte, const Bron& bron, const Voortgang& voortgang);
    // Hands each block's payload (at most the total length in all) with the
    // percentage done to sink until it answers false.
    using Sink = std::function<bool(int procent, const uint8_t* payload, int n)>;
    void ReadBlob(int32_t nr, const Sink& sink);
    [[noreturn]] void Damaged(const char* operation) const;

    int32_t m_BlokGrootte = 0;
    int32_t m_DataGrootte = 0;
};

// One blob file per calendar year: base name + two-digit year + extension.
class BlobFileJaar {
public:
    BlobFileJaar(const AnsiString& naam, int32_t blokGrootte);
    ~BlobFileJaar();
    BlobFileJaar(const BlobFileJaar&) = delete;
    BlobFileJaar& operator=(const BlobFileJaar&) = delete;

    BlobFile* GetBlobFile(int jaar);
    void CloseAll();

private:
    AnsiString m_BaseName;
    AnsiString m_Extension;
    int32_t m_BlokGrootte;
    std::map<int, std::unique_ptr<BlobFile>> m_Files;
};

}  // namespace ztlib

#pragma once
// One key order of a card file: the cards of one indexed slot (0, 42 or
// 43..47) in ascending key order. Two files per index:
//
//   chain file    one record per data record, same record number: the
//                 previous and next card in key order (0 = none); among equal
//                 keys the card inserted last comes first
//   pointer file  a trie over character classes of the keys, W entries of
//                 little-endian int32 per node (W = 41, or 11 for card
//                 numbers); node 1 is the root
//
// Entry c (1..W-1) of a node at level L names the cards whose key has class c
// at position L: 0 none, a card number (the first of a bucket, the others
// follow it along the chain) or -(n) for child node n. Entry 0 of the root
// heads the list of free nodes (-(node) or 0); entry 0 of any other node is
// the first card below it (of a free node: the next free node).
//
// The key of a card is its slot value as the data file holds it (trimmed,
// OEM converted); card numbers are written with leading zeros to the slot
// length. Keys compare byte by byte as unsigned characters, a prefix first.
//
// Every walk along links is bounded by the size of the file it walks, so a
// damaged chain or trie raises EMRCorrupt instead of running for ever. The
// index takes no lock: the card file's callers hold the card-file lock.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"

namespace ztlib {

class TBestSource;
class RecordJournal;

class BestIndex {
public:
#pragma pack(push, 1)
    struct t_Ketting {
        int32_t Vorige;
        int32_t Volgende;
    };
    struct t_KettingGrp {
        int32_t Vorige;
        int32_t Volgende;
        char Sleutel[24];  // the first 23 characters of the key at insertion, zero-padded
    };
#pragma pack(pop)
    static_assert(sizeof(t_Ketting) == 8 && offsetof(t_Ketting, Volgende) == 4);
    static_assert(sizeof(t_KettingGrp) == 32 && offsetof(t_KettingGrp, Sleutel) == 8);

    // Progress (done, total) and report lines of Test.
    using t_Voortgang = std::function<bool(int, int)>;
    using t_Melding = std::function<void(const AnsiString&)>;

    // Card flags of Test, one byte per record number.
    enum : uint8_t { KAART_LEEG = 1, KAART_VRIJ = 2, KAART_BEREIKT = 4 };

    // The index of slot veldnr of bron; relKey > 0 for a relation index set,
    // groepLetter != 0 for a group index set. No file is opened yet.
    BestIndex(TBestSource* bron, int veldnr, int32_t relKey, char groepLetter);
    BestIndex(const BestIndex&) = delete;
    BestIndex& operator=(const BestIndex&) = delete;

    // The first card whose key is not less than sleutel, or the last card
    // when every key is less; 0 for an empty index. The card found becomes
    // the card file's current card. With exact, 0 unless its key equals
    // sleutel (ignoring case).
    int32_t Zoek(const AnsiString& sleutel, bool exact);
    // Inserts the stored card recnr.
    void VoegToe(int32_t recnr);
    // Removes card recnr; oud holds its values (synchronous order) as they
    // were when it was inserted or last re-sorted.
    void NeemUit(int32_t recnr, const TStrings* oud);
    // Re-sorts card recnr after its record was rewritten.
    void Herschik(int32_t recnr, const TStrings* oud);
    int32_t Volgende(int32_t recnr);
    int32_t Vorige(int32_t recnr);

    void SluitBestanden();
    void Flush();
    // Holds the writes of both files in the journal's scope.
    void KoppelJournaal(RecordJournal& journaal);
    // Empties both files.
    void MaakLeeg();
    // Checks chain and trie against the card flags (KAART_LEEG, KAART_VRIJ;
    // KAART_BEREIKT is used here and cleared again). True when sound.
    bool Test(std::vector<uint8_t>& vlaggen, int32_t inGebruik, const t_Voortgang& voortgang,
              const t_Melding& melding);

    int GetVeldNr() const {
        return m_VeldNr;
    }
    int32_t GetRelKey() const {
        return m_RelKey;
    }
    // The key of a value as this index orders it: lower case; card numbers as
    // numbers with leading zeros.
    std::string Sleutel(const AnsiString& waarde) const;
    // The class of position pos of a key (1 beyond its end).
    int Klasse(const std::string& sleutel, size_t pos) const;

private:
    using t_Knoop = std::vector<int32_t>;

    t_Knoop LeesKnoop(int32_t nr);
    void SchrijfKnoop(int32_t nr, const t_Knoop& knoop);
    int32_t KnoopAantal() const {
        return m_Pnt.RecordCount();
    }
    int32_t NieuweKnoop();
    t_Ketting LeesKetting(int32_t recnr);
    void SchrijfKetting(int32_t recnr, const t_Ketting& ketting, const std::string& sleutel);
    // Sets the previous (vorige) or the next link of recnr, keeping the rest.
    void ZetLink(int32_t recnr, bool vorige, int32_t waarde);
    // The key of card recnr as the index holds it.
    std::string KaartSleutel(int32_t recnr);
    // 0 when a and b agree in the classes of positions 0..n-1.
    int VergelijkKlassen(const std::string& a, const std::string& b, size_t n) const;
    // Keys of one class path are not contiguous in the chain: "a-b" lies
    // between "a-a" and "a/a", which share a path. The first card from recnr
    // on (recnr included) whose key agrees with pad in the classes of
    // positions 0..n-1; 0 once the keys have passed every key of that path.
    // stappen counts the cards looked at over every call of one walk, so a
    // walk that goes on from each card it found is bounded by the file too.
    int32_t VolgendeMetPad(int32_t recnr, const std::string& pad, size_t n, int32_t& stappen);
    bool VoorbijPad(const std::string& sleutel, const std::string& pad, size_t n) const;
    // Raises EMRCorrupt when a link leaves the file or a walk does not end.
    void Controleer(int32_t nr, int32_t aantal, const char* wat) const;
    int32_t KettingAantal();
    AnsiString Pad(int klasse) const;
    bool TestKnoop(const std::vector<t_Knoop>& knopen, int32_t nr, int niveau, const std::string& pad,
                   std::vector<int>& bezocht, const std::vector<uint8_t>& vlaggen, const t_Melding& melding);

    TBestSource* m_Bron;
    int m_VeldNr;
    int32_t m_RelKey;
    int32_t m_Breedte;
    int32_t m_Drempel;
    bool m_SleutelInKetting = false;
    bool m_Groep;
    AnsiString m_Label;
    int m_Lengte;
    RecordCacheImpl m_Pnt;
    RecordCache<t_Ketting> m_Ketting;
    RecordCache<t_KettingGrp> m_KettingGrp;
};

}  // namespace ztlib

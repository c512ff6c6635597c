#pragma once
// A card file: the master data of one kind (articles "voor", relations
// "best", employees "medew", ...) in a family of files in the data folder of
// an administration. Every card has 48 text slots:
//
//   0       memo code, the search key composed from other fields
//   1..41   the labelled fields, in the order of the layout file
//   42      card number, written with leading zeros to its slot length
//   43..47  extra index fields (further search keys)
//
// A slot is defined when its length is above 0; undefined slots take no room
// in a data record. The files of card file F\N (F the folder part, N the base
// name, both relative to the data folder):
//
//   F N ".dbs"   layout: label, length and screen position of each slot
//   F N ".dbg"   extra layout: the extra fields (absent: none)
//   F N          data: one record per card, record 1 the header record
//   F N ".exg"   extra records, one per card, same record number
//
// Card values travel as string lists in one of two orders: synchronous (48
// strings, string i = slot i; the members ending in S) or asynchronous (one
// string per defined slot in slot order; the plain members).
//
// Data record: the defined slots laid end to end in slot order, each exactly
// its length, in the OEM code page, left-aligned and padded with blanks, with
// no terminator. A reader takes a slot up to its first zero byte, so a record
// beyond the end of the file (all zeros) reads as empty values.
//
// Header record (record 1): slot 0 the highest record handed out ("1" in a
// new file), slot 1 the first free record ("0" or empty: none), slot 42 the
// card number added last. A free record holds the next free record in slot 1,
// zeros in slot 42 and blanks elsewhere.
//
// An object is used by one thread. The files are shared by every workstation
// of the administration: changes run under the named lock of GetBestNaam();
// reads take none. The raw members (Get, Put, GetFreeRecord) take no lock:
// their callers hold it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Zelto/cards/BestIndex.h"
#include "Zelto/cards/BestSourceKoppeling.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordFile.h"
#include "rtl/AnsiString.h"
#include "rtl/Classes.h"

namespace ztlib {

class BestCard;
class RecordJournal;

// The group record of one card in the group data file: byte g holds the
// letter of group g when the card belongs to it, else 0.
#pragma pack(push, 1)
struct DOS_dbsgrp_strukt {
    static constexpr std::size_t kStoredSize = 16;
    char Groep[16];
};
#pragma pack(pop)
static_assert(sizeof(DOS_dbsgrp_strukt) == 16);

// The standard groups, each found by a word its name contains.
enum t_GroepNaam {
    gnGeen = 0,
    gnKlant = 1,
    gnLeverancier = 2,
    gnOpdrachtgever = 3,
    gnDebiteur = 4,
    gnCrediteur = 5,  // "crediteur", else "leverancier"
    gnProspect = 6,
    gnDealer = 7,
    gnSpeciaal = 8,
    gnActueel = 9,
    gnActief = 10,
    gnNietActief = 11,
    gnUitlopend = 12,
};

class TBestSource {
public:
    static constexpr int AANTAL_VELDEN = 48;
    // Every routine that moves one field goes through an 80-byte buffer.
    static constexpr int MAX_VELD_LENGTE = 79;
    static constexpr int VELD_MEMO = 0;
    static constexpr int VELD_KAARTNR = 42;
    // A longer card number would not fit in 32 bits.
    static constexpr int MAX_KAARTNR_LENGTE = 9;

    // Standard roles: 1..18 relation cards, 101..115 article cards.
    enum t_Field {
        veldNaam = 1,
        veldAdres = 2,
        veldPostcode = 3,
        veldPlaats = 4,
        veldLand = 5,
        veldContactpersoon = 6,
        veldTelefoon = 7,
        veldFax = 8,
        veldEmail = 9,
        veldAflAdres = 10,
        veldAflPostcode = 11,
        veldAflPlaats = 12,
        veldAflLand = 13,
        veldNaamOmgekeerd = 14,
        veldBetTerm = 15,
        veldNummer = 16,
        veldBank = 17,
        veldIban = 18,
        veldArtikel = 101,
        veldBarcode = 102,
        veldOmzetcode = 103,
        veldBtwcode = 104,
        veldVerkoopprijs = 105,
        veldInkoopprijs = 106,
        veldFactuurtekst = 107,
        veldArtikelNummer = 109,
        veldBruto = 110,
        veldVerkoopprijsIncl = 111,
        veldGroep = 112,
        veldRelatieNr = 113,
        veldVoorraad = 114,
        veldVrijeVoorraad = 115,
    };

    // How a label is matched against a search text by VeldZoek. VeldEZoek
    // (extra fields) has modes 1 and 2 the other way round.
    enum t_ZoekMode {
        zmBevat = 0,      // the label contains the text
        zmGelijk = 1,     // equal ignoring case, the label stripped of trailing blanks, dots, colons
        zmBegintMet = 2,  // the label begins with the text
    };

    // What GetLayout(list, mode) adds per defined slot.
    enum t_ModeLayout {
        mlLabel = 0,
        mlLengte = 1,
        mlPosGeg = 2,
        mlPosLbl = 3,
        mlRegel = 4,
        mlVeldNr = 5,
        mlOpmaak = 6
    };

    struct t_Layout {
        // One slot's description.
        struct t_Veld {
            t_Veld() = default;
            t_Veld(const AnsiString& label, int32_t lenGeg, int32_t regel, int32_t posLbl, int32_t posGeg,
                   const AnsiString& opmaak)
                : Label(label),
                  LenGeg(lenGeg),
                  PosGeg(posGeg),
                  PosLbl(posLbl),
                  Regel(regel),
                  Opmaak(opmaak) {}

            AnsiString Label;    // trailing blanks, dots and colons removed
            int32_t LenGeg = 0;  // length of the value in bytes; 0 = undefined
            int32_t PosGeg = 0;  // screen column of the value
            int32_t PosLbl = 0;  // screen column of the label
            int32_t Regel = 0;   // screen row
            AnsiString Opmaak;   // the option text: "d2", a memo-code composition "*0104+0202", ...
        };

        int32_t m_RecordLengte = 0;  // the sum of the 48 lengths: the size of a data record
        std::array<t_Veld, AANTAL_VELDEN> m_Velden;

        t_Veld& operator[](int veldnr) { return m_Velden.at(static_cast<size_t>(veldnr)); }
        const t_Veld& operator[](int veldnr) const { return m_Velden.at(static_cast<size_t>(veldnr)); }

        // The number of defined slots below veldnr: a defined slot's position
        // in asynchronous order.
        int VeldNrSyncToAsync(int veldnr) const;
        // The slot of the defined field at asynchronous position (0-based);
        // 48 when there are not that many.
        int VeldNrASyncToSync(int positie) const;
        // Writes the layout to <data folder>\<bestNaam>.dbs (CR LF lines),
        // replacing the file whole.
        void Opslaan(const AnsiString& bestNaam) const;
        // Appends the label line and the data line of one slot.
        void VoegVeldToe(TStrings* lijst, int veldnr) const;
    };

    // One extra field of the extra layout.
    struct t_ELayoutField {
        AnsiString Naam;  // trimmed, trailing dots removed
        int32_t Lengte = 0;
        uint8_t Veldtype = 0;  // 0 text, 1 and 2 numbers ("0" when empty), 3 Decimalen, 4 yes/no, 5 choice
        int32_t Getal2 = 0;
        int32_t Getal3 = 0;
        int32_t Regel = 0;
        int32_t Kolom = 0;
        bool Uitroep = false;    // the position line ended in "!"
        bool Verborgen = false;  // the position line ended in "?": not shown
        int32_t Decimalen = 0;
        bool StandaardJa = false;  // type 4: an empty value reads "j"
        std::vector<AnsiString> Keuzes;
    };

    struct t_ELayout {
        int32_t Type = 0;
        int32_t RecordLengte = 0;  // the size of an extra record
        std::vector<t_ELayoutField> _Fields;
    };

    // One indexed slot.
    struct stIndexVelden {
        AnsiString Naam;
        int VeldNr = 0;
        int Lengte = 0;
    };

    // One group of the group layout.
    struct t_Groep {
        AnsiString Omschrijving;  // empty when the position is not used
        char Letter = 0;          // 0 when the position has no code
    };

    // The groups of a card file, read from F N ".grl":
    //   "@" layout name
    //   per group: the name line, then "NN/C" (NN = position + 1, C = letter)
    // every line ended by CR LF. A card belongs to group g when byte g of its
    // group record equals the letter of g (and that letter is not 0).
    struct t_GroepenLayout {
        static constexpr int MAX_AANTAL_GROEPEN = 16;

        t_GroepenLayout() : m_Groepen(MAX_AANTAL_GROEPEN) {}

        bool m_Actief = false;
        AnsiString m_LayoutNaam;
        std::vector<t_Groep> m_Groepen;

        t_Groep& Groep(int positie) { return m_Groepen.at(static_cast<size_t>(positie)); }
        // The first group with that letter, -1 when none.
        int GroepNr(char letter) const;
        // The first group whose lower-cased name contains the lower-cased text.
        int GroepNr(const AnsiString& tekst) const;
        int GroepNr(const char* tekst) const { return GroepNr(AnsiString(tekst)); }
        // The standard group; -1 when absent and for gnGeen.
        int GroepNr(t_GroepNaam naam) const;
        // The first standard name whose group is at that position, else gnGeen.
        t_GroepNaam GroepNaam(int positie) const;
        int GetAantalIngebruik() const;
        // Flag of the standard group's position; false when it is absent.
        bool Contains(const bool* groepen, t_GroepNaam naam) const;
        // Writes <data folder>\<bestNaam>.grl whole.
        void Opslaan(const AnsiString& bestNaam) const;
    };

    // ---- card filters: predicates over a card in synchronous order

    class AbstractFilter {
    public:
        virtual ~AbstractFilter() = default;
        // Whether the card (48 values) passes.
        virtual bool TestCard(const TStrings* card) = 0;
        // Destroys every filter of the list and empties it.
        static void ClearFilters(std::vector<AbstractFilter*>& filters);
    };
    // The lower-cased value: lower <= its prefix of lower's length and its
    // prefix of upper's length <= upper; an empty bound does not restrict.
    class RangeFilter : public AbstractFilter {
    public:
        RangeFilter(int veldnr, const AnsiString& van, const AnsiString& tot);
        bool TestCard(const TStrings* card) override;

    private:
        int m_VeldNr;
        AnsiString m_Van, m_Tot;
    };
    // The value as a date and time (a text that is none fails).
    class DateRangeFilter : public AbstractFilter {
    public:
        DateRangeFilter(int veldnr, double van, double tot);
        bool TestCard(const TStrings* card) override;

    private:
        int m_VeldNr;
        double m_Van, m_Tot;
    };
    class DateEqualFilter : public AbstractFilter {
    public:
        DateEqualFilter(int veldnr, double datum);
        bool TestCard(const TStrings* card) override;

    private:
        int m_VeldNr;
        double m_Datum;
    };
    // The lower-cased value contains the part; an empty part passes nothing.
    class PartFilter : public AbstractFilter {
    public:
        PartFilter(int veldnr, const AnsiString& deel);
        bool TestCard(const TStrings* card) override;

    private:
        int m_VeldNr;
        AnsiString m_Deel;
    };
    // The value as a number (empty or none: 0).
    class DblRangeFilter : public AbstractFilter {
    public:
        DblRangeFilter(int veldnr, double van, double tot);
        bool TestCard(const TStrings* card) override;

    private:
        int m_VeldNr;
        double m_Van, m_Tot;
    };
    class DblEqualFilter : public AbstractFilter {
    public:
        DblEqualFilter(int veldnr, double waarde);
        bool TestCard(const TStrings* card) override;

    private:
        int m_VeldNr;
        double m_Waarde;
    };
    class EmptyFilter : public AbstractFilter {
    public:
        explicit EmptyFilter(int veldnr);
        bool TestCard(const TStrings* card) override;

    private:
        int m_VeldNr;
    };
    // Owns the filter it negates.
    class NegateFilter : public AbstractFilter {
    public:
        explicit NegateFilter(AbstractFilter* filter);
        ~NegateFilter() override;
        NegateFilter(const NegateFilter&) = delete;
        NegateFilter& operator=(const NegateFilter&) = delete;
        bool TestCard(const TStrings* card) override;

    private:
        AbstractFilter* m_Filter;
    };
    // Owns its sub-filters; passes when one passes (none: false).
    class OrFilter : public AbstractFilter {
    public:
        OrFilter() = default;
        ~OrFilter() override;
        OrFilter(const OrFilter&) = delete;
        OrFilter& operator=(const OrFilter&) = delete;
        void AddFilter(AbstractFilter* filter);
        bool TestCard(const TStrings* card) override;

    private:
        std::vector<AbstractFilter*> m_Filters;
    };
    // Owns its sub-filters; passes when all pass (none: true).
    class AndFilter : public AbstractFilter {
    public:
        AndFilter() = default;
        ~AndFilter() override;
        AndFilter(const AndFilter&) = delete;
        AndFilter& operator=(const AndFilter&) = delete;
        void AddFilter(AbstractFilter* filter);
        bool TestCard(const TStrings* card) override;

    private:
        std::vector<AbstractFilter*> m_Filters;
    };

    // A card found by ScanRecords: for each word in order, the slots holding it.
    struct t_ScanResult {
        int32_t RecNr = 0;
        std::vector<int32_t> VeldNrs;
    };
    // (record reached, number of records); false stops the scan.
    using t_ScanCallback = std::function<bool(int, int)>;

    // Card-file name, singular and plural display name; ended by a null row.
    static const char* const s_BestToOms[][3];

    // ---- opening and closing

    // Opens card file naam ("voor", "kas_dir\voor") of the selected
    // administration, or of administration adminNr.
    explicit TBestSource(const AnsiString& naam);
    TBestSource(int adminNr, const AnsiString& naam);
    ~TBestSource();
    TBestSource(const TBestSource&) = delete;
    TBestSource& operator=(const TBestSource&) = delete;

    void InitBestSource(const AnsiString& naam);
    void InitBestSource(int adminNr, const AnsiString& naam);
    // (Re)opens on card file naam; adminNr 0 is the selected administration,
    // any other reaches its files through "..\adminNNN\".
    void SetBestandsNaam(int adminNr, const AnsiString& naam);
    // Closes every file; the object stays usable and reopens them on use.
    void CloseBest();

    // Folder part + base name.
    AnsiString GetBestNaam() const;
    // Records of the data file, the header record included.
    long AantalRecords() const;
    long GetRecordNummer() const { return m_CurrentRecord; }
    void Flush();
    // Reopens the data file read-write with the given auto-flush setting.
    void SetFlushMode(bool autoFlush);

    // ---- layout

    // (Re)read the layout (".dbs") and the extra layout (".dbg"), closing the
    // file whose record length they give. A damaged layout raises
    // EMRFileCorrupt (the slots read before the damage stay), a damaged extra
    // layout EMRuntime.
    void ReadLayout();
    void ReadExtraLayout();
    t_Layout GetLayout() const { return m_Layout; }
    // Clears lijst and adds one string per defined slot in slot order;
    // returns how many.
    int GetLayout(TStrings* lijst, t_ModeLayout mode) const;
    AnsiString GetVeldLabel(int veldnr) const;
    int GetVeldLengte(int veldnr) const;
    // Position of the card number in a value list: 42 synchronous, else 1
    // plus the defined slots among 1..41.
    int BepaalNrVeld(bool synchroon) const;
    // Slot 42 first when metKaartNr, then slot 0 and the defined slots of
    // 43..47 (slot 0 only when defined). Returns the number of entries.
    int GetIndexVelden(std::vector<stIndexVelden>& velden, bool metKaartNr) const;
    // Labels and current values of those slots without the card number; slot
    // 0 only when metMemo.
    std::vector<AnsiString> GetIndexVeldNamen(bool metMemo) const;
    std::vector<AnsiString> GetIndexVeldWaarden(bool metMemo) const;

    // ---- extra fields

    int GetEFieldCount() const { return static_cast<int>(m_ELayout._Fields.size()); }
    t_ELayoutField GetEFieldLayout(int fieldnr) const;
    // Index of the first extra field whose name matches, -1 when none:
    // mode 0 contains, 1 begins with, 2 equals ignoring case.
    int VeldEZoek(const AnsiString& veldnaam, t_ZoekMode mode) const;

    // ---- field orders

    // bron holds 48 values in synchronous order; doel receives them in the
    // asked order.
    void TStringsPack(const TStrings* bron, bool synchroon, TStrings* doel) const;
    // The reverse: doel receives 48 values, undefined slots empty.
    void TStringsUnpack(const TStrings* bron, bool synchroon, TStrings* doel) const;

    // ---- raw records (no lock, no index work)

    // Reads a record into the current-card buffer and makes it current.
    // Returns the number of records, or 0 (all values empty) beyond the end.
    int Get(long record_nr);
    // Writes the current-card buffer to a record; returns the number of
    // records after the write.
    int Put(long record_nr);
    // One slot of a stored record, leaving the current card alone.
    AnsiString GetDirect(long recnr, int veldnr);
    // Reads the extra record of recnr into the extra values.
    void GetExtra(long record_nr);
    // Takes a record for a new card, off the free list or after the last,
    // and updates the header record. The record itself is not written.
    long GetFreeRecord();

    // ---- reading cards

    // Get(recnr); the card number (slot 42 as a number, 0 when it is none)
    // into kaartnr and the values into velden when given. Returns what Get
    // returns.
    int ReadRecordBasis(TStrings* velden, long recnr, bool synchroon, long* kaartnr);
    int ReadRecord(TStrings* velden, long recnr, long* kaartnr = nullptr);
    int ReadRecordS(TStrings* velden, long recnr, long* kaartnr = nullptr);
    // The current card's 48 values.
    void GetStringListS(TStrings* velden) const;
    // A new card object of the current card, owned by the caller: a
    // BestRelationCard for "best", a BestArticleCard for "voor", else a
    // BestCard with the registry's layout of the base name.
    BestCard* GetAsBestCard() const;
    // The card with number kaartnr, found in the card-number index: its record
    // number (0 when there is none; the list is then left empty). The search
    // makes the card it stops at current, found or not.
    long ReadKaartNrBasis(long kaartnr, TStrings* velden, bool synchroon);
    long ReadKaartNr(long kaartnr, TStrings* velden = nullptr);
    long ReadKaartNrS(long kaartnr, TStrings* velden);
    void ReadERecord(long recnr, TStrings* velden);
    long ReadEKaart(long kaartnr, TStrings* velden);
    // Value of an extra field of the card read last by GetExtra; "" for a
    // negative index.
    AnsiString GetEField(int veldnr) const;

    // ---- scans and searches

    // Every card in which all words of tekst (split at blanks, lower case)
    // occur in slots 0..41, read from the raw records; with groepen only the
    // members of a flagged group. Appends; true when the list is not empty.
    bool ScanRecords(const AnsiString& tekst, std::vector<t_ScanResult>& resultaat,
                     const t_ScanCallback& voortgang, const bool* groepen);
    bool ScanRecords(const AnsiString& tekst, std::vector<long>& recnrs, const t_ScanCallback& voortgang,
                     const bool* groepen);
    bool ScanRecords(const AnsiString& tekst, std::vector<long>& recnrs, const t_ScanCallback& voortgang);

    // A ranged search over slot veldnr (0, 42 or a defined slot of 43..47)
    // from van to tot (a prefix bound; empty: to the end), skipping cards the
    // filter (borrowed, may be null) rejects. The set searched is the
    // relation set of relKey, else the selected group's set (not for slot
    // 42), else the standard set. Returns the record found, 0 at the end.
    long FindFirst(const AnsiString& van, const AnsiString& tot, int veldnr, AbstractFilter* filter,
                   TStrings* velden, long relKey);
    long FindNext(TStrings* velden);
    // The first card at or after the key (the last card when every key is
    // below it); 0 for an empty index.
    long FirstRecord(TStrings* velden, const AnsiString& sleutel, int veldnr, long relKey);
    // The card whose key equals the text (ignoring case; slot 42 as a
    // number): its record number, negated when another card has it too.
    long FirstRecordExact(TStrings* velden, const AnsiString& sleutel, int veldnr, long relKey);
    // The neighbour of recnr in the order of the last FirstRecord; card recnr
    // itself is read.
    long PrevRecord(TStrings* velden, long recnr);
    long NextRecord(TStrings* velden, long recnr);

    // ---- stock and price fields of article cards (current card; the
    // setters change only the buffer)

    // (GetVoorraadRegelNr and IsDienstArtikel stand with the field access.)
    // The "vrij"+"voor" slot, else stock - "in prod" - "in order"; 0 for a service.
    double GetVrijeVoorraad() const;
    // "vaste ver.pr", else the purchase price.
    double BepaalVvpInkoopPrijs() const;
    int GetVeldNrGemiddeldeInkoopPrijs();
    // Recomputes the average purchase price for a receipt of aantal at prijs
    // (setting "GIPBijwerken" of "InkoopAlgemeen"); inVoorraad: the stock
    // slot already holds the receipt.
    void SetFieldGIP(double prijs, double aantal, bool inVoorraad);
    // SetFieldGIP, then the purchase price itself.
    void SetFieldInkoopPrijs(double prijs, double aantal, bool inVoorraad);
    // The "stuksvoorraad" slot holds "j".
    bool IsStuksVoorraad();

    // ---- addresses of relation cards (current card)

    // Appends name (split at 39), contact (with metContact), address,
    // postcode and city, country.
    void GetNAW(TStrings* lijst, bool metContact) const;
    // The same with the delivery fields, each line falling back to the postal one.
    void GetAfleverAdres(TStrings* lijst, bool metContact = false) const;
    // Splits at a word boundary at or before maxLengte.
    void SplitsString(const AnsiString& tekst, int maxLengte, AnsiString& deel1, AnsiString& deel2) const;
    // House number from the address (or the "huisn" slot); "" outside "best".
    AnsiString GetHuisNr();
    // Postcode, house number and "X" suffix as the postal barcode text.
    AnsiString GetKix();
    // Label fragments of personal-data fields (best_persoonsvelden.ini; the
    // defaults are written when it holds none).
    static std::vector<AnsiString> GetPersoonsVelden();
    static void SetPersoonsVelden(const std::vector<AnsiString>& velden);

    // ---- test and reorganisation

    // Reorg flags: which index sets are rebuilt.
    enum { REORG_STD = 1, REORG_REL = 2, REORG_GRP = 4 };

    // Checks card numbers, the free list, the groups of free records and
    // every index without changing anything; reports line by line. True when
    // no error was found.
    bool Test(const BestIndex::t_Voortgang& voortgang, const BestIndex::t_Melding& melding);
    // Under the card-file lock: rewrites memo codes, gives duplicate card
    // numbers new ones (from 9 * 10^(L-1) up, never one another card holds)
    // and writes numbers at the slot's length, and rebuilds the index sets of
    // the flags. 0, or -1 when the lock was not obtained. Closes the card
    // file. A Reorg stopped part-way ends, when run again, as one that was not.
    int Reorg(const BestIndex::t_Voortgang& voortgang, const BestIndex::t_Melding& melding, int vlaggen);

    // ---- card numbers

    // The number with leading zeros to the length of slot 42.
    AnsiString KaartNr2Str(long kaartnr) const;
    // The number written as L nines, L the length of slot 42 (9 for L <= 1).
    long MaxKaartNr() const;
    // The wanted number when it lies in the group's range and is free, else
    // the next free number of the range after it (from the range's lowest
    // when it lies outside), wrapping round; 0 when every number is in use.
    // Group -1: the range 1..MaxKaartNr.
    long BepaalGeldigKaartNummer(long gewenst, int groep);
    long BepaalGeldigKaartNummer(long gewenst);
    // A number for a new card of the group: from "Laatst" + 1 of a ranged
    // group whose range file exists, else from the header's last number + 1.
    long VoorstelNieuwKaartNummer(int groep);
    long VoorstelNieuwKaartNummer();
    // Writes "Laatst" of a ranged group when the range file exists.
    void BewaarLaatstIngevoerdeKaartNr(int groep, long kaartnr);
    // An empty new card in asynchronous order, slot 42 the proposal.
    int GetNewRecord(TStrings* velden);

    // ---- changing cards
    //
    // InsertRecord, InsertRecordS, WriteRecord and WriteRecordS take the
    // card-file lock (LockFile on GetBestNaam()) and show a failure in an
    // error box; the Basis forms and RemoveRecord(Ex) take no lock and raise:
    // their callers hold the lock. Every change that touches more than one
    // record runs in the record journal GetBestNaam() + ".jnl", so a stop
    // leaves the data file, its indexes and its groups as they were before or
    // after the change. A change made inside a caller's journal scope (a sale
    // that changes stock on the cards) joins that scope: it becomes final
    // with the caller's commit, and a failed change spoils the caller's scope.
    //
    // Group flags are 16 bools, flag g = member of group g; null = not given.

    // Adds a card; the list comes back with the stored values (card number
    // chosen, "$AUTO$" barcode filled in). Returns the record number, 0 when
    // nothing was added.
    long InsertRecord(TStrings* velden, const bool* groepen = nullptr);
    long InsertRecordS(TStrings* velden, const bool* groepen = nullptr);
    long InsertRecordBasis(TStrings* velden, bool synchroon, const bool* groepen);
    // Cuts values longer than their slot; removes trailing blanks of the rest.
    void TruncateVelden(TStrings* velden) const;
    // Stores the changed values of the card in record recnr, found again by
    // its card number; groups are rewritten only when given. Always 0.
    int WriteRecord(TStrings* velden, long recnr, const bool* groepen = nullptr);
    int WriteRecordS(TStrings* velden, long recnr, const bool* groepen = nullptr);
    int WriteRecordBasis(TStrings* velden, long recnr, bool synchroon, const bool* groepen);
    // Deletes a card; refused when the card file has a database mirror.
    int RemoveRecord(long recnr);
    // Deletes a card, also with a mirror (locally only).
    int RemoveRecordEx(long recnr);
    // Writes the current-card buffer through WriteRecordBasis (indexes and
    // mirror included), its groups unchanged.
    void UpdateRecordIndex();
    // The database mirror, null when the card file has none.
    BestSourceKoppeling* GetFiliaalKoppeling() const { return m_Filiaal.get(); }

    // ---- groups

    // Reads the ".grl" file: 0 (also when it is missing) or -1 (malformed:
    // the card file works without groups).
    int ReadGroepenLayout();
    void GetGroepenLayout(t_GroepenLayout& layout) const { layout = m_GroepenLayout; }
    // The card's group record into the current group record, and back.
    void GetGroepen(long record_nr);
    void PutGroepen(long record_nr);
    // Sets the current group record from the flags (null: none) and stores it.
    void PutGroepen(long record_nr, const bool* groepen);
    // Flags of the current group record; without groups untouched.
    void GetGroepenData(bool* groepen) const;
    // Flags of that card read from the group data file (all false without
    // groups); the current group record stays.
    void GetGroepenData(long recnr_pnt, bool* groepen) const;
    // True when the card file has groups: loads the card's group record and
    // gives its flags.
    bool LeesGroepenDataDirect(long recnr, bool* groepen);
    static void ClearGroepenData(bool* groepen);
    // The lowest group the current card (or card recnr) belongs to, -1 when none.
    int GetGroepIndexValue() const;
    int GetGroepIndexValue(long recnr) const;
    // The index set of group g: slot 0, no card-number index, slots 43..47.
    void OpenGroepIndex(int groep);
    // 0 closes all sixteen sets, 1..15 that one.
    void CloseGroepIndex(int groep);
    void SetGroepIndex(int groep);
    int GetGroepIndex() const { return m_GroepIndex; }
    t_GroepNaam GetRelGroepVerkoop() const;
    t_GroepNaam GetRelGroepInkoop() const;
    // The index set of an open group, empty when not open.
    const std::vector<std::unique_ptr<BestIndex>>& GetGrpIndexen(int groep) const {
        return m_GrpIndexen.at(static_cast<size_t>(groep));
    }

    // ---- index maintenance (the caller holds the card-file lock; each index
    // touched is flushed at once when the data file flushes every write)

    // Opens the relation index set of relKey (nothing for 0 or the open one).
    void SetIndex(long relKey);
    void InsertStdIndexen(long recnr);
    // Into the relation index set of the card's ExtraIndex value, when above 0.
    void InsertRelIndexen(const TStrings* velden, long recnr);
    // oud: the card's values before the change, synchronous order.
    void ReorderStdIndexen(long recnr, const TStrings* oud);
    void ReorderRelIndexen(long recnr, long nieuweKey, long oudeKey, const TStrings* oud);
    // Into the index sets of the groups the record names.
    void InsertGrpIndexen(const DOS_dbsgrp_strukt& groepen, long recnr);
    // nieuw null: the groups did not change. oudeGroepen: the group record
    // before the change.
    void ReorderGrpIndexen(long recnr, const bool* nieuw, const TStrings* oud,
                           const DOS_dbsgrp_strukt& oudeGroepen);
    // The standard index set: slot 0, slot 42, then the defined slots of 43..47.
    const std::vector<std::unique_ptr<BestIndex>>& GetStdIndexen() const { return m_StdIndexen; }

    // ---- field access by slot, label and role

    // Slot of the first label that matches. Normal search: slots 1..41,
    // stopping at the first undefined one, 0 when none. Special search:
    // slots 0, 43..47, -1 when none.
    int VeldZoek(const AnsiString& veldnaam, t_ZoekMode mode, bool speciaal = false) const;
    // The same for a label that contains both texts; the normal search does
    // not stop at undefined slots.
    int VeldZoekU(const AnsiString& veldnaam1, const AnsiString& veldnaam2, bool speciaal = false) const;
    // Whether a label matches the text in that mode (the card layouts of
    // the screens match the same way).
    static bool LabelPast(const AnsiString& label, const AnsiString& tekst, t_ZoekMode mode);
    // Slot of a role, 0 when the layout has none.
    int GetFieldNr(t_Field veld) const;
    AnsiString GetField(t_Field veld) const;
    AnsiString GetField(const AnsiString& label, t_ZoekMode mode) const;
    AnsiString GetFieldDOS(int veldnr) const;
    // Puts the text into the buffer and writes the card back (UpdateRecord).
    void SetField(int veldnr, const AnsiString& tekst);
    void SetFieldTekst(int veldnr, const AnsiString& tekst);
    // The number in the slot's text form: thousands separators, the larger of
    // decimalen and the slot's "dN", left-aligned to the slot length; with
    // rechts the trailing decimal zeros are dropped.
    void SetFieldDbl(int veldnr, double waarde, bool rechts, int decimalen);
    void UpdateFieldDbl(int veldnr, double delta, bool rechts, int decimalen);
    // N of an option text "dN", else 0.
    int GetDecimalenVeld(int veldnr) const;
    // Slot of the stock field: the first label beginning with "in voor",
    // else with "op voor"; 0 when none.
    int GetVoorraadRegelNr() const;
    // A service article keeps no stock: its stock slot holds "dienst" (any case).
    bool IsDienstArtikel() const;
    // Writes the buffer to the current record; touches no index.
    void UpdateRecord();
    // Fills slot 0 and the defined slots of 43..47 of velden (synchronous
    // order; null: the current-card buffer) with their memo codes.
    int GenereerMemoCode(TStrings* velden = nullptr);
    // The invoice-text lines of the current card; returns how many.
    int GetFactuurTekst(TStrings* lst) const;
    static AnsiString GetBestOmschrijving(const AnsiString& bestNaam, bool hoofdletter);
    static AnsiString GetBestOmschrijvingMv(const AnsiString& bestNaam, bool hoofdletter);
    AnsiString GetBestOmschrijving(bool hoofdletter) const;
    AnsiString GetBestOmschrijvingMv(bool hoofdletter) const;
    // <data folder>\<card-file name>_rng.ini
    AnsiString GetRangeIniNaam() const;
    // Where in a raw record a value at positie of lengte would end: the end
    // of the slot that first ends beyond positie when that lies before
    // positie + lengte, else null; the record's end when no slot does.
    const char* TestRealPositive(const char* start, int positie, int lengte) const;
    // Record ids are gone; always raises.
    long GetDbId();

private:
    friend struct BestSourceTestAccess;

    // The label without trailing blanks, dots and colons.
    static AnsiString ZonderStrepen(const AnsiString& label);
    AnsiString LayoutPad(const char* extensie) const;
    void OpenDataFile();
    void OpenEDataFile();
    std::vector<std::unique_ptr<BestIndex>> MaakIndexen(long relKey);
    void LeesLayoutRegels(const AnsiString& pad, const std::string& inhoud);
    void RondLayoutAf();
    // Flushes an index just changed when the data file flushes every write.
    void NaWijziging(BestIndex& index);
    // The group flags of a group record.
    void GroepVlaggen(const DOS_dbsgrp_strukt& rec, bool* groepen) const;
    bool IsLid(const DOS_dbsgrp_strukt& rec, int groep) const;
    // The range of a group: 1..MaxKaartNr unless ranged in the range file.
    void Bereik(int groep, long& min, long& max) const;
    bool IsBereikGroep(int groep) const;
    // Attaches the files a change writes to the running scope.
    void KoppelJournaal(RecordJournal& journaal);
    void KoppelIndexen(std::vector<std::unique_ptr<BestIndex>>& indexen);
    // The index of slot veldnr in the set a search with that relation key
    // uses; raises EMLOutOfRange for a slot that set has no index of.
    BestIndex& ZoekIndex(int veldnr, long relKey);
    // Whether the card in the buffer lies beyond the upper bound of the search.
    bool VoorbijTot(int veldnr, const AnsiString& tot) const;
    // Creates the database mirror when branch management is active.
    void MaakFiliaal();
    // The lowest group whose flag is set, -1 when none (or null).
    static int EersteGroep(const bool* groepen);
    // Puts record recnr on the free list: the header's first free record
    // becomes recnr, and recnr holds the old first free record in slot 1,
    // zeros in slot 42 and blanks elsewhere.
    void VrijRecord(long recnr);
    // The stored bytes of a slot: up to the first zero byte, OEM to ANSI,
    // trimmed.
    AnsiString LeesVeld(const char* record, int veldnr) const;
    int VeldOffset(int veldnr) const;

    AnsiString m_Naam;
    AnsiString m_Dir;
    long m_CurrentRecord = 0;
    std::unique_ptr<TStringList> m_Velden;
    t_Layout m_Layout;
    std::unique_ptr<TStringList> m_EValues;
    t_ELayout m_ELayout;
    RecordFileImpl m_DataFile;
    RecordFileImpl m_EDataFile;
    int m_ExtraIndexVeld = -1;
    std::vector<std::unique_ptr<BestIndex>> m_StdIndexen;
    long m_RelIndexKey = 0;
    std::vector<std::unique_ptr<BestIndex>> m_RelIndexen;

    int32_t m_GroepIndex = -1;
    t_GroepenLayout m_GroepenLayout;
    mutable RecordCache<DOS_dbsgrp_strukt> m_GroepenFile;
    DOS_dbsgrp_strukt m_GroepData{};
    std::array<std::vector<std::unique_ptr<BestIndex>>, t_GroepenLayout::MAX_AANTAL_GROEPEN> m_GrpIndexen;

    // Key state of FirstRecord and search state of FindFirst.
    int32_t m_SleutelVeld = 0;
    int32_t m_SleutelRel = 0;
    AnsiString m_Sleutel;
    AnsiString m_Van;
    AnsiString m_Tot;
    int32_t m_ZoekVeld = 0;
    int32_t m_RecNr = 0;
    int32_t m_ZoekRel = 0;
    AbstractFilter* m_Filter = nullptr;

    // The scope of the change running now, to which index sets opened
    // during it are attached; null outside a change.
    RecordJournal* m_Journaal = nullptr;
    std::unique_ptr<BestSourceKoppeling> m_Filiaal;
};

}  // namespace ztlib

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
#include <memory>
#include <string>
#include <vector>

#include "Zelto/cards/BestIndex.h"
#include "Zelto/storage/RecordFile.h"
#include "rtl/AnsiString.h"
#include "rtl/Classes.h"

namespace ztlib {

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
    static bool LabelPast(const AnsiString& label, const AnsiString& tekst, t_ZoekMode mode);
    AnsiString LayoutPad(const char* extensie) const;
    void OpenDataFile();
    void OpenEDataFile();
    std::vector<std::unique_ptr<BestIndex>> MaakIndexen(long relKey);
    void LeesLayoutRegels(const AnsiString& pad, const std::string& inhoud);
    void RondLayoutAf();
    // Flushes an index just changed when the data file flushes every write.
    void NaWijziging(BestIndex& index);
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
};

}  // namespace ztlib

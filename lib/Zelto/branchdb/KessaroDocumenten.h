#pragma once
// The inter-branch documents as read from the branch-management database:
// a transfer order with its destinations and lines, a shipment for one
// destination, and a receipt of one shipment, each with a cursor that reads
// one document by key on a connection its caller opened.
//
// Shipped and received quantities are not stored; they are summed from the
// shipment and receipt lines when a document is read. The queries of one read
// agree with each other only inside the caller's transaction on locked
// tables, which is how the registering workflows read them.
#include <cstdint>
#include <vector>

#include "Zelto/articles/KleurMaatOverzicht.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/branchdb/Interfiliaal.h"
#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"
#include "rtl/Set.h"

// ---- transfer order ----

enum e_ifoReadOptions : uint8_t { ifoBestemmingen, ifoArtikelen, ifoAlles };
using ifoReadOptions = System::Set<e_ifoReadOptions, 0, 2>;

class KessaroOpdracht {
public:
    struct stRegel {
        int32_t volgnr = 0;
        int32_t artikel_nr = 0;
        double aantal = 0;
        double verzonden = 0;  // shipped so far, in whole units
        bool operator==(const stRegel& o) const {
            return volgnr == o.volgnr && artikel_nr == o.artikel_nr && aantal == o.aantal &&
                   verzonden == o.verzonden;
        }
    };
    struct stBestemming {
        ztlib::JaarNr nummer;
        int32_t filiaal = 0;
        ifOpdrachtStatus status = ifoOPEN;
        std::vector<stRegel> regels;
        std::vector<ztlib::JaarNr> verzendingen;  // ascending
    };
    // One article over all destinations: regels holds one line per
    // destination, in the order of bestemmingen, all zero where a destination
    // does not order it.
    struct stOpdrArt {
        int32_t volgnr = 0;
        int32_t artikel_nr = 0;
        AnsiString omschrijving;
        std::vector<stRegel> regels;
    };

    KessaroOpdracht() = default;
    // Key, employee and lists; time, subject and branch stay.
    void ClearAll();
    ifOpdrachtStatus GetOpdrachtStatus() const;
    // Key, branch and destinations (key, branch, status, lines, shipments);
    // what a workflow must find unchanged before it acts on the order.
    bool operator==(const KessaroOpdracht& o) const;
    bool operator!=(const KessaroOpdracht& o) const { return !(*this == o); }

    ztlib::JaarNr nummer;
    TDateTime tijdstip = 0;
    int32_t medewerker_nr = 0;
    AnsiString mwnaam;
    AnsiString betreft;
    int32_t filiaal = 0;  // the sending branch
    std::vector<stBestemming> bestemmingen;
    std::vector<stOpdrArt> artikelen;
};

class KessaroOpdrachtCursor {
public:
    KessaroOpdrachtCursor() = default;
    virtual ~KessaroOpdrachtCursor() = default;
    virtual bool Next() = 0;
    virtual bool Prev() = 0;
    // Reads the order of the cursor's key; false when there is none or after
    // a database error, which is shown. Inconsistent rows (a destination
    // that went between two queries) raise Exception.
    bool VulGeg();
    KessaroOpdracht& operator*() { return m_Record; }
    KessaroOpdracht* operator->() { return &m_Record; }

protected:
    KessaroOpdracht m_Record;
    int m_Jaar = 0;
    int32_t m_Nr = 0;
    ifoReadOptions m_Opties;
    PgConnShrdPtr m_Conn;
};

class KessaroOpdrachtCursorRandom : public KessaroOpdrachtCursor {
public:
    explicit KessaroOpdrachtCursorRandom(PgConnShrdPtr conn) { m_Conn = conn; }
    bool At(int jaar, int32_t nr, ifoReadOptions opties);
    int GetRecordCount(int jaar);
    bool Next() override { return false; }
    bool Prev() override { return false; }
};

// ---- shipment ----

enum e_ifvReadOptions : uint8_t { ifvRegels, ifvOntvangstNrs, ifvAlles };
using ifvReadOptions = System::Set<e_ifvReadOptions, 0, 2>;

class KessaroVerzending {
public:
    struct stRegel {
        int32_t volgnr = 0;
        int32_t artikel_nr = 0;
        AnsiString omschrijving;
        double aantal = 0;     // sent
        double ontvangen = 0;  // received of this line over all receipts
        // max(0, aantal - ontvangen), to 3 decimals.
        double NogTeOntvangen() const;
    };

    KessaroVerzending() = default;
    // Key, lines, receipt numbers and employee; the rest stays.
    void ClearAll();
    // Key, status, order, destination, branches and lines (volgnr, article,
    // sent, received).
    bool operator==(const KessaroVerzending& o) const;
    bool operator!=(const KessaroVerzending& o) const { return !(*this == o); }
    // Sums over the lines, to 2 decimals; a line received beyond what was
    // sent adds nothing to what is still to come.
    double TotaalAantalVerzending() const;
    double TotaalAantalOntvangen() const;
    double TotaalAantalNogTeOntvangen() const;
    // One colour/size entry per line with an article and a quantity (the
    // quantity as its first); false when there is none.
    bool GetKmbArtikelLijst(std::vector<ztlib::stKMBOvArt>& lijst) const;
    // Replaces the lines by one line per colour/size product (the product's
    // first article, its text and total); the products go to producten.
    // False when there is none.
    bool KMBVerdichtRegels(bool productPrijs, bool rijPrijs, std::vector<ztlib::stKMBOvProduct>& producten);
    // The shipment note for a receipt printer of breedte characters; lines
    // beginning with "[#klein]" go in the small font without the marker.
    std::vector<AnsiString> GetPrintBonRegels(int breedte) const;

    ztlib::JaarNr nummer;
    TDateTime tijdstip = 0;
    int32_t medewerker_nr = 0;
    AnsiString mwnaam;
    ifVerzendingStatus status = ifvOPEN;
    AnsiString statusomschrijving;
    AnsiString betreft;
    ztlib::JaarNr opdracht;
    ztlib::JaarNr bestemming;
    int32_t van_filiaal = 0;
    int32_t naar_filiaal = 0;
    std::vector<stRegel> regels;
    std::vector<int32_t> ontvangstnrs;  // ascending
};

class KessaroVerzendingCursor {
public:
    KessaroVerzendingCursor() = default;
    virtual ~KessaroVerzendingCursor() = default;
    virtual bool Next() = 0;
    virtual bool Prev() = 0;
    // False when there is no such shipment or after a database error in the
    // header (shown); errors while reading lines or receipt numbers are
    // shown and leave what was read.
    bool VulGeg();
    bool InlezenRegels();
    bool InlezenOntvangstNrLijst();
    KessaroVerzending& operator*() { return m_Record; }
    KessaroVerzending* operator->() { return &m_Record; }

protected:
    KessaroVerzending m_Record;
    int m_Jaar = 0;
    int32_t m_Nr = 0;
    ifvReadOptions m_Opties;
    PgConnShrdPtr m_Conn;
};

class KessaroVerzendingCursorRandom : public KessaroVerzendingCursor {
public:
    explicit KessaroVerzendingCursorRandom(PgConnShrdPtr conn) { m_Conn = conn; }
    bool At(int jaar, int32_t nr, ifvReadOptions opties);
    int GetRecordCount(int jaar);
    bool Next() override { return false; }
    bool Prev() override { return false; }
};

// ---- receipt ----

enum e_ifonReadOptions : uint8_t { ifonRegels, ifonExtra, ifonAlles };
using ifonReadOptions = System::Set<e_ifonReadOptions, 0, 2>;

class KessaroOntvangst {
public:
    struct stRegel {
        int32_t volgnr = 0;
        int32_t artikel_nr = 0;
        AnsiString omschrijving;
        double aantal = 0;
    };

    KessaroOntvangst() = default;
    // Shipment key, receipt number, employee and lines; the rest stays.
    void ClearAll();
    // As KessaroVerzending::GetKmbArtikelLijst.
    bool GetKmbArtikelLijst(std::vector<ztlib::stKMBOvArt>& lijst) const;

    ztlib::JaarNr verzending;
    int32_t ontvangstnr = 0;
    TDateTime tijdstip = 0;
    int32_t medewerker_nr = 0;
    AnsiString mwnaam;
    AnsiString betreft;
    ztlib::JaarNr opdracht;
    ztlib::JaarNr bestemming;
    int32_t van_filiaal = 0;
    int32_t naar_filiaal = 0;
    std::vector<stRegel> regels;
};

class KessaroOntvangstCursor {
public:
    KessaroOntvangstCursor() = default;
    virtual ~KessaroOntvangstCursor() = default;
    virtual bool Next() = 0;
    virtual bool Prev() = 0;
    bool VulGeg();
    bool InlezenRegels();
    KessaroOntvangst& operator*() { return m_Record; }
    KessaroOntvangst* operator->() { return &m_Record; }

protected:
    KessaroOntvangst m_Record;
    int m_Jaar = 0;
    int32_t m_Nr = 0;
    int32_t m_OntvangstNr = 0;
    ifonReadOptions m_Opties;
    PgConnShrdPtr m_Conn;
};

class KessaroOntvangstCursorRandom : public KessaroOntvangstCursor {
public:
    explicit KessaroOntvangstCursorRandom(PgConnShrdPtr conn) { m_Conn = conn; }
    bool At(int jaar, int32_t nr, int32_t ontvangstnr, ifonReadOptions opties);
    // Receipts of the shipments of that year.
    int GetRecordCount(int jaar);
    bool Next() override { return false; }
    bool Prev() override { return false; }
};

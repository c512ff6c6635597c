#pragma once
// What the inter-branch transfer workflows and screens share: the branch and
// employee lists of the branch-management database, the status codes of
// transfer-order destinations and shipments, number drawing under a table
// lock, and a few small texts.
//
// Numbers of a year are drawn as the highest one plus 1; that is only safe
// inside the writer's transaction after IfLockTable on the same table, which
// makes a second workstation wait until the first has committed.
#include <cstdint>
#include <vector>

#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/relations/ZoomIn.h"
#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

class TComboBox;

// One branch; naam is "<number>. <name>" ("3. Centrum").
struct stFiliaalInfo {
    int32_t filiaal = 0;
    AnsiString naam;
};
using lstFiliaalInfo = std::vector<stFiliaalInfo>;

// One employee; naam is the plain name.
struct stMedewInfo {
    int32_t nr = 0;
    AnsiString naam;
};
using lstMedewInfo = std::vector<stMedewInfo>;

// Status of one destination of a transfer order.
enum ifOpdrachtStatus : uint8_t { ifoOPEN, ifoDVRZ, ifoVVRZ, ifoDANN, ifoVANN, ifoONBEKEND };
// Status of a shipment.
enum ifVerzendingStatus : uint8_t { ifvOPEN, ifvDONT, ifvVONT, ifvDANN, ifvVANN, ifvONBEKEND };

// One destination of a transfer-order summary.
struct stOpdrachtFiliaal {
    int32_t filiaal = 0;
    ifOpdrachtStatus status = ifoOPEN;
    std::vector<ztlib::JaarNr> verzendingen;
};

// A transfer order as the order overview shows it.
struct stOpdracht {
    ztlib::JaarNr nummer;
    int32_t filiaal = 0;
    TDateTime tijdstip = 0;
    int32_t medewerker_nr = 0;
    std::vector<stOpdrachtFiliaal> filialen;

    // OPEN when every destination is (or there are none), VVRZ or VANN when
    // every one is that, DANN when any is cancelled, else DVRZ.
    ifOpdrachtStatus GetHoofdStatus() const;
};

// The overall status of destinations with these statuses (the rule above).
ifOpdrachtStatus IfBepaalHoofdStatus(const std::vector<ifOpdrachtStatus>& statussen);

// The branches (relations with a branch number) by number, on a connection of
// their own. A database error is shown ("Kan filiaal-gegevens niet
// opvragen.") and keeps what was read. True when the list is not empty.
bool IfGetFiliaalInfo(lstFiliaalInfo& lijst);
// The employees by number; errors as above ("Kan medewerker-gegevens ...").
bool IfGetMedewInfo(lstMedewInfo& lijst);
// Items "<number>. <name>"; a number not in the list selects nothing.
void IfVulMedewComboBox(TComboBox* combo, const lstMedewInfo& lijst, int32_t nr);
// Items as read; a number not in the list selects the first branch.
void IfVulFiliaalComboBox(TComboBox* combo, const lstFiliaalInfo& lijst, int32_t filiaal);
// Position of the first entry with the number, or -1; its naam, or "".
int IfGetFiliaalIdx(const lstFiliaalInfo& lijst, int32_t filiaal);
AnsiString IfGetFiliaalNaam(const lstFiliaalInfo& lijst, int32_t filiaal);
int IfGetMedewIdx(const lstMedewInfo& lijst, int32_t nr);
AnsiString IfGetMedewNaam(const lstMedewInfo& lijst, int32_t nr);

// Codes compare exactly; an unknown one gives ifoONBEKEND / ifvONBEKEND,
// whose code and text are empty.
ifOpdrachtStatus IfGetOpdrachtStatus(const AnsiString& code);
AnsiString IfGetOpdrachtStatusCode(ifOpdrachtStatus status);
AnsiString IfGetOpdrachtStatusOmschr(ifOpdrachtStatus status);
ifVerzendingStatus IfGetVerzendingStatus(const AnsiString& code);
AnsiString IfGetVerzendingStatusCode(ifVerzendingStatus status);
AnsiString IfGetVerzendingStatusOmschr(ifVerzendingStatus status);

// The highest nr of the year in the table, plus 1 (1 for an empty year).
// tabel is one of the inter-branch table names, never user input.
int IfGetNieuwNr(PgConnShrdPtr conn, const AnsiString& tabel, int jaar);
// SHARE ROW EXCLUSIVE until the transaction ends; always 1.
int IfLockTable(PgConnShrdPtr conn, const AnsiString& tabel);

// "<administration folder>\ifverdeling.ini".
AnsiString IfGetVerdeelSleutelFileNaam();
// A column title of two lines: in a text longer than 10 characters the last
// blank becomes "#"; the text is trimmed.
AnsiString IfGetMultiLine(const AnsiString& tekst);
// "24.00012, 24.00013".
AnsiString IfGetRegelStr(const std::vector<ztlib::JaarNr>& nummers);

// Drill-down into one shipment of the inter-branch package: entry
// "_RplEnkeleVerzending" with jaar and nr.
class GvzIfVerzending : public GVZoomIn {
public:
    GvzIfVerzending(int32_t jaar, int32_t nr) : jaar(jaar), nr(nr) {}
    AnsiString MenuNaam() override;
    void Zoom() override;

    int32_t jaar;
    int32_t nr;
};

// Drill-down into one receipt: entry "_RplEnkeleOntvangst" with the address
// of a new ztlib::JaarNr of the shipment (the entry frees it) and ontvangstnr.
class GvzIfOntvangst : public GVZoomIn {
public:
    GvzIfOntvangst(int32_t jaar, int32_t nr, int32_t ontvangstnr)
        : jaar(jaar), nr(nr), ontvangstnr(ontvangstnr) {}
    AnsiString MenuNaam() override;
    void Zoom() override;

    int32_t jaar;
    int32_t nr;
    int32_t ontvangstnr;
};

namespace ztlib {

// The branch list, read at its first use when branch management is active;
// a failed read stays empty for the object's life.
class FiliaalLijst {
public:
    void DoLoad();
    void VulFiliaalComboBox(TComboBox* combo, int32_t filiaal);
    AnsiString GetFiliaalNaam(int32_t filiaal);
    int GetFiliaalIdx(int32_t filiaal);

private:
    bool geladen = false;
    lstFiliaalInfo lijst;
};

}  // namespace ztlib

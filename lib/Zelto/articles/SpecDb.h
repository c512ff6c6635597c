#pragma once
// Article characteristics in the branch-management database: the tree of
// characteristic groups (table specgroep), their characteristics (table spec)
// and the values of one article (table artikelspec). Every function works
// on the caller's open connection and opens no connection of its own;
// database errors arrive as ZeltoPostgres::PgException.
#include <cstdint>
#include <vector>

#include "ZeltoPostgres/PgConnection.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

class SpecGroepDb;
class SpecItemDb;
typedef std::vector<SpecGroepDb*> SpecGroepDbLst;
typedef std::vector<SpecItemDb*> SpecItemDbLst;

// How far a delete reaches: 0 the row alone; 1 the group and every group
// below it; 2 also their characteristics; 3 also the article values and the
// characteristics.
enum e_VerwijderLevel : uint8_t {
    vlAlleenRij = 0,
    vlGroepen = 1,
    vlSpecs = 2,
    vlWaarden = 3,
};

class SpecItemDb {
public:
    // Stored as "BOOL", "TEXT", "DECI", "DATE".
    enum e_Soort : uint8_t {
        soBool = 0,
        soText = 1,
        soDeci = 2,
        soDate = 3,
    };

    SpecItemDb(int id, const AnsiString& naam, e_Soort soort, bool andersKeuze, int specGroepId,
               std::vector<AnsiString> keuzes);

    // Defined for kinds 0..3.
    static AnsiString SoortToString(e_Soort soort);
    // Exact comparison; an unknown text gives soText.
    static e_Soort StringToSoort(const char* tekst);

    int GetId() const { return id; }
    void SetId(int v) { id = v; }
    AnsiString GetNaam() const { return naam; }
    void SetNaam(const AnsiString& v) { naam = v; }
    e_Soort GetSoort() const { return soort; }
    void SetSoort(e_Soort v) { soort = v; }
    bool GetAndersKeuze() const { return andersKeuze; }
    void SetAndersKeuze(bool v) { andersKeuze = v; }
    int GetSpecGroepId() const { return specGroepId; }
    void SetSpecGroepId(int v) { specGroepId = v; }
    int GetVolgNr() const { return volgNr; }
    void SetVolgNr(int v) { volgNr = v; }
    std::vector<AnsiString>& GetKeuzes() { return keuzes; }
    const std::vector<AnsiString>& GetKeuzes() const { return keuzes; }
    void SetKeuzes(const std::vector<AnsiString>& v) { keuzes = v; }

private:
    int id;
    AnsiString naam;
    e_Soort soort;
    bool andersKeuze;
    int specGroepId;
    int volgNr = 0;
    std::vector<AnsiString> keuzes;
};

// A group owns its child groups and its characteristics.
class SpecGroepDb {
public:
    SpecGroepDb(int id, const AnsiString& naam);
    ~SpecGroepDb();
    SpecGroepDb(const SpecGroepDb&) = delete;
    SpecGroepDb& operator=(const SpecGroepDb&) = delete;

    int GetId() const { return id; }
    void SetId(int v) { id = v; }
    AnsiString GetNaam() const { return naam; }
    void SetNaam(const AnsiString& v) { naam = v; }
    SpecGroepDb* GetParent() const { return parent; }
    // Moves the group to the end of p's children (out of the old parent's).
    void SetParent(SpecGroepDb* p);
    SpecGroepDbLst& GetChildren() { return children; }
    bool HeeftChildren() const { return !children.empty(); }
    // Takes the first occurrence out; destroys nothing, renumbers nothing.
    void RemoveChild(SpecGroepDb* child);

    int AantalItems() const { return static_cast<int>(items.size()); }
    SpecItemDb* GetItem(int i) const { return items[i]; }
    // Inserts before position pos (0 <= pos < count) or appends; volgNr
    // follows the position. Takes ownership.
    void AddItem(SpecItemDb* spec, int pos);
    // Takes the pointer out (destroys nothing) and renumbers those behind it.
    void RemoveItem(SpecItemDb* spec);
    bool HeeftItems() const { return !items.empty(); }
    // No child groups and a first characteristic of kind "BOOL".
    bool IsFlagGroep() const;

private:
    int id;
    AnsiString naam;
    SpecGroepDb* parent = nullptr;
    SpecGroepDbLst children;
    SpecItemDbLst items;
};

// Appends the top groups, with their children and characteristics, to lijst
// (owned by the caller). With artikelNr above 0 only the characteristics the
// article has a value for are loaded, and groups left without any below
// them are pruned from the whole list.
void LoadSpecGroepenDB(ZeltoPostgres::PgConnection& conn, SpecGroepDbLst& lijst, long artikelNr);
// Stores each group (numbered from 1), each followed by its children.
void SaveSpecGroepenDB(ZeltoPostgres::PgConnection& conn, SpecGroepDbLst& groepen);
// Stores the group alone; a new group (id 0) gets its id.
void SaveSpecGroepDB(ZeltoPostgres::PgConnection& conn, SpecGroepDb& groep, int volgNr);
// See e_VerwijderLevel. The temporary table of levels 1 to 3 is gone
// afterwards on every path.
void DeleteSpecGroepDB(ZeltoPostgres::PgConnection& conn, int groepId, e_VerwijderLevel level);
// Stores one characteristic; a new one (id 0) gets its id.
void SaveSpecItemDB(ZeltoPostgres::PgConnection& conn, SpecItemDb& spec);
// Level 3 deletes the characteristic's article values first.
void DeleteSpecItemDB(ZeltoPostgres::PgConnection& conn, int specId, e_VerwijderLevel level);
// Whether an article has a value for a characteristic of the group or of a
// group below it.
bool GroepHasValues(ZeltoPostgres::PgConnection& conn, int groepId);

// One value of an article; only the member of its kind is meaningful.
class SpecItemArtikel {
public:
    SpecItemArtikel(int64_t artikelNr, int specId, bool waarde);
    SpecItemArtikel(int64_t artikelNr, int specId, const AnsiString& waarde);
    SpecItemArtikel(int64_t artikelNr, int specId, double waarde);
    SpecItemArtikel(int64_t artikelNr, int specId, TDateTime waarde);

    int64_t GetArtikelNr() const { return artikelNr; }
    int GetSpecId() const { return specId; }
    SpecItemDb::e_Soort GetSoort() const { return soort; }
    bool GetBoolWaarde() const { return boolWaarde; }
    void SetBoolWaarde(bool v) {
        boolWaarde = v;
        soort = SpecItemDb::soBool;
    }
    AnsiString GetTekstWaarde() const { return tekstWaarde; }
    void SetTekstWaarde(const AnsiString& v) {
        tekstWaarde = v;
        soort = SpecItemDb::soText;
    }
    double GetNumeriekeWaarde() const { return numeriekeWaarde; }
    void SetNumeriekeWaarde(double v) {
        numeriekeWaarde = v;
        soort = SpecItemDb::soDeci;
    }
    TDateTime GetDatumWaarde() const { return datumWaarde; }
    void SetDatumWaarde(TDateTime v) {
        datumWaarde = v;
        soort = SpecItemDb::soDate;
    }

private:
    int64_t artikelNr;
    int specId;
    bool boolWaarde = false;
    AnsiString tekstWaarde;
    double numeriekeWaarde = 0.0;
    TDateTime datumWaarde;
    SpecItemDb::e_Soort soort;
};

// Empties lijst and reads the article's values in the database's order.
void LoadSpecsArtikel(ZeltoPostgres::PgConnection& conn, int64_t artikelNr,
                      std::vector<SpecItemArtikel>& lijst);
// Replaces all values of the article by lijst (stored under artikelNr). With
// eigenTransactie the replacement is all or nothing.
void SaveSpecsArtikel(ZeltoPostgres::PgConnection& conn, int64_t artikelNr,
                      const std::vector<SpecItemArtikel>& lijst, bool eigenTransactie);

}  // namespace ztlib

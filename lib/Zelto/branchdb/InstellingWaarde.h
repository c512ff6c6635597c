#pragma once
// Stored values of defined settings, per business, branch and till, in a
// values table of the branch-management database. One row per scope and key:
// filiaal_nr, werkplek_nr, groep, subgroep, sleutel, waarde; beside each table
// the server function "update_" + table name (scope, key, value) inserts or
// updates the one row of that scope and key.
//
// A list is read whole, changed in memory and stored back: only values marked
// dirty are written, all in one transaction on the calling thread's pooled
// connection. Scopes never fall back to one another: a till without a value
// of its own reads as empty and null.
//
// Table names are the caller's own constants, never user input: they go into
// the statements as they are.
#include <cstdint>
#include <map>

#include "rtl/AnsiString.h"

namespace ztlib {

// The scope of one value: the whole business (branch 0 or less), a branch
// (till 0 or less) or one till of a branch.
class FiliaalZadir {
public:
    FiliaalZadir(int32_t filiaalNr, int32_t zadirNr) : filiaalNr(filiaalNr), zadirNr(zadirNr) {}

    bool IsGlobaal() const { return filiaalNr <= 0; }
    bool IsFiliaal() const { return filiaalNr > 0 && zadirNr <= 0; }
    bool IsZadir() const { return filiaalNr > 0 && zadirNr > 0; }

    // By branch, then till.
    bool operator<(const FiliaalZadir& o) const {
        return filiaalNr < o.filiaalNr || (filiaalNr == o.filiaalNr && zadirNr < o.zadirNr);
    }
    bool operator==(const FiliaalZadir& o) const { return filiaalNr == o.filiaalNr && zadirNr == o.zadirNr; }
    bool operator!=(const FiliaalZadir& o) const { return !(*this == o); }
    bool operator<=(const FiliaalZadir& o) const { return *this < o || *this == o; }
    bool operator>(const FiliaalZadir& o) const { return !(*this <= o); }
    bool operator>=(const FiliaalZadir& o) const { return !(*this < o); }

    int32_t filiaalNr;
    int32_t zadirNr;
};

// The key of a setting: ini name, section and field. Keys compare without
// regard to case (Windows-1252 letters, accented ones included); the texts
// themselves are kept as given.
class IniSectieVeld {
public:
    IniSectieVeld(const AnsiString& ini, const AnsiString& sectie, const AnsiString& veld)
        : ini(ini), sectie(sectie), veld(veld) {}

    // By ini, then section, then field, each lower-cased, as unsigned bytes.
    bool operator<(const IniSectieVeld& o) const { return Vergelijk(o) < 0; }
    bool operator==(const IniSectieVeld& o) const { return Vergelijk(o) == 0; }
    bool operator!=(const IniSectieVeld& o) const { return Vergelijk(o) != 0; }
    bool operator<=(const IniSectieVeld& o) const { return Vergelijk(o) <= 0; }
    bool operator>(const IniSectieVeld& o) const { return Vergelijk(o) > 0; }
    bool operator>=(const IniSectieVeld& o) const { return Vergelijk(o) >= 0; }

    AnsiString ini;     // column groep
    AnsiString sectie;  // column subgroep
    AnsiString veld;    // column sleutel

private:
    int Vergelijk(const IniSectieVeld& o) const;
};

// All values of one key, one per scope that has (or had) one.
class InstellingVeld {
public:
    // One stored value. A copy always counts as changed; assigning an equal
    // value (same text and null flag) leaves the target's flag alone.
    class Waarde {
    public:
        Waarde() = default;
        explicit Waarde(const AnsiString& waarde) : isNull(false), waarde(waarde) {}
        Waarde(const Waarde& o) : isNull(o.isNull), waarde(o.waarde), isDirty(true) {}
        Waarde& operator=(const Waarde& o);

        AnsiString GetWaarde() const { return waarde; }
        // Marks the value changed, also when the text is the same.
        void SetWaarde(const AnsiString& tekst);
        void SetNull();
        bool IsNull() const { return isNull; }
        bool IsDirty() const { return isDirty; }
        void SetDirty(bool dirty) { isDirty = dirty; }

    private:
        bool isNull = true;
        AnsiString waarde;
        bool isDirty = true;
    };

    explicit InstellingVeld(const IniSectieVeld& isv) : isv(isv) {}

    // Adds a changed entry for a scope without one.
    void SetWaarde(const FiliaalZadir& fz, const AnsiString& tekst);
    // Empty when the scope has no entry.
    AnsiString GetWaarde(const FiliaalZadir& fz) const;
    // Whether every till of branch filiaalNr that has an entry carries the
    // same text (with 0: every branch and till entry, not the global one).
    // tekst gets that text, or "(geen van alle ingesteld)" when no till has
    // an entry, or "(meerdere waardes)", both translated.
    bool ZijnOnderliggendeKassaasGelijk(int32_t filiaalNr, AnsiString& tekst) const;
    // Nothing for a scope without an entry: there is no row to delete.
    void SetNull(const FiliaalZadir& fz);
    bool IsNull(const FiliaalZadir& fz) const;
    void ClearDirty();
    bool IsDirty() const;
    // Writes every changed entry in scope order on the calling thread's
    // pooled connection: a null one deletes its row (key matched without
    // regard to case), any other goes through update_<tabel>. Flags stay as
    // they are. Outside a transaction each statement takes effect at once.
    void Opslaan(const AnsiString& tabel) const;

    const IniSectieVeld& GetIsv() const { return isv; }

private:
    IniSectieVeld isv;
    std::map<FiliaalZadir, Waarde> waardes;
};

// A whole values table in memory, by key.
class InstellingWaardeLijst {
public:
    // Replaces the contents with the rows of tabel; no value is changed or
    // null afterwards. Rows whose keys differ only in case share one entry,
    // which keeps the first row's spelling. Database errors pass on; a row
    // that fails leaves the rows before it, still marked changed.
    void Inlezen(const AnsiString& tabel);
    // Stores every changed value in one transaction: either all statements
    // take effect or none (the in-memory values are left as they were).
    void Opslaan(const AnsiString& tabel) const;
    // The entry of a key, created without values when missing; the pointer
    // stays valid until the list is read again or destroyed.
    InstellingVeld* GetCreateVeld(const IniSectieVeld& isv);
    // nullptr when the key has no entry.
    InstellingVeld* GetVeld(const IniSectieVeld& isv);

private:
    std::map<IniSectieVeld, InstellingVeld> velden;
};

}  // namespace ztlib

#pragma once
// Two numbered code lists of the administration, each a process-wide object
// created on first use:
//   Rubrieken     the rubrics 0..99 ("rubrieken.zltt", lock "orv_rubrieken")
//   SeizoenCodes  the season codes 0..999 ("seizoencodes.zltt", lock
//                 "orv_seizoencodes"; in the back office with branch
//                 management also the table seizoenscode)
// Both files hold one line per code with a description: the number, a TAB
// and the description, lines ended by CR LF, ascending. Reading skips lines
// without a TAB or with a number out of range; a later line for a code
// replaces an earlier one.
//
// The rubrics belong to the window thread. The season codes are shared with
// the back-office synchronisation thread: every access runs inside one
// re-entrant critical section, so an operation may call another inside it.
#include <vector>

#include "rtl/AnsiString.h"

namespace Devudo {

class Rubrieken {
public:
    // Read on the first call; a change of administration does not re-read it.
    static Rubrieken* GetObjectA();
    // Drops the process-wide object, so the next GetObjectA reads afresh.
    static void DestroyObject();

    void Inlezen();
    // Writes the file under the lock "orv_rubrieken"; nothing when the lock
    // is not obtained.
    void Opslaan() const;
    AnsiString GetOmschrijving(int groep) const;
    void SetOmschrijving(int groep, const AnsiString& omschrijving);
    int GetAantal() const { return static_cast<int>(m_Omschrijvingen.size()); }

private:
    Rubrieken();
    std::vector<AnsiString> m_Omschrijvingen;
};

class SeizoenCodes {
public:
    // Read on the first call and again at every change of administration.
    static SeizoenCodes* GetObjectA();
    static void DestroyObject();

    void Inlezen();
    void Opslaan() const { Opslaan(true); }
    // Writes the file (under the lock "orv_seizoencodes" when metLock; when
    // that is not obtained nothing is written) and, in the back office with
    // branch management, replaces the table seizoenscode and raises the
    // change counter "SEIZOENSCODES" in one transaction. A database error is
    // shown and swallowed; the file stays written.
    void Opslaan(bool metLock) const;
    AnsiString GetOmschrijving(int groep) const;
    void SetOmschrijving(int groep, const AnsiString& omschrijving);
    void ClearAll();
    int GetAantal() const { return 1000; }
    void ChangeAdminCallback(int, AnsiString);

private:
    SeizoenCodes();
    ~SeizoenCodes();
    void SchrijfDatabase() const;
    std::vector<AnsiString> m_Omschrijvingen;
};

}  // namespace Devudo

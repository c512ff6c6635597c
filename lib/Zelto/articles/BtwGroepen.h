#pragma once
// The process-wide table of VAT percentages: for VAT codes 1..4 and each
// month of each year from m_EersteJaar on, the percentage in force. Code 0
// is no VAT and always gives 0. Dates before the table take its first
// January, dates after it its last December.
//
// Read from two per-year files in the data folder:
//   "stdgrb<yy>.bst"  text shared with the bookkeeping; lines 10..13 hold,
//                     as their third blank-separated field, the percentage
//                     of codes 1..4 (other lines are the bookkeeping's)
//   "btwpct<yy>"      record k (code k): when Actief is not 0, the twelve
//                     monthly percentages of that code in that year
// A year between two files without a text file of its own takes the
// previous year's December. Without any text file the built-in table of 2012
// stands in.
//
// The singleton is made under a lock by the first caller; the table itself
// is read on the window thread and read by all (Inlezen replaces it whole).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rtl/DateTime.h"

namespace ztlib {

#pragma pack(push, 1)
struct WIN_btwperc_strukt {
    double Actief;  // not 0: Perc applies
    double Perc[12];
    double Reserve[5];
    static constexpr std::size_t kStoredSize = 144;
};
#pragma pack(pop)
static_assert(sizeof(WIN_btwperc_strukt) == 144);
static_assert(offsetof(WIN_btwperc_strukt, Perc) == 8 && offsetof(WIN_btwperc_strukt, Reserve) == 104);

class BtwGroepen {
public:
    // One year: percentages (21.0 is 21 %) by code 1..4 and month 1..12.
    struct BtwPerc {
        double m_Perc[4][12] = {};
        double& Perc(int code, int mnd) { return m_Perc[code - 1][mnd - 1]; }
        double Perc(int code, int mnd) const { return m_Perc[code - 1][mnd - 1]; }
    };

    // Creates and reads the table on the first call.
    static BtwGroepen* GetObjectA();
    // The next GetObjectA makes and reads a new one.
    static void DestroyObject();

    // Replaces the whole table from the files.
    void Inlezen();

    // Month first, then code (0..4) are checked: EMLogic when outside.
    double getBtwPerc(short code, TDateTime datum) const;
    double getBtwPerc(short code, int jaar, int mnd) const;
    // Codes 1, 2, 3, 4 counted while their percentage is above 0.
    int getAantal(TDateTime datum) const;
    int getAantal(int jaar, int mnd) const;

    // perc[k] = the percentage of code k in the year's text file, perc[0] =
    // 0. False when the file is missing or shorter than 13 lines (what was
    // read stays). A file that is there but cannot be read raises EMRFile.
    static bool GetBtwPerJaar(int jaar, double perc[5]);
    // Writes perc[1..4] ("%.2lf") into the year's text file, replacing it
    // whole; a missing file or one of fewer than 14 lines is first made anew
    // (nine "0000", four "0000 0000 0.00", one "0"). A line 10..13 with
    // fewer than three fields raises ERangeError and nothing is written.
    static void PutBtwPerJaar(int jaar, const double perc[5]);
    bool InlezenStdGrb(int jaar, BtwPerc& perc);

    // Replaces the rows of country "NLD", codes 1..4, in fin_btw_tarief by
    // the periods of the table, in one transaction. True without a branch
    // database; false (after showing the error) when the database fails.
    bool Upload() const;

    int GetEersteJaar() const { return m_EersteJaar; }
    int GetLaatsteJaar() const { return m_EersteJaar + static_cast<int>(m_Jaren.size()) - 1; }

    static BtwGroepen* s_Object;

private:
    BtwGroepen() = default;

    std::vector<BtwPerc> m_Jaren;
    int m_EersteJaar = 0;
};

}  // namespace ztlib

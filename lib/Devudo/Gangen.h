#pragma once
// The courses of the administration ("Gangen.ini" in its data folder, shared
// by its tills): when a dish is served. Courses are numbered from 1. Read once
// per process on the first GetObjectA; later changes by another till are seen
// after a restart.
#include <vector>

#include "rtl/AnsiString.h"

namespace Devudo {

class Gang {
public:
    Gang() = default;
    Gang(char letter, const AnsiString& description) : letter(letter), description(description) {}
    // The description, or the letter when it is empty.
    AnsiString GetDescription() const;

    char letter = ' ';
    AnsiString description;
};

class GangenLijst {
public:
    static GangenLijst* GetObjectA();
    // The next GetObjectA makes and reads a new list.
    static void DestroyObject();

    // The course's letter; ' ' outside 1 .. the number of courses.
    static char GangToChar(int gang);

    int GetAantal() const { return static_cast<int>(m_Gangen.size()); }
    // 1 <= gang <= GetAantal(), else EMLogic.
    const Gang& GetGang(int gang) const;
    // Extends the list with blank courses when gang lies beyond it; gang > 0.
    void SetGang(int gang, const Gang& waarde);
    // The course whose description equals the name (case aside), else the
    // Dutch course words for lists of 3, 5 or 7; 0 when none or blank.
    int GetGangByName(const AnsiString& naam) const;
    int GetDefaultGang() const { return m_DefaultGang; }
    void SetDefaultGang(int gang) { m_DefaultGang = gang; }

    // Writes the three default courses first when the file is missing.
    void GangenInlezen();
    void GangenOpslaan() const;

private:
    GangenLijst() = default;
    static AnsiString Bestand();

    std::vector<Gang> m_Gangen;
    int m_DefaultGang = 0;
    static GangenLijst* s_Object;
};

}  // namespace Devudo

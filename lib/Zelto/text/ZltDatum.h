#pragma once
// The library's current date: today, unless the program has set another date
// to work as if it were that day. Most packages ask it for the current year.
#include <atomic>

#include "rtl/DateTime.h"

namespace ztlib {

class HuidigeDatum {
public:
    // The instance, made with no date set on the first call.
    static HuidigeDatum* Object();
    // Frees the instance; a later Object() makes a new one with no date set.
    static void Destroy();

    // Sets the date, time of day included; a pure time (day part 0) counts as
    // no date set.
    void Instellen(const TDateTime& datum);
    void Reset();
    // The set date when its whole-day part is not 0, else today at 00:00.
    TDateTime Huidige() const;
    int Jaar() const;
    int Maand() const;
    int Dag() const;

    static std::atomic<HuidigeDatum*> _Object;

private:
    HuidigeDatum() = default;
    // Other threads read the date while the window thread may set it.
    std::atomic<double> m_Datum{0.0};
};

}  // namespace ztlib

#include "Zelto/text/ZltDatum.h"

#include <cmath>
#include <cstddef>

#include "Zelto/EZelto.h"
#include "system/Clock.h"
#include "system/LazyInstance.h"

namespace ztlib {

std::atomic<HuidigeDatum*> HuidigeDatum::_Object{nullptr};

HuidigeDatum* HuidigeDatum::Object() {
    return sys::LazyInstance(_Object, [] { return new HuidigeDatum(); });
}

void HuidigeDatum::Destroy() {
    sys::DestroyInstance(_Object);
}

void HuidigeDatum::Instellen(const TDateTime& datum) {
    m_Datum.store(datum.Val);
}

void HuidigeDatum::Reset() {
    m_Datum.store(0.0);
}

TDateTime HuidigeDatum::Huidige() const {
    double datum = m_Datum.load();
    if (std::trunc(datum) != 0) return TDateTime(datum);
    // Today from the system layer's clock, so a test can stand it still.
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return EncodeDate(now.wYear, now.wMonth, now.wDay);
}

int HuidigeDatum::Jaar() const {
    int jaar, maand, dag;
    DecodeDate(Huidige(), jaar, maand, dag);
    return jaar;
}

int HuidigeDatum::Maand() const {
    int jaar, maand, dag;
    DecodeDate(Huidige(), jaar, maand, dag);
    return maand;
}

int HuidigeDatum::Dag() const {
    int jaar, maand, dag;
    DecodeDate(Huidige(), jaar, maand, dag);
    return dag;
}

}  // namespace ztlib

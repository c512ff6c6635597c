#include "Zelto/text/ZltDatum.h"

#include <cmath>
#include <cstddef>

#include "Zelto/EZelto.h"
#include "system/Clock.h"

namespace ztlib {

std::atomic<HuidigeDatum*> HuidigeDatum::_Object{nullptr};

HuidigeDatum* HuidigeDatum::Object() {
    if (!_Object.load(std::memory_order_acquire)) {
        // Two threads may get here at once: one instance wins, the other is dropped.
        auto* made = new HuidigeDatum();
        HuidigeDatum* expected = nullptr;
        if (!_Object.compare_exchange_strong(expected, made, std::memory_order_acq_rel)) delete made;
    }
    ZT_PRECONDITION(_Object != NULL);
    return _Object.load(std::memory_order_acquire);
}

void HuidigeDatum::Destroy() {
    delete _Object.exchange(nullptr, std::memory_order_acq_rel);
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

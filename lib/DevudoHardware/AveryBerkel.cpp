#include "DevudoHardware/AveryBerkel.h"

#include <memory>

namespace Devudo::AveryBerkel {

namespace {

// Used from the till's main thread only, like every driver.
std::unique_ptr<Commetrolib_tlb::TMetrology>& Metro() {
    static std::unique_ptr<Commetrolib_tlb::TMetrology> metro;
    return metro;
}

}  // namespace

Commetrolib_tlb::TMetrology* GetMetro() {
    auto& metro = Metro();
    if (metro) return metro.get();
    try {
        auto nieuw = std::make_unique<Commetrolib_tlb::TMetrology>(nullptr);
        nieuw->Connect();
        metro = std::move(nieuw);
    } catch (...) {
        return nullptr;
    }
    return metro.get();
}

void ReleaseMetro() {
    Metro().reset();
}

}  // namespace Devudo::AveryBerkel

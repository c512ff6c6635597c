#include "devices/SmartCards.h"

#include <winscard.h>

#include <mutex>

namespace dev {

namespace {

// pcsc-lite: DWORD is unsigned long and LONG is long, 64 bits here; the
// codes fit in 32 bits.
class SysteemDienst : public SmartCardService {
public:
    int32_t EstablishContext(uintptr_t& context) override {
        SCARDCONTEXT c = 0;
        const LONG r = SCardEstablishContext(SCARD_SCOPE_USER, nullptr, nullptr, &c);
        context = static_cast<uintptr_t>(c);
        return static_cast<int32_t>(r);
    }
    int32_t ReleaseContext(uintptr_t context) override {
        return static_cast<int32_t>(SCardReleaseContext(static_cast<SCARDCONTEXT>(context)));
    }
    int32_t ListReaders(uintptr_t context, std::vector<std::string>& readers) override {
        readers.clear();
        char* lijst = nullptr;
        DWORD lengte = SCARD_AUTOALLOCATE;
        const LONG r = SCardListReaders(static_cast<SCARDCONTEXT>(context), nullptr,
                                        reinterpret_cast<char*>(&lijst), &lengte);
        if (r != SCARD_S_SUCCESS) return static_cast<int32_t>(r);
        // Names one after the other, each ended by a zero, the list by one more.
        for (const char* p = lijst; p && *p; p += std::string(p).size() + 1) readers.emplace_back(p);
        return static_cast<int32_t>(SCardFreeMemory(static_cast<SCARDCONTEXT>(context), lijst));
    }
    int32_t GetStatusChange(uintptr_t context, uint32_t timeoutMs, const std::string& reader,
                            uint32_t currentState, uint32_t& eventState) override {
        SCARD_READERSTATE s{};
        s.szReader = reader.c_str();
        s.dwCurrentState = currentState;
        const LONG r = SCardGetStatusChange(static_cast<SCARDCONTEXT>(context), timeoutMs, &s, 1);
        eventState = static_cast<uint32_t>(s.dwEventState);
        return static_cast<int32_t>(r);
    }
    int32_t Connect(uintptr_t context, const std::string& reader, uintptr_t& card,
                    uint32_t& protocol) override {
        SCARDHANDLE h = 0;
        DWORD actief = 0;
        const LONG r = SCardConnect(static_cast<SCARDCONTEXT>(context), reader.c_str(), SCARD_SHARE_SHARED,
                                    SCARD_PROTOCOL_T0 | SCARD_PROTOCOL_T1, &h, &actief);
        card = static_cast<uintptr_t>(h);
        protocol = static_cast<uint32_t>(actief);
        return static_cast<int32_t>(r);
    }
    int32_t Transmit(uintptr_t card, uint32_t protocol, const std::vector<uint8_t>& command,
                     std::vector<uint8_t>& answer) override {
        answer.assign(258, 0);
        DWORD lengte = static_cast<DWORD>(answer.size());
        const SCARD_IO_REQUEST* pci = protocol == SCARD_PROTOCOL_T1 ? SCARD_PCI_T1 : SCARD_PCI_T0;
        const LONG r = SCardTransmit(static_cast<SCARDHANDLE>(card), pci, command.data(),
                                     static_cast<DWORD>(command.size()), nullptr, answer.data(), &lengte);
        answer.resize(r == SCARD_S_SUCCESS ? lengte : 0);
        return static_cast<int32_t>(r);
    }
    int32_t Disconnect(uintptr_t card, bool eject) override {
        return static_cast<int32_t>(
            SCardDisconnect(static_cast<SCARDHANDLE>(card), eject ? SCARD_EJECT_CARD : SCARD_LEAVE_CARD));
    }
};

std::mutex& Slot() {
    static std::mutex m;
    return m;
}

std::shared_ptr<SmartCardService>& Geinstalleerd() {
    static std::shared_ptr<SmartCardService> s;
    return s;
}

}  // namespace

SmartCardService& SmartCards() {
    static SysteemDienst systeem;
    std::lock_guard hold(Slot());
    return Geinstalleerd() ? *Geinstalleerd() : systeem;
}

void SetSmartCardService(std::shared_ptr<SmartCardService> service) {
    std::lock_guard hold(Slot());
    Geinstalleerd() = std::move(service);
}

}  // namespace dev

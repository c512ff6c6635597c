#pragma once
// The smart-card service (PC/SC) as the card-reader drivers call it, with
// PC/SC's result codes. By default it is the system's service (pcsc-lite and
// its daemon pcscd); a test installs a service of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dev {

constexpr int32_t SCARD_S_SUCCESS_ = 0;
constexpr int32_t SCARD_E_TIMEOUT_ = static_cast<int32_t>(0x8010000A);
constexpr int32_t SCARD_E_READER_UNAVAILABLE_ = static_cast<int32_t>(0x80100017);
constexpr int32_t SCARD_E_NO_READERS_AVAILABLE_ = static_cast<int32_t>(0x8010002E);
constexpr uint32_t SCARD_STATE_CHANGED_ = 0x0002;
constexpr uint32_t SCARD_STATE_EMPTY_ = 0x0010;
constexpr uint32_t SCARD_STATE_PRESENT_ = 0x0020;

class SmartCardService {
public:
    virtual ~SmartCardService() = default;
    // A context of user scope.
    virtual int32_t EstablishContext(uintptr_t& context) = 0;
    virtual int32_t ReleaseContext(uintptr_t context) = 0;
    // The readers' names; the list the service allocates is freed here.
    virtual int32_t ListReaders(uintptr_t context, std::vector<std::string>& readers) = 0;
    // Waits up to timeoutMs for the reader's state to differ from current;
    // the new state in eventState.
    virtual int32_t GetStatusChange(uintptr_t context, uint32_t timeoutMs, const std::string& reader,
                                    uint32_t currentState, uint32_t& eventState) = 0;
    // Shared, protocol T=0 or T=1; the active protocol in protocol.
    virtual int32_t Connect(uintptr_t context, const std::string& reader, uintptr_t& card,
                            uint32_t& protocol) = 0;
    // One command with the PCI of protocol; up to 258 bytes back.
    virtual int32_t Transmit(uintptr_t card, uint32_t protocol, const std::vector<uint8_t>& command,
                             std::vector<uint8_t>& answer) = 0;
    virtual int32_t Disconnect(uintptr_t card, bool eject) = 0;
};

SmartCardService& SmartCards();
// Installs a service; null returns to the system's.
void SetSmartCardService(std::shared_ptr<SmartCardService> service);

}  // namespace dev

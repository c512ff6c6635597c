#pragma once
// The base of the components that wrap an outside server object: it knows
// the object's class, interface and event interface, obtains the object when
// connecting and passes the object's events to the component.
#include <cstdint>
#include <memory>

#include "devices/ComObjects.h"
#include "forms/Component.h"
#include "rtl/Exception.h"

// An outside object could not be obtained or did not offer an interface.
class EOleSysError : public Exception {
public:
    EOleSysError(const AnsiString& message, int32_t errorCode) : Exception(message), ErrorCode(errorCode) {}
    const char* ClassName() const override { return "EOleSysError"; }
    int32_t ErrorCode;
};

constexpr int32_t REGDB_E_CLASSNOTREG = static_cast<int32_t>(0x80040154);
constexpr int32_t E_NOINTERFACE_ = static_cast<int32_t>(0x80004002);

struct TServerData {
    GUID ClassID{};
    GUID IntfIID{};
    GUID EventIID{};  // all zeros: no events
};

enum TConnectKind { ckRunningOrNew, ckNewInstance, ckRunningInstance, ckRemote, ckAttachToInterface };

class TOleServer : public TComponent, private dev::EventSink {
public:
    explicit TOleServer(TComponent* owner) : TComponent(owner) {}
    ~TOleServer() override;

    virtual void Connect() = 0;
    virtual void Disconnect() = 0;

    TConnectKind ConnectKind = ckRunningOrNew;

protected:
    virtual void InitServerData() = 0;
    // An event of the connected object; the base ignores them all.
    void InvokeEvent(int32_t dispId) override;

    // The server object: a new one of the class. Raises EOleSysError with
    // REGDB_E_CLASSNOTREG when the class is not installed.
    std::shared_ptr<dev::ComObject> GetServer();
    // Connects this component to the events of object (when the server data
    // name an event interface); DisconnectEvents undoes it.
    void ConnectEvents(const std::shared_ptr<dev::ComObject>& object);
    void DisconnectEvents(const std::shared_ptr<dev::ComObject>& object);

    TServerData FServerData;

private:
    std::weak_ptr<dev::ComObject> advised_;
};

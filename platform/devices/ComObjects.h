#pragma once
// Control objects and outside servers of the till's devices (OLE for Retail
// controls, vendor ActiveX controls, the scale server) are created by class
// identifier. None of them exists on this platform: creating one fails, which
// the drivers report as "not installed", until a program or a test registers
// a class that plays the object.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "rtl/Guid.h"

namespace dev {

class ComObject {
public:
    virtual ~ComObject() = default;
};

// Receives the events of an object it was connected to.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void InvokeEvent(int32_t dispId) = 0;
};

// An object with an outgoing event interface.
class EventSource {
public:
    virtual ~EventSource() = default;
    // False when the object has no event interface eventIid.
    virtual bool Advise(const GUID& eventIid, EventSink* sink) = 0;
    virtual void Unadvise(EventSink* sink) = 0;
};

using ComClassFactory = std::function<std::shared_ptr<ComObject>()>;

// Installs class clsid; an empty factory uninstalls it.
void RegisterComClass(const GUID& clsid, ComClassFactory factory);
// A new object of class clsid; null when the class is not installed or its
// factory gives none.
std::shared_ptr<ComObject> CreateComObject(const GUID& clsid);

template <class I>
std::shared_ptr<I> QueryInterface(const std::shared_ptr<ComObject>& object) {
    return std::dynamic_pointer_cast<I>(object);
}

// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (either case); all zeros for
// anything else.
GUID GuidFromString(const std::string& text);
bool SameGuid(const GUID& a, const GUID& b);

// The value of a late-bound call: an argument, a property or a result. Text
// is single-byte (std::string) or wide (std::u16string).
using DispValue = std::variant<std::monostate, int32_t, bool, double, std::string, std::u16string>;

// An object reached by dispatch ids.
class DispatchObject : public ComObject {
public:
    virtual DispValue Invoke(int32_t dispId, const std::vector<DispValue>& args) = 0;
    virtual DispValue GetProperty(int32_t dispId) = 0;
    virtual void PutProperty(int32_t dispId, const DispValue& value) = 0;
    // The dispatch id of a member name, or -1 when there is none.
    virtual int32_t GetIdOfName(const std::string& name) = 0;
};

// The integer in a dispatch value (a bool as 0 or 1); 0 for anything else.
int32_t DispInt(const DispValue& value);
// The text in a dispatch value (wide text in the ANSI code page, a number in
// decimal); "" for anything else.
std::string DispText(const DispValue& value);
bool DispBool(const DispValue& value);

}  // namespace dev

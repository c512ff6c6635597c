#pragma once
// The OLE for Retail controls (POS printers, line displays, magnetic-stripe
// readers) reached by the names of their UnifiedPOS members: methods answer
// the control's result code, the properties ResultCode and
// ResultCodeExtended tell the outcome of the last call or property write.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "devices/ComObjects.h"

namespace dev {

class OposControl : public ComObject {
public:
    // A method by its UnifiedPOS name; the answer is the result code, or the
    // method's value where it has one.
    virtual DispValue Call(const std::string& method, const std::vector<DispValue>& args) = 0;
    virtual DispValue Get(const std::string& property) = 0;
    virtual void Put(const std::string& property, const DispValue& value) = 0;
    // Events (DataEvent, ErrorEvent, ...) arrive on the thread that created
    // the control, with their status; an empty handler drops them.
    using EventHandler = std::function<void(const std::string& event, int32_t status)>;
    virtual void SetEventHandler(EventHandler handler) = 0;
};

}  // namespace dev

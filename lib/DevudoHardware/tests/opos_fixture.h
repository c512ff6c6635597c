#pragma once
// One fake OLE for Retail control installed under a class for the life of
// the fixture: every object created of the class is this one, so a test
// scripts it and reads what the driver did.
#include <memory>

#include "devices/FakeDevices.h"

namespace zttest {

class InstalledControl {
public:
    explicit InstalledControl(const GUID& clsid)
        : control(std::make_shared<dev::fake::FakeOposControl>()), klasse_(clsid, [this] {
              ++created;
              return control;
          }) {}
    std::shared_ptr<dev::fake::FakeOposControl> control;
    int created = 0;

private:
    dev::fake::ScopedComClass klasse_;
};

// The message of what f raises as E, "" when it passes, "other" for
// anything else.
template <class E, class F>
std::string Raised(F f) {
    try {
        f();
    } catch (const E& e) {
        return e.Message.str();
    } catch (...) {
        return "other";
    }
    return "";
}

}  // namespace zttest

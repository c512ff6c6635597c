#include "devices/OleServer.h"

TOleServer::~TOleServer() {
    // A component freed while still connected leaves no sink behind.
    if (auto object = advised_.lock())
        if (auto source = dev::QueryInterface<dev::EventSource>(object)) source->Unadvise(this);
}

void TOleServer::InvokeEvent(int32_t /*dispId*/) {}

std::shared_ptr<dev::ComObject> TOleServer::GetServer() {
    // Outside objects here are never shared between processes: a running
    // instance and a new one are the same thing.
    auto object = dev::CreateComObject(FServerData.ClassID);
    if (!object) throw EOleSysError("Klasse niet geregistreerd", REGDB_E_CLASSNOTREG);
    return object;
}

void TOleServer::ConnectEvents(const std::shared_ptr<dev::ComObject>& object) {
    static const GUID geen{};
    if (dev::SameGuid(FServerData.EventIID, geen)) return;
    if (auto source = dev::QueryInterface<dev::EventSource>(object))
        if (source->Advise(FServerData.EventIID, this)) advised_ = object;
}

void TOleServer::DisconnectEvents(const std::shared_ptr<dev::ComObject>& object) {
    if (auto source = dev::QueryInterface<dev::EventSource>(object)) source->Unadvise(this);
    advised_.reset();
}

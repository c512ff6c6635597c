#include "ZeltoUtility/WsaeventLst.h"

namespace ZeltoUtility {

int32_t WsaeventLst::add(void* handle) {
    handles_.push_back(handle);
    return count() - 1;
}

int32_t WsaeventLst::add(const ZtEvent& event) {
    return add(event.Handle());
}

}  // namespace ZeltoUtility

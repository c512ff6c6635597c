#pragma once
// Event handles gathered into one contiguous array for a single wait on all
// of them; the index add returns is the wait's result minus WAIT_OBJECT_0.
// The list owns no handle and keeps no event alive.
#include <cstdint>
#include <vector>

#include "ZeltoUtility/ZtEvent.h"

namespace ZeltoUtility {

class WsaeventLst {
public:
    int32_t add(void* handle);
    int32_t add(const ZtEvent& event);
    int32_t count() const { return static_cast<int32_t>(handles_.size()); }
    // Null while empty; valid until the next add.
    operator void* const*() const { return handles_.empty() ? nullptr : handles_.data(); }

private:
    std::vector<void*> handles_;
};

}  // namespace ZeltoUtility

#pragma once
// The instance behind a class's Object()/Destroy() pair. The first caller
// makes it; threads that arrive at the same time wait and get that same
// instance, so it is made exactly once. Destroy empties the slot and frees the
// instance: it runs when no other thread uses the instance any more (package
// stop, the end of a test).
//
//     Administratie* Administratie::Object() {
//         return sys::LazyInstance(s_Object, [] { return new Administratie(); });
//     }
//     void Administratie::Destroy() { sys::DestroyInstance(s_Object); }
#include <atomic>
#include <mutex>

namespace sys {

template <class T, class Make>
T* LazyInstance(std::atomic<T*>& slot, Make make) {
    if (T* made = slot.load(std::memory_order_acquire)) return made;
    static std::mutex lock;  // one per call site: each slot has one
    std::lock_guard<std::mutex> guard(lock);
    T* made = slot.load(std::memory_order_acquire);
    if (!made) {
        made = make();
        slot.store(made, std::memory_order_release);
    }
    return made;
}

template <class T>
void DestroyInstance(std::atomic<T*>& slot) {
    delete slot.exchange(nullptr, std::memory_order_acq_rel);
}

}  // namespace sys

#pragma once
// Change signals: an object announces a new value to any number of listeners
// without knowing them. A connection joins one signal and one slot; it is
// created with new by whoever connects and is deleted when either end is
// deleted (or deleted directly to disconnect). Everything runs on one thread.
//
// Emitting tolerates slots that delete connections, listeners or the signal
// itself while it runs: a connection deleted during the emit is not called
// any more, a connection made during the emit is not called by it, and an
// emit whose signal is deleted stops at once.
#include <cstdint>
#include <functional>
#include <set>
#include <utility>
#include <vector>

namespace Devudo {

template <class T>
class KsConnection;

template <class T>
class KsConnectionEndPoint {
public:
    KsConnectionEndPoint() = default;
    KsConnectionEndPoint(const KsConnectionEndPoint&) = delete;
    KsConnectionEndPoint& operator=(const KsConnectionEndPoint&) = delete;
    virtual ~KsConnectionEndPoint() {
        // Each connection takes itself out of both ends when deleted.
        while (!connections_.empty()) delete *connections_.begin();
    }

    const std::set<KsConnection<T>*>& Connections() const { return connections_; }

protected:
    friend class KsConnection<T>;
    std::set<KsConnection<T>*> connections_;
};

template <class T>
class KsSlotBase : public KsConnectionEndPoint<T> {
public:
    virtual void Receive(const T& value) = 0;
};

// Calls a bound callback: a member function of an object, or a plain function
// with a user pointer.
template <class T>
class KsSlotClosure : public KsSlotBase<T> {
public:
    template <class C>
    KsSlotClosure(C* object, void (C::*method)(const T&))
        : call_([object, method](const T& value) { (object->*method)(value); }) {}
    template <class C>
    KsSlotClosure(C* object, void (C::*method)(T))
        : call_([object, method](const T& value) { (object->*method)(value); }) {}
    KsSlotClosure(void (*function)(void* user, const T& value), void* user)
        : call_([function, user](const T& value) { function(user, value); }) {}
    explicit KsSlotClosure(std::function<void(const T&)> call) : call_(std::move(call)) {}

    void Receive(const T& value) override {
        if (call_) call_(value);
    }

private:
    std::function<void(const T&)> call_;
};

// A member function of a fixed class.
template <class T, class C>
class KsSlot : public KsSlotBase<T> {
public:
    using Method = void (C::*)(const T&);
    KsSlot(C* object, Method method) : object_(object), method_(method) {}
    void Receive(const T& value) override { (object_->*method_)(value); }

private:
    C* object_;
    Method method_;
};

template <class T>
class KsSignal : public KsConnectionEndPoint<T> {
public:
    KsSignal() = default;
    ~KsSignal() override {
        if (deleted_) *deleted_ = true;
    }

    // Calls every connected slot with the value, in the order of the
    // connection set (by address).
    void Emit(const T& value) {
        // A snapshot with serials: a connection deleted during the emit
        // leaves the live set, and one made at the same address later carries
        // another serial, so neither is called.
        std::vector<std::pair<KsConnection<T>*, uint64_t>> snapshot;
        snapshot.reserve(this->connections_.size());
        for (KsConnection<T>* c : this->connections_) snapshot.emplace_back(c, c->serial_);
        bool deleted = false;
        bool* outer = deleted_;
        deleted_ = &deleted;
        for (const auto& [c, serial] : snapshot) {
            if (!this->connections_.count(c) || c->serial_ != serial) continue;
            try {
                c->slot_->Receive(value);
            } catch (...) {
                if (!deleted)
                    deleted_ = outer;
                else if (outer)
                    *outer = true;
                throw;
            }
            if (deleted) {
                if (outer) *outer = true;
                return;
            }
        }
        deleted_ = outer;
    }
    void operator()(const T& value) { Emit(value); }

private:
    friend class KsConnection<T>;
    bool* deleted_ = nullptr;
};

template <class T>
class KsConnection {
public:
    KsConnection(KsSignal<T>* signal, KsSlotBase<T>* slot)
        : signal_(signal), slot_(slot), serial_(++NextSerial()) {
        signal_->connections_.insert(this);
        slot_->connections_.insert(this);
    }
    KsConnection(KsSignal<T>& signal, KsSlotBase<T>& slot) : KsConnection(&signal, &slot) {}
    KsConnection(const KsConnection&) = delete;
    KsConnection& operator=(const KsConnection&) = delete;
    ~KsConnection() {
        signal_->connections_.erase(this);
        slot_->connections_.erase(this);
    }

    KsSignal<T>* Signal() const { return signal_; }
    KsSlotBase<T>* Slot() const { return slot_; }

private:
    friend class KsSignal<T>;
    static uint64_t& NextSerial() {
        static uint64_t serial = 0;
        return serial;
    }

    KsSignal<T>* signal_;
    KsSlotBase<T>* slot_;
    uint64_t serial_;
};

}  // namespace Devudo

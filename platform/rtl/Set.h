#pragma once
// A small set of enumeration values: one bit per value
// from minEl to maxEl, stored in the bytes minEl / 8 .. maxEl / 8, so a
// Set<T, 0, 5> takes one byte with bit k for value k.
#include <cstdint>
#include <cstring>
#include <initializer_list>

namespace System {

template <class T, unsigned char minEl, unsigned char maxEl>
class Set {
    static_assert(minEl <= maxEl, "empty range");
    static constexpr int kFirstByte = minEl / 8;
    static constexpr int kBytes = maxEl / 8 - minEl / 8 + 1;

public:
    Set() { std::memset(data_, 0, sizeof data_); }
    Set(std::initializer_list<T> values) : Set() {
        for (T v : values) *this << v;
    }

    // Values outside minEl..maxEl are ignored.
    Set& operator<<(T el) {
        if (InRange(el)) data_[Byte(el)] = static_cast<uint8_t>(data_[Byte(el)] | Bit(el));
        return *this;
    }
    Set& operator>>(T el) {
        if (InRange(el)) data_[Byte(el)] = static_cast<uint8_t>(data_[Byte(el)] & ~Bit(el));
        return *this;
    }
    bool Contains(T el) const { return InRange(el) && (data_[Byte(el)] & Bit(el)) != 0; }
    Set& Clear() {
        std::memset(data_, 0, sizeof data_);
        return *this;
    }
    bool Empty() const {
        for (uint8_t b : data_)
            if (b) return false;
        return true;
    }

    Set operator+(const Set& rhs) const {
        return Combine(rhs, [](uint8_t a, uint8_t b) { return a | b; });
    }
    Set operator-(const Set& rhs) const {
        return Combine(rhs, [](uint8_t a, uint8_t b) { return a & ~b; });
    }
    Set operator*(const Set& rhs) const {
        return Combine(rhs, [](uint8_t a, uint8_t b) { return a & b; });
    }
    Set& operator+=(const Set& rhs) { return *this = *this + rhs; }
    Set& operator-=(const Set& rhs) { return *this = *this - rhs; }
    Set& operator*=(const Set& rhs) { return *this = *this * rhs; }
    bool operator==(const Set& rhs) const { return std::memcmp(data_, rhs.data_, sizeof data_) == 0; }
    bool operator!=(const Set& rhs) const { return !(*this == rhs); }

    // The stored bytes, for record files and the wire.
    const uint8_t* Data() const { return data_; }
    uint8_t* Data() { return data_; }

private:
    static bool InRange(T el) {
        int v = static_cast<int>(el);
        return v >= minEl && v <= maxEl;
    }
    static int Byte(T el) { return static_cast<int>(el) / 8 - kFirstByte; }
    static uint8_t Bit(T el) { return static_cast<uint8_t>(1u << (static_cast<int>(el) % 8)); }
    template <class F>
    Set Combine(const Set& rhs, F f) const {
        Set out;
        for (int i = 0; i < kBytes; ++i) out.data_[i] = static_cast<uint8_t>(f(data_[i], rhs.data_[i]));
        return out;
    }

    uint8_t data_[kBytes];
};

}  // namespace System

#pragma once
// Members that read and write like data members
// (list->Count, list->Strings[i] = "x", stream->Position = 0) while calling
// the owner's getter and setter, so derived classes can override them.
// A property member refers to its owner: owners are not copyable.
#include <type_traits>
#include <utility>

#include "rtl/AnsiString.h"

namespace rtl {

template <class O, class T, T (O::*Get)() const, void (O::*Set)(T)>
class Property {
public:
    explicit Property(O* owner) : o_(owner) {}
    Property(const Property&) = delete;
    Property& operator=(const Property& other) { return *this = other.get(); }

    T get() const { return (o_->*Get)(); }
    operator T() const { return get(); }

    // The reading members of a text property, so list->Text.Length() works on the text read.
    int Length() const requires std::is_same_v<T, AnsiString> { return get().Length(); }
    bool IsEmpty() const requires std::is_same_v<T, AnsiString> { return get().IsEmpty(); }
    AnsiString SubString(int index, int count) const requires std::is_same_v<T, AnsiString> {
        return get().SubString(index, count);
    }
    int Pos(const AnsiString& sub) const requires std::is_same_v<T, AnsiString> { return get().Pos(sub); }
    AnsiString Trim() const requires std::is_same_v<T, AnsiString> { return get().Trim(); }
    AnsiString UpperCase() const requires std::is_same_v<T, AnsiString> { return get().UpperCase(); }
    AnsiString LowerCase() const requires std::is_same_v<T, AnsiString> { return get().LowerCase(); }
    int ToInt() const requires std::is_same_v<T, AnsiString> { return get().ToInt(); }
    int ToIntDef(int defaultValue) const requires std::is_same_v<T, AnsiString> {
        return get().ToIntDef(defaultValue);
    }
    std::string str() const requires std::is_same_v<T, AnsiString> { return get().str(); }

    Property& operator=(T value) {
        (o_->*Set)(value);
        return *this;
    }

private:
    O* o_;
};

template <class O, class T, T (O::*Get)() const>
class ReadOnlyProperty {
public:
    explicit ReadOnlyProperty(const O* owner) : o_(owner) {}
    ReadOnlyProperty(const ReadOnlyProperty&) = delete;
    ReadOnlyProperty& operator=(const ReadOnlyProperty&) = delete;

    T get() const { return (o_->*Get)(); }
    operator T() const { return get(); }

private:
    const O* o_;
};

// A text property element: a copy of the text that writes back when assigned,
// so list->Strings[i].Length() and list->Strings[i] = "x" both read naturally.
template <class O, class K, AnsiString (O::*Get)(K) const, void (O::*Put)(K, AnsiString)>
class TextItem : public AnsiString {
public:
    TextItem(O* owner, K key) : AnsiString((owner->*Get)(key)), o_(owner), key_(key) {}
    TextItem(const TextItem&) = default;
    // Only the element itself writes back (list->Strings[i] = "x"); a copy
    // kept in a variable (auto s = list->Strings[i]) cannot be assigned, so it
    // never changes the list behind the reader's back.
    TextItem& operator=(const TextItem& v) && { return std::move(*this) = static_cast<const AnsiString&>(v); }
    TextItem& operator=(const AnsiString& v) && {
        (o_->*Put)(key_, v);
        AnsiString::operator=(v);
        return *this;
    }
    TextItem& operator=(const char* v) && { return std::move(*this) = AnsiString(v); }
    TextItem& operator=(const std::string& v) && { return std::move(*this) = AnsiString(v); }
    TextItem& operator+=(const AnsiString& v) && { return std::move(*this) = AnsiString(*this) + v; }

private:
    O* o_;
    K key_;
};

template <class O, class K, AnsiString (O::*Get)(K) const, void (O::*Put)(K, AnsiString)>
class TextIndex {
public:
    explicit TextIndex(O* owner) : o_(owner) {}
    TextIndex(const TextIndex&) = delete;
    TextIndex& operator=(const TextIndex&) = delete;
    TextItem<O, K, Get, Put> operator[](K key) const { return TextItem<O, K, Get, Put>(o_, key); }

private:
    O* o_;
};

template <class O, class K, AnsiString (O::*Get)(K) const>
class ReadOnlyTextIndex {
public:
    explicit ReadOnlyTextIndex(const O* owner) : o_(owner) {}
    ReadOnlyTextIndex(const ReadOnlyTextIndex&) = delete;
    ReadOnlyTextIndex& operator=(const ReadOnlyTextIndex&) = delete;
    AnsiString operator[](K key) const { return (o_->*Get)(key); }

private:
    const O* o_;
};

// A pointer-valued element (Objects[i]).
template <class O, class T, T (O::*Get)(int) const, void (O::*Put)(int, T)>
class ValueIndex {
public:
    class Item {
    public:
        Item(O* owner, int index) : o_(owner), index_(index) {}
        operator T() const { return (o_->*Get)(index_); }
        T operator->() const { return (o_->*Get)(index_); }
        Item(const Item&) = default;
        Item& operator=(T v) && {
            (o_->*Put)(index_, v);
            return *this;
        }
        Item& operator=(const Item& v) && { return std::move(*this) = static_cast<T>(v); }

    private:
        O* o_;
        int index_;
    };
    explicit ValueIndex(O* owner) : o_(owner) {}
    ValueIndex(const ValueIndex&) = delete;
    ValueIndex& operator=(const ValueIndex&) = delete;
    Item operator[](int index) const { return Item(o_, index); }

private:
    O* o_;
};

}  // namespace rtl

#include "forms/ItemStrings.h"

#include <algorithm>

void TItemStrings::check(int index) const {
    if (index < 0 || index >= GetCount()) IndexError(index);
}

AnsiString TItemStrings::Get(int index) const {
    check(index);
    return items_[static_cast<size_t>(index)].text;
}

TObject* TItemStrings::GetObject(int index) const {
    check(index);
    return items_[static_cast<size_t>(index)].object;
}

void TItemStrings::Put(int index, AnsiString s) {
    check(index);
    items_[static_cast<size_t>(index)].text = std::move(s);
    notify(Changed, index);
}

void TItemStrings::PutObject(int index, TObject* object) {
    check(index);
    items_[static_cast<size_t>(index)].object = object;
}

void TItemStrings::InsertObject(int index, const AnsiString& s, TObject* object) {
    if (index < 0 || index > GetCount()) IndexError(index);
    items_.insert(items_.begin() + index, Item{s, object});
    notify(Inserted, index);
}

int TItemStrings::AddObject(const AnsiString& s, TObject* object) {
    int index = GetCount();
    if (Sorted) {
        // After equal texts, like the list controls' own sorting (case-insensitive).
        auto it = std::upper_bound(
            items_.begin(), items_.end(), s,
            [this](const AnsiString& v, const Item& i) { return CompareStrings(v, i.text) < 0; });
        index = static_cast<int>(it - items_.begin());
    }
    InsertObject(index, s, object);
    return index;
}

void TItemStrings::Delete(int index) {
    check(index);
    items_.erase(items_.begin() + index);
    notify(Deleted, index);
}

void TItemStrings::Clear() {
    items_.clear();
    notify(Cleared, -1);
}

void TItemStrings::Sort() {
    std::stable_sort(items_.begin(), items_.end(),
                     [this](const Item& a, const Item& b) { return CompareStrings(a.text, b.text) < 0; });
    notify(Cleared, -1);
}

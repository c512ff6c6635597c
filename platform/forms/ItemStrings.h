#pragma once
// The string lists behind list controls (Items of list and combo boxes, Lines of memos):
// TStrings whose every change reaches the control at once.
#include <functional>
#include <vector>

#include "rtl/Classes.h"

// A list of texts with objects that tells its control about every change.
class TItemStrings : public TStrings {
public:
    enum Op { Inserted, Deleted, Changed, Cleared };
    // index: the item concerned (-1 for Cleared).
    std::function<void(Op op, int index)> OnItemsChange;
    bool Sorted = false;

    AnsiString Get(int index) const override;
    int GetCount() const override { return static_cast<int>(items_.size()); }
    TObject* GetObject(int index) const override;
    void Put(int index, AnsiString s) override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const AnsiString& s) override { InsertObject(index, s, nullptr); }
    void InsertObject(int index, const AnsiString& s, TObject* object) override;
    int Add(const AnsiString& s) override { return AddObject(s, nullptr); }
    int AddObject(const AnsiString& s, TObject* object) override;
    void Delete(int index) override;
    void Clear() override;
    void Sort();

private:
    void check(int index) const;
    void notify(Op op, int index) {
        if (OnItemsChange) OnItemsChange(op, index);
    }
    struct Item {
        AnsiString text;
        TObject* object;
    };
    std::vector<Item> items_;
};

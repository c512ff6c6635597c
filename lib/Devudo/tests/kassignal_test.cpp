#include "Devudo/KsSignal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using namespace Devudo;

namespace {

struct Luisteraar {
    explicit Luisteraar(KsSignal<long>& s) : slot(this, &Luisteraar::Nieuw) {
        new KsConnection<long>(&s, &slot);
    }
    void Nieuw(const long& v) { ontvangen.push_back(v); }
    std::vector<long> ontvangen;
    KsSlotClosure<long> slot;
};

}  // namespace

TEST(KsSignal, EmitWithoutConnectionsDoesNothing) {
    KsSignal<long> s;
    s.Emit(5);
    EXPECT_TRUE(s.Connections().empty());
}

TEST(KsSignal, EveryListenerReceivesEveryEmit) {
    KsSignal<long> s;
    Luisteraar a(s), b(s);
    s.Emit(1);
    s(2);
    EXPECT_EQ(a.ontvangen, (std::vector<long>{1, 2}));
    EXPECT_EQ(b.ontvangen, (std::vector<long>{1, 2}));
}

TEST(KsSignal, DestroyedListenerLeavesTheSignal) {
    KsSignal<long> s;
    Luisteraar blijft(s);
    {
        Luisteraar weg(s);
        EXPECT_EQ(s.Connections().size(), 2u);
    }
    EXPECT_EQ(s.Connections().size(), 1u);
    s.Emit(3);
    EXPECT_EQ(blijft.ontvangen, (std::vector<long>{3}));
}

TEST(KsSignal, DestroyedSignalEmptiesItsListeners) {
    auto s = std::make_unique<KsSignal<long>>();
    Luisteraar l(*s);
    EXPECT_EQ(l.slot.Connections().size(), 1u);
    s.reset();
    EXPECT_TRUE(l.slot.Connections().empty());
}

TEST(KsSignal, PlainFunctionWithUserPointer) {
    KsSignal<int> s;
    int som = 0;
    KsSlotClosure<int> slot([](void* user, const int& v) { *static_cast<int*>(user) += v; }, &som);
    new KsConnection<int>(s, slot);
    s.Emit(4);
    s.Emit(5);
    EXPECT_EQ(som, 9);
}

// Slots that disconnect themselves, another slot, or delete the signal while
// it emits: no slot is skipped that is still connected, none is called after
// it is gone. Run under the address sanitizer build as well.
TEST(KsSignal, SlotsMayDisconnectDuringAnEmit) {
    KsSignal<int> s;
    std::vector<std::unique_ptr<KsSlotClosure<int>>> slots;
    std::vector<KsConnection<int>*> conns;
    std::vector<int> calls(4, 0);
    for (int i = 0; i < 4; ++i) {
        slots.push_back(std::make_unique<KsSlotClosure<int>>([&, i](const int& v) {
            ++calls[i];
            if (v == 1) {
                // Each slot deletes itself and every other slot.
                for (auto& c : conns) {
                    if (c) {
                        delete c;
                        c = nullptr;
                    }
                }
            }
        }));
        conns.push_back(new KsConnection<int>(s, *slots.back()));
    }
    s.Emit(1);
    // Whichever slot ran first removed all; nothing else was called.
    int total = 0;
    for (int c : calls) total += c;
    EXPECT_EQ(total, 1);
    EXPECT_TRUE(s.Connections().empty());
    s.Emit(2);
    total = 0;
    for (int c : calls) total += c;
    EXPECT_EQ(total, 1);
}

TEST(KsSignal, SlotThatDeletesItsOwnListenerAndOthersStillRun) {
    KsSignal<int> s;
    std::vector<int> got;
    std::unique_ptr<KsSlotClosure<int>> zelf;
    KsSlotClosure<int>* zelfPtr = nullptr;
    zelf = std::make_unique<KsSlotClosure<int>>([&](const int& v) {
        got.push_back(-v);
        zelf.reset();  // the listener goes, with its connection
    });
    zelfPtr = zelf.get();
    KsSlotClosure<int> a([&](const int& v) { got.push_back(v); });
    KsSlotClosure<int> b([&](const int& v) { got.push_back(v * 10); });
    new KsConnection<int>(s, *zelfPtr);
    new KsConnection<int>(s, a);
    new KsConnection<int>(s, b);
    s.Emit(1);
    EXPECT_EQ(got.size(), 3u);
    EXPECT_EQ(zelf, nullptr);
    got.clear();
    s.Emit(2);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (std::vector<int>{2, 20}));
}

TEST(KsSignal, SlotMayDeleteTheSignal) {
    auto s = std::make_unique<KsSignal<int>>();
    int calls = 0;
    KsSlotClosure<int> a([&](const int&) {
        ++calls;
        s.reset();
    });
    KsSlotClosure<int> b([&](const int&) {
        ++calls;
        s.reset();
    });
    new KsConnection<int>(*s, a);
    new KsConnection<int>(*s, b);
    s->Emit(1);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(a.Connections().empty());
    EXPECT_TRUE(b.Connections().empty());
}

TEST(KsSignal, ConnectionMadeDuringAnEmitWaitsForTheNext) {
    KsSignal<int> s;
    int laat = 0;
    KsSlotClosure<int> later([&](const int&) { ++laat; });
    bool verbonden = false;
    KsSlotClosure<int> a([&](const int&) {
        if (!verbonden) {
            verbonden = true;
            new KsConnection<int>(s, later);
        }
    });
    new KsConnection<int>(s, a);
    s.Emit(1);
    EXPECT_EQ(laat, 0);
    s.Emit(2);
    EXPECT_EQ(laat, 1);
}

// The registry's store file: any bytes as a store, read, written and read
// again. What the reader takes writes a text that reads back as the same
// text, no key is deeper than the limit, and every walk stays off the stack.
#include <sstream>
#include <string>
#include <vector>

#include "system/RegistryStore.h"
#include "testsupport/FuzzTarget.h"

namespace {

using sys::regstore::RegNode;

size_t Depth(const RegNode& root) {
    size_t deepest = 0;
    std::vector<std::pair<const RegNode*, size_t>> todo{{&root, 0}};
    while (!todo.empty()) {
        const auto [n, d] = todo.back();
        todo.pop_back();
        deepest = std::max(deepest, d);
        for (const auto& s : n->subs) todo.emplace_back(s.get(), d + 1);
    }
    return deepest;
}

}  // namespace

ZT_FUZZ_TARGET(registry) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    const auto first = sys::regstore::Parse(in);
    ztfuzz::Require(Depth(*first) <= sys::regstore::kMaxKeyDepth, "a key deeper than the limit was read");
    const std::string text = sys::regstore::Serialize(*first);
    std::istringstream again(text);
    const auto second = sys::regstore::Parse(again);
    ztfuzz::Require(sys::regstore::Serialize(*second) == text, "the store changed over a write and a read");
}

#pragma once
// The registry's file store, shared by the registry calls of this layer and
// not meant for other packages. One store per root holds a tree of keys and
// typed values; the tree is cached and reloaded when the file changes, and
// every change is written under the store's file lock (see Registry.h).
#include <sys/stat.h>

#include <functional>
#include <iosfwd>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "system/FileStamp.h"
#include "system/Paths.h"
#include "system/Registry.h"

namespace sys::regstore {

struct RegValue {
    std::string name;
    DWORD type;
    std::string data;
};

// Keys nest at most this deep: a deeper key is refused when created and
// passed over when a store is read, so every walk over a tree stays bounded.
constexpr size_t kMaxKeyDepth = 512;

struct RegNode {
    std::string name;
    std::vector<RegValue> values;
    std::vector<std::unique_ptr<RegNode>> subs;

    RegNode() = default;
    RegNode(const RegNode&) = delete;
    RegNode& operator=(const RegNode&) = delete;
    // Takes the subtree apart without recursion.
    ~RegNode();

    RegNode* Sub(const std::string& n) const {
        for (auto& s : subs) {
            if (sys::SameFileName(s->name, n)) return s.get();
        }
        return nullptr;
    }
    RegValue* Value(const std::string& n) {
        for (auto& v : values) {
            if (sys::SameFileName(v.name, n)) return &v;
        }
        return nullptr;
    }
};

struct Store {
    std::unique_ptr<RegNode> root = std::make_unique<RegNode>();
    std::string loadedFrom;
    // The file's stamp taken before the tree was read from it (FileStamp.h).
    FileStamp seen;
};

struct KeyHandle {
    bool machine;
    std::vector<std::string> path;
    REGSAM access;
};

struct State {
    std::mutex lock;
    std::unordered_set<KeyHandle*> handles;  // open keys, so a stale handle is refused, not used
    Store machine, user;
    std::string machineFolder, userFolder;  // overrides
};

// The process-wide state; every member is guarded by `lock`.
State& St();

Store& StoreOf(bool machine);

// A key path cut at "\" into its names (empty names dropped).
std::vector<std::string> SplitPath(const std::string& path);

// The store file's text for a tree, and the tree for a text. Reading passes
// over lines it cannot take: a damaged line, a key deeper than kMaxKeyDepth
// and the values under such a key.
std::string Serialize(const RegNode& root);
std::unique_ptr<RegNode> Parse(std::istream& in);

// The folder of a root's store: the override when set, else the default.
std::string FolderOf(bool machine);

// Brings the cached tree up to date with the file (under St().lock).
LONG Refresh(bool machine);

// Runs `change` on the newest tree under the store's file lock and writes the
// result through a temporary file. `change` returns an error code and sets
// `dirty` when it changed something. Called under St().lock.
LONG Modify(bool machine, const std::function<LONG(RegNode& root, bool& dirty)>& change);

}  // namespace sys::regstore

#include "system/RegistryStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "system/FileIo.h"
#include "system/Paths.h"

namespace sys::regstore {
namespace {

const char kHeader[] = "ORVANE-REGISTRY 1";

std::string Escape(const std::string& s, bool keyPath) {
    std::string out;
    char buf[4];
    for (unsigned char c : s) {
        bool esc = c < 0x20 || c == 0x7F || c == '%' || c == '"' || (keyPath && (c == ']'));
        if (esc) {
            std::snprintf(buf, sizeof buf, "%%%02X", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Unescape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '%' && i + 2 < s.size()) {
            out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

void WriteKey(const RegNode& node, const std::string& path, std::ostream& out) {
    out << '[' << Escape(path, true) << "]\n";
    for (const auto& v : node.values)
        out << '"' << Escape(v.name, false) << "\"=" << v.type << ':' << Escape(v.data, false) << '\n';
}

std::string DefaultFolder(bool machine) {
    const char* env = getenv(machine ? "ORVANE_REGISTRY_MACHINE" : "ORVANE_REGISTRY_USER");
    if (env && *env) return env;
    if (machine) return sys::FolderPath(sys::Folder::CommonAppData) + "/registry";
    return sys::FolderPath(sys::Folder::UserAppData) + "/orvane/registry";
}

std::string FileOf(bool machine) {
    return FolderOf(machine) + "/registry.txt";
}

void MakeFolders(const std::string& folder) {
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i == folder.size() || folder[i] == '/') mkdir(folder.substr(0, i).c_str(), 0777);
    }
}

}  // namespace

State& St() {
    static auto* s = new State;
    return *s;
}

Store& StoreOf(bool machine) {
    return machine ? St().machine : St().user;
}

std::vector<std::string> SplitPath(const std::string& path) {
    std::vector<std::string> parts;
    std::string cur;
    for (char c : path) {
        if (c == '\\') {
            if (!cur.empty()) parts.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) parts.push_back(cur);
    return parts;
}

RegNode::~RegNode() {
    std::vector<std::unique_ptr<RegNode>> pending = std::move(subs);
    while (!pending.empty()) {
        std::unique_ptr<RegNode> n = std::move(pending.back());
        pending.pop_back();
        for (auto& s : n->subs) pending.push_back(std::move(s));
        n->subs.clear();
    }
}

std::string Serialize(const RegNode& root) {
    std::ostringstream out;
    out << kHeader << '\n';
    // Depth first, parents before their children, with one path that grows
    // and shrinks as the walk goes down and up.
    struct Frame {
        const RegNode* node;
        size_t next;        // the child to write next
        size_t pathLength;  // of the parent's path
    };
    std::string path;
    WriteKey(root, path, out);
    std::vector<Frame> stack{{&root, 0, 0}};
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.node->subs.size()) {
            path.resize(top.pathLength);
            stack.pop_back();
            continue;
        }
        const RegNode* child = top.node->subs[top.next++].get();
        const size_t parentLength = path.size();
        if (!path.empty()) path += '\\';
        path += child->name;
        WriteKey(*child, path, out);
        stack.push_back({child, 0, parentLength});
    }
    return out.str();
}

std::unique_ptr<RegNode> Parse(std::istream& in) {
    auto root = std::make_unique<RegNode>();
    RegNode* cur = root.get();
    std::string line;
    bool first = true;
    while (std::getline(in, line)) {
        if (first) {
            first = false;
            if (line == kHeader) continue;
        }
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            const std::vector<std::string> parts = SplitPath(Unescape(line.substr(1, line.size() - 2)));
            cur = parts.size() > kMaxKeyDepth ? nullptr : root.get();
            if (!cur) continue;
            for (const auto& part : parts) {
                RegNode* next = cur->Sub(part);
                if (!next) {
                    cur->subs.push_back(std::make_unique<RegNode>());
                    next = cur->subs.back().get();
                    next->name = part;
                }
                cur = next;
            }
        } else if (cur && line.size() >= 2 && line.front() == '"') {
            size_t q = line.find('"', 1);
            if (q == std::string::npos || q + 1 >= line.size() || line[q + 1] != '=') continue;
            size_t colon = line.find(':', q + 2);
            if (colon == std::string::npos) continue;
            RegValue v{
                Unescape(line.substr(1, q - 1)),
                static_cast<DWORD>(std::strtoul(line.substr(q + 2, colon - q - 2).c_str(), nullptr, 10)),
                Unescape(line.substr(colon + 1))};
            if (RegValue* old = cur->Value(v.name))
                *old = v;
            else
                cur->values.push_back(v);
        }
    }
    return root;
}
std::string FolderOf(bool machine) {
    const std::string& o = machine ? St().machineFolder : St().userFolder;
    return o.empty() ? DefaultFolder(machine) : o;
}

LONG Refresh(bool machine) {
    Store& s = machine ? St().machine : St().user;
    std::string file = FileOf(machine);
    if (s.loadedFrom == file && Unchanged(s.seen, file)) return ERROR_SUCCESS;
    struct stat st {};
    if (stat(file.c_str(), &st) != 0 && errno != ENOENT) return static_cast<LONG>(ERROR_CANTOPEN);
    // Stamp before reading: a change while reading gives another stamp next time.
    const FileStamp stamp = Stamp(file);
    std::string bytes;
    // A store that cannot be read whole is an error, never a shorter tree
    // that the next change would write back.
    if (stamp.exists && !sys::ReadFile(file, bytes)) return static_cast<LONG>(ERROR_CANTOPEN);
    std::istringstream in(bytes);
    s.root = stamp.exists ? Parse(in) : std::make_unique<RegNode>();
    s.loadedFrom = file;
    s.seen = stamp;
    return ERROR_SUCCESS;
}

LONG Modify(bool machine, const std::function<LONG(RegNode& root, bool& dirty)>& change) {
    std::string folder = FolderOf(machine);
    MakeFolders(folder);
    std::string file = folder + "/registry.txt";
    // The lock goes with its descriptor, on every path.
    sys::UniqueFd lockFd(open((file + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
    if (!lockFd) return static_cast<LONG>(ERROR_CANTWRITE);
    while (flock(lockFd.Get(), LOCK_EX) != 0 && errno == EINTR) {
    }
    LONG rc = Refresh(machine);
    bool dirty = false;
    Store& s = StoreOf(machine);
    if (rc == ERROR_SUCCESS) rc = change(*s.root, dirty);
    if (rc == ERROR_SUCCESS && dirty) {
        if (sys::ReplaceFileAtomically(file, Serialize(*s.root))) {
            s.loadedFrom = file;
            s.seen = Stamp(file);
        } else {
            s.seen = FileStamp{};  // the cached tree holds a change that is not stored: reload next time
            rc = static_cast<LONG>(ERROR_CANTWRITE);
        }
    }
    return rc;
}
}  // namespace sys::regstore

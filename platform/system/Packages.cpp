#include "system/Packages.h"

#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "system/Paths.h"

namespace {

std::mutex g_lock;
std::string g_folder;

std::string FolderOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string OwnLibraryFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&sys::FindPackageFile), &info) && info.dli_fname)
        return FolderOf(info.dli_fname);
    return {};
}

std::string ProgramFolder() {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? FolderOf(std::string(buf, static_cast<size_t>(n))) : std::string();
}

// "C:\x\Tarvello.bpl" -> "libTarvello.so"; a name that is no package stays.
std::string LibraryName(const std::string& name, bool& isPackage) {
    std::string file = name;
    auto cut = file.find_last_of("\\/:");
    if (cut != std::string::npos) file = file.substr(cut + 1);
    std::string ext;
    auto dot = file.rfind('.');
    if (dot != std::string::npos) ext = file.substr(dot);
    isPackage = ext.empty() || sys::SameFileName(ext, ".bpl") || sys::SameFileName(ext, ".dll");
    if (!isPackage) return file;
    if (!ext.empty()) file = file.substr(0, dot);
    return "lib" + file + ".so";
}

std::string FindIn(const std::string& folder, const std::string& lib) {
    if (folder.empty()) return {};
    std::string exact = folder + "/" + lib;
    struct stat st;
    if (stat(exact.c_str(), &st) == 0) return exact;
    DIR* d = opendir(folder.c_str());
    if (!d) return {};
    std::string found;
    while (dirent* e = readdir(d)) {
        if (sys::SameFileName(e->d_name, lib)) {
            found = folder + "/" + e->d_name;
            break;
        }
    }
    closedir(d);
    return found;
}

std::vector<std::string> Folders() {
    std::vector<std::string> out;
    {
        std::lock_guard<std::mutex> g(g_lock);
        if (!g_folder.empty()) out.push_back(g_folder);
    }
    if (const char* env = getenv("ORVANE_PACKAGE_PATH")) {
        std::string s = env;
        size_t start = 0;
        while (start <= s.size()) {
            size_t colon = s.find(':', start);
            std::string part =
                s.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
            if (!part.empty()) out.push_back(part);
            if (colon == std::string::npos) break;
            start = colon + 1;
        }
    }
    out.push_back(OwnLibraryFolder());
    out.push_back(ProgramFolder());
    return out;
}

void* Open(const std::string& name, std::string& error) {
    bool isPackage = false;
    std::string lib = LibraryName(name, isPackage);
    std::string path = isPackage ? sys::FindPackageFile(AnsiString(name)) : std::string();
    if (path.empty()) {
        if (!isPackage && name.find_first_of("\\/:") != std::string::npos)
            path = sys::NativePath(AnsiString(name));
        if (path.empty()) path = lib;  // the system's library path
    }
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* e = dlerror();
        error = e ? e : "unknown error";
        return h;
    }
    // A package whose start failed (its own or a package it needs) is refused,
    // as a failed process-attach refuses the load.
    if (auto started = reinterpret_cast<int (*)()>(dlsym(h, "ZtPackageStarted")); started && !started()) {
        dlclose(h);
        error = "package initialisation failed";
        return nullptr;
    }
    return h;
}

}  // namespace

namespace sys {

void SetPackageFolder(const std::string& nativeFolder) {
    std::lock_guard<std::mutex> g(g_lock);
    g_folder = nativeFolder;
}

std::string FindPackageFile(const AnsiString& name) {
    bool isPackage = false;
    std::string lib = LibraryName(name.str(), isPackage);
    for (const auto& folder : Folders()) {
        std::string f = FindIn(folder, lib);
        if (!f.empty()) return f;
    }
    return {};
}

}  // namespace sys

HMODULE LoadPackage(const AnsiString& Name) {
    std::string error;
    void* h = Open(Name.str(), error);
    if (!h) throw EPackageError(AnsiString("Kan package " + Name.str() + " niet laden.\r\n" + error));
    return static_cast<HMODULE>(h);
}

void UnloadPackage(HMODULE Module) {
    if (Module) dlclose(Module);
}

HMODULE LoadLibrary(const char* fileName) {
    if (!fileName || !*fileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::string error;
    void* h = Open(fileName, error);
    if (!h) SetLastError(ERROR_MOD_NOT_FOUND);
    return static_cast<HMODULE>(h);
}

HMODULE LoadLibraryA(const char* fileName) {
    return LoadLibrary(fileName);
}

BOOL FreeLibrary(HMODULE module) {
    if (!module || dlclose(module) != 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    return 1;
}

FARPROC GetProcAddress(HMODULE module, const char* procName) {
    if (!module || !procName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    dlerror();
    void* p = dlsym(module, procName);
    if (!p && procName[0] == '_' && procName[1]) p = dlsym(module, procName + 1);
    if (!p) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(p);
}

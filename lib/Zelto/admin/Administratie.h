#pragma once
// The selected administration: the data folder of one business under a basis
// folder ("<basis>\Admin001" .. "<basis>\Admin999"). Record files, settings,
// lock files and the log resolve against Pad(); the users file and the
// workstation table against BasisPad(). Packages that keep data per
// administration register a change callback, called by CallCallbacks.
//
// Set on the window thread at start-up; other threads only read Pad,
// BasisPad and Nummer while no selection is being made.
#include <atomic>
#include <cstring>
#include <type_traits>
#include <vector>

#include "Zelto/EZelto.h"
#include "rtl/AnsiString.h"

class TStrings;

namespace ztlib {

// A change callback: an object with one of its member functions, called with
// the administration number and the data folder. Two callbacks are equal when
// object and member function are the same.
class AdminCallback {
public:
    // Method takes (int, AnsiString) or (int, const AnsiString&).
    template <class T, class Method>
    AdminCallback(T* object, Method method) : m_Object(object), m_Invoke(&Invoke<T, Method>) {
        static_assert(sizeof(Method) <= sizeof(m_Method), "member function pointer too wide");
        std::memcpy(m_Method, &method, sizeof(Method));
    }

    void operator()(int nummer, const AnsiString& pad) const { m_Invoke(*this, nummer, pad); }

    friend bool operator==(const AdminCallback& a, const AdminCallback& b) {
        return a.m_Object == b.m_Object && a.m_Invoke == b.m_Invoke &&
               std::memcmp(a.m_Method, b.m_Method, sizeof(a.m_Method)) == 0;
    }

private:
    template <class T, class Method>
    static void Invoke(const AdminCallback& self, int nummer, const AnsiString& pad) {
        Method method;
        std::memcpy(&method, self.m_Method, sizeof(Method));
        (static_cast<T*>(self.m_Object)->*method)(nummer, pad);
    }

    void* m_Object;
    void (*m_Invoke)(const AdminCallback&, int, const AnsiString&);
    // Zeroed first, so the unused bytes of a narrower pointer compare equal.
    alignas(void*) unsigned char m_Method[2 * sizeof(void*)] = {};
};

class Administratie {
public:
    // Made once, by the first thread that asks.
    static Administratie* Object();
    // Frees the singleton; a later Object() makes a fresh, unselected one.
    // Only when no other thread uses it (package stop).
    static void Destroy();

    // Selects administration nr (1..999) under basis. A number out of range
    // raises EMLogic; a missing folder, or a file in its place, raises
    // EMRChangeAdmin and the previous selection stays. Then loads the user's
    // rights and makes sure of the sub-folders; the callbacks are not called.
    void SetAdmin(const AnsiString& basis, int nr);
    // Makes sure of the sub-folders "ah", "prod" and "kas_dir".
    void CheckAdminDirectories();

    // The data folder "<basis>\AdminNNN", without a final backslash; EMLogic
    // when nothing is selected.
    AnsiString Pad() const;
    // The basis folder exactly as given to SetAdmin; EMLogic when nothing is selected.
    AnsiString BasisPad() const;
    // 1..999, or -1 before the first selection.
    int Nummer() const { return m_AdminNr; }

    void RegisterCallback(const AdminCallback& callback);
    template <class T, class Method>
    void RegisterCallback(T* object, Method method) {
        RegisterCallback(AdminCallback(object, method));
    }
    template <class Method, class T>
    requires std::is_member_function_pointer_v<Method>
    void RegisterCallback(Method method, T* object) { RegisterCallback(AdminCallback(object, method)); }
    // Removes the first equal entry, if any.
    void UnregisterCallback(const AdminCallback& callback);
    template <class T, class Method>
    void UnregisterCallback(T* object, Method method) {
        UnregisterCallback(AdminCallback(object, method));
    }
    template <class Method, class T>
    requires std::is_member_function_pointer_v<Method>
    void UnregisterCallback(Method method, T* object) { UnregisterCallback(AdminCallback(object, method)); }
    // Drops the cached card layouts, then calls every callback in
    // registration order with (Nummer, Pad). A callback may register or
    // unregister callbacks: the walk covers the list as it stood at the start.
    void CallCallbacks();

    // Creates administration nr under basis from the template folder
    // "<basis>\orig" and gives it name; does not select it. False when the
    // folder exists or a step fails; what a failed attempt made is removed
    // again, so it can be retried.
    static bool CreateAdmin(const AnsiString& basis, int nr, AnsiString name);
    // The name in the title line of the main menu file; empty when none.
    AnsiString Name() const;
    // Rewrites the title line of the main menu file.
    void SetName(AnsiString name);

    // The hook that drops the cached card layouts, installed by the card
    // layout registry when it starts; CallCallbacks runs it first.
    using t_ResetHook = void (*)();
    static void SetLayoutResetHook(t_ResetHook hook);

private:
    Administratie() = default;

    static std::atomic<Administratie*> s_Object;

    int m_AdminNr = -1;
    AnsiString m_BasisPad;
    AnsiString m_Pad;
    std::vector<AdminCallback> m_Callbacks;
};

// Makes sure the folder and every missing level above it exist. A name that
// is neither a network path ("\\server\share\...") nor a drive path lies in
// the data folder. Raises EMRuntime when a level cannot be made.
void CheckCreateDir(const AnsiString& pad);

// Fills list with "NNN " and, when the main menu file has a title line,
// " " and the name, one entry per folder "admin???" (any case, three digits)
// under basis (the selected basis folder when empty). A null list does nothing.
void AdminList(TStrings* list, AnsiString basis);
// The name of administration nr under the selected basis folder; false, with
// name unchanged, when there is no title line.
bool AdminNaam(int nr, AnsiString& name);
// Writes the name of administration nr under basis; creates the main menu
// file with only the title line when it is missing.
void SetAdminNaam(AnsiString basis, int nr, AnsiString name);

}  // namespace ztlib

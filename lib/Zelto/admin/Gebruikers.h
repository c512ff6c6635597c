#pragma once
// Back-office users and log-on. The users file "<basis>\win_usr\users.dat"
// (nested format) is shared by all administrations; it holds the user IDs
// with the MD5 digest of each password and two switches: log-on required
// ("Aanmelding") and changing the administration allowed ("Adw").
//
// The digest is plain MD5 without salt, because that is the stored form
// every workstation reads; it is no protection against a stolen file.
// The file is read whole before and written whole after every operation.
#include <atomic>

#include "rtl/AnsiString.h"

class TStrings;

namespace ztlib {

class Users {
public:
    // Made once, by the first thread that asks.
    static Users* GetObjectA();
    // Only when no other thread uses it (package stop).
    static void Destroy();

    AnsiString GetUserNaam() const { return m_UserNaam; }
    // Logs the user on when log-on is not required or the password is right,
    // and loads the user's rights; a failed log-on clears the current user.
    bool Login(AnsiString id, AnsiString wachtwoord);
    void Logout() { m_UserNaam = AnsiString(); }
    // IDs compare without regard to case; the first matching user decides.
    bool TestWachtwoord(AnsiString id, AnsiString wachtwoord);
    // Appends a user (no test for an existing ID); always true.
    bool CreateUser(AnsiString id, AnsiString wachtwoord);
    // Removes the first matching user; false when there was none.
    bool DeleteUser(AnsiString id);
    // The IDs in file order; without users file the list keeps its content.
    void GetUserList(TStrings* list);
    bool WijzigWachtwoord(AnsiString id, AnsiString wachtwoord);
    bool ZeltoAanmelding();
    void SetZeltoAanmelding(bool aan);
    bool IsAdminWijzigenToegestaan();
    void SetAdminWijzigenToegestaan(bool aan);

private:
    Users() = default;
    static std::atomic<Users*> s_Object;
    AnsiString m_UserNaam;
};

// The logged-on user, trimmed; else the user name of the process.
AnsiString UserName();

}  // namespace ztlib

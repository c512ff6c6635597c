#include "Zelto/admin/Gebruikers.h"

#include <pwd.h>
#include <unistd.h>

#include <vector>

#include "Zelto/admin/Administratie.h"
#include "Zelto/admin/Autorisatie.h"
#include "Zelto/formats/NestedFile.h"
#include "Zelto/text/Md5.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/LazyInstance.h"

namespace ztlib {

std::atomic<Users*> Users::s_Object{nullptr};

namespace {

AnsiString UsersFile() {
    return Administratie::Object()->BasisPad() + "\\win_usr\\users.dat";
}

// The users file, read whole; a missing file has no top group, and one that is
// there but cannot be read raises, so it is never replaced.
class UsersBestand {
public:
    UsersBestand() { m_File.Inlezen(UsersFile()); }
    UsersBestand(const UsersBestand&) = delete;
    UsersBestand& operator=(const UsersBestand&) = delete;

    NestedFile::Group* Top() const { return m_File.GetTop(); }
    NestedFile::Group* MaakTop() {
        if (!Top()) m_File.SetTop(new NestedFile::Group("Users"));
        return Top();
    }
    void Opslaan() const { m_File.Opslaan(UsersFile()); }

    // The first user group whose ID matches without regard to case.
    NestedFile::Group* Zoek(const AnsiString& id) const {
        if (!Top()) return nullptr;
        const AnsiString gezocht = AnsiLowerCase(id);
        for (NestedFile::Group* g = Top()->Descent(); g; g = Top()->NextGroup(g)) {
            if (g->GetName() != "User") continue;
            AnsiString gid;
            if (g->GetTextValue("ID", gid) && AnsiLowerCase(gid) == gezocht) return g;
        }
        return nullptr;
    }

private:
    NestedFile m_File;
};

AnsiString Digest(const AnsiString& wachtwoord) {
    return MD5::hexdigest(wachtwoord);
}

void ZetSchakelaar(const char* naam, bool aan) {
    UsersBestand bestand;
    NestedFile::Group* top = bestand.MaakTop();
    top->DelValue(naam);
    top->AddValue(new NestedFile::IntegerValue(naam, aan ? 1 : 0));
    bestand.Opslaan();
}

// The user name of the process, as the system account names it.
AnsiString SysteemGebruiker() {
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
    struct passwd pw;
    struct passwd* result = nullptr;
    if (::getpwuid_r(::geteuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result || !result->pw_name)
        return AnsiString();
    return AnsiString(result->pw_name);
}

}  // namespace

Users* Users::GetObjectA() {
    return sys::LazyInstance(s_Object, [] { return new Users(); });
}

void Users::Destroy() {
    sys::DestroyInstance(s_Object);
}

bool Users::Login(AnsiString id, AnsiString wachtwoord) {
    if (ZeltoAanmelding() && !TestWachtwoord(id, wachtwoord)) {
        m_UserNaam = AnsiString();
        return false;
    }
    m_UserNaam = id;
    Autor::SetUserObject(m_UserNaam);
    return true;
}

bool Users::TestWachtwoord(AnsiString id, AnsiString wachtwoord) {
    UsersBestand bestand;
    NestedFile::Group* user = bestand.Zoek(id);
    if (!user) return false;
    AnsiString opgeslagen;
    user->GetTextValue("Wachtwoord", opgeslagen);
    return !opgeslagen.IsEmpty() && Digest(wachtwoord) == opgeslagen;
}

bool Users::CreateUser(AnsiString id, AnsiString wachtwoord) {
    UsersBestand bestand;
    // A second group with the same ID could never log on: the first one decides.
    if (bestand.Zoek(id)) return false;
    auto* user = new NestedFile::Group("User");
    user->AddValue(new NestedFile::TextValue("ID", id));
    user->AddValue(new NestedFile::TextValue("Wachtwoord", Digest(wachtwoord)));
    bestand.MaakTop()->AddGroup(user);
    bestand.Opslaan();
    return true;
}

bool Users::DeleteUser(AnsiString id) {
    UsersBestand bestand;
    if (!bestand.Top()) return false;
    NestedFile::Group* user = bestand.Zoek(id);
    if (user) bestand.Top()->DelGroup(user);
    bestand.Opslaan();
    return user != nullptr;
}

void Users::GetUserList(TStrings* list) {
    if (!list) return;
    UsersBestand bestand;
    if (!bestand.Top()) return;
    list->Clear();
    for (NestedFile::Group* g = bestand.Top()->Descent(); g; g = bestand.Top()->NextGroup(g)) {
        AnsiString id;
        if (g->GetName() == "User" && g->GetTextValue("ID", id)) list->Add(id);
    }
}

bool Users::WijzigWachtwoord(AnsiString id, AnsiString wachtwoord) {
    UsersBestand bestand;
    NestedFile::Group* user = bestand.Zoek(id);
    if (!user) return false;
    user->DelValue("Wachtwoord");
    user->AddValue(new NestedFile::TextValue("Wachtwoord", Digest(wachtwoord)));
    bestand.Opslaan();
    return true;
}

bool Users::ZeltoAanmelding() {
    UsersBestand bestand;
    if (!bestand.Top()) return false;
    int waarde = 0;
    bestand.Top()->GetIntegerValue("Aanmelding", waarde);
    return waarde == 1;
}

void Users::SetZeltoAanmelding(bool aan) {
    ZetSchakelaar("Aanmelding", aan);
}

bool Users::IsAdminWijzigenToegestaan() {
    UsersBestand bestand;
    if (!bestand.Top()) return false;
    int waarde = 1;
    bestand.Top()->GetIntegerValue("Adw", waarde);
    return waarde == 1;
}

void Users::SetAdminWijzigenToegestaan(bool aan) {
    ZetSchakelaar("Adw", aan);
}

AnsiString UserName() {
    AnsiString naam = Trim(Users::GetObjectA()->GetUserNaam());
    if (!naam.IsEmpty()) return naam;
    return SysteemGebruiker();
}

}  // namespace ztlib

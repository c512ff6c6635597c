#pragma once
// Employees: cards of the card file "medew", read by field role whatever
// slots the administration's layout gives them. The employee number is the
// card number. Passwords are kept as the unsalted MD5 digest in 32 lowercase
// hex digits, the form the stored cards hold.
#include <cstdint>
#include <map>
#include <vector>

#include "Zelto/cards/BestSource.h"
#include "rtl/AnsiString.h"

class TStrings;

namespace Devudo {

struct t_Medewerker {
    t_Medewerker() = default;
    int32_t nummer = 0;
    AnsiString naam;
    AnsiString wachtwoord;  // encoded; empty when none
    uint64_t rfid = 0;

    bool VerifyWachtwoord(const AnsiString& wachtwoord) const;
    void SetWachtwoord(const AnsiString& wachtwoord);
    // Compares the employee number.
    bool operator==(long nr) const { return nummer == nr; }
};

class MedewerkerSource : public ztlib::TBestSource {
public:
    MedewerkerSource();

    // The log-in name of the current card, its name when that is empty.
    AnsiString GetLoginNaam() const;
    AnsiString GetNaam() const;
    AnsiString GetWachtwoord() const;
    // 0 when empty, no number or outside the signed 64-bit range.
    uint64_t GetRfid() const;
    // The employee holding the card, 0 when none; a card found becomes the
    // current card.
    int32_t FindRfid(uint64_t id);

private:
    AnsiString Veld(int rol) const;
    std::map<int, int> m_Rollen;
};

void EncodeWachtwoord(const AnsiString& wachtwoord, unsigned char digest[16]);
AnsiString EncodeWachtwoordToHex(const AnsiString& wachtwoord);

bool LeesMedewerker(int32_t nummer, t_Medewerker& medewerker);
int LeesMedewerkers(std::vector<t_Medewerker>& lijst);
int LeesMedewerkers(std::vector<t_Medewerker>& lijst, TStrings* namen, bool alle);
int LeesMedewerkers(std::vector<t_Medewerker>& lijst, TStrings* namen, ztlib::t_GroepNaam groep, bool alle);

// Whether the card is the administrator's (win_usr\rfid.dat of the basis
// folder holds the digest of its id).
bool TestBeheerderRfid(uint64_t id);

}  // namespace Devudo

#include "Devudo/Medewerkers.h"

#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <memory>

#include "Zelto/admin/Administratie.h"
#include "Zelto/text/Md5.h"
#include "Zelto/translation/Taal.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/FileIo.h"
#include "system/Paths.h"

namespace Devudo {

namespace {

enum Rol { rolLogin = 0, rolNaam = 1, rolWachtwoord = 2, rolRfid = 3 };
const char* const kLabels[] = {"loginnaam", "medew.naam", "wachtwoord", "rfid"};

AnsiString IdTekst(uint64_t id) {
    AnsiString t;
    t.sprintf("%" PRIu64, id);
    return t;
}

// A stored text compares ignoring case and trailing blanks.
bool GelijkVeld(const AnsiString& opgeslagen, const AnsiString& tekst) {
    return UpperCase(opgeslagen.TrimRight()) == UpperCase(tekst);
}

}  // namespace

bool t_Medewerker::VerifyWachtwoord(const AnsiString& ww) const {
    return EncodeWachtwoordToHex(ww) == wachtwoord;
}

void t_Medewerker::SetWachtwoord(const AnsiString& ww) {
    wachtwoord = EncodeWachtwoordToHex(ww);
}

void EncodeWachtwoord(const AnsiString& wachtwoord, unsigned char digest[16]) {
    ztlib::MD5 md5;
    md5.update(reinterpret_cast<const unsigned char*>(wachtwoord.c_str()),
               static_cast<unsigned int>(wachtwoord.Length()));
    md5.finalize();
    std::unique_ptr<unsigned char[]> raw(md5.raw_digest());
    for (int i = 0; i < 16; ++i) digest[i] = raw[i];
}

AnsiString EncodeWachtwoordToHex(const AnsiString& wachtwoord) {
    unsigned char digest[16];
    EncodeWachtwoord(wachtwoord, digest);
    AnsiString hex;
    for (unsigned char b : digest) hex.cat_sprintf("%02x", b);
    return hex;
}

MedewerkerSource::MedewerkerSource() : TBestSource("medew") {
    for (int rol = rolLogin; rol <= rolRfid; ++rol) m_Rollen[rol] = VeldZoek(kLabels[rol], zmGelijk);
}

AnsiString MedewerkerSource::Veld(int rol) const {
    auto it = m_Rollen.find(rol);
    return it != m_Rollen.end() && it->second > 0 ? GetFieldDOS(it->second).TrimRight() : AnsiString();
}

AnsiString MedewerkerSource::GetLoginNaam() const {
    AnsiString login = Veld(rolLogin);
    return login.IsEmpty() ? GetNaam() : login;
}

AnsiString MedewerkerSource::GetNaam() const {
    return Veld(rolNaam);
}

AnsiString MedewerkerSource::GetWachtwoord() const {
    return Veld(rolWachtwoord);
}

uint64_t MedewerkerSource::GetRfid() const {
    const AnsiString t = Veld(rolRfid).Trim();
    if (t.IsEmpty()) return 0;
    errno = 0;
    char* eind = nullptr;
    const long long v = std::strtoll(t.c_str(), &eind, 10);
    if (errno == ERANGE || eind == t.c_str() || *eind != 0) return 0;
    return static_cast<uint64_t>(v);
}

int32_t MedewerkerSource::FindRfid(uint64_t id) {
    if (id == 0) return 0;
    int veld = -1;
    for (int v = 0; v < AANTAL_VELDEN && veld < 0; ++v)
        if (LabelPast(GetVeldLabel(v), "rfid", zmGelijk)) veld = v;
    if (veld < 0) return 0;
    const AnsiString gezocht = IdTekst(id);
    // An indexed field is looked up in its index; the card found is the
    // current card, also when another card holds the id too.
    int indexVeld = -1;
    for (const auto& index : GetStdIndexen())
        if (indexVeld < 0 && index->GetVeldNr() != VELD_KAARTNR &&
            LabelPast(GetVeldLabel(index->GetVeldNr()), "rfid", zmGelijk))
            indexVeld = index->GetVeldNr();
    if (indexVeld >= 0) {
        if (FirstRecordExact(nullptr, gezocht, indexVeld, 0) == 0) return 0;
        return static_cast<int32_t>(StrToIntDef(GetFieldDOS(VELD_KAARTNR).Trim(), 0));
    }
    // A data field: the first card in card-number order whose field holds
    // the id. A chain that runs in a circle ends once every card was seen.
    long stappen = AantalRecords();
    for (long r = FirstRecord(nullptr, "", VELD_KAARTNR, 0); r > 0 && stappen-- > 0;
         r = NextRecord(nullptr, r)) {
        long kaartnr = 0;
        if (ReadRecord(nullptr, r, &kaartnr) == 0 || kaartnr <= 0) continue;
        if (GelijkVeld(GetFieldDOS(veld), gezocht)) return static_cast<int32_t>(kaartnr);
    }
    return 0;
}

bool LeesMedewerker(int32_t nummer, t_Medewerker& medewerker) {
    MedewerkerSource bron;
    if (bron.ReadKaartNr(nummer) == 0) return false;
    medewerker.nummer = nummer;
    medewerker.naam = bron.GetLoginNaam();
    medewerker.wachtwoord = bron.GetWachtwoord();
    medewerker.rfid = bron.GetRfid();
    return true;
}

int LeesMedewerkers(std::vector<t_Medewerker>& lijst, TStrings* namen, ztlib::t_GroepNaam groep, bool alle) {
    lijst.clear();
    MedewerkerSource bron;
    ztlib::TBestSource::t_GroepenLayout layout;
    bron.GetGroepenLayout(layout);
    const int positie = static_cast<int>(groep) == 0 ? -1 : layout.GroepNr(groep);
    for (long r = 2; r <= bron.AantalRecords(); ++r) {
        long kaartnr = 0;
        bron.ReadRecord(nullptr, r, &kaartnr);
        if (kaartnr <= 0) continue;
        if (positie >= 0 && positie < ztlib::TBestSource::t_GroepenLayout::MAX_AANTAL_GROEPEN) {
            bool groepen[ztlib::TBestSource::t_GroepenLayout::MAX_AANTAL_GROEPEN] = {};
            bron.GetGroepenData(r, groepen);
            if (!groepen[positie]) continue;
        }
        t_Medewerker m;
        m.nummer = static_cast<int32_t>(kaartnr);
        m.naam = bron.GetNaam();
        m.wachtwoord = bron.GetWachtwoord();
        m.rfid = bron.GetRfid();
        lijst.push_back(m);
    }
    if (namen) {
        if (alle) namen->Add(_TAAL("(Alle)"));
        for (const t_Medewerker& m : lijst) namen->Add(m.naam);
    }
    return static_cast<int>(lijst.size());
}

int LeesMedewerkers(std::vector<t_Medewerker>& lijst, TStrings* namen, bool alle) {
    return LeesMedewerkers(lijst, namen, static_cast<ztlib::t_GroepNaam>(0), alle);
}

int LeesMedewerkers(std::vector<t_Medewerker>& lijst) {
    return LeesMedewerkers(lijst, nullptr, static_cast<ztlib::t_GroepNaam>(0), false);
}

bool TestBeheerderRfid(uint64_t id) {
    const AnsiString digest = EncodeWachtwoordToHex(IdTekst(id));
    std::string native;
    if (!sys::MapPath(ztlib::Administratie::Object()->BasisPad() + "\\win_usr\\rfid.dat", native))
        return false;
    std::string inhoud;
    if (!sys::ReadFile(native, inhoud)) return false;
    return inhoud.size() >= 32 && AnsiString(inhoud.substr(0, 32)) == digest;
}

}  // namespace Devudo

#include "Devudo/OmzetGroepen.h"

#include <cstdio>
#include <cstring>

#include "Devudo/TekstBestand.h"
#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/files/Locks.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/translation/Taal.h"
#include "ZeltoPostgres/PgResult.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/ScopeExit.h"

namespace Devudo {

namespace {

constexpr int kAantal = 100;
const char* const kLock = "orv_omzetgroep";

AnsiString Pad(const char* naam) {
    return ztlib::Administratie::Object()->Pad() + "\\" + naam;
}

}  // namespace

OmzetGroepen* OmzetGroepen::s_Object = nullptr;

OmzetSubgroep::OmzetSubgroep(const orv_subgroep& rec)
    : Nummer(rec.Nummer),
      Omschrijving(std::string(rec.Omschrijving, strnlen(rec.Omschrijving, sizeof rec.Omschrijving))) {}

void OmzetSubgroep::AssignTo(orv_subgroep& rec) const {
    rec.Nummer = static_cast<int32_t>(Nummer);
    std::snprintf(rec.Omschrijving, sizeof rec.Omschrijving, "%-.30s", Omschrijving.c_str());
}

OmzetGroepen* OmzetGroepen::GetObjectA() {
    if (!s_Object) {
        s_Object = new OmzetGroepen();
        s_Object->Inlezen();
    }
    return s_Object;
}

void OmzetGroepen::DestroyObject() {
    delete s_Object;
    s_Object = nullptr;
}

OmzetGroepen::OmzetGroepen() : m_Omschrijvingen(kAantal) {
    ztlib::Administratie::Object()->RegisterCallback(this, &OmzetGroepen::ChangeAdminCallback);
}

OmzetGroepen::~OmzetGroepen() {
    ztlib::Administratie::Object()->UnregisterCallback(this, &OmzetGroepen::ChangeAdminCallback);
}

void OmzetGroepen::ChangeAdminCallback(int, AnsiString) {
    Inlezen();
}

void OmzetGroepen::Inlezen() {
    m_Omschrijvingen.assign(kAantal, AnsiString());
    if (ztlib::IsZeltoApp() && ztlib::DombrinActief()) {
        try {
            PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
            auto rijen =
                conn->Query("SELECT kasrek,naam FROM kasreknaam WHERE kasrek >= 100 AND kasrek < 200;");
            for (int r = 0; r < rijen->GetRowCount(); ++r) {
                const int groep = rijen->GetAsInt(r, 0) - 100;
                // The query bounds the account; the check keeps a changed query honest.
                if (groep >= 0 && groep < kAantal)
                    m_Omschrijvingen[static_cast<size_t>(groep)] = rijen->GetAsAnsiString(r, 1);
            }
        } catch (const Exception& e) {
            ztlib::CustomScrollError(_TAAL("Onverwachte uitzondering") + ":\n" + e.Message,
                                     _TAAL("Inlezen omzetgroep namen"));
        }
        return;
    }
    LeesGenummerd(Pad("artikel.grp"), m_Omschrijvingen);
}

void OmzetGroepen::Opslaan() const {
    const std::string data = Genummerd(m_Omschrijvingen);
    if (!ztlib::LockFile(kLock)) return;
    sys::ScopeExit unlock([] { ztlib::UnlockFile(kLock); });
    SchrijfBestandHeel(Pad("artikel.grp"), data);
}

AnsiString OmzetGroepen::GetOmschrijving(int groep) const {
    ZT_PRECONDITION(groep >= 0 && groep < 100);
    return m_Omschrijvingen[static_cast<size_t>(groep)];
}

void OmzetGroepen::SetOmschrijving(int groep, const AnsiString& omschrijving) {
    ZT_PRECONDITION(groep >= 0 && groep < 100);
    m_Omschrijvingen[static_cast<size_t>(groep)] = omschrijving;
}

void OmzetGroepen::InlezenRubrieken(TStringList* lijst) const {
    lijst->Clear();
    const AnsiString bestand = Pad("grprubrieken.zltt");
    if (FileExists(bestand)) lijst->LoadFromFile(bestand);
    while (lijst->GetCount() < kAantal) lijst->Add("0");
}

void OmzetGroepen::OpslaanRubrieken(TStringList* lijst) const {
    if (!ztlib::LockFile(kLock)) return;
    sys::ScopeExit unlock([] { ztlib::UnlockFile(kLock); });
    std::string data;
    for (int i = 0; i < lijst->GetCount(); ++i) data += lijst->Get(i).str() + "\r\n";
    SchrijfBestandHeel(Pad("grprubrieken.zltt"), data);
}

void OmzetGroepen::GetSubgroepen(int groep, std::vector<OmzetSubgroep>& lijst) {
    lijst.clear();
    t_FileOmzetgroep koppen("orv_omzetgroep.zltd", ztlib::NONE, true, false);
    t_FileSubgroep subgroepen("orv_subgroep.zltd", ztlib::NONE, true, false);
    const int32_t eerste = koppen.Record(groep + 1).EersteSub;
    subgroepen.LoopKeten(0, eerste, [&](int32_t, const orv_subgroep& rec) {
        lijst.emplace_back(rec);
        return true;
    });
}

bool OmzetGroepen::SetSubgroepen(int groep, const std::vector<OmzetSubgroep>& lijst) {
    t_FileOmzetgroep koppen("orv_omzetgroep.zltd", ztlib::NONE, false, true);
    t_FileSubgroep subgroepen("orv_subgroep.zltd", ztlib::NONE, false, true);
    if (!ztlib::LockFile(kLock)) return false;
    sys::ScopeExit unlock([] { ztlib::UnlockFile(kLock); });
    // The old chain is freed and the new one written in one scope: a stop in
    // between leaves the group's subgroups as they were.
    ztlib::RecordJournal journaal(AnsiString(kLock) + ".jnl");
    journaal.Attach(koppen);
    journaal.Attach(subgroepen);
    subgroepen.VerwijderKetting(0, koppen, groep + 1, 0);
    for (const OmzetSubgroep& sub : lijst) {
        orv_subgroep rec{};
        sub.AssignTo(rec);
        rec.Groep = groep;
        const int32_t nr = subgroepen.GetFreeRecord();
        subgroepen.Store(nr, rec);
        subgroepen.VoegAchterKetting(nr, 0, koppen, groep + 1, 0);
    }
    journaal.Commit();
    return true;
}

}  // namespace Devudo

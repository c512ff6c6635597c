#include "Devudo/ZadirSession.h"

#include "Devudo/Medewerkers.h"
#include "Devudo/OrvSettings.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/MachineSettings.h"

namespace Devudo {

namespace {

ZadirSession*& Instance() {
    static ZadirSession* session = nullptr;
    return session;
}

std::shared_ptr<ActiviteitBron>& Bron() {
    static std::shared_ptr<ActiviteitBron> bron;
    return bron;
}

std::function<int32_t(uint64_t)>& RfidZoeker() {
    static std::function<int32_t(uint64_t)> zoeker = [](uint64_t id) {
        return MedewerkerSource().FindRfid(id);
    };
    return zoeker;
}

}  // namespace

ZadirSession* ZadirSession::GetSession() {
    ZadirSession*& s = Instance();
    if (!s) {
        auto* nieuw = new ZadirSession();
        nieuw->Init();
        s = nieuw;
    }
    return s;
}

void ZadirSession::ResetForTest() {
    Instance() = nullptr;
}

ZadirSession::ZadirSession() : m_Medewerker(new Medewerker), m_Activiteit(new GActiviteit) {}

void ZadirSession::Init() {
    ztlib::MachineSettings admin("Admin");
    if (ztlib::g_ProductName == "PvZadir") {
        m_ZadirNr = admin.ReadInteger("Zadir", -1);
        if (m_ZadirNr == -1) m_ZadirNr = OpenZadirIni(true)->ReadInteger("Algemeen", "ZadirNr", 1);
    } else {
        m_ZadirNr = admin.ReadInteger("Zadir", 1);
    }
}

std::pair<int, int> ZadirSession::GetFiliaalNr() const {
    int32_t relatie = 0, filiaal = 0;
    ztlib::GetFiliaalNr(&relatie, &filiaal);
    return {filiaal, relatie};
}

void ZadirSession::SetMedewerker(int nr) {
    m_Medewerker->Nummer = nr;
    const long waarde = nr;
    m_Medewerker->Emit(waarde);
}

void ZadirSession::SetMedewByRfid(int64_t id) {
    if (id == 0) {
        SetMedewerker(0);
        return;
    }
    const int32_t nr = RfidZoeker()(static_cast<uint64_t>(id));
    if (nr > 0) SetMedewerker(nr);
}

void ZadirSession::SetActiviteit(int nr) {
    m_Activiteit->Nummer = nr;
    if (nr > 0 && Bron()) m_Activiteit->Object = Bron()->LeesActiviteit(nr);
    const long waarde = nr;
    m_Activiteit->Emit(waarde);
}

void ZadirSession::SetActiviteitBron(std::shared_ptr<ActiviteitBron> bron) {
    Bron() = std::move(bron);
}

void ZadirSession::SetRfidZoeker(std::function<int32_t(uint64_t)> zoeker) {
    RfidZoeker() = std::move(zoeker);
}

}  // namespace Devudo

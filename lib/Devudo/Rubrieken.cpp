#include "Devudo/Rubrieken.h"

#include <string>

#include "Devudo/TekstBestand.h"
#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/files/Locks.h"
#include "Zelto/settings/Config.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "ZeltoUtility/ZtCriticalSection.h"
#include "rtl/Classes.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/ScopeExit.h"

namespace Devudo {

namespace {

AnsiString Pad(const char* naam) {
    return ztlib::Administratie::Object()->Pad() + "\\" + naam;
}

// Writes the file under the lock; nothing when it is not obtained (the lock
// service has told the user).
bool SchrijfMetLock(const char* lock, const char* bestand, const std::string& data) {
    if (!ztlib::LockFile(lock)) return false;
    sys::ScopeExit unlock([lock] {
        try {
            ztlib::UnlockFile(lock);
        } catch (...) {
        }
    });
    SchrijfBestandHeel(Pad(bestand), data);
    return true;
}

Rubrieken* g_Rubrieken = nullptr;
SeizoenCodes* g_SeizoenCodes = nullptr;
// Made when the package loads, before any thread can ask for the codes.
ZeltoUtility::ZtCriticalSection g_SeizoenCs;

}  // namespace

// ---------------------------------------------------------------- rubrics

Rubrieken::Rubrieken() : m_Omschrijvingen(100) {}

Rubrieken* Rubrieken::GetObjectA() {
    if (!g_Rubrieken) {
        g_Rubrieken = new Rubrieken();
        g_Rubrieken->Inlezen();
    }
    return g_Rubrieken;
}

void Rubrieken::DestroyObject() {
    delete g_Rubrieken;
    g_Rubrieken = nullptr;
}

void Rubrieken::Inlezen() {
    m_Omschrijvingen.assign(100, AnsiString());
    LeesGenummerd(Pad("rubrieken.zltt"), m_Omschrijvingen);
}

void Rubrieken::Opslaan() const {
    SchrijfMetLock("orv_rubrieken", "rubrieken.zltt", Genummerd(m_Omschrijvingen));
}

AnsiString Rubrieken::GetOmschrijving(int groep) const {
    ZT_PRECONDITION(groep >= 0 && groep < 100);
    return m_Omschrijvingen[static_cast<size_t>(groep)];
}

void Rubrieken::SetOmschrijving(int groep, const AnsiString& omschrijving) {
    ZT_PRECONDITION(groep >= 0 && groep < 100);
    m_Omschrijvingen[static_cast<size_t>(groep)] = omschrijving;
}

// ---------------------------------------------------------------- season codes

SeizoenCodes::SeizoenCodes() : m_Omschrijvingen(1000) {}

SeizoenCodes::~SeizoenCodes() {
    ztlib::Administratie::Object()->UnregisterCallback(this, &SeizoenCodes::ChangeAdminCallback);
}

SeizoenCodes* SeizoenCodes::GetObjectA() {
    ZeltoUtility::AutoCriticalSection cs(g_SeizoenCs);
    if (!g_SeizoenCodes) {
        g_SeizoenCodes = new SeizoenCodes();
        ztlib::Administratie::Object()->RegisterCallback(g_SeizoenCodes, &SeizoenCodes::ChangeAdminCallback);
        g_SeizoenCodes->Inlezen();
    }
    return g_SeizoenCodes;
}

void SeizoenCodes::DestroyObject() {
    ZeltoUtility::AutoCriticalSection cs(g_SeizoenCs);
    delete g_SeizoenCodes;
    g_SeizoenCodes = nullptr;
}

void SeizoenCodes::ChangeAdminCallback(int, AnsiString) {
    Inlezen();
}

void SeizoenCodes::ClearAll() {
    ZeltoUtility::AutoCriticalSection cs(g_SeizoenCs);
    m_Omschrijvingen.assign(1000, AnsiString());
}

void SeizoenCodes::Inlezen() {
    ZeltoUtility::AutoCriticalSection cs(g_SeizoenCs);
    ClearAll();
    LeesGenummerd(Pad("seizoencodes.zltt"), m_Omschrijvingen);
}

void SeizoenCodes::Opslaan(bool metLock) const {
    ZeltoUtility::AutoCriticalSection cs(g_SeizoenCs);
    const std::string data = Genummerd(m_Omschrijvingen);
    if (metLock) {
        if (!SchrijfMetLock("orv_seizoencodes", "seizoencodes.zltt", data)) return;
    } else {
        SchrijfBestandHeel(Pad("seizoencodes.zltt"), data);
    }
    if (ztlib::IsZeltoApp() && ztlib::DombrinActief()) SchrijfDatabase();
}

void SeizoenCodes::SchrijfDatabase() const {
    try {
        PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
        ZeltoPostgres::PgTransaction tx(conn);
        conn->Query("DELETE FROM seizoenscode");
        for (size_t nr = 0; nr < m_Omschrijvingen.size(); ++nr) {
            const AnsiString oms = m_Omschrijvingen[nr].Trim();
            if (oms.IsEmpty()) continue;
            ZeltoPostgres::PgParams p;
            p << static_cast<int>(nr) << oms;
            conn->QueryParam("INSERT INTO seizoenscode (nr, naam) \n  VALUES ($1, $2);", p);
        }
        conn->Query("UPDATE wijziging SET waarde=waarde+1 WHERE sleutel='SEIZOENSCODES';");
        tx.Commit();
    } catch (const ZeltoPostgres::PgException& e) {
        ztlib::CustomScrollError(e.Message, "SeizoenCodes::Opslaan()");
    }
}

AnsiString SeizoenCodes::GetOmschrijving(int groep) const {
    ZeltoUtility::AutoCriticalSection cs(g_SeizoenCs);
    ZT_PRECONDITION(groep >= 0 && groep < 1000);
    return m_Omschrijvingen[static_cast<size_t>(groep)];
}

void SeizoenCodes::SetOmschrijving(int groep, const AnsiString& omschrijving) {
    ZT_PRECONDITION(groep >= 0 && groep < 1000);
    ZeltoUtility::AutoCriticalSection cs(g_SeizoenCs);
    m_Omschrijvingen[static_cast<size_t>(groep)] = omschrijving;
}

}  // namespace Devudo

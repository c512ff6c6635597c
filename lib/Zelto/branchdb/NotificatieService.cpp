#include "Zelto/branchdb/NotificatieService.h"

#include <mutex>

#include "forms/Forms.h"
#include "system/Messages.h"

namespace ztlib {

namespace {

std::once_flag g_Maak;

void MeldAanHoofdvenster() {
    if (TCustomForm* hoofd = Application->MainForm())
        PostMessage(hoofd->Handle(), NotificatieService::WM_NOTIFICATIE, 0, 0);
}

}  // namespace

NotificatieService* NotificatieService::s_Service = nullptr;

NotificatieService* NotificatieService::GetService() {
    std::call_once(g_Maak, [] { s_Service = new NotificatieService; });
    return s_Service;
}

void NotificatieService::NotificatiteToevoegen(const AnsiString& tekst) {
    {
        ZeltoUtility::AutoCriticalSection lock(m_Cs);
        m_Queue.push_back(tekst);
    }
    if (sys::IsMainThread())
        MeldAanHoofdvenster();
    else
        sys::QueueOnMainThread(&MeldAanHoofdvenster);
}

bool NotificatieService::GetVolgendeNotificatie(AnsiString& tekst) {
    ZeltoUtility::AutoCriticalSection lock(m_Cs);
    if (m_Queue.empty()) return false;
    tekst = m_Queue.front();
    m_Queue.pop_front();
    return true;
}

}  // namespace ztlib

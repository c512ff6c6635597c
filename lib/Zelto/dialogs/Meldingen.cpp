#include "Zelto/dialogs/Meldingen.h"

#include <cmath>

#include "Zelto/settings/Config.h"
#include "Zelto/translation/Taal.h"
#include "forms/Forms.h"
#include "rtl/DateTime.h"
#include "rtl/SysUtils.h"
#include "system/Clock.h"
#include "system/Messages.h"
#include "system/Process.h"

namespace ztlib {

namespace {

int ToonBox(const AnsiString& tekst, const AnsiString& titel, UINT flags) {
    // The back office shows its boxes above every other window of the desktop.
    if (g_ProductName == "Zelto")
        return ::MessageBox(nullptr, tekst.c_str(), titel.c_str(), flags | MB_TOPMOST | MB_TASKMODAL);
    int antwoord = 0;
    sys::SynchronizeOnMainThread([&] { antwoord = Application->MessageBox(tekst, titel, flags); });
    return antwoord;
}

}  // namespace

int ErrorMsg(const AnsiString& tekst, const AnsiString& titel, int flags) {
    return ToonBox(tekst, titel, static_cast<UINT>(flags) | MB_ICONERROR);
}

int WarningMsg(const AnsiString& tekst, const AnsiString& titel, int flags) {
    return ToonBox(tekst, titel, static_cast<UINT>(flags) | MB_ICONWARNING);
}

int InfoMsg(const AnsiString& tekst, const AnsiString& titel, int flags) {
    return ToonBox(tekst, titel, static_cast<UINT>(flags) | MB_ICONINFORMATION);
}

AnsiString FormatWin32Message(uint32_t code, bool metCode) {
    char* buffer = nullptr;
    AnsiString tekst;
    DWORD n = ::FormatMessage(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    if (n > 0 && buffer) tekst = AnsiString(buffer, static_cast<int>(n));
    if (buffer) LocalFree(buffer);
    if (metCode) tekst += "\n" + _TAAL("Foutcode") + ": " + IntToStr(static_cast<int64_t>(code));
    return tekst;
}

ProgressTimer::ProgressTimer() {
    m_Start = GetTickCount();
    m_LaatsteMelding = m_Start;
    m_Huidig = m_Start;
}

bool ProgressTimer::Tick() {
    m_Huidig = GetTickCount();
    if (static_cast<uint32_t>(m_Huidig - m_LaatsteMelding) > 100) {
        m_LaatsteMelding = m_Huidig;
        return true;
    }
    return false;
}

void ProgressTimer::GetProgress(long gedaan, long totaal, long& percentage, AnsiString& resttijd) {
    if (gedaan > 0 && totaal > 0) {
        double verstreken = static_cast<double>(static_cast<uint32_t>(m_Huidig - m_Start));
        double rest = verstreken / static_cast<double>(gedaan) * static_cast<double>(totaal - gedaan);
        resttijd = FormatDateTime("hh:nn:ss", TDateTime(rest / 86400000.0));
        percentage = static_cast<long>(static_cast<long long>(gedaan) * 100 / totaal);
    } else if (totaal > 0) {
        percentage = 0;
        resttijd = "-:--:--";
    } else {
        percentage = 100;
        resttijd = "0:00:00";
    }
}

}  // namespace ztlib

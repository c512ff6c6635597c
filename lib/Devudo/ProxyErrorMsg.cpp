#include "Devudo/ProxyErrorMsg.h"

#include "Devudo/ZadirSettings.h"
#include "rtl/SysUtils.h"

namespace Devudo {

namespace {

int ErrorNumber(const ProxyError& error) {
    return StrToIntDef(Trim(error.getErrorCode()), 0);
}

AnsiString Closing(int number) {
    return " (FOUT " + AnsiString(number) + ").";
}

// The proxy's time-out in seconds, one decimal at most: 30000 gives "30".
AnsiString TimeOutSeconds() {
    const int msec = ZadirSettings::ReadInteger("CashRegisterProxy", "Proxy", "TimeOutMsec", 30000);
    AnsiString text = FloatToStrF(msec * 0.001, ffFixed, 15, 1);
    if (!text.IsEmpty() && text[text.Length()] == '0') text.SetLength(text.Length() - 1);
    if (!text.IsEmpty() && text[text.Length()] == FormatSettings.DecimalSeparator)
        text.SetLength(text.Length() - 1);
    return text.Trim();
}

}  // namespace

AnsiString ProxyGetErrorMsg(const ProxyError& error) {
    const int number = ErrorNumber(error);
    AnsiString text;
    switch (number) {
        case 104:
            text = "Mogelijk is er een andere (of geen Wallet) opgelegd";
            break;
        case 115:
            text = "Betaling mislukt, probeer nogmaals";
            break;
        case 125:
            text = "Kaart kan niet gelezen worden, probeer opnieuw";
            break;
        case 134:
            text = "Klant heeft niet de juiste Wallet gepresenteerd";
            break;
        case 135:
        case 138:
            text = "Betaling mislukt, laat Wallet scannen bij opwaardeerpunt";
            break;
        case 136:
            text = "Wallet geblokkeerd. Verwijs uw gast naar de servicebalie";
            break;
        case 137:
            text = "Het transactiesysteem is offline";
            break;
        case 139:
            text = "Ongeldige kaart, verkeerde venue-id";
            break;
        case 140:
            text = "De sessie van de zadir is verlopen";
            break;
        case 141:
            text = "Schrijffout op kaart, probeer opnieuw";
            break;
        case 142:
            text = "Kaartfout, probeer opnieuw";
            break;
        case 143:
            text = "Het transactiesysteem reageert niet binnen de opgegeven tijd (" + TimeOutSeconds() +
                   " sec.)";
            break;
        case 146:
            text = "ONGELDIGE KAART";
            break;
        case 147:
            text = "ONBEKENDE FOUT";
            break;
        default:
            text = "WALLET-FOUTMELDING: " + error.Message;
            break;
    }
    return text + Closing(number);
}

AnsiString ProxyGetPreCrediteringErrorMsg(const ProxyError& error, bool geenNetwerk) {
    const int number = ErrorNumber(error);
    if (number == 131) {
        AnsiString text =
            "Kan niet crediteren vanwege een van deze volgende oorzaken:\n"
            "- nog geen transacties gedaan op deze Wallet\n"
            "- tijdslimiet laatste transactie verstreken\n"
            "- laatste transactie is een credittransactie\n"
            "- laatste transactie vond plaats op een andere zadir\n";
        if (geenNetwerk) text += "- er is geen netwerkverbinding\n";
        return text + Closing(number);
    }
    if (number == 143) return "Kan niet crediteren vanwege de volgende oorzaak:\n" + ProxyGetErrorMsg(error);
    return ProxyGetErrorMsg(error);
}

AnsiString ProxyGetPostCrediteringErrorMsg(const ProxyError& error) {
    const int number = ErrorNumber(error);
    if (number == 132)
        return "Het nieuwe tegoed van de Wallet overschrijdt de limiet.\n"
               "Crediteer minder producten of leg een andere Wallet op van dezelfde transactie." +
               Closing(number);
    return ProxyGetErrorMsg(error);
}

AnsiString ProxyGetPostBestellingErrorMsg(const ProxyError& error) {
    const int number = ErrorNumber(error);
    if (number == 108) return "ONVOLDOENDE SALDO" + Closing(number);
    return ProxyGetErrorMsg(error);
}

AnsiString ProxyGetPostDeliveryErrorMsg(const ProxyError& error) {
    const int number = ErrorNumber(error);
    if (number == 132) return "Wallet maximum saldo overschreden" + Closing(number);
    return ProxyGetErrorMsg(error);
}

}  // namespace Devudo

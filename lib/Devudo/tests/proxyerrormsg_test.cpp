#include "Devudo/ProxyErrorMsg.h"

#include <gtest/gtest.h>

#include <string>

#include "proxy_fixture.h"

using namespace Devudo;

namespace {

class WalletFoutTekst : public devudotest::TillTest {};

const std::string k131 =
    "Kan niet crediteren vanwege een van deze volgende oorzaken:\n"
    "- nog geen transacties gedaan op deze Wallet\n"
    "- tijdslimiet laatste transactie verstreken\n"
    "- laatste transactie is een credittransactie\n"
    "- laatste transactie vond plaats op een andere zadir\n";
const std::string k132Credit =
    "Het nieuwe tegoed van de Wallet overschrijdt de limiet.\n"
    "Crediteer minder producten of leg een andere Wallet op van dezelfde transactie.";
const std::string k143 = "Het transactiesysteem reageert niet binnen de opgegeven tijd (30 sec.)";

TEST_F(WalletFoutTekst, EveryMomentGivesItsOwnTextOrTheGeneralOne) {
    struct Row {
        const char* why;
        const char* code;
        const char* message;
        std::string general, preCredit, postCredit, postOrder, postDelivery;
    };
    const std::string fm = "WALLET-FOUTMELDING: ";
    const Row rows[] = {
        {"the client's own error: number 0", "", "Onverwacht antwoord: x",
         fm + "Onverwacht antwoord: x (FOUT 0).", fm + "Onverwacht antwoord: x (FOUT 0).",
         fm + "Onverwacht antwoord: x (FOUT 0).", fm + "Onverwacht antwoord: x (FOUT 0).",
         fm + "Onverwacht antwoord: x (FOUT 0)."},
        {"code 0", "0", "nul", fm + "nul (FOUT 0).", fm + "nul (FOUT 0).", fm + "nul (FOUT 0).",
         fm + "nul (FOUT 0).", fm + "nul (FOUT 0)."},
        {"104 has a general text", "104", "m",
         "Mogelijk is er een andere (of geen Wallet) opgelegd (FOUT 104).",
         "Mogelijk is er een andere (of geen Wallet) opgelegd (FOUT 104).",
         "Mogelijk is er een andere (of geen Wallet) opgelegd (FOUT 104).",
         "Mogelijk is er een andere (of geen Wallet) opgelegd (FOUT 104).",
         "Mogelijk is er een andere (of geen Wallet) opgelegd (FOUT 104)."},
        {"108 only after an order", "108", "108 te weinig", fm + "108 te weinig (FOUT 108).",
         fm + "108 te weinig (FOUT 108).", fm + "108 te weinig (FOUT 108).", "ONVOLDOENDE SALDO (FOUT 108).",
         fm + "108 te weinig (FOUT 108)."},
        {"132 differs after a credit and a delivery", "132", "limiet", fm + "limiet (FOUT 132).",
         fm + "limiet (FOUT 132).", k132Credit + " (FOUT 132).", fm + "limiet (FOUT 132).",
         "Wallet maximum saldo overschreden (FOUT 132)."},
        {"147 with blanks around it", " 147 ", "x", "ONBEKENDE FOUT (FOUT 147).",
         "ONBEKENDE FOUT (FOUT 147).", "ONBEKENDE FOUT (FOUT 147).", "ONBEKENDE FOUT (FOUT 147).",
         "ONBEKENDE FOUT (FOUT 147)."},
        {"135 and 138 share a text", "138", "x",
         "Betaling mislukt, laat Wallet scannen bij opwaardeerpunt (FOUT 138).",
         "Betaling mislukt, laat Wallet scannen bij opwaardeerpunt (FOUT 138).",
         "Betaling mislukt, laat Wallet scannen bij opwaardeerpunt (FOUT 138).",
         "Betaling mislukt, laat Wallet scannen bij opwaardeerpunt (FOUT 138).",
         "Betaling mislukt, laat Wallet scannen bij opwaardeerpunt (FOUT 138)."},
        {"143 names the time-out; before a credit it is introduced", "143", "x", k143 + " (FOUT 143).",
         "Kan niet crediteren vanwege de volgende oorzaak:\n" + k143 + " (FOUT 143).", k143 + " (FOUT 143).",
         k143 + " (FOUT 143).", k143 + " (FOUT 143)."},
        {"an unknown code", "999", "Iets anders", fm + "Iets anders (FOUT 999).",
         fm + "Iets anders (FOUT 999).", fm + "Iets anders (FOUT 999).", fm + "Iets anders (FOUT 999).",
         fm + "Iets anders (FOUT 999)."},
        {"a code that is no number", "12a", "raar", fm + "raar (FOUT 0).", fm + "raar (FOUT 0).",
         fm + "raar (FOUT 0).", fm + "raar (FOUT 0).", fm + "raar (FOUT 0)."},
    };
    for (const Row& row : rows) {
        const ProxyError error(row.code, row.message);
        EXPECT_EQ(ProxyGetErrorMsg(error).str(), row.general) << row.why;
        EXPECT_EQ(ProxyGetPreCrediteringErrorMsg(error, false).str(), row.preCredit) << row.why;
        EXPECT_EQ(ProxyGetPostCrediteringErrorMsg(error).str(), row.postCredit) << row.why;
        EXPECT_EQ(ProxyGetPostBestellingErrorMsg(error).str(), row.postOrder) << row.why;
        EXPECT_EQ(ProxyGetPostDeliveryErrorMsg(error).str(), row.postDelivery) << row.why;
    }
}

TEST_F(WalletFoutTekst, TheNoCreditTextAddsTheNetworkLineOnRequest) {
    const ProxyError error("131", "x");
    EXPECT_EQ(ProxyGetPreCrediteringErrorMsg(error, false).str(), k131 + " (FOUT 131).");
    EXPECT_EQ(ProxyGetPreCrediteringErrorMsg(error, true).str(),
              k131 + "- er is geen netwerkverbinding\n (FOUT 131).");
    EXPECT_EQ(ProxyGetErrorMsg(error).str(), "WALLET-FOUTMELDING: x (FOUT 131).");
}

TEST_F(WalletFoutTekst, TheTimeOutIsWrittenInSecondsWithTheTillsComma) {
    const ProxyError error("143", "x");
    const struct {
        const char* msec;
        const char* seconds;
    } rows[] = {{"30000", "30"}, {"1500", "1,5"}, {"250", "0,3"}, {"60000", "60"}};
    for (const auto& row : rows) {
        TillSetting("CashRegisterProxy", "Proxy", "TimeOutMsec", row.msec);
        EXPECT_EQ(ProxyGetErrorMsg(error).str(),
                  "Het transactiesysteem reageert niet binnen de opgegeven tijd (" +
                      std::string(row.seconds) + " sec.) (FOUT 143).")
            << row.msec;
    }
}

}  // namespace

#include "DevudoHardware/Acr120.h"
#include "DevudoHardware/MsrDialogs.h"
#include "DevudoHardware/MsrOpos.h"
#include "DevudoHardware/MsrReaders.h"
#include "DevudoHardware/RfidReaders.h"

namespace Devudo {

namespace {

using QDialog = QMsrInfo::DialogFunc;
using QCreate = QMsrInfo::CreateFunc;

struct Rij {
    const char* id;
    const char* name;
    QDialog dialog;
    QCreate create;
};

// The drivers in the order of the settings screen's list, where "sepcard"
// is the sixth entry.
const std::vector<Rij>& Rijen() {
    static const std::vector<Rij> rijen = {
        {"oposmsr", "OPOS MSR", Msr_Opos::Dialog, Msr_Opos::Create},
        {"sharpmsr", "Sharp MSR UP-X500", TdlgMsrSharp::Instellen, MsrSharp::Create},
        {"gigatek", "Gigatek 210/NCR", TdlgInstMsrGigatek::Instellen, MsrRfid::CreateGigatek},
        {"smartid", "SmartID", TdlgInstMsrSmartID::Instellen, MsrRfid::CreateSmartId},
        {"acr120u", "ACS ACR120 USB", TdlgMsrAcsAcr120::Instellen, Msr_Acr120::Create},
        {"sepcard", "SepCard", nullptr, nullptr},
        {"megapos_msb51", "MegaPOS MSB51", TdlgMsrMegapos::Instellen, Msr_RfidMegapos::Create},
        {"sharpmsr2", "Sharp RZ-X650", TdlgInstMsrSharp2::Instellen, MsrSharp2::Create},
        {"orderman_columbus", "Orderman Columbus bediende sleutel", TdlgInstMsrOrdermanColumbus::Instellen,
         MsrRfid::CreateOrdermanColumbus},
        {"orderman_columbus_ordercard", "Orderman Columbus Ordercard",
         TdlgInstMsrOrdermanColumbusOrdercard::Instellen, MsrOrdermanColumbusOrdercard::Create},
        {"pcsc", "PC/SC (standaard windows)", TdlgInstMsrPCSC::Instellen, Msr_PCSC::Create},
    };
    return rijen;
}

const Rij& Zoek(const char* id) {
    for (const Rij& r : Rijen())
        if (AnsiString(id) == r.id) return r;
    throw Exception("MSR-Driver niet gevonden.");
}

}  // namespace

DriverRegister<MsrInfo>* GetMsrDriverRegister() {
    static DriverRegister<MsrInfo> reg = [] {
        DriverRegister<MsrInfo> r;
        for (const Rij& rij : Rijen()) {
            MsrInfo info{rij.id, rij.name, nullptr, nullptr, ""};
            if (rij.dialog)
                info.dialog = [d = rij.dialog](TComponent* owner, TMemIniFile* ini,
                                               const AnsiString& section) {
                    return MsrDialogOnIni(d, owner, ini, section);
                };
            if (rij.create)
                info.create = [c = rij.create](TMemIniFile* ini, const AnsiString& section) {
                    return MsrCreateFromIni(c, ini, section);
                };
            r.drivers.push_back(std::move(info));
        }
        return r;
    }();
    return &reg;
}

DriverRegister<QMsrInfo>* QGetMsrDriverRegister() {
    static DriverRegister<QMsrInfo> reg = [] {
        DriverRegister<QMsrInfo> r;
        auto voeg = [&](const char* id, const char* name, const char* description) {
            const Rij& rij = Zoek(id);
            r.drivers.push_back({id, name, rij.dialog, rij.create, description});
        };
        voeg("acr120u", "ACS ACR120 USB", "");
        voeg("gigatek", "Gigatek 210/NCR", "Ondersteund oa: Gigatek 210, NCR RealPOS 21");
        voeg("megapos_msb51", "MegaPOS MSB51", "");
        voeg("oposmsr", "OPOS MSR", "Ondersteund oa: NCR XR7, Sharp RZ-X750");
        voeg("orderman_columbus", "Orderman Columbus bediende sleutel", "");
        voeg("orderman_columbus_ordercard", "Orderman Columbus Ordercard", "");
        voeg("smartid", "SmartID", "");
        voeg("sharpmsr", "Sharp MSR UP-X500", "");
        voeg("sharpmsr2", "Sharp MSR RZ", "Ondersteund oa: Sharp RZ-X650, Sharp RZ-X750");
        voeg("pcsc", "Windows smartcardlezer",
             "Ondersteund in principe alle MiFARE readers die een windows smartcard driver hebben.");
        return r;
    }();
    return &reg;
}

}  // namespace Devudo

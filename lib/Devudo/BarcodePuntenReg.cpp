#include "Devudo/BarcodePuntenReg.h"

#include <cstdio>

#include "Zelto/files/Locks.h"
#include "Zelto/storage/RecordJournal.h"
#include "rtl/SysUtils.h"
#include "system/ScopeExit.h"

namespace Devudo {

namespace {

const char* const kLock = "barcpreg";

long Deel(const AnsiString& tekst, int van, int lengte) {
    return StrToIntDef(tekst.SubString(van, lengte), 0);
}

}  // namespace

bool clBarcodePuntenReg::Lock() {
    return ztlib::LockFile(kLock);
}

bool clBarcodePuntenReg::Unlock() {
    return ztlib::UnlockFile(kLock);
}

bool clBarcodePuntenReg::BarcodeOk(const AnsiString& barcode) const {
    return barcode.Trim().Length() == 14;
}

bool clBarcodePuntenReg::SplitsBarcode(const AnsiString& barcode, long& machineNr, long& code, long& receipt,
                                       long& ticketAantal) const {
    if (!BarcodeOk(barcode)) return false;
    const AnsiString b = barcode.Trim();
    machineNr = Deel(b, 1, 3);
    code = Deel(b, 4, 4);
    receipt = Deel(b, 8, 3);
    ticketAantal = Deel(b, 11, 4);
    return true;
}

void clBarcodePuntenReg::GetFileNames(long machineNr, AnsiString& hfd, AnsiString& sub) const {
    char nr[16];
    std::snprintf(nr, sizeof nr, "%03ld", machineNr);
    hfd = c_NaamBarcpuntHfd + nr;
    sub = c_NaamBarcpuntSub + nr;
}

bool clBarcodePuntenReg::Zoek(t_FileBarcpuntHfd& hfd, t_FileBarcpuntSub& sub, stData& data) {
    const int32_t eerste = hfd.Record(static_cast<int32_t>(data.Receipt + 1)).Eerste;
    bool gevonden = false;
    sub.LoopKeten(0, eerste, [&](int32_t, const barcpunt_sub_strukt& r) {
        if (r.Receipt != data.Receipt || r.Code != data.Code || r.TicketAantal != data.TicketAantal)
            return true;
        data.KaartNr = r.KaartNr;
        data.Waarde2 = r.Waarde2;
        data.Waarde3 = r.Waarde3;
        TDateTime datum = 0.0, tijd = 0.0;
        // A damaged date or time reads as 0 rather than ending the lookup.
        if (TryEncodeDate(r.Jaar, r.Maand, r.Dag, datum)) data.Datum = datum;
        if (TryEncodeTime(r.Uur, r.Minuut, r.Seconde, 0, tijd)) data.Tijd = tijd;
        gevonden = true;
        return false;
    });
    return gevonden;
}

bool clBarcodePuntenReg::GetBarcodeData(const AnsiString& barcode, stData& data) {
    data = stData();
    if (!SplitsBarcode(barcode, data.MachineNr, data.Code, data.Receipt, data.TicketAantal)) return false;
    AnsiString hfdNaam, subNaam;
    GetFileNames(data.MachineNr, hfdNaam, subNaam);
    t_FileBarcpuntHfd hfd(hfdNaam, ztlib::NONE, true, false);
    t_FileBarcpuntSub sub(subNaam, ztlib::NONE, true, false);
    return Zoek(hfd, sub, data);
}

bool clBarcodePuntenReg::SaveBarcodeData(const AnsiString& barcode, long kaartNr, long waarde2, long waarde3,
                                         TDateTime datum, TDateTime tijd) {
    stData data;
    if (!SplitsBarcode(barcode, data.MachineNr, data.Code, data.Receipt, data.TicketAantal)) return false;
    AnsiString hfdNaam, subNaam;
    GetFileNames(data.MachineNr, hfdNaam, subNaam);
    if (!Lock()) return false;
    sys::ScopeExit unlock([this] {
        try {
            Unlock();
        } catch (...) {
        }
    });
    t_FileBarcpuntHfd hfd(hfdNaam, ztlib::NONE, false, true);
    t_FileBarcpuntSub sub(subNaam, ztlib::NONE, false, true);
    // Looked up under the lock: a ticket that another workstation has just
    // registered is not registered (and awarded) a second time.
    stData bestaand = data;
    if (Zoek(hfd, sub, bestaand)) return false;

    barcpunt_sub_strukt rec{};
    rec.Receipt = static_cast<int32_t>(data.Receipt);
    rec.Code = static_cast<int32_t>(data.Code);
    rec.TicketAantal = static_cast<int32_t>(data.TicketAantal);
    rec.KaartNr = static_cast<int32_t>(kaartNr);
    rec.Waarde2 = static_cast<int32_t>(waarde2);
    rec.Waarde3 = static_cast<int32_t>(waarde3);
    Word jaar, maand, dag, uur, minuut, seconde, ms;
    DecodeDate(datum, jaar, maand, dag);
    DecodeTime(tijd, uur, minuut, seconde, ms);
    rec.Jaar = jaar;
    rec.Maand = maand;
    rec.Dag = dag;
    rec.Uur = uur;
    rec.Minuut = minuut;
    rec.Seconde = seconde;

    // The registration, the old last's link and the header change together.
    ztlib::RecordJournal journaal(AnsiString(kLock) + ".jnl");
    journaal.Attach(hfd);
    journaal.Attach(sub);
    const int32_t nr = sub.GetFreeRecord();
    sub.Store(nr, rec);
    sub.VoegAchterKetting(nr, 0, hfd, static_cast<int32_t>(data.Receipt + 1), 0);
    journaal.Commit();
    return true;
}

long clBarcodePuntenReg::GetSpaarKaartPunten(long kaartNr) {
    if (kaartNr < 1) return 0;
    t_FileSpaarkaart kaarten(c_NaamSpaarkaart, ztlib::NONE, true, false);
    return kaarten.Record(static_cast<int32_t>(kaartNr)).Punten;
}

bool clBarcodePuntenReg::ChangeSpaarKaartPunten(long kaartNr, long punten) {
    if (kaartNr <= 0) return false;
    if (!Lock()) return false;
    sys::ScopeExit unlock([this] {
        try {
            Unlock();
        } catch (...) {
        }
    });
    t_FileSpaarkaart kaarten(c_NaamSpaarkaart, ztlib::NONE, false, true);
    spaarkaart_strukt rec = kaarten.Record(static_cast<int32_t>(kaartNr));
    rec.Punten = static_cast<int32_t>(rec.Punten + punten);
    kaarten.Store(static_cast<int32_t>(kaartNr), rec);
    return true;
}

long clBarcodePuntenReg::GetKaartNr(const AnsiString& barcode) const {
    const AnsiString b = barcode.Trim().LowerCase();
    if (b.Length() != 9 || b.SubString(1, 3) != "krt") return 0;
    return StrToIntDef(b.SubString(4, 6), 0);
}

}  // namespace Devudo

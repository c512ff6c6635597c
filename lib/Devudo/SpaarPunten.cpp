#include "Devudo/SpaarPunten.h"

#include <cmath>
#include <cstdint>
#include <memory>

#include "Devudo/OrvSettings.h"
#include "Zelto/EZelto.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/text/Getallen.h"
#include "rtl/SysUtils.h"
#include "system/Files.h"
#include "system/IniFiles.h"

namespace Devudo {

namespace {

constexpr int kGroepen = 100;
// A second-hand purchase line earns points although it has no article card.
constexpr long kTweedeHandsArtikel = 0x7FFFFFFB;

AnsiString KlantenkaartIni() {
    return ztlib::Administratie::Object()->Pad() + "\\klantenkaart.ini";
}

int64_t Centen(double bedrag) {
    return static_cast<int64_t>(std::floor(bedrag * 100 + 0.5));
}

}  // namespace

SpaarPunten* SpaarPunten::s_Object = nullptr;

SpaarPunten* SpaarPunten::Object() {
    if (!s_Object) {
        s_Object = new SpaarPunten();
        s_Object->Inlezen();
    }
    return s_Object;
}

void SpaarPunten::DestroyObject() {
    delete s_Object;
    s_Object = nullptr;
}

void SpaarPunten::Inlezen() {
    const AnsiString bestand = KlantenkaartIni();
    UitZadirIni = !FileExists(bestand);
    std::unique_ptr<TMemIniFile> ini =
        UitZadirIni ? OpenZadirIni(true) : std::make_unique<TMemIniFile>(bestand);
    const AnsiString s = "Klant";
    Puntwaarde = ini->ReadFloat(s, "Puntwaarde", 0);
    Betaalwaarde = ini->ReadFloat(s, "Betaalwaarde", 0);
    GeenPuntenBijKorting = ini->ReadBool(s, "GeenPuntenBijKorting", false);
    BarcMaxDigits = ini->ReadInteger(s, "BarcMaxDigits", 0);
    BarcIndex = ini->ReadInteger(s, "BarcIndex", 42);
    AanmeldenUitgesteld = ini->ReadBool(s, "AanmeldenUitgesteld", false);
    Groepen.clear();
    BetaalToegestaan.clear();
    for (int i = 0; i < kGroepen; ++i) {
        stGroepPunten groep;
        groep.PuntenPerStuk = ini->ReadInteger(s, "OmzetgroepPnt" + IntToStr(i), 0);
        groep.OpOmzet = ini->ReadBool(s, "Omzetgroep" + IntToStr(i), true);
        Groepen.push_back(groep);
    }
    const int aantal = BetaalWijzen::GetObjectA()->GetAantal();
    for (int j = 0; j < aantal; ++j)
        BetaalToegestaan.push_back(ini->ReadBool(s, "Betaalwijze" + IntToStr(j), true));
}

void SpaarPunten::Opslaan() {
    const AnsiString s = "Klant";
    TMemIniFile ini(KlantenkaartIni());
    ini.WriteFloat(s, "Puntwaarde", Puntwaarde);
    ini.WriteFloat(s, "Betaalwaarde", Betaalwaarde);
    ini.WriteBool(s, "GeenPuntenBijKorting", GeenPuntenBijKorting);
    ini.WriteInteger(s, "BarcMaxDigits", BarcMaxDigits);
    ini.WriteInteger(s, "BarcIndex", BarcIndex);
    ini.WriteBool(s, "AanmeldenUitgesteld", AanmeldenUitgesteld);
    for (size_t i = 0; i < Groepen.size(); ++i) {
        ini.WriteBool(s, "Omzetgroep" + IntToStr(static_cast<int>(i)), Groepen[i].OpOmzet);
        ini.WriteInteger(s, "OmzetgroepPnt" + IntToStr(static_cast<int>(i)), Groepen[i].PuntenPerStuk);
    }
    for (size_t j = 0; j < BetaalToegestaan.size(); ++j)
        ini.WriteBool(s, "Betaalwijze" + IntToStr(static_cast<int>(j)), BetaalToegestaan[j]);
    ini.UpdateFile();
    if (UitZadirIni) {
        VerwijderZadirIniSectie(s, false);
        UitZadirIni = false;
    }
}

bool SpaarPunten::RegelGeeftPunten(const t_BonRegel& regel) {
    if (regel.GetArtNrPnt() >= 1) return true;
    return regel.GetArtNr() == 0 || regel.GetArtNr() == kTweedeHandsArtikel;
}

double SpaarPunten::BepaalBedragImpl(const std::vector<t_BonRegel>& regels, bool betaalbaar) const {
    double totaal = 0;
    for (const t_BonRegel& regel : regels) {
        if (!RegelGeeftPunten(regel)) continue;
        if (GeenPuntenBijKorting && regel.HeeftKorting() && !betaalbaar) continue;
        const int groep = regel.omzetten.GetEersteGroep();
        if (groep < 0 || groep >= kGroepen) continue;
        if (!Groepen[static_cast<size_t>(groep)].OpOmzet && !betaalbaar) continue;
        totaal = rondaf(regel.GetBedrag() + totaal, 2);
    }
    return totaal;
}

int SpaarPunten::BepaalPuntenOpOmzet(const std::vector<t_BonRegel>& regels) const {
    if (Puntwaarde <= 0) return 0;
    const int64_t waarde = Centen(Puntwaarde);
    // A point worth less than half a cent is no point on revenue at all.
    if (waarde == 0) return 0;
    return static_cast<int>(Centen(BepaalSpaarBedrag(regels)) / waarde);
}

int SpaarPunten::BepaalPuntenOpAantal(const std::vector<t_BonRegel>& regels) const {
    int totaal = 0;
    for (const t_BonRegel& regel : regels) {
        if (!RegelGeeftPunten(regel)) continue;
        if (GeenPuntenBijKorting && regel.HeeftKorting()) continue;
        const int groep = regel.omzetten.GetEersteGroep();
        if (groep >= 0 && groep < kGroepen && !regel.betMetPunten && !regel.GetInleveringPunten())
            totaal += static_cast<int>(Groepen[static_cast<size_t>(groep)].PuntenPerStuk * regel.aantal);
        if (const ztlib::BestArticleCard* kaart = regel.GetArticleCard())
            totaal += static_cast<int>(kaart->GetSpaarpunten() * regel.aantal);
    }
    return totaal;
}

int SpaarPunten::GetPuntenOpAantal(int omzetgroep) const {
    if (omzetgroep < 0 || omzetgroep >= kGroepen || static_cast<size_t>(omzetgroep) >= Groepen.size())
        throw Exception("Ongeldig omzetgroep nummer in [SpaarPunten::GetPuntenOpAantal]");
    return Groepen[static_cast<size_t>(omzetgroep)].PuntenPerStuk;
}

bool SpaarPunten::Toegestaan(int betWijze) const {
    if (betWijze < 0 || static_cast<size_t>(betWijze) >= BetaalToegestaan.size())
        throw ztlib::EMLOutOfRange(
            "Ongeldig betaalwijze nummer in [SpaarPunten::GetPuntenToegestaan]: " + IntToStr(betWijze),
            ZT_SOURCE_LOCATION);
    return BetaalToegestaan[static_cast<size_t>(betWijze)];
}

bool SpaarPunten::GetPuntenToegestaan(const std::vector<t_BetaalRegel>& betalingen, bool metPunten,
                                      bool metKortingBedrag) const {
    if (metPunten && !Toegestaan(bwPunten)) return false;
    if (metKortingBedrag && !Toegestaan(bwKortingBedrag)) return false;
    for (const t_BetaalRegel& betaling : betalingen)
        if (!Toegestaan(betaling.BetWijze)) return false;
    return true;
}

bool SpaarPunten::KanSparen() const {
    if (Puntwaarde > 0 && Centen(Puntwaarde) > 0) return true;
    for (const stGroepPunten& groep : Groepen)
        if (groep.PuntenPerStuk > 0) return true;
    return false;
}

}  // namespace Devudo

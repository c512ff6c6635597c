#include "Zelto/relations/RsvGasten.h"

#include <cstring>

#include "Zelto/cards/BestSource.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

const char* const kResHfd = "rsv_reshfd.dat";
const char* const kResRel = "rsv_resrel.tkt";
const char* const kVoorReg = "rsv_voorreg.dat";
const char* const kVoorRegTkt = "rsv_voorreg.tkt";
const char* const kInCheck = "rsv_incheck.dat";

// Field names are matched lower-cased; a position counts only when it has
// both a name and a value.
class Velden {
public:
    Velden(const std::vector<AnsiString>& namen, const std::vector<AnsiString>& waarden)
        : m_Waarden(waarden) {
        m_Namen.reserve(namen.size());
        for (const AnsiString& n : namen) m_Namen.push_back(AnsiLowerCase(n).str());
    }
    size_t Aantal() const { return std::min(m_Namen.size(), m_Waarden.size()); }
    const std::string& Naam(size_t i) const { return m_Namen[i]; }
    const AnsiString& Waarde(size_t i) const { return m_Waarden[i]; }
    static bool Bevat(const std::string& naam, const char* deel) {
        return naam.find(deel) != std::string::npos;
    }

private:
    std::vector<std::string> m_Namen;
    const std::vector<AnsiString>& m_Waarden;
};

}  // namespace

AnsiString stPersoon::GetNaam(const std::vector<AnsiString>& namen) const {
    if (velden.empty()) return AnsiString();
    AnsiString naam = velden[0];
    if (namen.empty()) {
        if (velden.size() >= 2 && !velden[1].IsEmpty()) naam += ", " + velden[1];
        return naam;
    }
    const Velden v(namen, velden);
    for (size_t i = 0; i < v.Aantal(); ++i) {
        if (v.Naam(i) == "voornaam") {
            naam += ", " + v.Waarde(i);
            break;
        }
    }
    return naam;
}

AnsiString stPersoon::GetPlaats(const std::vector<AnsiString>& namen) const {
    if (namen.empty()) return velden.size() > 4 ? velden[4] : AnsiString();
    const Velden v(namen, velden);
    for (size_t i = 0; i < v.Aantal(); ++i)
        if (Velden::Bevat(v.Naam(i), "plaats")) return v.Waarde(i);
    return AnsiString();
}

TDateTime stPersoon::GetGeboorteDatum(const std::vector<AnsiString>& namen) const {
    AnsiString tekst;
    if (namen.empty()) {
        if (velden.size() > 8) tekst = velden[8];
    } else {
        if (velden.empty()) return TDateTime(0.0);
        const Velden v(namen, velden);
        for (size_t i = 0; i < v.Aantal(); ++i) {
            if (Velden::Bevat(v.Naam(i), "geb") && Velden::Bevat(v.Naam(i), "dat")) {
                tekst = v.Waarde(i);
                break;
            }
        }
    }
    TDateTime datum(0.0);
    if (!TryStrToDateTime(tekst, datum)) return TDateTime(0.0);
    return datum;
}

std::vector<AnsiString> stPersoon::GetNAW(const std::vector<AnsiString>& namen) const {
    AnsiString naam, adres, postcode, plaats;
    if (!namen.empty()) {
        const Velden v(namen, velden);
        for (size_t i = 0; i < v.Aantal(); ++i) {
            const std::string& n = v.Naam(i);
            if (Velden::Bevat(n, "naam") && naam.IsEmpty())
                naam = v.Waarde(i);
            else if (Velden::Bevat(n, "adres") && adres.IsEmpty())
                adres = v.Waarde(i);
            else if (Velden::Bevat(n, "postcode") && postcode.IsEmpty())
                postcode = v.Waarde(i);
            else if (Velden::Bevat(n, "plaats") && plaats.IsEmpty())
                plaats = v.Waarde(i);
        }
    } else if (!velden.empty()) {
        naam = velden[0];
        if (velden.size() >= 2 && !velden[1].IsEmpty()) naam = velden[1] + " " + velden[0];
        if (velden.size() >= 3) adres = velden[2];
        if (velden.size() >= 4) postcode = velden[3];
        if (velden.size() >= 5) plaats = velden[4];
    }
    if (!postcode.IsEmpty()) plaats = postcode + " " + plaats;
    std::vector<AnsiString> regels;
    for (const AnsiString* r : {&naam, &adres, &plaats})
        if (!r->IsEmpty()) regels.push_back(*r);
    return regels;
}

void IncheckLeesPersonen(RecordCache<WIN_rsv_persoon>& personen, t_TekstCache& teksten, long eerste,
                         std::vector<stPersoon>& lijst) {
    lijst.clear();
    personen.LoopKeten(0, static_cast<int32_t>(eerste), [&](int32_t, const WIN_rsv_persoon& rcd) {
        stPersoon p;
        p.persoonNr = rcd.persoonNr;
        if (rcd.tekst > 0) LeesTekstLijstFile(teksten, rcd.tekst, p.velden);
        p.relNr = rcd.relNr;
        p.relRecNr = rcd.relRecNr;
        lijst.push_back(std::move(p));
        return true;
    });
}

bool IncheckOpslaanUitCheck(stInCheck& inCheck, bool uitgecheckt, TDateTime moment) {
    RecordCache<WIN_rsv_incheck> cache(kInCheck, YEAR2, false, false);
    const JaarNr key = inCheck.inCheckNr;
    if (key.jaar == 0 || key.nr == 0) return false;
    // A check-out of a check-in that was never stored would write a stray
    // record (and grow the file up to it).
    if (key.nr < 0 || key.nr > cache.RecordCount(key.jaar)) return false;
    WIN_rsv_incheck rcd = cache.Record(key);
    rcd.uitgecheckt = uitgecheckt ? 1 : 0;
    rcd.uitCheckDatum = uitgecheckt ? DateToDatumTijd(moment) : DOS_datumtijd_type{};
    cache.Store(key, rcd);
    inCheck.uitgecheckt = uitgecheckt;
    inCheck.uitCheckDatum = DatumTijdToDate(rcd.uitCheckDatum);
    return true;
}

namespace {

// The pre-registrations of one reservation, with the files open.
void LeesVoorReg(RecordCache<WIN_rsv_res_hfd>& koppen, RecordCache<WIN_rsv_voorreg>& voorreg,
                 t_TekstCache& teksten, const JaarNr& resNr, std::vector<stVoorReg>& lijst) {
    lijst.clear();
    const int32_t eerste = koppen.Record(resNr).eersteVoorReg;
    voorreg.LoopKeten(resNr.jaar, 0, eerste, [&](int32_t, const WIN_rsv_voorreg& rcd) {
        stVoorReg v;
        v.kamerNr = rcd.kamerNr;
        v.relNr = rcd.relNr;
        v.relRecNr = rcd.relRecNr;
        if (rcd.tekst > 0) LeesTekstLijstFile(teksten, JaarNr(resNr.jaar, rcd.tekst), v.velden);
        lijst.push_back(std::move(v));
        return true;
    });
}

struct VoorRegBestanden {
    RecordCache<WIN_rsv_res_hfd> koppen{kResHfd, YEAR2, true, true};
    RecordCache<WIN_rsv_voorreg> voorreg{kVoorReg, YEAR2, true, true};
    t_TekstCache teksten{kVoorRegTkt, YEAR2, true, true};
};

}  // namespace

bool RsvGetVoorRegistratie(const JaarNr& resNr, std::vector<stVoorReg>& lijst) {
    VoorRegBestanden b;
    LeesVoorReg(b.koppen, b.voorreg, b.teksten, resNr, lijst);
    return !lijst.empty();
}

bool RsvGetVoorRegistratie(std::vector<stExtraRes>& lijst) {
    VoorRegBestanden b;
    for (stExtraRes& res : lijst)
        LeesVoorReg(b.koppen, b.voorreg, b.teksten, res.resNr, res.voorRegistraties);
    return true;
}

void RsvGetDefaultBestVelden(std::vector<AnsiString>& namen) {
    namen.clear();
    TBestSource bron("best");
    const TBestSource::t_Layout layout = bron.GetLayout();
    for (int veld = 1; veld <= 41; ++veld)
        if (layout[veld].LenGeg > 0) namen.push_back(layout[veld].Label);
    namen.emplace_back("Bijzonderheden I");
    namen.emplace_back("Bijzonderheden II");
}

bool RsvGetRelatieLabelLijst(const JaarNr& resNr, std::vector<AnsiString>& lijst) {
    lijst.clear();
    RecordCache<WIN_rsv_res_hfd> koppen(kResHfd, YEAR2, true, true);
    t_TekstCache teksten(kResRel, YEAR2, true, true);
    if (resNr == JaarNr()) return false;
    const int32_t label = koppen.Record(resNr).relLabel;
    if (label > 0) LeesTekstLijstFile(teksten, JaarNr(resNr.jaar, label), lijst);
    return !lijst.empty();
}

}  // namespace ztlib

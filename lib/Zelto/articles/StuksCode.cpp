#include "Zelto/articles/StuksCode.h"

#include <cstdio>
#include <set>
#include <string>

#include "Zelto/branchdb/DBPool.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/text/Controle.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

// The decimal text the check digit is computed over.
std::string ControleTekst(int jaar, int32_t nr) {
    char tekst[32];
    std::snprintf(tekst, sizeof tekst, "%04d%d", jaar, static_cast<int>(nr));
    return tekst;
}

bool IsHex(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
}
bool IsDec(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

AnsiString StkVrdRecNrToStuksCode(JaarNr key) {
    char code[40];
    std::snprintf(code, sizeof code, "SV%03X%d%c", static_cast<unsigned>(key.jaar), static_cast<int>(key.nr),
                  GewogenModulus11(ControleTekst(key.jaar, key.nr)));
    return code;
}

JaarNr StkVrdStuksCodeToRecNr(const AnsiString& code) {
    const std::string tekst = AnsiUpperCase(code).str();
    if (tekst.size() <= 6 || tekst.compare(0, 2, "SV") != 0) return JaarNr();
    const std::string midden = tekst.substr(2, tekst.size() - 3);
    for (size_t i = 0; i < midden.size(); ++i)
        if (i < 3 ? !IsHex(midden[i]) : !IsDec(midden[i])) return JaarNr();
    const int jaar = std::stoi(midden.substr(0, 3), nullptr, 16);
    const int nr = StrToInt(AnsiString(midden.substr(3)));
    if (GewogenModulus11(ControleTekst(jaar, nr)) != tekst.back()) return JaarNr();
    return JaarNr(jaar, nr);
}

bool StkVrdGetRetourInfo(int jaar, long nr, std::vector<stStuksRetourInfo>& lijst) {
    lijst.clear();
    try {
        ZeltoPostgres::PgParams params;
        params.Add(jaar, 23);
        params.Add(static_cast<int>(nr), 23);
        auto res = DBPool::Conn()->QueryParam(
            "SELECT stuks.jaar, stuks.nr, stuks.artikel_nr, sh.retourprijs, sr.toelichting "
            "FROM stukshist sh "
            "JOIN stuks ON stuks.jaar = sh.stuks_jaar AND stuks.nr = sh.stuks_nr "
            "JOIN stuks_retour sr ON sr.stuks_jaar = sh.stuks_jaar AND sr.stuks_nr = sh.stuks_nr "
            "WHERE sh.retour_jaar = $1 AND sh.retour_nr = $2 "
            "ORDER BY stuks.jaar, stuks.nr",
            params);
        for (int r = 0; r < res->GetRowCount(); ++r) {
            stStuksRetourInfo info;
            info.jaar = res->GetAsInt(r, "jaar");
            info.nr = res->GetAsInt(r, "nr");
            info.artikelnr = res->GetAsInt(r, "artikel_nr");
            info.retourprijs = res->GetAsDouble(r, "retourprijs");
            info.toelichting = res->GetAsAnsiStringN(r, "toelichting").value_or(AnsiString());
            lijst.push_back(info);
        }
    } catch (const ZeltoPostgres::PgException& e) {
        ErrorMsg(AnsiString("Kan stuksretour-info niet opvragen.\n") + e.Message, "");
        return false;
    }
    return !lijst.empty();
}

AnsiString StkVrdGetRetourToelichting(const std::vector<stStuksRetourInfo>& lijst, long artikelnr,
                                      double retourprijs) {
    AnsiString resultaat;
    std::set<std::string> gehad;
    for (const stStuksRetourInfo& info : lijst) {
        if (info.artikelnr != artikelnr || info.retourprijs != retourprijs || info.toelichting.IsEmpty())
            continue;
        if (!gehad.insert(AnsiLowerCase(info.toelichting).str()).second) continue;
        if (!resultaat.IsEmpty()) resultaat += " / ";
        resultaat += info.toelichting;
    }
    return resultaat;
}

}  // namespace ztlib

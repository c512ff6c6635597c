#include "Zelto/branchdb/KessaroDocumenten.h"

#include <algorithm>

#include "Zelto/articles/KleurMaat.h"
#include "Zelto/cards/BestSource.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/text/Getallen.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "rtl/Exception.h"

namespace {

using ZeltoPostgres::PgParams;

PgParams Sleutel(int jaar, int32_t nr) {
    PgParams p;
    p.Add(jaar, 23);
    p.Add(static_cast<int>(nr), 23);
    return p;
}

void ToonFout(const char* tekst, const ZeltoPostgres::PgException& e) {
    ztlib::ErrorMsg(AnsiString(tekst) + e.Message, "");
}

int Aantal(PgConnShrdPtr conn, const char* sql, int jaar) {
    try {
        PgParams p;
        p << jaar;
        auto r = conn->QueryParam(sql, p);
        if (r->GetRowCount() == 1 && !r->GetIsNull(0, "recordcount")) return r->GetAsInt(0, "recordcount");
    } catch (const ZeltoPostgres::PgException& e) {
        ToonFout("Kan gegevens niet opvragen.\n", e);
    }
    return 0;
}

// Colour/size entries of document lines with an article and a quantity.
template <class Regel>
bool KmbArtikelLijst(const std::vector<Regel>& regels, std::vector<ztlib::stKMBOvArt>& lijst) {
    lijst.clear();
    for (const Regel& r : regels) {
        if (r.artikel_nr <= 0 || r.aantal == 0) continue;
        ztlib::stKMBOvArt a;
        a.kaartNr = r.artikel_nr;
        a.aantallen[0] = r.aantal;
        lijst.push_back(a);
    }
    return !lijst.empty();
}

// "%-*.*s%-8s%6s": a first column of exactly k characters, then the size and
// the quantity.
AnsiString BonKolommen(int k, const AnsiString& naam, const AnsiString& maat, const AnsiString& aantal) {
    std::string eerste = naam.str().substr(0, static_cast<size_t>(std::max(0, k)));
    eerste.resize(static_cast<size_t>(std::max(0, k)), ' ');
    std::string tweede = maat.str();
    if (tweede.size() < 8) tweede.resize(8, ' ');
    std::string derde = aantal.str();
    if (derde.size() < 6) derde.insert(0, 6 - derde.size(), ' ');
    return AnsiString(eerste + tweede + derde);
}

// The header fields that shipments and receipts share: who, when, what
// about, and the order, destination and branches of the shipment.
template <class Document>
void VulKop(Document& rec, const ZeltoPostgres::PgResult& kop) {
    rec.tijdstip = kop.GetAsDateTime(0, "tijdstip");
    if (!kop.GetIsNull(0, "medewerker_nr")) {
        rec.medewerker_nr = kop.GetAsInt(0, "medewerker_nr");
        rec.mwnaam = kop.GetAsAnsiString(0, "mwnaam");
    }
    rec.betreft = kop.GetAsAnsiString(0, "betreft");
    rec.van_filiaal = kop.GetAsInt(0, "van_filiaal");
    rec.naar_filiaal = kop.GetAsInt(0, "naar_filiaal");
    rec.opdracht = ztlib::JaarNr(kop.GetAsInt(0, "opdrachtjaar"), kop.GetAsInt(0, "opdrachtnr"));
    rec.bestemming = ztlib::JaarNr(kop.GetAsInt(0, "ifob_jaar"), kop.GetAsInt(0, "ifob_nr"));
}

}  // namespace

// ---- KessaroOpdracht ----

void KessaroOpdracht::ClearAll() {
    nummer = ztlib::JaarNr();
    medewerker_nr = 0;
    mwnaam = AnsiString();
    bestemmingen.clear();
    artikelen.clear();
}

ifOpdrachtStatus KessaroOpdracht::GetOpdrachtStatus() const {
    std::vector<ifOpdrachtStatus> statussen;
    for (const stBestemming& b : bestemmingen) statussen.push_back(b.status);
    return IfBepaalHoofdStatus(statussen);
}

bool KessaroOpdracht::operator==(const KessaroOpdracht& o) const {
    if (!(nummer == o.nummer) || filiaal != o.filiaal || bestemmingen.size() != o.bestemmingen.size())
        return false;
    for (size_t i = 0; i < bestemmingen.size(); i++) {
        const stBestemming &a = bestemmingen[i], &b = o.bestemmingen[i];
        if (!(a.nummer == b.nummer) || a.filiaal != b.filiaal || a.status != b.status || a.regels != b.regels)
            return false;
        if (a.verzendingen.size() != b.verzendingen.size()) return false;
        for (size_t v = 0; v < a.verzendingen.size(); v++)
            if (!(a.verzendingen[v] == b.verzendingen[v])) return false;
    }
    return true;
}

bool KessaroOpdrachtCursor::VulGeg() {
    KessaroOpdracht& rec = m_Record;
    rec.ClearAll();
    try {
        const PgParams sleutel = Sleutel(m_Jaar, m_Nr);
        auto kop = m_Conn->QueryParam(
            "SELECT tijdstip, filiaal, medewerker_nr, betreft, medewerker.naam \nFROM ifopdracht \n"
            "LEFT JOIN medewerker ON (medewerker.nr=ifopdracht.medewerker_nr) \n"
            "WHERE ifopdracht.jaar=$1 AND ifopdracht.nr=$2",
            sleutel);
        if (kop->GetRowCount() == 0) return false;
        rec.nummer = ztlib::JaarNr(m_Jaar, m_Nr);
        rec.tijdstip = kop->GetAsDateTime(0, "tijdstip");
        if (!kop->GetIsNull(0, "medewerker_nr")) {
            rec.medewerker_nr = kop->GetAsInt(0, "medewerker_nr");
            rec.mwnaam = kop->GetAsAnsiString(0, "naam");
        }
        rec.betreft = kop->GetAsAnsiString(0, "betreft");
        rec.filiaal = kop->GetAsInt(0, "filiaal");

        auto zoek = [&](int jaar, int32_t nr) -> KessaroOpdracht::stBestemming* {
            for (auto& b : rec.bestemmingen)
                if (b.nummer == ztlib::JaarNr(jaar, nr)) return &b;
            return nullptr;
        };
        if (!m_Opties.Empty()) {
            auto best = m_Conn->QueryParam(
                "SELECT jaar, nr, filiaal, status \nFROM ifopdracht_bestemming \nWHERE jaar=$1 AND ifo_nr=$2 "
                "\n"
                "ORDER BY nr ",
                sleutel);
            for (int row = 0; row < best->GetRowCount(); row++) {
                KessaroOpdracht::stBestemming b;
                b.nummer = ztlib::JaarNr(best->GetAsInt(row, "jaar"), best->GetAsInt(row, "nr"));
                b.filiaal = best->GetAsInt(row, "filiaal");
                b.status = IfGetOpdrachtStatus(best->GetAsAnsiString(row, "status"));
                rec.bestemmingen.push_back(b);
            }
            auto verz = m_Conn->QueryParam(
                "SELECT ifob.jaar, ifob.nr, \n       ifv.jaar AS vzjaar, ifv.nr AS vznr \n"
                "FROM ifopdracht_bestemming AS ifob \n"
                "RIGHT JOIN ifverzending AS ifv ON (ifv.ifob_jaar=ifob.jaar AND ifv.ifob_nr=ifob.nr) \n"
                "WHERE ifob.jaar=$1 AND ifob.ifo_nr=$2 \nORDER BY ifob.filiaal, ifv.jaar, ifv.nr ",
                sleutel);
            for (int row = 0; row < verz->GetRowCount(); row++) {
                auto* b = zoek(verz->GetAsInt(row, "jaar"), verz->GetAsInt(row, "nr"));
                if (!b) throw Exception("Onverwachte fout (5) in KessaroOpdracht.");
                b->verzendingen.emplace_back(verz->GetAsInt(row, "vzjaar"), verz->GetAsInt(row, "vznr"));
            }
        }
        rec.artikelen.clear();
        if (!m_Opties.Contains(ifoArtikelen) && !m_Opties.Contains(ifoAlles)) return true;

        auto regels = m_Conn->QueryParam(
            "SELECT ifob.jaar, ifob.nr, ifobr.volgnr, ifobr.artikel_nr, ifobr.aantal \n"
            "      ,artikel.omschrijving \nFROM ifopdracht AS ifo \n"
            "JOIN ifopdracht_bestemming AS ifob ON  \n     (ifob.jaar=ifo.jaar AND ifob.ifo_nr=ifo.nr) \n"
            "JOIN ifopdracht_bestemming_regel AS ifobr ON  \n"
            "     (ifobr.ifob_jaar=ifob.jaar AND ifobr.ifob_nr=ifob.nr) \n"
            "LEFT JOIN artikel ON (artikel.nr = ifobr.artikel_nr) \nWHERE ifo.jaar=$1 AND ifo.nr=$2 \n"
            "ORDER BY ifobr.volgnr, ifob.jaar, ifob.nr ",
            sleutel);
        auto zoekArtikel = [&](int32_t artikel) -> KessaroOpdracht::stOpdrArt* {
            for (auto& a : rec.artikelen)
                if (a.artikel_nr == artikel) return &a;
            return nullptr;
        };
        for (int row = 0; row < regels->GetRowCount(); row++) {
            auto* b = zoek(regels->GetAsInt(row, "jaar"), regels->GetAsInt(row, "nr"));
            if (!b) throw Exception("Onverwachte fout in KessaroOpdracht.");
            KessaroOpdracht::stRegel r;
            r.volgnr = regels->GetAsInt(row, "volgnr");
            r.artikel_nr = regels->GetAsInt(row, "artikel_nr");
            r.aantal = regels->GetAsDouble(row, "aantal");
            b->regels.push_back(r);
            if (!zoekArtikel(r.artikel_nr)) {
                KessaroOpdracht::stOpdrArt a;
                a.volgnr = r.volgnr;
                a.artikel_nr = r.artikel_nr;
                a.omschrijving = regels->GetAsAnsiString(row, "omschrijving");
                a.regels.resize(rec.bestemmingen.size());
                rec.artikelen.push_back(a);
            }
        }
        for (size_t d = 0; d < rec.bestemmingen.size(); d++) {
            KessaroOpdracht::stBestemming& b = rec.bestemmingen[d];
            auto verzonden = m_Conn->QueryParam(
                "SELECT ifvr.artikel_nr, ifvr.aantal \nFROM ifopdracht_bestemming AS ifob \n"
                "JOIN ifverzending AS ifv ON (ifv.ifob_jaar=ifob.jaar AND ifv.ifob_nr=ifob.nr) \n"
                "JOIN ifverzending_regel AS ifvr ON  \n     (ifvr.ifv_jaar=ifv.jaar AND ifvr.ifv_nr=ifv.nr) "
                "\n"
                "WHERE ifob.jaar=$1 AND ifob.nr=$2 ",
                Sleutel(b.nummer.jaar, b.nummer.nr));
            for (int row = 0; row < verzonden->GetRowCount(); row++) {
                const int32_t artikel = verzonden->GetAsInt(row, "artikel_nr");
                auto it =
                    std::find_if(b.regels.begin(), b.regels.end(),
                                 [&](const KessaroOpdracht::stRegel& r) { return r.artikel_nr == artikel; });
                if (it == b.regels.end()) throw Exception("Onverwachte fout (3) in KessaroOpdracht.");
                it->verzonden = rondaf(it->verzonden + verzonden->GetAsDouble(row, "aantal"), 0);
            }
            for (const KessaroOpdracht::stRegel& r : b.regels) {
                auto* a = zoekArtikel(r.artikel_nr);
                if (!a) throw Exception("Onverwachte fout (4) in KessaroOpdracht.");
                a->regels[d] = r;
            }
        }
    } catch (const ZeltoPostgres::PgException& e) {
        ToonFout("Kan gegevens niet opvragen.\n", e);
        return false;
    }
    return true;
}

bool KessaroOpdrachtCursorRandom::At(int jaar, int32_t nr, ifoReadOptions opties) {
    m_Jaar = jaar;
    m_Nr = nr;
    m_Opties = opties;
    return VulGeg();
}

int KessaroOpdrachtCursorRandom::GetRecordCount(int jaar) {
    return Aantal(m_Conn, "SELECT COUNT(nr) AS recordcount \nFROM ifopdracht \nWHERE jaar=$1", jaar);
}

// ---- KessaroVerzending ----

double KessaroVerzending::stRegel::NogTeOntvangen() const {
    return std::max(0.0, rondaf(aantal - ontvangen, 3));
}

void KessaroVerzending::ClearAll() {
    nummer = ztlib::JaarNr();
    regels.clear();
    ontvangstnrs.clear();
    medewerker_nr = 0;
    mwnaam = AnsiString();
}

bool KessaroVerzending::operator==(const KessaroVerzending& o) const {
    if (!(nummer == o.nummer) || status != o.status || !(opdracht == o.opdracht) ||
        !(bestemming == o.bestemming) || van_filiaal != o.van_filiaal || naar_filiaal != o.naar_filiaal ||
        regels.size() != o.regels.size())
        return false;
    for (size_t i = 0; i < regels.size(); i++) {
        const stRegel &a = regels[i], &b = o.regels[i];
        if (a.volgnr != b.volgnr || a.artikel_nr != b.artikel_nr || a.aantal != b.aantal ||
            a.ontvangen != b.ontvangen)
            return false;
    }
    return true;
}

double KessaroVerzending::TotaalAantalVerzending() const {
    double som = 0;
    for (const stRegel& r : regels) som += r.aantal;
    return rondaf(som, 2);
}

double KessaroVerzending::TotaalAantalOntvangen() const {
    double som = 0;
    for (const stRegel& r : regels) som += r.ontvangen;
    return rondaf(som, 2);
}

double KessaroVerzending::TotaalAantalNogTeOntvangen() const {
    double som = 0;
    for (const stRegel& r : regels) som += r.NogTeOntvangen();
    return rondaf(som, 2);
}

bool KessaroVerzending::GetKmbArtikelLijst(std::vector<ztlib::stKMBOvArt>& lijst) const {
    return KmbArtikelLijst(regels, lijst);
}

bool KessaroVerzending::KMBVerdichtRegels(bool productPrijs, bool rijPrijs,
                                          std::vector<ztlib::stKMBOvProduct>& producten) {
    std::vector<ztlib::stKMBOvArt> artikelen;
    GetKmbArtikelLijst(artikelen);
    std::vector<ztlib::stAlleMaatLijsten> maatLijsten;
    ztlib::GetAlleMaatLijsten(maatLijsten);
    producten.clear();
    ztlib::KMBOvMaakLijst(artikelen, producten, maatLijsten, true, productPrijs, rijPrijs);
    std::vector<stRegel> nieuw;
    for (const ztlib::stKMBOvProduct& p : producten) {
        stRegel regel;
        auto it = std::find_if(regels.begin(), regels.end(),
                               [&](const stRegel& r) { return r.artikel_nr == p.kaartNr; });
        if (it != regels.end()) {
            regel.artikel_nr = it->artikel_nr;
            regel.omschrijving = p.artikel;
            regel.aantal = p.aantal;
        } else {
            ztlib::ErrorMsg("Onverwachte fout in KMBVerdichtRegels!", "ERROR");
        }
        nieuw.push_back(regel);
    }
    regels = nieuw;
    return !producten.empty();
}

std::vector<AnsiString> KessaroVerzending::GetPrintBonRegels(int breedte) const {
    const int k = breedte - 14;
    ztlib::TBestSource bron("voor");
    lstFiliaalInfo filialen;
    IfGetFiliaalInfo(filialen);
    const AnsiString dubbel(std::string(static_cast<size_t>(std::max(0, breedte)), '='));
    const AnsiString enkel(std::string(static_cast<size_t>(std::max(0, breedte)), '-'));
    std::vector<AnsiString> bon = {
        dubbel,
        "Interfiliale verzending " + nummer.String(2, 5),
        enkel,
        "Betreft     : " + betreft,
        "Van filiaal : " + IfGetFiliaalNaam(filialen, van_filiaal),
        "Naar filiaal: " + IfGetFiliaalNaam(filialen, naar_filiaal),
        "Datum       : " + tijdstip.FormatString("dd-mm-yyyy (hh:nn)"),
        "Medewerker  : " + AnsiString(medewerker_nr) + "." + mwnaam,
        enkel,
        BonKolommen(k, "Artikelnummer/naam", "Maat", "Aantal"),
        enkel,
    };
    double totaal = 0;
    for (const stRegel& r : regels) {
        if (r.artikel_nr <= 0) continue;
        // A line whose card is gone shows its article number.
        AnsiString naam = AnsiString(r.artikel_nr), maat, bontekst;
        if (bron.ReadKaartNr(r.artikel_nr) > 0) {
            naam = bron.GetField(ztlib::TBestSource::veldArtikel).Trim();
            maat = bron.GetField("maat", ztlib::TBestSource::zmGelijk).Trim();
            bontekst = bron.GetField("bontekst", ztlib::TBestSource::zmGelijk).Trim();
        }
        bon.push_back(BonKolommen(k, naam, maat, ztlib::Dbl2Str(r.aantal, -14, 3, false).Trim()));
        bon.push_back("[#klein]" + bontekst);
        bon.push_back("[#klein]");
        totaal += r.aantal;
    }
    bon.push_back(enkel);
    bon.push_back("Totaal aantal artikelen: " + ztlib::Dbl2Str(rondaf(totaal, 3), -14, 3, false).Trim());
    bon.push_back(enkel);
    bon.push_back("Handtekening:");
    for (int i = 0; i < 6; i++) bon.push_back("");
    bon.push_back(dubbel);
    return bon;
}

bool KessaroVerzendingCursor::VulGeg() {
    KessaroVerzending& rec = m_Record;
    rec.ClearAll();
    try {
        auto kop = m_Conn->QueryParam(
            "SELECT ifv.ifob_jaar, ifv.ifob_nr, ifv.tijdstip, ifv.medewerker_nr, ifv.status, ifv.betreft, \n"
            "       ifo.jaar AS opdrachtjaar, ifo.nr AS opdrachtnr, ifo.filiaal AS van_filiaal, \n"
            "       ifob.filiaal AS naar_filiaal, \n       medewerker.naam AS mwnaam \n"
            "FROM ifverzending AS ifv \n"
            "JOIN ifopdracht_bestemming AS ifob ON (ifob.jaar=ifv.ifob_jaar AND ifob.nr=ifv.ifob_nr) \n"
            "JOIN ifopdracht AS ifo ON (ifo.jaar=ifob.jaar AND ifo.nr=ifob.ifo_nr) \n"
            "LEFT JOIN medewerker ON (medewerker.nr=ifv.medewerker_nr) \nWHERE ifv.jaar=$1 AND ifv.nr=$2 ",
            Sleutel(m_Jaar, m_Nr));
        if (kop->GetRowCount() == 0) return false;
        rec.nummer = ztlib::JaarNr(m_Jaar, m_Nr);
        VulKop(rec, *kop);
        rec.status = IfGetVerzendingStatus(kop->GetAsAnsiString(0, "status"));
        rec.statusomschrijving = IfGetVerzendingStatusOmschr(rec.status);
    } catch (const ZeltoPostgres::PgException& e) {
        ToonFout("Kan gegevens niet opvragen.\n", e);
        return false;
    }
    rec.regels.clear();
    if (m_Opties.Contains(ifvRegels) || m_Opties.Contains(ifvAlles)) InlezenRegels();
    rec.ontvangstnrs.clear();
    if (m_Opties.Contains(ifvOntvangstNrs) || m_Opties.Contains(ifvAlles)) InlezenOntvangstNrLijst();
    return true;
}

bool KessaroVerzendingCursor::InlezenRegels() {
    m_Record.regels.clear();
    try {
        // Received quantities join on the line's sequence number as well as
        // its article: receipt lines carry the number of the line they
        // received, so two lines of one article each get their own share.
        auto r = m_Conn->QueryParam(
            "SELECT ifvr.volgnr, ifvr.artikel_nr, ifvr.aantal, \n       artikel.omschrijving, \n"
            "       SUM(ifor.aantal) AS ontvangen \nFROM ifverzending_regel AS ifvr \n"
            "LEFT JOIN artikel ON (artikel.nr=ifvr.artikel_nr) \n"
            "LEFT JOIN ifontvangst_regel AS ifor ON \n"
            "          (ifor.ifv_jaar=ifvr.ifv_jaar AND ifor.ifv_nr=ifvr.ifv_nr AND \n"
            "           ifor.volgnr=ifvr.volgnr AND ifor.artikel_nr=ifvr.artikel_nr) \n"
            "WHERE ifvr.ifv_jaar=$1 AND ifvr.ifv_nr=$2 \n"
            "GROUP BY ifvr.volgnr, ifvr.artikel_nr, ifvr.aantal, \n         artikel.omschrijving \n"
            "ORDER BY ifvr.volgnr",
            Sleutel(m_Jaar, m_Nr));
        for (int row = 0; row < r->GetRowCount(); row++) {
            KessaroVerzending::stRegel regel;
            regel.volgnr = r->GetAsInt(row, "volgnr");
            regel.artikel_nr = r->GetAsInt(row, "artikel_nr");
            regel.aantal = r->GetAsDouble(row, "aantal");
            regel.omschrijving = r->GetAsAnsiString(row, "omschrijving");
            regel.ontvangen = r->GetAsDouble(row, "ontvangen", 0.0);
            m_Record.regels.push_back(regel);
        }
    } catch (const ZeltoPostgres::PgException& e) {
        ToonFout("Kan regels niet opvragen.\n", e);
        return false;
    }
    return true;
}

bool KessaroVerzendingCursor::InlezenOntvangstNrLijst() {
    m_Record.ontvangstnrs.clear();
    try {
        auto r = m_Conn->QueryParam(
            "SELECT ontvangstnr \nFROM ifontvangst \nWHERE ifv_jaar=$1 AND ifv_nr=$2 \nORDER BY ontvangstnr",
            Sleutel(m_Jaar, m_Nr));
        for (int row = 0; row < r->GetRowCount(); row++) m_Record.ontvangstnrs.push_back(r->GetAsInt(row, 0));
    } catch (const ZeltoPostgres::PgException& e) {
        ToonFout("Kan gegevens niet opvragen.\n", e);
        return false;
    }
    return true;
}

bool KessaroVerzendingCursorRandom::At(int jaar, int32_t nr, ifvReadOptions opties) {
    m_Jaar = jaar;
    m_Nr = nr;
    m_Opties = opties;
    return VulGeg();
}

int KessaroVerzendingCursorRandom::GetRecordCount(int jaar) {
    return Aantal(m_Conn, "SELECT COUNT(nr) AS recordcount \nFROM ifverzending \nWHERE jaar=$1", jaar);
}

// ---- KessaroOntvangst ----

void KessaroOntvangst::ClearAll() {
    verzending = ztlib::JaarNr();
    ontvangstnr = 0;
    medewerker_nr = 0;
    mwnaam = AnsiString();
    regels.clear();
}

bool KessaroOntvangst::GetKmbArtikelLijst(std::vector<ztlib::stKMBOvArt>& lijst) const {
    return KmbArtikelLijst(regels, lijst);
}

bool KessaroOntvangstCursor::VulGeg() {
    KessaroOntvangst& rec = m_Record;
    rec.ClearAll();
    try {
        PgParams p = Sleutel(m_Jaar, m_Nr);
        p.Add(static_cast<int>(m_OntvangstNr), 23);
        auto kop = m_Conn->QueryParam(
            "SELECT ifon.tijdstip, ifon.medewerker_nr, ifon.betreft, ifv.ifob_jaar, ifv.ifob_nr, \n"
            "       ifo.jaar AS opdrachtjaar, ifo.nr AS opdrachtnr, ifo.filiaal AS van_filiaal, \n"
            "       ifob.filiaal AS naar_filiaal, medewerker.naam AS mwnaam \n"
            "FROM ifontvangst AS ifon \n"
            "JOIN ifverzending AS ifv ON (ifv.jaar=ifon.ifv_jaar AND ifv.nr=ifon.ifv_nr) \n"
            "JOIN ifopdracht_bestemming AS ifob ON (ifob.jaar=ifv.ifob_jaar AND ifob.nr=ifv.ifob_nr) \n"
            "JOIN ifopdracht AS ifo ON (ifo.jaar=ifob.jaar AND ifo.nr=ifob.ifo_nr) \n"
            "LEFT JOIN medewerker ON (medewerker.nr=ifon.medewerker_nr) \n"
            "WHERE ifon.ifv_jaar=$1 AND ifon.ifv_nr=$2 AND ifon.ontvangstnr=$3",
            p);
        if (kop->GetRowCount() == 0) return false;
        rec.verzending = ztlib::JaarNr(m_Jaar, m_Nr);
        rec.ontvangstnr = m_OntvangstNr;
        VulKop(rec, *kop);
    } catch (const ZeltoPostgres::PgException& e) {
        ToonFout("Kan gegevens niet opvragen.\n", e);
        return false;
    }
    if (m_Opties.Contains(ifonRegels) || m_Opties.Contains(ifonAlles)) InlezenRegels();
    return true;
}

bool KessaroOntvangstCursor::InlezenRegels() {
    m_Record.regels.clear();
    try {
        PgParams p = Sleutel(m_Jaar, m_Nr);
        p.Add(static_cast<int>(m_OntvangstNr), 23);
        auto r = m_Conn->QueryParam(
            "SELECT volgnr, artikel_nr, aantal, artikel.omschrijving \nFROM ifontvangst_regel AS ifonr \n"
            "LEFT JOIN artikel ON (artikel.nr=ifonr.artikel_nr) \n"
            "WHERE ifv_jaar=$1 AND ifv_nr=$2 AND ontvangstnr=$3 \nORDER BY volgnr ",
            p);
        for (int row = 0; row < r->GetRowCount(); row++) {
            KessaroOntvangst::stRegel regel;
            regel.volgnr = r->GetAsInt(row, "volgnr");
            regel.artikel_nr = r->GetAsInt(row, "artikel_nr");
            regel.aantal = r->GetAsDouble(row, "aantal");
            regel.omschrijving = r->GetAsAnsiString(row, "omschrijving");
            m_Record.regels.push_back(regel);
        }
    } catch (const ZeltoPostgres::PgException& e) {
        ToonFout("Kan regels niet opvragen.\n", e);
        return false;
    }
    return true;
}

bool KessaroOntvangstCursorRandom::At(int jaar, int32_t nr, int32_t ontvangstnr, ifonReadOptions opties) {
    m_Jaar = jaar;
    m_Nr = nr;
    m_OntvangstNr = ontvangstnr;
    m_Opties = opties;
    return VulGeg();
}

int KessaroOntvangstCursorRandom::GetRecordCount(int jaar) {
    return Aantal(m_Conn, "SELECT COUNT(ifv_nr) AS recordcount \nFROM ifontvangst \nWHERE ifv_jaar=$1", jaar);
}

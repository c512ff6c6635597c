#include "Zelto/articles/ArtikelOmzetLijst.h"

#include "Zelto/EZelto.h"
#include "Zelto/articles/BtwGroepen.h"
#include "Zelto/text/Controle.h"
#include "Zelto/text/Getallen.h"
#include "Zelto/translation/Taal.h"

namespace ztlib {

namespace {

void VoegBedragenToe(const std::vector<ArtikelOmzetLijst::OmzetRegel>& regels,
                     const std::vector<double>& delen,
                     std::vector<ArtikelOmzetLijst::OmzetBedrag>& bedragen) {
    for (size_t i = 0; i < regels.size(); ++i)
        bedragen.emplace_back(regels[i].omzetgroep, delen[i], regels[i].btw);
}

}  // namespace

void ArtikelOmzetLijst::AddOmzetGroep(short omzetgroep, short subgroep, double percentage, short btw) {
    m_Omzetten.emplace_back(omzetgroep, subgroep, percentage, btw);
    double rest = 100.0;
    for (size_t i = m_Omzetten.size() - 1; i >= 1; --i) rest -= m_Omzetten[i].percentage;
    if (!(rest > 0.0)) throw Exception(_TAAL("De omzetgroepen hebben samen meer dan 100%"));
    m_Omzetten[0].percentage = rest;
}

short ArtikelOmzetLijst::GetEersteGroep() const {
    return m_Omzetten.empty() ? 0 : m_Omzetten[0].omzetgroep;
}

short ArtikelOmzetLijst::GetEersteBtw() const {
    return m_Omzetten.empty() ? 0 : m_Omzetten[0].btw;
}

ArtikelOmzetLijst::OmzetRegel ArtikelOmzetLijst::GetOmzetRegel(int index) const {
    return m_Omzetten.at(static_cast<size_t>(index));
}

void ArtikelOmzetLijst::VerdeelBrutoOmzet(double bedrag, std::vector<OmzetBedrag>& bedragen,
                                          TDateTime datum) const {
    ZT_PRECONDITION_MSG(!m_Omzetten.empty(), "Elke bonregel moet tenminste 1 omzetgroep hebben.");
    const BtwGroepen* btw = BtwGroepen::GetObjectA();
    std::vector<double> gewichten;
    double totaal = 0.0;
    for (const OmzetRegel& regel : m_Omzetten) {
        gewichten.push_back(regel.percentage * (btw->getBtwPerc(regel.btw, datum) + 100.0) * 0.01);
        totaal += gewichten.back();
    }
    // Scaled to add up to 100: a line's weight is then its share of the
    // amount including VAT.
    const double factor = 100.0 / totaal;
    for (double& gewicht : gewichten) gewicht *= factor;
    std::vector<double> delen;
    VerdeelBedrag(bedrag, gewichten, delen);
    VoegBedragenToe(m_Omzetten, delen, bedragen);
}

void ArtikelOmzetLijst::VerdeelNettoOmzet(double bedrag, std::vector<OmzetBedrag>& bedragen) const {
    bedragen.clear();
    if (m_Omzetten.empty()) return;
    std::vector<double> percentages;
    for (const OmzetRegel& regel : m_Omzetten) percentages.push_back(regel.percentage);
    std::vector<double> delen;
    VerdeelBedrag(bedrag, percentages, delen);
    VoegBedragenToe(m_Omzetten, delen, bedragen);
}

double ArtikelOmzetLijst::BerekenSamengesteldBtwPerc(TDateTime datum) const {
    if (m_Omzetten.empty()) return 0.0;
    const BtwGroepen* btw = BtwGroepen::GetObjectA();
    double perc = 0.0;
    for (const OmzetRegel& regel : m_Omzetten)
        perc += btw->getBtwPerc(regel.btw, datum) * regel.percentage * 0.01;
    return perc;
}

double ArtikelOmzetLijst::NettoNaarBruto(double bedrag, TDateTime datum) const {
    const long double p = BerekenSamengesteldBtwPerc(datum);
    return rondaf(static_cast<double>((p + 100) * bedrag * 0.01), 2);
}

double ArtikelOmzetLijst::BrutoNaarNetto(double bedrag, TDateTime datum) const {
    const long double p = BerekenSamengesteldBtwPerc(datum);
    return rondaf(static_cast<double>(bedrag * 100.0L / (p + 100)), 2);
}

}  // namespace ztlib

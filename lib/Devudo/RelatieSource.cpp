#include "Devudo/RelatieSource.h"

#include "Zelto/text/Getallen.h"

namespace Devudo {

const RelatieId RelatieId::NUL;

RelatieSource::RelatieSource() : ztlib::TBestSource("best") {
    m_VeldNaam = GetFieldNr(veldNaam);
    m_VeldAdres = GetFieldNr(veldAdres);
    m_VeldPostcode = GetFieldNr(veldPostcode);
    m_VeldPlaats = GetFieldNr(veldPlaats);
    m_VeldTelefoon = GetFieldNr(veldTelefoon);
    m_VeldKorting = VeldZoek("korting", zmBegintMet);
}

int RelatieSource::Read(const RelatieId& relatie, TStrings* velden) {
    return ReadRecord(velden, relatie.getRelNrPnt());
}

AnsiString RelatieSource::Veld(int veldnr) const {
    return veldnr > 0 ? GetFieldDOS(veldnr) : AnsiString();
}

AnsiString RelatieSource::GetNaam() const {
    return GetFieldDOS(m_VeldNaam);
}
AnsiString RelatieSource::GetAdres() const {
    return Veld(m_VeldAdres);
}
AnsiString RelatieSource::GetPostcode() const {
    return Veld(m_VeldPostcode);
}
AnsiString RelatieSource::GetPlaats() const {
    return Veld(m_VeldPlaats);
}
AnsiString RelatieSource::GetTelefoon() const {
    return Veld(m_VeldTelefoon);
}

double RelatieSource::GetKorting() const {
    if (m_VeldKorting <= 0) return 0;
    double waarde = 0;
    return ztlib::StrToDbl(GetFieldDOS(m_VeldKorting), waarde) ? waarde : 0;
}

}  // namespace Devudo

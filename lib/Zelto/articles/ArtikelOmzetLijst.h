#pragma once
// The split of an article's turnover over turnover groups: one line per
// group with its share of the amount excluding VAT and its VAT code. Line 0
// is the main line; it always holds what the other lines leave of 100 %, so
// after every successful AddOmzetGroep the shares add up to 100 and the main
// line's share is above 0.
//
// Amounts are split so that the parts add up exactly to the amount rounded
// to cents: every part but the last is rounded, the last takes the rest.
// VAT percentages come from the VAT table (BtwGroepen) on the given date.
#include <vector>

#include "rtl/DateTime.h"

namespace ztlib {

class ArtikelOmzetLijst {
public:
    struct OmzetRegel {
        OmzetRegel(short omzetgroep, short subgroep, double percentage, short btw)
            : omzetgroep(omzetgroep), subgroep(subgroep), percentage(percentage), btw(btw) {}
        short omzetgroep;
        short subgroep;     // carried along, not used by the calculations
        double percentage;  // share of the turnover excluding VAT, in percent
        short btw;          // VAT code 0..4
    };

    struct OmzetBedrag {
        OmzetBedrag(short omzetgroep, double bedrag, short btw)
            : omzetgroep(omzetgroep), bedrag(bedrag), btw(btw) {}
        short omzetgroep;
        double bedrag;  // rounded to cents
        short btw;
    };

    ArtikelOmzetLijst() = default;

    // Appends a line and gives line 0 the rest up to 100 %. When the other
    // lines leave nothing, raises Exception "De omzetgroepen hebben samen
    // meer dan 100%": the new line stays and line 0 keeps its share.
    void AddOmzetGroep(short omzetgroep, short subgroep, double percentage, short btw);

    // Of line 0; 0 for an empty list.
    short GetEersteGroep() const;
    short GetEersteBtw() const;
    int GetAantalRegels() const { return static_cast<int>(m_Omzetten.size()); }
    // index 0 .. GetAantalRegels() - 1.
    OmzetRegel GetOmzetRegel(int index) const;

    // Splits an amount including VAT: each line weighs its share grossed up
    // with its own VAT rate on the date. Appends one part per line to
    // bedragen without emptying it. An empty list is a broken precondition.
    void VerdeelBrutoOmzet(double bedrag, std::vector<OmzetBedrag>& bedragen, TDateTime datum) const;
    // Splits an amount excluding VAT by the shares; replaces the list's
    // content (an empty list of lines leaves it empty).
    void VerdeelNettoOmzet(double bedrag, std::vector<OmzetBedrag>& bedragen) const;

    // Sum over the lines of VAT percentage x share x 0.01, not rounded; 0
    // for an empty list.
    double BerekenSamengesteldBtwPerc(TDateTime datum) const;
    // Conversions with the composite percentage, rounded to cents.
    double NettoNaarBruto(double bedrag, TDateTime datum) const;
    double BrutoNaarNetto(double bedrag, TDateTime datum) const;

private:
    std::vector<OmzetRegel> m_Omzetten;
};

}  // namespace ztlib

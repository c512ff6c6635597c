#include "Zelto/storage/DosDatum.h"

#include "rtl/Exception.h"

namespace ztlib {

namespace {

bool InWord(int v) {
    return v >= 0 && v <= 0xFFFF;
}

// The date of three parts, or 0 when all are 0 or they form no real date.
TDateTime DagOf(int dag, int maand, int jaar) {
    if (dag == 0 && maand == 0 && jaar == 0) return TDateTime(0.0);
    TDateTime datum;
    if (!InWord(dag) || !InWord(maand) || !InWord(jaar) ||
        !TryEncodeDate(static_cast<Word>(jaar), static_cast<Word>(maand), static_cast<Word>(dag), datum))
        return TDateTime(0.0);
    return datum;
}

}  // namespace

TDateTime DatumToDate(const DOS_datum_type& datum) {
    return DagOf(datum.dag, datum.maand, datum.jaar);
}

TDateTime DatumToDate(int dag, int maand, int jaar) {
    return DagOf(dag, maand, jaar);
}

DOS_datum_type DateToDatum(const TDateTime& datum) {
    DOS_datum_type result;
    if (datum.Val == 0.0) return result;
    Word jaar, maand, dag;
    DecodeDate(datum, jaar, maand, dag);
    if (jaar == 0) return result;  // beyond the calendar: no date
    result.dag = static_cast<uint8_t>(dag);
    result.maand = static_cast<uint8_t>(maand);
    result.jaar = jaar;
    return result;
}

TDateTime DatumTijdToDate(const DOS_datumtijd_type& datumTijd) {
    if (datumTijd.dag == 0 && datumTijd.maand == 0 && datumTijd.jaar == 0) return TDateTime(0.0);
    try {
        return EncodeDateTime(datumTijd.jaar, datumTijd.maand, datumTijd.dag, datumTijd.uur, datumTijd.minuut,
                              datumTijd.seconde, 0);
    } catch (const EConvertError&) {
        return TDateTime(0.0);
    }
}

DOS_datumtijd_type DateToDatumTijd(const TDateTime& datumTijd) {
    DOS_datumtijd_type result;
    if (datumTijd.Val == 0.0) return result;
    Word jaar, maand, dag, uur, minuut, seconde, milliseconde;
    DecodeDateTime(datumTijd, jaar, maand, dag, uur, minuut, seconde, milliseconde);
    if (jaar == 0) return result;
    result.dag = static_cast<uint8_t>(dag);
    result.maand = static_cast<uint8_t>(maand);
    result.jaar = jaar;
    result.uur = static_cast<uint8_t>(uur);
    result.minuut = static_cast<uint8_t>(minuut);
    result.seconde = static_cast<uint8_t>(seconde);
    return result;
}

TDateTime TijdToTime(const DOS_tijd_type& tijd) {
    return EncodeTime(tijd.uur, tijd.minuut, tijd.seconde, 0);
}

DOS_tijd_type TimeToTijd(const TDateTime& tijd) {
    DOS_tijd_type result;
    Word uur, minuut, seconde, milliseconde;
    DecodeTime(tijd, uur, minuut, seconde, milliseconde);
    result.uur = static_cast<uint8_t>(uur);
    result.minuut = static_cast<uint8_t>(minuut);
    result.seconde = static_cast<uint8_t>(seconde);
    return result;
}

stDatumDisk& stDatumDisk::operator=(const TDateTime& datum) {
    DOS_datum_type d = DateToDatum(datum);
    dag = d.dag;
    maand = d.maand;
    jaar = d.jaar;
    return *this;
}

stDatumDisk::operator TDateTime() const {
    return DagOf(dag, maand, jaar);
}

}  // namespace ztlib

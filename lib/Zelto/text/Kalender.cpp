#include "Zelto/text/Kalender.h"

#include <string>
#include <vector>

#include "Zelto/EZelto.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace ztlib {

namespace {

// EncodeDate over int parts. A part outside the 16-bit range must fail like
// any other invalid part and not wrap round into a valid one, so it is passed
// on as 0, which EncodeDate refuses with EConvertError.
TDateTime Encode(int jaar, int maand, int dag) {
    auto word = [](int v) { return static_cast<Word>(v < 0 || v > 0xFFFF ? 0 : v); };
    return EncodeDate(word(jaar), word(maand), word(dag));
}

// The weekday counted Monday = 0 to Sunday = 6.
int MaandagNul(const TDateTime& datum) {
    return (DayOfWeek(datum) + 5) % 7;
}

}  // namespace

int Jaar(const TDateTime& datum) {
    int dag, maand, jaar;
    GetDMJ(datum, dag, maand, jaar);
    return jaar;
}

void GetDMJ(const TDateTime& datum, int& dag, int& maand, int& jaar) {
    DecodeDate(datum, jaar, maand, dag);
}

int DagNr(const TDateTime& datum) {
    int dag, maand, jaar;
    GetDMJ(datum, dag, maand, jaar);
    int nr = dag;
    for (int m = 1; m < maand; ++m) nr += DagenVanMaand(jaar, m);
    return nr;
}

int DagenVanMaand(int jaar, int maand) {
    ZT_PRECONDITION((maand >= 1) && (maand <= 12));
    return DaysInAMonth(static_cast<Word>(jaar), static_cast<Word>(maand));
}

TDateTime JaarDagNrNaarDatum(int jaar, int dagNr) {
    return TDateTime(Encode(jaar, 1, 1).Val + dagNr - 1);
}

int WeekNr(const TDateTime& datum) {
    int off = MaandagNul(Encode(Jaar(datum), 1, 1));
    return (DagNr(datum) + off - 1) / 7 + (off < 4 ? 1 : 0);
}

int WeekNrISO(const TDateTime& datum) {
    int jaar = Jaar(datum);
    int week = WeekNr(datum);
    if (week == 0) return WeekNr(Encode(jaar - 1, 12, 31));
    TDateTime oudjaar = Encode(jaar, 12, 31);
    // A last week that holds 31 December on a Monday to Wednesday has its
    // Thursday in January: it is week 1 of the next year.
    if (week == WeekNr(oudjaar) && MaandagNul(oudjaar) <= 2) return 1;
    return week;
}

TDateTime JaarWeekNrDagNaarDatum(int jaar, int week, int weekdag) {
    TDateTime nieuwjaar = Encode(jaar, 1, 1);
    int off = MaandagNul(nieuwjaar);
    int shift = off <= 3 ? -off : 7 - off;
    return TDateTime(nieuwjaar.Val + 7 * week + shift + weekdag - 8);
}

TDateTime GetDateForNthWeekDayOfMonth(int jaar, int maand, int weekdag, int n) {
    int eerste = MaandagNul(Encode(jaar, maand, 1)) + 1;
    int offset = weekdag - eerste;
    if (offset < 0) offset += 7;
    int first = offset + 1;
    int dag;
    if (n < 5)
        dag = first + 7 * (n - 1);
    else
        dag = first + 28 <= DagenVanMaand(jaar, maand) ? first + 28 : first + 21;
    return Encode(jaar, maand, dag);
}

TDateTime StringToDate(const AnsiString& tekst) {
    const std::string s = Trim(tekst).str();
    std::vector<std::string> velden;
    std::string veld;
    auto sluit = [&]() {
        if (veld.empty()) throw EConvertError("Geen geldige datum opmaak.");
        velden.push_back(veld);
        veld.clear();
    };
    for (char c : s) {
        if (c == ' ' || c == '-' || c == '/')
            sluit();
        else
            veld += c;
    }
    sluit();
    if (velden.size() != 2 && velden.size() != 3) throw EConvertError("Geen geldige datum opmaak.");
    int dag = StrToInt(AnsiString(velden[0]));
    int maand = StrToInt(AnsiString(velden[1]));
    int jaar = velden.size() == 3 ? StrToInt(AnsiString(velden[2])) : Jaar(Date());
    return Encode(jaar, maand, dag);
}

AnsiString FormateerDatumTijd(const TDateTime& datum, const AnsiString& formaat) {
    const std::string week = std::to_string(WeekNrISO(datum));
    std::string f;
    for (char c : formaat.str()) {
        if (c == 'w')
            f += week;
        else
            f += c;
    }
    return FormatDateTime(AnsiString(f), datum);
}

}  // namespace ztlib

#pragma once
// Piece codes of piece stock (the printed and scanned form of a piece's
// year-number key) and the pieces a return document covers.
#include <cstdint>
#include <vector>

#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"

namespace ztlib {

// One returned piece.
struct stStuksRetourInfo {
    int32_t jaar = 0;
    int32_t nr = 0;
    int32_t artikelnr = 0;
    double retourprijs = 0.0;
    AnsiString toelichting;
};

// "SV", the year as "%03X", the number in decimal and a check digit over the
// year (four digits) followed by the number: (2024, 123) gives "SV7E81231".
AnsiString StkVrdRecNrToStuksCode(JaarNr key);
// The key of a piece code in either letter case; the empty key (0, 0) for a
// text that is no piece code or whose check digit does not match. A number
// beyond 32 bits raises the conversion error of StrToInt.
JaarNr StkVrdStuksCodeToRecNr(const AnsiString& code);

// Empties lijst and fills it, ordered by piece key, with the pieces of return
// document (jaar, nr), read on the calling thread's connection of the branch
// database pool. True when at least one piece was found. A database error is
// shown to the user ("Kan stuksretour-info niet opvragen.") and gives false.
bool StkVrdGetRetourInfo(int jaar, long nr, std::vector<stStuksRetourInfo>& lijst);
// The distinct (ignoring letter case) non-empty remarks of the pieces of
// that article at exactly that return price, in list order, joined by " / ".
AnsiString StkVrdGetRetourToelichting(const std::vector<stStuksRetourInfo>& lijst, long artikelnr,
                                      double retourprijs);

}  // namespace ztlib

#pragma once
// The layout file (".dbs") of a card file, read by the card file itself and
// by the card layouts of the screens: one reader of the file, so both see
// the same slots.
#include <functional>
#include <string>

#include "Zelto/cards/BestSource.h"
#include "rtl/AnsiString.h"

namespace ztlib {

// Reads a whole text file of the data folder. Opening is tried 5 times, 100
// ms apart, then offered as Retry/Cancel; Cancel (or no screen to ask on)
// raises EMRFileOpen with locatie.
std::string LeesLayoutBestand(const AnsiString& pad, const AnsiString& locatie);

// Parses the lines of a layout file. For every field, slot(n) hands out the
// description of slot n, which gets the label (trailing blanks, dots and
// colons removed) and then the values of its data line. A breach of the
// format, or a field the card file cannot hold (a length above 79, a card
// number above 9 digits, a slot past 47), raises EMRFileCorrupt as soon as
// it is met; the slots filled before stay.
void LeesLayoutRegels(const AnsiString& pad, const std::string& inhoud,
                      const std::function<TBestSource::t_Layout::t_Veld&(int veldnr)>& slot);

}  // namespace ztlib

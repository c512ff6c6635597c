#pragma once
// Rules over a whole receipt: coupling the dishes of fixed-price menus to
// the menus sold, and queries over the lines (all weighed, minimum age,
// employees, a card already on the receipt, the wallet article).
#include <set>
#include <vector>

#include "Devudo/BonRegel.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace Devudo {

// For every menu sold, couples one dish line per course at the article's
// menu supplement, the dish that saves most on the day first; splits
// quantities so each menu takes one piece per course, condenses equal lines
// when the till ini says "Verdichten" 1, and moves the menu lines to the
// top. A receipt without menus is left exactly as it was.
void MatchMenus(std::vector<t_BonRegel>& regels, TDateTime dag);

// False when a weighed line (a unit price) still has quantity 0.
bool TestAllesGewogen(const std::vector<t_BonRegel>& regels);
// The highest minimum age of the articles on the lines; 0 when the article
// layout has no minimum-age field.
int BepaalMinimumLeeftijd(const std::vector<t_BonRegel>& regels);
std::set<long> BepaalMedewerkers(const std::vector<t_BonRegel>& regels);
// A line carries a card whose first element equals that of `kaart`.
bool IsKaartInBonRegels(const std::vector<t_BonRegel>& regels, const std::vector<AnsiString>& kaart);
// The record number of the article card whose key (index 0) is the text
// trimmed and lower-cased; 0 when none.
int PvGetWalletArtikel(const AnsiString& omschrijving);

}  // namespace Devudo

#pragma once
// The promotion sets that apply today, applied to the lines of a receipt.
// A normal-mode set whose items are all on the receipt becomes one set line
// (the matched articles leave their lines); an EX-mode set gives the matched
// lines its item prices or discounts, splitting a line where only part of it
// is taken. Sets without items, or with an item of no positive quantity,
// never match: they would match every receipt without taking anything.
#include <map>
#include <memory>
#include <vector>

#include "Devudo/ActieSets.h"
#include "Devudo/BonRegel.h"
#include "rtl/DateTime.h"

namespace Devudo {

// The articles that may still take part in EX-mode matching: article record
// to quantity. An entry that reaches 0 stays with 0.
class SetKandidaten {
public:
    void AddKandidaat(long artikelrecord, double aantal);
    bool Bevat(long artikelrecord, double aantal) const;
    // Exception when the article is not listed or has too little; the map
    // is then unchanged.
    void Verwijder(long artikelrecord, double aantal);
    const std::map<long, double>& Lijst() const { return m_Kandidaten; }

private:
    std::map<long, double> m_Kandidaten;
};

class ActieveActieSets {
public:
    // Created and loaded on first use; a failing load leaves what was loaded.
    static ActieveActieSets* GetObjectA();
    // The next use loads the sets again.
    static void DestroyObject();

    // Applies at most one normal-mode set; true when one was. artnr above 0
    // limits the matching to sets with an item of that article number.
    static bool SetsToepassen(TDateTime datum, std::vector<t_BonRegel>& regels, long artnr);
    // Applies EX-mode sets until none matches; true when one did.
    static bool SetsExModusToepassen(std::vector<t_BonRegel>& regels, SetKandidaten& kandidaten);

    // Loads the active sets of today's groups.
    void Init();

    bool SetsToepassenImpl(TDateTime datum, std::vector<t_BonRegel>& regels, long artnr);
    bool SetsExModusToepassenImpl(std::vector<t_BonRegel>& regels, SetKandidaten& kandidaten);

    const std::vector<ActieSet>& GetSets() const { return m_Sets; }

private:
    ActieveActieSets() = default;
    void Toepassen(const ActieSet& set, TDateTime datum, std::vector<t_BonRegel>& regels);

    std::vector<ActieSet> m_Sets;
    static std::unique_ptr<ActieveActieSets> s_Object;
};

}  // namespace Devudo

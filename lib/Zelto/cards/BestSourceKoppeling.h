#pragma once
// The hook through which a card file keeps its copy in the branch-management
// database up to date. When branch management is active (host product
// "Zelto" or "ZeltoFB" and "Activeer" of section "Instellingen" of
// ZeltoFB.ini true), the card files "best", "voor" and "medew" ask the
// factory set here for their mirror when they are opened, own it, and call
// it from their insert and write:
//
//   insert: CheckConnected, CheckNummerVrij(number), Insert(card, groups),
//           then the local store, then Opgeslagen(stored or not)
//   write:  CheckConnected, Update(new, old, groups, old group record),
//           then the local store, then Opgeslagen(stored or not)
//
// Cards travel in synchronous order (48 values, slot 42 the card number);
// group flags are 16 bools. A mirror that keeps its database transaction open
// until Opgeslagen(true) never leaves a row for a card that was not stored.
#include <cstdint>
#include <functional>
#include <memory>

#include "rtl/AnsiString.h"

class TStrings;

namespace ztlib {

class TBestSource;
struct DOS_dbsgrp_strukt;

class BestSourceKoppeling {
public:
    virtual ~BestSourceKoppeling() = default;

    // Connects when needed; raises when the database cannot be reached.
    virtual void CheckConnected() = 0;
    // True when no card in the central database has that number.
    virtual bool CheckNummerVrij(long kaartnr) = 0;
    // Writes a new card with its groups.
    virtual int64_t Insert(const TStrings* kaart, const bool* groepen) = 0;
    // Writes a changed card; oud may be null (then it is written anyway).
    virtual void Update(const TStrings* nieuw, const TStrings* oud, const bool* groepen,
                        const DOS_dbsgrp_strukt& oudeGroepen) = 0;
    // After Insert or Update: whether the card file stored the card itself.
    virtual void Opgeslagen(bool gelukt) { (void)gelukt; }
};

// Makes the mirror of a card file (null: none); it is initialised and ready
// for use when returned.
using t_MaakFiliaal = std::function<std::unique_ptr<BestSourceKoppeling>(TBestSource&)>;

// Set once by the package that implements the mirrors; an empty function
// removes it. Card files opened afterwards use it.
void SetFiliaalFabriek(t_MaakFiliaal fabriek);

// Whether branch management is active for the running product and the
// selected administration.
bool FiliaalBeheerActief();

}  // namespace ztlib

#pragma once
// Registering shipments and receipts from the shipping and receiving screens,
// and forwarding goods at once to another branch. Each registration runs in
// one transaction on a connection of its own, locks the inter-branch tables
// in the fixed order, re-reads the document the screen showed and refuses
// when another workstation changed it meanwhile.
//
// When this installation's branch is the one whose stock changed, its local
// article cards follow. The card changes are written to a pending file
// ("ifkaartwijz.zltd", synced) before the database commit and applied after
// it, together with the removal of the pending entries in one journal scope
// under the "voor" lock. A stop between the commit and the cards therefore
// loses nothing: the next registration (or IfVoltooiKaartWijzigingen at
// start-up) applies what the database confirms and drops what it does not
// hold, each change once.
#include <cstdint>
#include <vector>

#include "Zelto/branchdb/KessaroDocumenten.h"
#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"

// One line of a destination to ship.
struct stRegel {
    int32_t artikel_nr = 0;
    double aantal = 0;     // shipped now
    double besteld = 0;    // ordered for the destination
    double verzonden = 0;  // shipped before
    int32_t volgnr = 0;
};

// One destination to ship.
struct stFiliaal {
    int32_t filiaal = 0;
    AnsiString tekst1;
    AnsiString tekst2;
    std::vector<stRegel> regels;
    ztlib::JaarNr bestemming;
    int32_t nummer = 0;
};

// One line of a shipment being received.
struct stVerzendingRegel {
    int32_t artikel_nr = 0;
    AnsiString tekst;
    double verzonden = 0;
    double ontvangen = 0;  // received before
    double aantal = 0;     // received now
    int32_t volgnr = 0;    // the shipment line's sequence number
};

// The total shipped of one article.
struct stArtVrd {
    int32_t artikel_nr = 0;
    double aantal = 0;
};

// 1 registered (nieuweNrs: the shipments made, in destination order), 0 not:
// the order is gone, changed meanwhile or the card lock was refused; a
// database error is shown and rolled back.
int IfRegistreerVerzending(int jaar, int32_t medewerkerNr, const AnsiString& betreft,
                           const std::vector<stFiliaal>& filialen, const KessaroOpdracht& opdracht,
                           int32_t eigenFiliaal, std::vector<ztlib::JaarNr>& nieuweNrs);
// 1 registered (ontvangstNr: the receipt's number), 0 not, as above.
int IfRegistreerOntvangst(int32_t medewerkerNr, const AnsiString& betreft,
                          const std::vector<stVerzendingRegel>& regels, int32_t eigenFiliaal,
                          const KessaroVerzending& verzending, int32_t& ontvangstNr);
// The local cards after shipping (stock down, per article) and receiving
// (stock up, per line); service articles and missing cards are passed over.
int IfBijwerkenVoorraadArtikelKaartenVerz(const std::vector<stFiliaal>& filialen);
int IfBijwerkenVoorraadArtikelKaartenOntv(const std::vector<stVerzendingRegel>& regels);
// Applies the card changes the database confirms and drops the others;
// the number applied. Takes the "voor" lock; false-free when there is
// nothing pending.
int IfVoltooiKaartWijzigingen();

// A new order from vanFiliaal to naarFiliaal with these lines, committed on
// its own, then shipped completely and, with ontvangen, received. 0 after a
// database error (shown); what committed before it stays.
int IfRegistreerDoorlevering(int32_t vanFiliaal, int32_t naarFiliaal, const std::vector<stRegel>& regels,
                             int jaar, int32_t medewerkerNr, const AnsiString& betreft,
                             ztlib::JaarNr& opdrachtNr, ztlib::JaarNr& verzendingNr, int32_t& ontvangstNr,
                             bool ontvangen);

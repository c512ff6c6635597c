#pragma once
// Writing inter-branch documents with the stock they move. Goods between
// branches are the stock of no branch: an order reserves (kind 17), a
// shipment moves stock from the sending branch onto the way (19), a receipt
// from the way into the receiving branch (21), and cancelling releases what
// an order still reserves (18). Every stock change goes through one
// Dombrin::VoorraadWijzigingen batch and is linked to its document.
//
// The building blocks (IFOpslaanNieuwe...) run inside the caller's
// transaction and catch nothing; the caller rolls back on any exception.
// Workflows that take locks of their own take them in one fixed order:
// ifopdracht, ifopdracht_bestemming, ifopdracht_bestemming_regel,
// ifverzending, ifverzending_regel, ifontvangst, ifontvangst_regel; the
// transaction object releases them on every path.
#include <cstdint>
#include <vector>

#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace ztlib {

// One line of a new document. A piece (both parts of Stuks above 0) moves
// that item of piece stock as well.
struct IFRegel {
    int32_t ArtikelNr = 0;
    JaarNr Stuks;
    double Aantal = 0;
};

struct IFOpdrachtBestemming {
    int Jaar = 0;         // the order's year
    int32_t Nr = 0;       // set when stored
    int32_t Filiaal = 0;  // the receiving branch
    AnsiString Status;
    std::vector<IFRegel> Regels;
};

struct IFOpdracht {
    int Jaar = 0;
    int32_t Nr = 0;  // set when stored
    TDateTime Tijdstip = 0;
    int32_t Filiaal = 0;  // the sending branch
    int32_t MedewerkerNr = 0;
    AnsiString Betreft;
    std::vector<IFOpdrachtBestemming> Bestemmingen;
};

struct IFVerzending {
    int Jaar = 0;
    int32_t Nr = 0;  // set when stored
    int IfobJaar = 0;
    int32_t IfobNr = 0;
    TDateTime Tijdstip = 0;
    int32_t MedewerkerNr = 0;
    AnsiString Betreft;
    AnsiString Status;
    std::vector<IFRegel> Regels;
};

struct IFOntvangst {
    int VerzJaar = 0;
    int32_t VerzNr = 0;
    int32_t OntvangstNr = 0;  // set when stored
    TDateTime Tijdstip = 0;
    int32_t MedewerkerNr = 0;
    AnsiString Betreft;
    std::vector<IFRegel> Regels;
};

// Draws the order number and consecutive destination numbers (written back
// into opdracht), stores destinations and lines (one line per article,
// ascending) and reserves their stock. EMLogic for a year of 0 or less.
void IFOpslaanNieuweOpdracht(PgConnShrdPtr conn, IFOpdracht& opdracht);
// Stores a shipment from branch filiaal with its stock and piece moves.
// "Stuks artikel niet voorradig in het juiste filiaal." when a piece is not
// in that branch. Statuses are the caller's.
void IFOpslaanNieuweVerzending(PgConnShrdPtr conn, int32_t filiaal, IFVerzending& verz);
// Stores a receipt at branch filiaal; "Stuks artikel niet onderweg." when a
// piece is not on the way.
void IFOpslaanNieuweOntvangst(PgConnShrdPtr conn, int32_t filiaal, IFOntvangst& ontv);
// Moves one piece between branches as an order (VVRZ), a shipment (VONT)
// and a receipt, all in the caller's transaction.
void IFEnkelArtikelVerplaatsen(PgConnShrdPtr conn, int32_t artikelNr, JaarNr stuks, int32_t medewerkerNr,
                               int32_t vanFiliaal, int32_t naarFiliaal);

}  // namespace ztlib

// Cancels what is still open of an order: OPEN destinations become VANN,
// DVRZ ones DANN, and the open rest of every line (ordered minus shipped, in
// whole units) is released. 0 when the order is missing or no longer open
// or partly shipped (shown); database errors pass on, rolled back.
int IfAnnuleerOpdracht(ztlib::JaarNr nummer);
// Asks first ("Opdracht annuleren"); 0 when refused or not possible.
int IfDlgAnnuleerOpdracht(ztlib::JaarNr nummer);

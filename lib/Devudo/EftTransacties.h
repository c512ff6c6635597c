#pragma once
// Card-terminal (EFT) transactions of a till: every approved card payment
// is stored with its amount, times, terminal texts, signature flag and the
// terminal's receipt text, in "efttrans_hfd.zltd" (186-byte records,
// appended) and the blob file "efttrans_bon.zltt" (256-byte blocks), both
// per year in the till's folder. And the table from the card name a
// terminal reports to the payment method it is booked on.
#include <map>
#include <memory>
#include <vector>

#include "Devudo/BetaalWijzen.h"
#include "Devudo/KasRecords.h"
#include "Zelto/storage/BlobFile.h"
#include "Zelto/storage/JaarNr.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace Devudo {

inline const AnsiString c_NaamEftTransHfd = "efttrans_hfd.zltd";
inline const AnsiString c_NaamEftTransBon = "efttrans_bon.zltt";

class EftTransactie {
public:
    EftTransactie() = default;

    ztlib::JaarNr m_Nr;   // year of the payment; the record number once stored or read
    long m_MuNr = 0;      // booked till transaction, 0 = not linked yet
    double m_Bedrag = 0;  // negative for a refund
    char m_Code = 0;      // every terminal link writes 0
    TDateTime m_KasTijd = 0;
    TDateTime m_TerminalTijd = 0;      // 0 when the terminal reports none
    AnsiString m_Terminal;             // at most 39 characters are kept
    AnsiString m_Transactie;           // at most 19
    AnsiString m_Kaart;                // at most 19
    std::vector<AnsiString> m_Regels;  // the terminal's receipt text
    bool m_Handtekening = false;       // the customer must sign
};

class EftTransactieAccess {
public:
    explicit EftTransactieAccess(int zadir);
    ~EftTransactieAccess();
    EftTransactieAccess(const EftTransactieAccess&) = delete;
    EftTransactieAccess& operator=(const EftTransactieAccess&) = delete;

    // Appends the transaction in year m_Nr.jaar (above 0, else EMLogic and
    // nothing written) and returns its record number. An approved payment
    // is money taken: the receipt text and then the record are on disk,
    // synced, before the number is returned. The transaction is not changed.
    int Opslaan(EftTransactie& efttrans);
    // A record beyond the end reads as an empty transaction with the key.
    // An empty receipt text reads back as no lines.
    void Inlezen(const ztlib::JaarNr& key, EftTransactie& efttrans);
    int Count(int jaar);
    // Chains the records of one booked transaction, in the order given, and
    // stores mutNr in each.
    void Connect(int jaar, const std::vector<long>& records, long mutNr);

private:
    int m_Zadir;
    ztlib::RecordCache<tv_kas_eft_transactie> m_Records;
    ztlib::BlobFileJaar m_Bonnen;
};

// Card names (lower case) to payment methods, from "eftkaart" of the
// administration: [Algemeen] Standaard (default 1) for names not listed, and
// the values of sections BW1 to BW4 and BW13 to BW20 as the names of method
// n; a name listed twice ends on the highest section.
class EftKaartnaamNaarBetaalwijze {
public:
    EftKaartnaamNaarBetaalwijze();
    t_TvBetaalWijze GetBetaalwijzeVoorKaart(const AnsiString& kaartnaam) const;

private:
    t_TvBetaalWijze m_Standaard;
    std::map<AnsiString, t_TvBetaalWijze> m_Kaarten;
};

}  // namespace Devudo

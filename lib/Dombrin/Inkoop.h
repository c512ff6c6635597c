#pragma once
// Purchase orders, goods receipts, their lines and the suppliers of an
// article, as domain objects with their table mappers.
#include <boost/intrusive_ptr.hpp>
#include <cstdint>
#include <string>

#include "Dombrin/DomainClass.h"
#include "Dombrin/KolomMapper.h"
#include "rtl/DateTime.h"

namespace Dombrin {

// Purchase order of a branch to a supplier.
class FBestelling : public FDomainClass {
public:
    int filiaal_id = 0;
    int jaar = 0;
    int nummer = 0;
    TDateTime datum = 0.0;
    int64_t relatie_nr = 0;     // 0: none (NULL)
    int64_t medewerker_nr = 0;  // 0: none (NULL)
    int status = 0;
    std::string betreft;
};
typedef boost::intrusive_ptr<FBestelling> FBestellingPtr;

// Goods receipt of a branch, optionally against a purchase order.
class FLevering : public FDomainClass {
public:
    int filiaal_id = 0;
    int jaar = 0;
    int nummer = 0;
    TDateTime datum = 0.0;
    int64_t medewerker_nr = 0;  // 0: none (NULL)
    int64_t relatie_nr = 0;     // 0: none (NULL)
    int64_t bestelling_id = 0;  // 0: none (NULL)
    std::string betreft;
};
typedef boost::intrusive_ptr<FLevering> FLeveringPtr;

class FBestellingRegel : public FDomainClass {
public:
    int64_t bestelling_id = 0;
    int regelnr = 0;
    int64_t artikel_nr = 0;
    double aantal = 0;
    int64_t vrdhist_id = 0;  // stored as given, 0 included
};
typedef boost::intrusive_ptr<FBestellingRegel> FBestellingRegelPtr;

class FLeveringRegel : public FDomainClass {
public:
    int64_t levering_id = 0;
    int regelnr = 0;
    int64_t artikel_nr = 0;
    double aantal = 0;
    int64_t vrdhist_id = 0;  // stored as given, 0 included
};
typedef boost::intrusive_ptr<FLeveringRegel> FLeveringRegelPtr;

// A supplier of an article with the supplier's own article number and price.
class FArtikelLeverancier : public FDomainClass {
public:
    void SetArtikelNr(long artikelNr) { artikel_nr = artikelNr; }
    void SetRelatieNr(long relatieNr) { relatie_nr = relatieNr; }
    void SetArtNrLev(const std::string& artNrLev) { artnr_lev = artNrLev; }
    void SetInkoopPrijs(double inkoopPrijs) { inkoopprijs = inkoopPrijs; }

    long artikel_nr = 0;
    long relatie_nr = 0;  // 0 or below: none (NULL)
    std::string artnr_lev;
    double inkoopprijs = 0;
};
typedef boost::intrusive_ptr<FArtikelLeverancier> FArtikelLeverancierPtr;

// The mappers below read and write their objects through their column
// tables (KolomMapper.h): Find, GetParams and DoLoad come from there.

class FBestellingMapper : public FKolomMapper<FBestelling> {
public:
    explicit FBestellingMapper(ZeltoPostgres::PgConnection* conn);

    using FKolomMapper<FBestelling>::Find;
    // Always asks the database; an order already held comes back as held.
    // An empty handle when the order does not exist.
    FBestellingPtr Find(int64_t filiaalId, int jaar, int nummer);

    std::string FindStatement() const override;
    std::string InsertStatement() const override;
    std::string UpdateStatement() const override;
};

class FBestellingRegelMapper : public FKolomMapper<FBestellingRegel> {
public:
    explicit FBestellingRegelMapper(ZeltoPostgres::PgConnection* conn);

    std::string FindStatement() const override;
    std::string InsertStatement() const override;
    std::string UpdateStatement() const override;
};

class FLeveringMapper : public FKolomMapper<FLevering> {
public:
    explicit FLeveringMapper(ZeltoPostgres::PgConnection* conn);

    std::string FindStatement() const override;
    std::string InsertStatement() const override;
    std::string UpdateStatement() const override;
};

class FLeveringRegelMapper : public FKolomMapper<FLeveringRegel> {
public:
    explicit FLeveringRegelMapper(ZeltoPostgres::PgConnection* conn);

    std::string FindStatement() const override;
    std::string InsertStatement() const override;
    std::string UpdateStatement() const override;
};

class FArtikelLeverancierMapper : public FKolomMapper<FArtikelLeverancier> {
public:
    explicit FArtikelLeverancierMapper(ZeltoPostgres::PgConnection* conn);

    std::string FindStatement() const override;
    std::string InsertStatement() const override;
    std::string UpdateStatement() const override;
};

}  // namespace Dombrin

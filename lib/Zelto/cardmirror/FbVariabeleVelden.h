#pragma once
// Card fields tied to columns of the branch-management database: which
// column takes which card slot and how a card text travels into a query
// parameter and back. A list is filled from the fixed mappings of its card
// file kind and from section <card file> of "fbkaartvelden.ini" of the
// administration; filled lists are cached per card-file name until the
// card file's layout or the ini file changes. The cache is shared between
// threads; the lists handed out are clones, owned by their user.
#include <boost/shared_ptr.hpp>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

#include "Zelto/files/TempBestanden.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgResult.h"
#include "ZeltoPostgres/PgRow.h"
#include "ZeltoUtility/ZtCriticalSection.h"
#include "rtl/AnsiString.h"

class TStrings;
class TStringList;

namespace ztlib {

class TBestSource;

enum e_NullOnEmpty { EmptyIsNull = 0, EmptyIsValue = 1 };
enum e_Zero { ZeroIsNull = 0, ZeroIsZero = 1 };

class FbBestSourceVariabeleVelden {
public:
    class BestVeld {
    public:
        BestVeld(const AnsiString& dbNaam, int veldNr) : DbNaam(dbNaam), VeldNr(veldNr) {}
        virtual ~BestVeld() = default;
        virtual BestVeld* Clone() const = 0;
        virtual void DbToKaart(TStringList& kaart, const ZeltoPostgres::PgRow& row) const = 0;
        virtual void PgParamAdd(ZeltoPostgres::PgParams& params, const TStrings& kaart) const = 0;
        // KolNr becomes the column number of DbNaam in the result; Exception
        // when the result lacks it.
        void CacheDbResultKolNr(const boost::shared_ptr<ZeltoPostgres::PgResult>& result);

        AnsiString DbNaam;
        int VeldNr;
        int KolNr = 0;
    };

    class BestStringVeld : public BestVeld {
    public:
        BestStringVeld(const AnsiString& dbNaam, int veldNr, e_NullOnEmpty nullOnEmpty)
            : BestVeld(dbNaam, veldNr), NullOnEmpty(nullOnEmpty) {}
        BestVeld* Clone() const override { return new BestStringVeld(*this); }
        void DbToKaart(TStringList& kaart, const ZeltoPostgres::PgRow& row) const override;
        void PgParamAdd(ZeltoPostgres::PgParams& params, const TStrings& kaart) const override;
        e_NullOnEmpty NullOnEmpty;
    };

    // Unsigned values travel as int8, so a text above 2^63-1 does not fit:
    // it is sent as NULL when NullOnEmpty allows it, else refused with
    // ERangeError.
    class BestIntegerVeld : public BestVeld {
    public:
        BestIntegerVeld(const AnsiString& dbNaam, int veldNr, e_NullOnEmpty nullOnEmpty, e_Zero zero,
                        bool isSigned)
            : BestVeld(dbNaam, veldNr), NullOnEmpty(nullOnEmpty), Zero(zero), Signed(isSigned) {}
        BestVeld* Clone() const override { return new BestIntegerVeld(*this); }
        void DbToKaart(TStringList& kaart, const ZeltoPostgres::PgRow& row) const override;
        void PgParamAdd(ZeltoPostgres::PgParams& params, const TStrings& kaart) const override;
        e_NullOnEmpty NullOnEmpty;
        e_Zero Zero;
        bool Signed;
    };

    class BestNumeriekVeld : public BestVeld {
    public:
        BestNumeriekVeld(const AnsiString& dbNaam, int veldNr, int decimalen, e_NullOnEmpty nullOnEmpty,
                         bool fixedDecimals)
            : BestVeld(dbNaam, veldNr),
              Decimalen(decimalen),
              FixedDecimals(fixedDecimals),
              NullOnEmpty(nullOnEmpty) {}
        BestVeld* Clone() const override { return new BestNumeriekVeld(*this); }
        void DbToKaart(TStringList& kaart, const ZeltoPostgres::PgRow& row) const override;
        void PgParamAdd(ZeltoPostgres::PgParams& params, const TStrings& kaart) const override;
        int Decimalen;
        bool FixedDecimals;
        e_NullOnEmpty NullOnEmpty;
    };

    class BestDatumVeld : public BestVeld {
    public:
        BestDatumVeld(const AnsiString& dbNaam, int veldNr) : BestVeld(dbNaam, veldNr) {}
        BestVeld* Clone() const override { return new BestDatumVeld(*this); }
        void DbToKaart(TStringList& kaart, const ZeltoPostgres::PgRow& row) const override;
        void PgParamAdd(ZeltoPostgres::PgParams& params, const TStrings& kaart) const override;
    };

    class BestBooleanVeld : public BestVeld {
    public:
        BestBooleanVeld(const AnsiString& dbNaam, int veldNr, e_NullOnEmpty nullOnEmpty)
            : BestVeld(dbNaam, veldNr), NullOnEmpty(nullOnEmpty) {}
        BestVeld* Clone() const override { return new BestBooleanVeld(*this); }
        void DbToKaart(TStringList& kaart, const ZeltoPostgres::PgRow& row) const override;
        void PgParamAdd(ZeltoPostgres::PgParams& params, const TStrings& kaart) const override;
        e_NullOnEmpty NullOnEmpty;
    };

    typedef std::vector<BestVeld*> t_Velden;

    FbBestSourceVariabeleVelden() = default;
    FbBestSourceVariabeleVelden(const FbBestSourceVariabeleVelden&) = delete;
    FbBestSourceVariabeleVelden& operator=(const FbBestSourceVariabeleVelden&) = delete;
    virtual ~FbBestSourceVariabeleVelden() { Clear(Velden); }

    virtual void AddVasteVelden(TBestSource& bron) = 0;

    void LeesMappings(const AnsiString& bestNaam, TBestSource& bron);
    void LeesMappingsImpl(const AnsiString& bestNaam, TBestSource& bron);

    void AddStringMapping(const AnsiString& dbNaam, int veldNr, e_NullOnEmpty nullOnEmpty, bool verplicht);
    void AddIntegerMapping(const AnsiString& dbNaam, int veldNr, e_NullOnEmpty nullOnEmpty, e_Zero zero,
                           bool verplicht, bool isSigned);
    void AddNumeriekMapping(const AnsiString& dbNaam, int veldNr, int decimalen, e_NullOnEmpty nullOnEmpty,
                            bool verplicht, bool fixedDecimals);
    void AddDatumMapping(const AnsiString& dbNaam, int veldNr, bool verplicht);
    void AddBooleanMapping(const AnsiString& dbNaam, int veldNr, e_NullOnEmpty nullOnEmpty, bool verplicht);

    int GetAantal() const { return static_cast<int>(Velden.size()); }
    BestVeld* GetVeldIdx(int idx) const { return Velden.at(static_cast<size_t>(idx)); }
    BestVeld* GetVeldOpVeldNr(int veldNr) const;
    static void Clear(t_Velden& velden);

    // The column list (teller 0 or less), or assignments "naam=$n" numbered
    // from teller on, which ends one past the last number. A name that is
    // not a plain lower-case identifier is written as a quoted identifier.
    void AddVariabeleDbVelden(std::ostream& sql, int& teller) const;
    void AddVariabeleDbData(ZeltoPostgres::PgParams& params, const TStrings& kaart) const;
    void InitVariabeleQueryVelden(const boost::shared_ptr<ZeltoPostgres::PgResult>& result);
    void UpdateVariabeleVelden(TStringList& kaart, const ZeltoPostgres::PgRow& row);

    // Drops the mappings that came from "fbkaartvelden.ini" and name no
    // column of `kolommen`, and reports them; the fixed ones stay. An ini key
    // therefore never reaches SQL unless it is a real column.
    std::vector<AnsiString> HoudBestaandeKolommen(const std::vector<AnsiString>& kolommen);

    t_Velden Velden;
    // How many of Velden (from the front) are fixed mappings.
    int AantalVast = 0;

    struct Elem {
        CacheUtil Cache;
        t_Velden Velden;
        int AantalVast = 0;
        ~Elem() { Clear(Velden); }
    };
    static std::map<AnsiString, std::unique_ptr<Elem>> CacheList;
    static ZeltoUtility::ZtCriticalSection CacheCS;
};

class FbArtikelSourceVariabeleVelden : public FbBestSourceVariabeleVelden {
public:
    void AddVasteVelden(TBestSource& bron) override;
};

class FbRelatieSourceVariabeleVelden : public FbBestSourceVariabeleVelden {
public:
    void AddVasteVelden(TBestSource& bron) override;
};

class FbMedewerkerSourceVariabeleVelden : public FbBestSourceVariabeleVelden {
public:
    void AddVasteVelden(TBestSource& bron) override;
};

}  // namespace ztlib

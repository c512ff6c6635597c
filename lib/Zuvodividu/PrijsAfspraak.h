#pragma once
// The price-agreement reader: group discounts, quantity (tier and action)
// agreements and the action prices of a day. The till keeps one reader per
// booking day (Devudo::PrijsGegevens) and asks it for every article line.
//
// The reader answers through a source (PrijsAfspraak::Bron) made by the
// process-wide maker, so the reading of the agreement files and the users
// of the reader stay apart; without a maker a reader knows no agreements,
// which is what an administration without agreement files gives.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "rtl/DateTime.h"

namespace finan {

#pragma pack(push, 1)

// An entry of the quantity agreements (also the stored agreements II line).
struct DOS_prs_afspr_II {
    static constexpr std::size_t kStoredSize = 34;
    int32_t artnr = 0;
    int32_t artnrpnt = 0;
    int32_t bron = 0;  // -1 tier line, -2 action line, else a stored line
    char soort = 0;    // 'k' discount percentage, 'p' price ('b' gross price)
    char overgenomen = 0;
    int32_t aantal = 0;  // applies from this quantity on
    double waarde = 0;   // percentage for 'k', else the price
    int32_t reserve = 0;
    int32_t volgende = 0;
};

// One action line of the year's action files.
struct DOS_aktie_prs_rgl_strukt {
    static constexpr std::size_t kStoredSize = 120;
    int32_t aktie = 0;
    int32_t artnr = 0;
    int32_t artnrpnt = 0;
    char overgenomen = 0;
    char reserve1 = 0;
    double aantal = 0;
    double korting = 0;
    double nettoPrijs = 0;
    double brutoPrijs = 0;
    char soort = 0;  // 'k', 'v' (net price) or 'b' (gross price)
    char reserve2[65] = {};
    int32_t vorige = 0;
    int32_t volgende = 0;
};

#pragma pack(pop)

static_assert(sizeof(DOS_prs_afspr_II) == 34);
static_assert(offsetof(DOS_prs_afspr_II, soort) == 12 && offsetof(DOS_prs_afspr_II, aantal) == 14 &&
              offsetof(DOS_prs_afspr_II, waarde) == 18 && offsetof(DOS_prs_afspr_II, volgende) == 30);
static_assert(sizeof(DOS_aktie_prs_rgl_strukt) == 120);
static_assert(offsetof(DOS_aktie_prs_rgl_strukt, aantal) == 14 &&
              offsetof(DOS_aktie_prs_rgl_strukt, brutoPrijs) == 38 &&
              offsetof(DOS_aktie_prs_rgl_strukt, soort) == 46 &&
              offsetof(DOS_aktie_prs_rgl_strukt, vorige) == 112);

using t_AktiePrijsRegels = std::vector<DOS_aktie_prs_rgl_strukt>;

class PrijsAfspraak {
public:
    // What a reader answers from.
    class Bron {
    public:
        virtual ~Bron() = default;
        virtual void Reset() = 0;
        virtual bool LeesAktiePrsLijst(int jaar, TDateTime datum, bool inclBtw,
                                       t_AktiePrijsRegels& regels) = 0;
        virtual void LeesPrijsAfspraken(long relatie, long artikel) = 0;
        virtual void ToevoegenAktiePrijzen(const t_AktiePrijsRegels& regels) = 0;
        virtual void LeesStaffel(long artikelRecord, bool inclBtw) = 0;
        virtual bool GetKortingAantal(long artikelNr, double aantal, DOS_prs_afspr_II& rec) = 0;
        virtual bool GetKorting(int code, double& percentage) = 0;
    };
    using Maker = std::function<std::unique_ptr<Bron>()>;

    // The maker of the sources of readers made from now on; an empty one
    // gives readers without agreements.
    static void SetMaker(Maker maker) { MakerRef() = std::move(maker); }

    PrijsAfspraak() : m_Bron(MakerRef() ? MakerRef()() : nullptr) {}
    PrijsAfspraak(const PrijsAfspraak&) = delete;
    PrijsAfspraak& operator=(const PrijsAfspraak&) = delete;

    // Forgets all agreements read.
    void Reset() {
        if (m_Bron) m_Bron->Reset();
    }
    // Reads the action prices valid on datum; true when one was read.
    bool LeesAktiePrsLijst(int jaar, TDateTime datum, bool inclBtw, t_AktiePrijsRegels& regels) {
        regels.clear();
        return m_Bron && m_Bron->LeesAktiePrsLijst(jaar, datum, inclBtw, regels);
    }
    void LeesPrijsAfspraken(long relatie, long artikel) {
        if (m_Bron) m_Bron->LeesPrijsAfspraken(relatie, artikel);
    }
    void ToevoegenAktiePrijzen(const t_AktiePrijsRegels& regels) {
        if (m_Bron) m_Bron->ToevoegenAktiePrijzen(regels);
    }
    void LeesStaffel(long artikelRecord, bool inclBtw) {
        if (m_Bron) m_Bron->LeesStaffel(artikelRecord, inclBtw);
    }
    // A quantity agreement for the article and quantity: rec.soort 'k' is a
    // discount percentage, any other kind a price; the value in rec.waarde.
    bool GetKortingAantal(long artikelNr, double aantal, DOS_prs_afspr_II& rec) {
        return m_Bron && m_Bron->GetKortingAantal(artikelNr, aantal, rec);
    }
    // A discount for an article group or revenue code.
    bool GetKorting(int code, double& percentage) {
        percentage = 0;
        return m_Bron && m_Bron->GetKorting(code, percentage);
    }

private:
    static Maker& MakerRef() {
        static Maker maker;
        return maker;
    }

    std::unique_ptr<Bron> m_Bron;
};

}  // namespace finan

#include "Prelvin/KlantGroepen.h"

#include <cstdio>
#include <cstring>

#include "Prelvin/DiscountAccess.h"
#include "Zelto/branchdb/DombrinConnectie.h"
#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/files/Locks.h"
#include "Zelto/settings/Config.h"
#include "Zelto/storage/RecordCache.h"
#include "ZeltoPostgres/PgConnection.h"
#include "ZeltoPostgres/PgException.h"
#include "ZeltoPostgres/PgInsert.h"
#include "ZeltoPostgres/PgParams.h"
#include "ZeltoPostgres/PgTransaction.h"
#include "forms/StdCtrls.h"
#include "rtl/SysUtils.h"
#include "system/ScopeExit.h"

namespace Discount {

namespace {

const char* const kBestand = "discount_klantgrp_info.zltd";
using GroepCache = ztlib::RecordCache<WIN_discount_klantgrp_info_struct>;

AnsiString Naam(const WIN_discount_klantgrp_info_struct& r) {
    return AnsiString(r.naam, static_cast<int>(strnlen(r.naam, sizeof r.naam)));
}

void DbOpslaan(const std::vector<AnsiString>& namen) {
    using ZeltoPostgres::PgParams;
    try {
        ztlib::PgConnShrdPtr conn = ztlib::OpenDombrinConnection();
        ZeltoPostgres::PgTransaction transactie(conn);
        conn->Query("DELETE FROM discountrelatiegroep;");
        ZeltoPostgres::t_PgParamsLst rijen;
        rijen.reserve(namen.size());
        for (size_t i = 0; i < namen.size(); ++i) {
            PgParams rij;
            rij.Add(static_cast<int>(i + 1), PgParams::OidInt4);
            rij.AddN(Trim(namen[i]), AnsiString(), PgParams::OidVarchar);
            rijen.push_back(rij);
        }
        ZeltoPostgres::PerformInsert(conn, "discountrelatiegroep", {"nr", "groepnaam"}, PgParams(), rijen,
                                     {});
        conn->Query("UPDATE wijziging SET waarde=waarde+1 WHERE sleutel='DISCOUNT_RELGROUPNAAM';");
        transactie.Commit();
    } catch (const ZeltoPostgres::PgException& e) {
        ztlib::CustomScrollError(e.Message, "DiscountAccess::DbOpslaanKlantGroepInfo", 0);
    }
}

}  // namespace

void LeesKlantGroepInfo(std::vector<stKlantGroepInfo>& lijst, bool metGeen) {
    lijst.clear();
    if (metGeen) lijst.push_back({0, "(GEEN)"});
    GroepCache bestand(kBestand, ztlib::NONE, true, false);
    const int32_t n = bestand.RecordCount();
    for (int32_t r = 1; r <= n; ++r) {
        const WIN_discount_klantgrp_info_struct rec = bestand.Record(r);
        if (rec.inuse != 0) lijst.push_back({r, Naam(rec)});
    }
}

void GetKlantGroepInfo(std::vector<stKlantGroepInfo>& lijst, TComboBox* combo, bool metGeen) {
    LeesKlantGroepInfo(lijst, metGeen);
    combo->Items()->Clear();
    for (const stKlantGroepInfo& groep : lijst) {
        if (groep.nr >= 1)
            combo->Items()->Add(AnsiString(std::to_string(groep.nr)) + ". " + groep.naam);
        else
            combo->Items()->Add(groep.naam);
    }
}

bool OpslaanKlantGroepInfo(std::vector<AnsiString>& namen) {
    if (!ztlib::LockFile(c_DiscountLockNaam)) return false;
    // On an error the lock goes back and the error passes on; an error of the
    // release itself must not hide the first one.
    sys::ScopeExit vrij([] {
        try {
            ztlib::UnlockFile(c_DiscountLockNaam);
        } catch (...) {
        }
    });
    {
        GroepCache bestand(kBestand, ztlib::NONE, false, false);
        const int32_t n = bestand.RecordCount();
        const int32_t k = static_cast<int32_t>(namen.size());
        for (int32_t r = 1; r <= k; ++r) {
            const AnsiString& naam = namen[static_cast<size_t>(r - 1)];
            WIN_discount_klantgrp_info_struct rec = bestand.Record(r);
            std::snprintf(rec.naam, sizeof rec.naam, "%-.63s", naam.c_str());
            if (!naam.IsEmpty()) rec.inuse = 1;
            bestand.Store(r, rec);
        }
        for (int32_t r = k + 1; r <= n; ++r) {
            WIN_discount_klantgrp_info_struct rec = bestand.Record(r);
            rec.naam[0] = 0;
            bestand.Store(r, rec);
        }
        bestand.FlushAll();
    }
    vrij.Dismiss();
    ztlib::UnlockFile(c_DiscountLockNaam);
    if (ztlib::g_ProductName == "Zelto" && ztlib::DombrinActief()) DbOpslaan(namen);
    return true;
}

}  // namespace Discount

#pragma once
// VAT files of administration 1 written by hand: the per-year text file
// shared with the bookkeeping and the per-year record file of monthly rates.
#include <cstdio>
#include <string>

#include "Zelto/articles/BtwGroepen.h"
#include "admin_fixture.h"

namespace zbtwtest {

class BtwTest : public zadmintest::AdminTest {
protected:
    void TearDown() override {
        ztlib::BtwGroepen::DestroyObject();
        AdminTest::TearDown();
    }
    static std::string Jj(int jaar) {
        char jj[8];
        std::snprintf(jj, sizeof jj, "%02d", jaar % 100);
        return jj;
    }
    // stdgrb<yy>.bst with the four rates on lines 10..13; `regels` cuts the
    // file to that many lines.
    void StdGrb(int jaar, double c1, double c2, double c3 = 0, double c4 = 0, int regels = 14) {
        std::string tekst;
        const double perc[] = {c1, c2, c3, c4};
        for (int r = 1; r <= regels; ++r) {
            char regel[64];
            if (r <= 9)
                std::snprintf(regel, sizeof regel, "%04d", r);
            else if (r <= 13)
                std::snprintf(regel, sizeof regel, "80%02d 81%02d %.2f", r, r, perc[r - 10]);
            else
                std::snprintf(regel, sizeof regel, "7");
            tekst += std::string(regel) + "\r\n";
        }
        zadmintest::WriteFile(Data("stdgrb" + Jj(jaar) + ".bst"), tekst);
    }
    // Record `code` of btwpct<yy>: 144 bytes, Actief then twelve months.
    void MaandTarieven(int jaar, int code, double actief, const double (&maanden)[12]) {
        const std::string pad = Data("btwpct" + Jj(jaar));
        std::string bestand = zadmintest::ReadFile(pad);
        if (bestand.size() < static_cast<size_t>(code) * 144)
            bestand.resize(static_cast<size_t>(code) * 144, '\0');
        ztlib::WIN_btwperc_strukt rec{};
        rec.Actief = actief;
        for (int m = 0; m < 12; ++m) rec.Perc[m] = maanden[m];
        bestand.replace(static_cast<size_t>(code - 1) * 144, 144, reinterpret_cast<const char*>(&rec), 144);
        zadmintest::WriteFile(pad, bestand);
    }
};

}  // namespace zbtwtest

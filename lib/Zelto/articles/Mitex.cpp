#include "Zelto/articles/Mitex.h"

#include <cstring>

#include "Zelto/articles/Keten.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/RecordJournal.h"

namespace ztlib {

namespace {

const char* const kBestand = "mitex.zltd";

struct Standaard {
    char code;
    const char* naam;
    int rij;  // row of kRijen; -1: no percentages, not taking part
};

const double kRijen[][7] = {
    {10, 30, 50, 60, 70, 80, 80},  // 0
    {0, 15, 20, 30, 40, 60, 80},   // 1
    {0, 15, 20, 30, 40, 60, 70},   // 2
    {10, 20, 30, 40, 50, 60, 80},  // 3
    {10, 25, 35, 45, 55, 65, 80},  // 4
    {10, 20, 25, 30, 40, 55, 75},  // 5
    {0, 25, 35, 45, 55, 65, 80},   // 6
};

const Standaard kStandaard[] = {
    {'A', "Kledingstoffen", 0},
    {'B', "Damesmodeartikelen", 0},
    {'C', "Onder/nachtkleding", 1},
    {'D', "Kousen/sokken", 1},
    {'E', "Korsetterie", 1},
    {'F', "Babyartikelen", 1},
    {'G', "Strand/badkleding", 0},
    {'H', "Huishoudgoederen", 2},
    {'I', "Dames-/meisjesschoenen", 3},
    {'J', "Bedrijfskleding/schorten", 2},
    {'K', "Damesbovenkleding", 0},
    {'L', "Meisjes/Kinderbovenkleding", 0},
    {'M', "Bonneterie", 0},
    {'N', "Heren/Jongensbovenkleding", 4},
    {'O', "Heren/Jongensmodeartikelen", 4},
    {'P', "Dekens/matrassen", 2},
    {'Q', "Heren-/jongensschoenen", 5},
    {'R', "Gordijn/bekledingsstoffen", 2},
    {'S', "Tapijt/Vloerbedekking", 2},
    {'T', "Meubelen", 2},
    {'U', "Handbreigarens/Handwerken", 2},
    {'V', "", -1},
    {'W', "Kleinvakartikelen", 2},
    {'X', "", -1},
    {'Y', "Niet textiel", 6},
};

}  // namespace

bool MitexLezen(std::vector<stMitex>& groepen) {
    groepen.clear();
    RecordCache<WIN_mitex> cache(kBestand, NONE, true, false);
    cache.Scan(1, [&](int32_t, const WIN_mitex& r) {
        stMitex m;
        m.code = r.code;
        m.actief = r.actief == 1;
        m.naam = LeesNaamVeld(r.naam, sizeof r.naam);
        std::memcpy(m.percentages, r.percentages, sizeof m.percentages);
        groepen.push_back(m);
        return true;
    });
    if (groepen.empty()) {
        for (const Standaard& s : kStandaard) {
            stMitex m;
            m.code = s.code;
            m.naam = s.naam;
            m.actief = s.rij >= 0;
            if (s.rij >= 0) std::memcpy(m.percentages, kRijen[s.rij], sizeof kRijen[s.rij]);
            groepen.push_back(m);
        }
    }
    return !groepen.empty();
}

bool MitexOpslaan(const std::vector<stMitex>& groepen) {
    std::vector<WIN_mitex> records(groepen.size());
    for (size_t i = 0; i < groepen.size(); ++i) {
        WIN_mitex& r = records[i];
        std::memset(&r, 0, sizeof r);
        r.code = groepen[i].code;
        r.actief = groepen[i].actief ? 1 : 0;
        SchrijfNaamVeld(r.naam, 80, groepen[i].naam);
        std::memcpy(r.percentages, groepen[i].percentages, sizeof r.percentages);
    }
    // Emptied and written in one scope: a stop in between keeps the old table.
    RecordJournal journaal("mitex.jnl");
    RecordCache<WIN_mitex> cache(kBestand, NONE, false, false);
    journaal.Attach(cache);
    cache.Clear();
    if (!records.empty()) cache.Storen(1, static_cast<int32_t>(records.size()), records.data());
    journaal.Commit();
    return true;
}

int MitexGetPeriodeIndex(const TDateTime& datum, int32_t maanden) {
    if (maanden >= 24) return 6;
    if (maanden >= 18) return 5;
    if (maanden >= 12) return 4;
    if (maanden >= 9) return 3;
    if (maanden >= 6) return 2;
    if (maanden >= 3) return 1;
    int jaar = 0, maand = 0, dag = 0;
    DecodeDate(datum, jaar, maand, dag);
    TDateTime start29Juni, start31Juli, start1Feb, start30Dec;
    if (!TryEncodeDate(static_cast<Word>(jaar), 6, 29, start29Juni)) return -1;
    TryEncodeDate(static_cast<Word>(jaar), 7, 31, start31Juli);
    TryEncodeDate(static_cast<Word>(jaar), 2, 1, start1Feb);
    TryEncodeDate(static_cast<Word>(jaar), 12, 30, start30Dec);
    const double d = datum.Val;
    const bool zomer = d > start29Juni.Val && d < start31Juli.Val;
    const bool winter = d < start1Feb.Val || d > start30Dec.Val;
    return zomer || winter ? 0 : -1;
}

}  // namespace ztlib

// The till's transaction record layouts: golden bytes written by hand from
// the layouts, the date rule, the employee number that must fit its 16 bits
// and the fixed text fields.
#include "Devudo/KasRecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Devudo/BonRegel.h"
#include "Zelto/EZelto.h"
#include "Zelto/articles/Keten.h"
#include "rtl/DateTime.h"

namespace {

using namespace Devudo;

// Hex text (blanks ignored) as bytes.
std::string Hex(const char* h) {
    std::string out, digits;
    for (const char* p = h; *p; ++p)
        if (*p != ' ') digits += *p;
    for (size_t i = 0; i + 1 < digits.size(); i += 2)
        out += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
    return out;
}

template <class R>
std::string Van(const R& rec) {
    return std::string(reinterpret_cast<const char*>(&rec), sizeof rec);
}

TEST(KasRecordsTest, TransactionRecordGoldenBytes) {
    auto m = ztlib::LeegRecord<tv_kas_mut>();
    auto ex3 = ztlib::LeegRecord<tv_kas_mut_ex3>();
    m.dagNr = 365;
    m.volgNr = 2;
    m.vorige = 7;
    m.eersteBtw = 3;
    m.eersteArt = 258;
    m.eersteRek = 9;
    m.relatiePnt = 0x11223344;
    m.finJaar = 2009;
    m.finNr = 42;
    m.orderJaar = -1;
    m.orderNr = 0x01000000;
    m.SetDatumTijd(EncodeDateTime(2010, 1, 1, 0, 30, 5, 0));
    m.SetMedewerker(300);
    m.vlaggen = tv_kas_mut::kGecrediteerd | tv_kas_mut::kExclusiefBtw;
    SetBestelNr(m, ex3, 70000);  // 0x00011170
    m.totaal = 12.5;
    EXPECT_EQ(Van(m), Hex("6D010000 02000000 07000000 00000000 03000000 02010000 09000000 00000000"
                          "44332211 D907 2A000000 FFFF 00000001 0100 0100 0000 1E00 0500 2C01 05 70"
                          "0000000000002940"));
    EXPECT_EQ(Van(ex3).substr(22, 3), Hex("11 01 00"));
    EXPECT_EQ(GetBestelNr(m, ex3), 70000u);
}

TEST(KasRecordsTest, DaySequenceGoldenBytes) {
    auto v = ztlib::LeegRecord<tv_kas_dagvolgnr>();
    v.dagNr = 32;
    v.volgende = 5;
    v.volgNr = 3;
    v.uur = 14;
    v.minuut = 5;
    v.seconde = 59;
    v.eersteMut = 10;
    v.laatsteMut = 12;
    v.beginSaldo = 50.0;
    v.eindSaldo = 0.25;
    v.vlaggen = tv_kas_dagvolgnr::kGesloten;
    v.telling = 2;
    EXPECT_EQ(Van(v), Hex("20000000 00000000 05000000 03000000 00000000 0E 05 3B 0A000000 0C000000"
                          "0000000000004940 000000000000D03F 000000000000000000000000 01 02000000 000000"));
}

TEST(KasRecordsTest, IndexRecordsGoldenBytes) {
    auto lst = ztlib::LeegRecord<tv_kas_relindex_lst>();
    lst.vorige = 1;
    lst.relatieNr = 1234;
    lst.mutNr = 7;
    EXPECT_EQ(Van(lst), Hex("01000000 00000000 D2040000 07000000"));

    auto u = ztlib::LeegRecord<tv_kas_uitgesteld>();
    u.dagNr = 1;
    u.relatiePnt = 5;
    u.bedrag = -5.5;
    u.jaar = 2018;
    u.maand = 3;
    u.dag = 14;
    u.volgende = 9;
    EXPECT_EQ(Van(u), Hex("0100 05000000 00000000000016C0 E207 03 0E 00000000 09000000"));

    auto hfd = ztlib::LeegRecord<tv_kas_relindex_hfd>();
    hfd.eerste = 2;
    hfd.laatste = 4;
    EXPECT_EQ(Van(hfd), Hex("02000000 04000000") + std::string(32, '\0'));
    tv_kas_uitgesteld_pnt pnt{6, 8};
    EXPECT_EQ(Van(pnt), Hex("06000000 08000000"));
    tv_kas_dag_pnt dag{3, 11};
    EXPECT_EQ(Van(dag), Hex("03000000 0B000000"));
    tv_kas_mut_punten punten{1234, -3};
    EXPECT_EQ(Van(punten), Hex("D2040000 FDFFFFFF"));
}

TEST(KasRecordsTest, LineRecordsGoldenBytes) {
    auto b = ztlib::LeegRecord<tv_kas_btw_rgls>();
    b.mutNr = 1;
    b.vorige = 2;
    b.volgende = 3;
    b.btwCode = 2;
    b.btwPerc = 21.0;  // 0x4035000000000000
    b.omzet = 100.0;   // 0x4059000000000000
    b.btw = 0.5;       // 0x3FE0000000000000
    EXPECT_EQ(Van(b), Hex("01000000 02000000 03000000 0200 0000000000003540 0000000000005940"
                          "000000000000E03F"));

    auto r = ztlib::LeegRecord<tv_kas_rek_rgls>();
    r.rekening = 30;
    r.bedrag = -2.0;  // 0xC000000000000000
    r.mutNr = 4;
    r.vorige = 5;
    r.volgende = 6;
    EXPECT_EQ(Van(r), Hex("1E000000 00000000000000C0 04000000 05000000 06000000"));

    auto o = ztlib::LeegRecord<tv_kas_rgls_omzet>();
    o.eigenaar = 2;
    o.volgende = 3;
    o.omzetGroep = 12;
    o.perc = 100.0;
    o.btwCode = 1;
    o.code2 = 7;
    EXPECT_EQ(Van(o),
              Hex("02000000 00000000 03000000 0C00 0000000000005940 0100 0700") + std::string(28, '\0'));

    auto z = ztlib::LeegRecord<opzicht_regel>();
    z.mutNr = 12;
    z.volgende = 3;
    z.artNrPnt = 9;
    z.artNr = 1001;  // 0x3E9
    z.aantal = 1.0;  // 0x3FF0000000000000
    z.prijs = 2.5;   // 0x4004000000000000
    z.tekstRec = 4;
    z.stuksJaar = 2017;  // 0x07E1
    z.stuksNr = 345;     // 0x159
    EXPECT_EQ(Van(z), Hex("0C000000 00000000 03000000 09000000 E9030000 000000000000F03F 0000000000000000"
                          "0000000000000440 04000000 E107 59010000") +
                          std::string(32, '\0'));
}

TEST(KasRecordsTest, PreparationMethodGoldenBytes) {
    auto w = ztlib::LeegRecord<bereidingswijze>();
    std::memcpy(w.tekst, "Rood", 4);
    w.taal[0] = u'R';
    w.taal[1] = u'\u00e9';  // é, UTF-16LE E9 00
    w.toeslag = 0.5;
    w.vorige = 1;
    w.volgende = 2;
    w.eigenaar = 3;
    std::string verwacht = std::string("Rood") + std::string(38, '\0') + Hex("5200 E900") +
                           std::string(80, '\0') + Hex("000000000000E03F 01000000 02000000 03000000") +
                           std::string(28, '\0');
    EXPECT_EQ(Van(w), verwacht);
}

TEST(KasRecordsTest, TextFieldsAreCutPaddedAndReadBack) {
    auto ex2 = ztlib::LeegRecord<tv_kas_mut_ex2>();
    ex2.SetPostcode("1234AB");
    EXPECT_EQ(Van(ex2).substr(58, 8), "1234AB  ");
    EXPECT_EQ(ex2.GetPostcode(), "1234AB");
    ex2.SetPostcode("1234 AB XYZ");
    EXPECT_EQ(Van(ex2).substr(58, 8), "1234 AB ");

    auto ex3 = ztlib::LeegRecord<tv_kas_mut_ex3>();
    ex3.SetValutaSymbool("ABCDEFGHIJKL");  // 12: keeps 10, no terminator
    EXPECT_EQ(Van(ex3).substr(12, 10), "ABCDEFGHIJ");
    EXPECT_EQ(Van(ex3)[22], '\0');
    EXPECT_EQ(ex3.GetValutaSymbool(), "ABCDEFGHIJ");
    ex3.SetValutaSymbool("USD");
    EXPECT_EQ(Van(ex3).substr(12, 10), std::string("USD") + std::string(7, '\0'));

    auto t = ztlib::LeegRecord<tv_kas_tekst>();
    t.SetTekst(AnsiString(std::string(100, 'x')));
    EXPECT_EQ(t.GetTekst(), AnsiString(std::string(80, 'x')));
    t.SetTekst("kort");
    EXPECT_EQ(Van(t).substr(4), std::string("kort") + std::string(76, '\0'));

    auto d = ztlib::LeegRecord<tv_kas_bw_detail_rgl>();
    d.SetTekst(AnsiString(std::string(90, 'y')));
    EXPECT_EQ(Van(d).substr(16, 80), std::string(79, 'y') + '\0');
    EXPECT_EQ(d.GetTekst(), AnsiString(std::string(79, 'y')));
}

// The year is not stored: month 1 on a booking day above 360 belongs to the
// year after the booking year.
TEST(KasRecordsTest, DateRuleGivesTheYearFromTheBookingYear) {
    struct Geval {
        int dagNr;
        int dag, maand;
        int verwachtJaar;
        const char* reden;
    } gevallen[] = {
        {365, 1, 1, 2010, "after midnight on the last booking day of 2009"},
        {366, 1, 1, 2010, "the leap day slot"},
        {361, 1, 1, 2010, "just above 360"},
        {360, 1, 1, 2009, "360 itself is not above 360"},
        {1, 1, 1, 2009, "a plain 1 January"},
        {365, 31, 12, 2009, "December of the booking year"},
    };
    for (const auto& g : gevallen) {
        auto m = ztlib::LeegRecord<tv_kas_mut>();
        m.dagNr = g.dagNr;
        m.SetDatumTijd(EncodeDateTime(2000, g.maand, g.dag, 0, 30, 0, 0));
        EXPECT_EQ(static_cast<double>(m.GetDatumTijd(2009)),
                  static_cast<double>(EncodeDateTime(g.verwachtJaar, g.maand, g.dag, 0, 30, 0, 0)))
            << g.reden;
    }
    auto leeg = ztlib::LeegRecord<tv_kas_mut>();
    EXPECT_EQ(static_cast<double>(leeg.GetDatumTijd(2009)), 0.0) << "a zero record has no date";
}

TEST(KasRecordsTest, EmployeeNumberMustFitItsSixteenBits) {
    auto m = ztlib::LeegRecord<tv_kas_mut>();
    m.SetMedewerker(32767);
    EXPECT_EQ(Van(m).substr(58, 2), Hex("FF7F"));
    for (long fout : {32768L, 65536L, 70000L, -1L}) {
        EXPECT_THROW(m.SetMedewerker(fout), ztlib::EMRuntime) << fout;
        EXPECT_EQ(m.medewerker, 32767) << "a refused number leaves the field as it was";
    }
}

}  // namespace

namespace {

// The FashionCheque number is kept as a signed 64-bit integer, so a text
// that is no such number is refused instead of coming back as another card.
TEST(FashionChequeNummerTest, OnlyNumbersThatFitSixtyFourBits) {
    struct Geval {
        const char* nummer;
        bool goed;
        const char* reden;
    } gevallen[] = {
        {"0012345", true, "leading zeros are a number (they are not kept)"},
        {"9223372036854775807", true, "the largest 64-bit number"},
        {"-5", true, "a negative number, as an older record may give back"},
        {"", true, "empty clears the number"},
        {"9223372036854775808", false, "19 digits above the largest"},
        {"12AB", false, "not decimal"},
        {" 123", false, "a blank"},
        {"-", false, "a sign alone"},
        {"+12", false, "a plus sign"},
    };
    for (const auto& g : gevallen) {
        Devudo::t_BonRegel regel;
        if (g.goed) {
            EXPECT_NO_THROW(regel.SetFashionChequeKaartNr(g.nummer)) << g.reden;
            EXPECT_EQ(regel.GetFashionChequeKaartNr(), g.nummer) << g.reden;
        } else {
            regel.SetFashionChequeKaartNr("77");
            EXPECT_THROW(regel.SetFashionChequeKaartNr(g.nummer), ztlib::EMLogic) << g.reden;
            EXPECT_EQ(regel.GetFashionChequeKaartNr(), "77") << "a refused number leaves the line as it was";
        }
    }
}

}  // namespace

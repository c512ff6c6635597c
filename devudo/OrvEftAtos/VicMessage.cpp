#include "OrvEftAtos/VicMessage.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Zelto/text/Getallen.h"
#include "rtl/SysUtils.h"

namespace Dralo {

namespace {

using M = VicMessage;

// Sorted by field number: FindFieldDef bisects it.
const t_VeldDefinitie kVelden[] = {
    {2, "term_id", 2, 8, &M::term_id},
    {3, "vic_tx_amt", 3, 6, &M::vic_tx_amt},
    {4, "iep_tx_inc", 2, 4, &M::iep_tx_inc},
    {5, "lg_cust", 2, 1, &M::lg_cust},
    {6, "pdv_clct_info", 5, 1, &M::pdv_clct_info},
    {7, "pdv_clct_nr", 2, 4, &M::pdv_clct_nr},
    {8, "pdv_gen_tx_nb", 3, 8, &M::pdv_gen_tx_nb},
    {9, "pdv_state", 1, 32, &M::pdv_state},
    {10, "pur_bal", 3, 6, &M::pur_bal},
    {11, "card_id_disp", 0, 24, &M::card_id_disp},
    {12, "tx_type", 3, 2, &M::tx_type},
    {13, "sam_gen_tot", 3, 8, &M::sam_gen_tot},
    {16, "vic_card_ind", 2, 1, &M::vic_card_ind},
    {17, "vic_cmd_code", 3, 4, &M::vic_cmd_code},
    {18, "vic_config_clct_amt", 3, 8, &M::vic_config_clct_amt},
    {19, "pdv_state_mask", 1, 32, &M::pdv_state_mask},
    {20, "vic_to", 3, 4, &M::vic_to},
    {21, "vic_tx_id", 3, 8, &M::vic_tx_id},
    {22, "vic_msg_type", 1, 8, &M::vic_msg_type},
    {23, "curcy", 2, 4, &M::curcy},
    {25, "vic_cust_ind", 2, 1, &M::vic_cust_ind},
    {31, "vmc_type", 3, 6, &M::vmc_type},
    {36, "vic_data", 5, 0, &M::vic_data},
    {37, "vic_block_nr", 3, 2, &M::vic_block_nr},
    {38, "vic_more_block_ind", 2, 1, &M::vic_more_block_ind},
    {39, "vic_action_ind", 3, 2, &M::vic_action_ind},
    {44, "vic_file_name", 0, 12, &M::vic_file_name},
    {45, "pdv_journ_pct_full", 2, 2, &M::pdv_journ_pct_full},
    {125, "<tx>vic_tx_amt", 3, 6, &M::tx_vic_tx_amt},
    {126, "<tx>curcy", 2, 4, &M::tx_curcy},
    {131, "CCM_field", 5, 0, &M::CCM_field},
    {141, "Vic_pos_entry_mode", 2, 2, &M::Vic_pos_entry_mode},
    {142, "iso2_track", 3, 38, &M::iso2_track},
    {143, "operator_nr", 2, 4, &M::operator_nr},
    {144, "function_cc", 0, 2, &M::function_cc},
    {145, "ticket_data", 5, 0, &M::ticket_data},
    {146, "ecr_nr", 2, 2, &M::ecr_nr},
    {155, "application_info", 5, 0, &M::application_info},
    {156, "more_info_ind", 3, 2, &M::more_info_ind},
    {157, "counter_tab_pa", 5, 0, &M::counter_tab_pa},
    {159, "display_data", 5, 0, &M::display_data},
    {169, "additional_amount", 3, 6, &M::additional_amount},
    {170, "transaction_protocol", 3, 4, &M::transaction_protocol},
    {171, "vic_bit_map_application_id", 3, 32, &M::vic_bit_map_application_id},
    {172, "Transaction_identifier", 2, 8, &M::Transaction_identifier},
    {173, "Date_and_time", 6, 7, &M::Date_and_time},
    {174, "brand_id", 3, 4, &M::brand_id},
    {176, "cvm", 3, 4, &M::cvm},
    {177, "cvc2", 2, 4, &M::cvc2},
    {178, "brand_name", 4, 0, &M::brand_name},
    {179, "vic_version", 2, 2, &M::vic_version},
};

constexpr int kLaatsteVeld = 179;

int Bcd(unsigned char b) {
    return 10 * (b >> 4) + (b & 0x0F);
}

struct Resultaat {
    int code;
    const char* tekst[3];
};

// Windows-1252 texts; the row with code -1 holds the text of any other code.
const Resultaat kResultaten[] = {
    {0, {"Payment Accepted", "Betaling Akkoord", "Accord de paiement"}},
    {4001,
     {"Time-out customer\nNo card inserted", "Time-out klant\nGeen kaart ingebracht",
      "Time-out client\nPas de insertion de carte"}},
    {4002,
     {"Time-out customer\nNo validation", "Time-out klant\nGeen bevestiging",
      "Time-out client\nPas de confirmation"}},
    {4005, {"Balance too low", "Saldo ontoereikend", "Solde insuffisant"}},
    {4009,
     {"Terminal not ready (busy)\nUncertain transaction", "Terminal niet klaar (bezig)\nOnzekere transactie",
      "Terminal pas pr\xEAt (occup\xE9)\nTransaction incertain"}},
    {4011,
     {"Time-out customer on card reading retry", "Time-out klant op kaart herlezen",
      "Time-out client sur relecture carte"}},
    {5001, {"Technical problem", "Technisch probleem", "Probl\xE8me technique"}},
    {5002,
     {"Transaction refused by the host", "Transactie geweigerd door de host",
      "Transaction refus\xE9"
      "e par le host"}},
    {5003, {"Duplicate transaction", "Dubbele transactie", "Double transaction"}},
    {5004,
     {"Technical problem on host", "Technisch probleem op de host", "Probl\xE8me technique sur le host"}},
    {5006, {"Stop customer", "Stop klant", "Stop client"}},
    {5009,
     {"Transaction refused by the terminal", "Transactie geweigerd door terminal",
      "Transaction refus\xE9"
      "e par le terminal"}},
    {5010, {"Communication problem", "Communicatieprobleem", "Probl\xE8me de communication"}},
    {5012, {"Balance too low", "Saldo ontoereikend", "Solde insuffisant"}},
    {5013,
     {"Transaction refused by the terminal", "Transactie geweigerd door terminal",
      "Transaction refus\xE9"
      "e par le terminal"}},
    {5014,
     {"Transaction refused by the card", "Transactie geweigerd door de kaart",
      "Transaction refus\xE9"
      "e par la carte"}},
    {-1, {"Technical problem", "Technisch probleem", "Probl\xE8me technique"}},
};

// Brands by bit, bit 0 being bit 0x01 of byte 15; "" where no brand is named.
const char* const kMerken[64] = {
    "bancontact/mca",
    "maestro",
    "proton (load)",
    "proton",
    "visa",
    "eurocard/mastercard",
    "amex",
    "diners",
    "jcb",
    "national company",
    "international company",
    "fnac",
    "smart shopper",
    "m-banxafe",
    "visa electron",
    "cirrus",
    "visa cash",
    "clip",
    "aurora",
    "",
    "",
    "sis bpa application",
    "eloyse application",
    "pass credit",
    "pass cash",
    "pass",
    "pass promo 1",
    "pass promo 2",
    "tina",
    "eic",
    "exxon",
    "cora xenta",
    "pass promo 3",
    "pass promo 4",
    "pass promo 5",
    "pass promo 6",
    "pass promo 7",
    "pass promo 8",
    "pass promo 9",
    "pass promo 10",
    "pass promo 11",
    "pass promo 12",
    "pass promo 13",
    "pass promo 14",
    "pass promo 15",
    "pass promo 16",
    "Visa VPAY",
    "EZSwitch",
    "Chipknip",
    "BANK",
    "GIRO",
    "EPWS",
    "Comfort card (CMFC)",
    "Prime line (PRLI)",
    "Carwash",
    "E-voucher",
    "Loyalty card",
    "pay fair",
    "sodexo e-pass",
    "edenred",
    "",
    "",
    "bc/mc emv",
    "",
};

void PutBigEndian(t_Bytes& out, uint64_t value, int count) {
    for (int i = count - 1; i >= 0; --i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
}

}  // namespace

bool VicMessage::HasField(int nr) const {
    return nr >= 1 && static_cast<size_t>(nr) <= Bitmap.size() && Bitmap[static_cast<size_t>(nr - 1)];
}

const t_VeldDefinitie* FindFieldDef(int veldNr) {
    auto it = std::lower_bound(std::begin(kVelden), std::end(kVelden), veldNr,
                               [](const t_VeldDefinitie& d, int nr) { return d.VeldNr < nr; });
    return it != std::end(kVelden) && it->VeldNr == veldNr ? &*it : nullptr;
}

int64_t BcdToInt(const unsigned char* bytes, int count) {
    int64_t value = 0;
    for (int i = 0; i < count; ++i) value = value * 100 + Bcd(bytes[i]);
    return value;
}

int64_t BinToInt(const unsigned char* bytes, int count) {
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) value = (value << 8) | bytes[i];
    return static_cast<int64_t>(value);
}

const unsigned char* ParsePacket::Neem(int count) {
    if (count > static_cast<int>(m_Data.size()) - m_Pos) throw EVic("Bericht te kort");
    const unsigned char* p = m_Data.data() + m_Pos;
    m_Pos += count;
    return p;
}

VicMessage ParsePacket::Parse(const t_Bytes& data) {
    m_Message = VicMessage();
    m_Data = data;
    m_Pos = 0;
    // The version and the code take four bytes.
    if (m_Data.size() < 4) throw EVic("Bericht te kort");
    if (m_Data[0] != 1 || m_Data[1] != 7) throw EVic("Niet ondersteunde protocol versie.");
    m_Message.Code = AnsiString(reinterpret_cast<const char*>(m_Data.data() + 2), 2);
    m_Pos = 4;
    for (;;) {
        const unsigned char* block = Neem(8);
        for (int i = 0; i < 64; ++i) m_Message.Bitmap.push_back((block[i / 8] & (0x80 >> (i % 8))) != 0);
        if (!(block[0] & 0x80)) break;
    }
    for (size_t j = 0; j < m_Message.Bitmap.size(); ++j) {
        if (!m_Message.Bitmap[j]) continue;
        const int nr = static_cast<int>(j) + 1;
        if (nr > kLaatsteVeld) break;
        if (nr % 64 == 1) continue;
        DecodeerVeld(nr);
    }
    return m_Message;
}

void ParsePacket::DecodeerVeld(int veldNr) {
    const t_VeldDefinitie* def = FindFieldDef(veldNr);
    if (!def) throw EVic("Onbekend veld in bericht. Veldnr " + IntToStr(veldNr));
    VicMessage& m = m_Message;
    auto zetGetal = [&](int64_t value) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(m.*member)>;
                if constexpr (std::is_integral_v<T>) m.*member = static_cast<T>(value);
            },
            def->Doel);
    };
    switch (def->Type) {
        case 0: {
            const unsigned char* p = Neem(def->Lengte);
            m.*std::get<AnsiString M::*>(def->Doel) =
                AnsiString(reinterpret_cast<const char*>(p), def->Lengte);
            break;
        }
        case 1: {
            const unsigned char* p = Neem((def->Lengte + 7) / 8);
            t_Bits& bits = m.*std::get<t_Bits M::*>(def->Doel);
            bits.clear();
            for (int i = 0; i < def->Lengte; ++i) bits.push_back((p[i / 8] & (0x80 >> (i % 8))) != 0);
            break;
        }
        case 2: {
            const int n = (def->Lengte + 1) / 2;
            zetGetal(BcdToInt(Neem(n), n));
            break;
        }
        case 3: {
            const int n = (def->Lengte + 1) / 2;
            const unsigned char* p = Neem(n);
            if (def->Lengte >= 17)
                m.*std::get<t_Bytes M::*>(def->Doel) = t_Bytes(p, p + n);
            else
                zetGetal(BinToInt(p, n));
            break;
        }
        case 4: {
            const int n = Bcd(*Neem(1));
            const unsigned char* p = Neem(n);
            m.*std::get<AnsiString M::*>(def->Doel) = AnsiString(reinterpret_cast<const char*>(p), n);
            break;
        }
        case 5: {
            const unsigned char* c = Neem(2);
            const int n = Bcd(c[0]) * 100 + Bcd(c[1]);
            const unsigned char* p = Neem(n);
            m.*std::get<t_Bytes M::*>(def->Doel) = t_Bytes(p, p + n);
            break;
        }
        case 6: {
            const unsigned char* p = Neem(7);
            TDateTime datum, tijd;
            const int jaar = Bcd(p[0]) * 100 + Bcd(p[1]);
            // An impossible date or time (30 February, hour 25) gives 0.
            if (jaar <= 9999 &&
                TryEncodeDate(static_cast<Word>(jaar), static_cast<Word>(Bcd(p[2])),
                              static_cast<Word>(Bcd(p[3])), datum) &&
                TryEncodeTime(static_cast<Word>(Bcd(p[4])), static_cast<Word>(Bcd(p[5])),
                              static_cast<Word>(Bcd(p[6])), 0, tijd))
                m.*std::get<TDateTime M::*>(def->Doel) = TDateTime(datum.Val + tijd.Val);
            else
                m.*std::get<TDateTime M::*>(def->Doel) = TDateTime(0.0);
            break;
        }
        default:
            break;
    }
}

t_Bytes MakeBitmap(const t_VeldNrs& velden) {
    const int hoogste = velden.empty() ? 0 : *velden.rbegin();
    const int blokken = (hoogste + 63) / 64;
    t_Bytes bitmap(static_cast<size_t>(blokken) * 8, 0);
    for (int b = 0; b + 1 < blokken; ++b) bitmap[static_cast<size_t>(b) * 8] = 0x80;
    for (int n : velden) {
        if (n < 1) continue;
        bitmap[static_cast<size_t>(n - 1) / 8] |= static_cast<unsigned char>(0x80 >> ((n - 1) % 8));
    }
    return bitmap;
}

t_Bytes MakePaymentRequest(double amount, int transactionId) {
    // Rounded to cents first, so 1.005 is 101 cents as on the receipt.
    const double centen = std::isfinite(amount) ? rondaf(std::fabs(amount), 2) * 100 : -1;
    if (!(centen >= 0 && centen <= 16777215.0)) throw ERangeError("Bedrag past niet in het betaalverzoek");
    const uint32_t bedrag = static_cast<uint32_t>(std::llround(centen));

    t_Bytes msg = {1, 7, 'V', 'D'};
    const t_Bytes bitmap = MakeBitmap({3, 11, 12, 16, 20, 21, 23, 25, 143, 144, 179});
    msg.insert(msg.end(), bitmap.begin(), bitmap.end());
    PutBigEndian(msg, bedrag, 3);                                // 3 vic_tx_amt
    msg.insert(msg.end(), 24, ' ');                              // 11 card_id_disp
    msg.push_back(0x04);                                         // 12 tx_type
    msg.push_back(0x01);                                         // 16 vic_card_ind
    PutBigEndian(msg, 30, 2);                                    // 20 vic_to
    PutBigEndian(msg, static_cast<uint32_t>(transactionId), 4);  // 21 vic_tx_id
    msg.push_back(0x09);                                         // 23 curcy: BCD 0978, the euro
    msg.push_back(0x78);
    msg.push_back(0x01);  // 25 vic_cust_ind
    msg.push_back(0x00);  // 143 operator_nr: BCD 0001
    msg.push_back(0x01);
    const char* functie = amount < 0 ? "11" : "  ";  // 144 function_cc: "11" is a refund
    msg.push_back(static_cast<unsigned char>(functie[0]));
    msg.push_back(static_cast<unsigned char>(functie[1]));
    msg.push_back(0x11);  // 179 vic_version: BCD 11
    return msg;
}

t_Bytes MakeStatusRequest() {
    t_Bytes msg = {1, 7, 'V', 'C'};
    const t_Bytes bitmap = MakeBitmap({31});
    msg.insert(msg.end(), bitmap.begin(), bitmap.end());
    msg.insert(msg.end(), 3, 0);  // 31 vmc_type
    return msg;
}

AnsiString ResultText(int language, int resultCode) {
    if (language < 0 || language > 2) language = 0;
    const Resultaat* r = std::begin(kResultaten);
    while (r->code != -1 && r->code != resultCode) ++r;
    char code[24];
    std::snprintf(code, sizeof code, "\n(%04d)", resultCode);
    return AnsiString(r->tekst[language]) + code;
}

AnsiString BrandName(const t_Bytes& bitmapApplicationId) {
    for (int bit = 0; bit < 64; ++bit) {
        const size_t byte = 15 - static_cast<size_t>(bit / 8);
        if (byte >= bitmapApplicationId.size()) continue;
        if (!(bitmapApplicationId[byte] & (1 << (bit % 8)))) continue;
        if (*kMerken[bit]) return kMerken[bit];
    }
    return "";
}

}  // namespace Dralo

#pragma once
// VIC messages: the application messages exchanged with the card payment
// terminal, each the payload of one KISS frame. Protocol version 1.07.
//
//   0  version 1, 7
//   2  message code, two letters ("VD", "VC", "PD", "PE", "PS")
//   4  bitmap, blocks of 8 bytes
//   .. the fields present, in ascending field number
//
// Bitmap bit j (most significant bit of the first byte is bit 0) marks field
// j + 1. The first bit of each block (fields 1, 65, 129) carries no field: it
// says another block follows. Fields above 179 end decoding.
#include <cstdint>
#include <set>
#include <variant>
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace Dralo {

RTL_EXCEPTION_CLASS(EVic, Exception);

using t_Bytes = std::vector<unsigned char>;
using t_Bits = std::vector<bool>;
using t_VeldNrs = std::set<int>;

// A decoded message: one member per field the format knows, named after the
// field; members of absent fields keep their empty value.
struct VicMessage {
    AnsiString Code;  // two characters
    t_Bits Bitmap;    // 64 bits per block, in wire order

    int32_t term_id = 0;                 // 2
    int32_t vic_tx_amt = 0;              // 3, cents
    int16_t iep_tx_inc = 0;              // 4, result code
    int8_t lg_cust = 0;                  // 5
    t_Bytes pdv_clct_info;               // 6
    int16_t pdv_clct_nr = 0;             // 7
    int32_t pdv_gen_tx_nb = 0;           // 8
    t_Bits pdv_state;                    // 9
    int32_t pur_bal = 0;                 // 10
    AnsiString card_id_disp;             // 11
    int8_t tx_type = 0;                  // 12
    int32_t sam_gen_tot = 0;             // 13
    int8_t vic_card_ind = 0;             // 16
    int16_t vic_cmd_code = 0;            // 17
    int32_t vic_config_clct_amt = 0;     // 18
    t_Bits pdv_state_mask;               // 19
    int16_t vic_to = 0;                  // 20
    int32_t vic_tx_id = 0;               // 21
    t_Bits vic_msg_type;                 // 22
    int16_t curcy = 0;                   // 23
    int8_t vic_cust_ind = 0;             // 25
    int32_t vmc_type = 0;                // 31
    t_Bytes vic_data;                    // 36
    int8_t vic_block_nr = 0;             // 37
    int8_t vic_more_block_ind = 0;       // 38
    int8_t vic_action_ind = 0;           // 39
    AnsiString vic_file_name;            // 44
    int8_t pdv_journ_pct_full = 0;       // 45
    int32_t tx_vic_tx_amt = 0;           // 125, <tx>vic_tx_amt
    int16_t tx_curcy = 0;                // 126, <tx>curcy
    t_Bytes CCM_field;                   // 131
    int8_t Vic_pos_entry_mode = 0;       // 141
    t_Bytes iso2_track;                  // 142
    int16_t operator_nr = 0;             // 143
    AnsiString function_cc;              // 144
    t_Bytes ticket_data;                 // 145
    int8_t ecr_nr = 0;                   // 146
    t_Bytes application_info;            // 155
    int8_t more_info_ind = 0;            // 156
    t_Bytes counter_tab_pa;              // 157
    t_Bytes display_data;                // 159
    int32_t additional_amount = 0;       // 169
    int16_t transaction_protocol = 0;    // 170
    t_Bytes vic_bit_map_application_id;  // 171
    int32_t Transaction_identifier = 0;  // 172
    TDateTime Date_and_time;             // 173
    int16_t brand_id = 0;                // 174
    int16_t cvm = 0;                     // 176
    int16_t cvc2 = 0;                    // 177
    AnsiString brand_name;               // 178
    int8_t vic_version = 0;              // 179

    // True when the bitmap holds bit `nr` - 1 and it is set.
    bool HasField(int nr) const;
};

// One row of the field table. Types: 0 characters, 1 bit string, 2 packed
// BCD, 3 unsigned big-endian (the length counts hex digits), 4 BCD count byte
// and characters, 5 two BCD count bytes and bytes, 6 date and time in BCD.
struct t_VeldDefinitie {
    using t_Doel = std::variant<AnsiString VicMessage::*, t_Bits VicMessage::*, t_Bytes VicMessage::*,
                                int8_t VicMessage::*, int16_t VicMessage::*, int32_t VicMessage::*,
                                int64_t VicMessage::*, TDateTime VicMessage::*>;
    int VeldNr;
    const char* Naam;
    int Type;
    int Lengte;
    t_Doel Doel;
};

// The table row of a field, or nullptr when the format has none.
const t_VeldDefinitie* FindFieldDef(int veldNr);

class ParsePacket {
public:
    // Raises EVic "Bericht te kort", "Niet ondersteunde protocol versie." or
    // "Onbekend veld in bericht. Veldnr N"; nothing partly decoded escapes.
    VicMessage Parse(const t_Bytes& data);

private:
    const unsigned char* Neem(int count);
    void DecodeerVeld(int veldNr);

    t_Bytes m_Data;
    VicMessage m_Message;
    int m_Pos = 0;
};

// The bitmap of a set of field numbers (1 and up).
t_Bytes MakeBitmap(const t_VeldNrs& velden);
int64_t BcdToInt(const unsigned char* bytes, int count);
int64_t BinToInt(const unsigned char* bytes, int count);

// The payment request "VD" (71 bytes); a negative amount is a refund. The
// amount is rounded to cents; one above 167 772,15 raises ERangeError.
t_Bytes MakePaymentRequest(double amount, int transactionId);
// The status request "VC" (15 bytes), also used to cancel.
t_Bytes MakeStatusRequest();

// The text of a result code in English (0), Dutch (1) or French (2), then a
// line break and the code as "(%04d)". Another language index gives English.
AnsiString ResultText(int language, int resultCode);
// The brand of the first named card application set in the last 8 of the 16
// bytes of field 171; missing bytes count as 0.
AnsiString BrandName(const t_Bytes& bitmapApplicationId);

}  // namespace Dralo

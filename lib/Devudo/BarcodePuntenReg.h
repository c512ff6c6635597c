#pragma once
// Points from ticket machines saved on savings cards. A ticket's 14-digit
// barcode names its machine (positions 1-3), a code (4-7), the ticket number
// (8-10) and its points (11-14); a savings card's barcode is "krt" and six
// digits.
//
// Files (record files of the administration folder, no year suffix, named
// by c_NaamBarcpuntHfd, c_NaamBarcpuntSub and c_NaamSpaarkaart):
//   "machh" + machine as %03ld: header record per ticket number (record =
//       ticket number + 1) with the ends of the chain of its registrations;
//   "machs" + machine as %03ld: the registrations; record 1 heads the free
//       list;
//   "spaarkrt": the points balance per card (record = card number).
// A record never written reads as zero: an empty chain, a balance of 0.
//
// Writers take the named lock "barcpreg": a ticket is registered once, and
// only while the lock is held, so two workstations cannot both register (and
// award) one ticket. The class keeps no state; each operation opens and
// closes the files it needs.
#include <cstddef>
#include <cstdint>

#include "Devudo/KasBestanden.h"
#include "Zelto/articles/Keten.h"
#include "Zelto/storage/RecordCache.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

namespace Devudo {

#pragma pack(push, 1)
struct barcpunt_hfd_strukt {
    int32_t Eerste;
    int32_t Laatste;
    uint8_t Reserve[24];

    static constexpr std::size_t kStoredSize = 32;
    static int ReservedRecs() { return 0; }
    int32_t GetEerste(int) const { return Eerste; }
    int32_t GetLaatste(int) const { return Laatste; }
    void SetEerste(int, int32_t v) { Eerste = v; }
    void SetLaatste(int, int32_t v) { Laatste = v; }
};

struct barcpunt_sub_strukt : ztlib::GekoppeldRecord<barcpunt_sub_strukt> {
    int32_t vorige;
    int32_t volgende;  // also the free list
    int32_t Receipt;
    int32_t Code;
    int32_t TicketAantal;
    int32_t KaartNr;
    int32_t Waarde2;
    int32_t Waarde3;
    uint16_t Jaar;
    uint16_t Maand;
    uint16_t Dag;
    uint16_t Uur;
    uint16_t Minuut;
    uint16_t Seconde;
    uint8_t Reserve[40];

    static constexpr std::size_t kStoredSize = 84;
    static int ReservedRecs() { return 1; }
};

struct spaarkaart_strukt {
    int32_t Punten;

    static constexpr std::size_t kStoredSize = 4;
};
#pragma pack(pop)
static_assert(sizeof(barcpunt_hfd_strukt) == 32);
static_assert(sizeof(barcpunt_sub_strukt) == 84);
static_assert(offsetof(barcpunt_sub_strukt, KaartNr) == 20 && offsetof(barcpunt_sub_strukt, Jaar) == 32 &&
              offsetof(barcpunt_sub_strukt, Seconde) == 42 && offsetof(barcpunt_sub_strukt, Reserve) == 44);
static_assert(sizeof(spaarkaart_strukt) == 4);

using t_FileBarcpuntHfd = ztlib::RecordCache<barcpunt_hfd_strukt>;
using t_FileBarcpuntSub = ztlib::RecordCache<barcpunt_sub_strukt>;
using t_FileSpaarkaart = ztlib::RecordCache<spaarkaart_strukt>;

class clBarcodePuntenReg {
public:
    struct stData {
        long MachineNr = 0;
        long Receipt = 0;
        long Code = 0;
        long TicketAantal = 0;
        long KaartNr = 0;
        long Waarde2 = 0;
        long Waarde3 = 0;
        TDateTime Datum = 0.0;  // date of processing
        TDateTime Tijd = 0.0;   // time of processing, whole seconds
    };

    clBarcodePuntenReg() = default;
    ~clBarcodePuntenReg() = default;

    // The named lock "barcpreg", waiting in its dialog; false when not
    // obtained.
    bool Lock();
    bool Unlock();

    // The text without surrounding blanks is 14 characters long.
    bool BarcodeOk(const AnsiString& barcode) const;
    // The four parts of a ticket; a part that is no number reads as 0. False,
    // the outputs unchanged, for a text that is no ticket.
    bool SplitsBarcode(const AnsiString& barcode, long& machineNr, long& code, long& receipt,
                       long& ticketAantal) const;
    void GetFileNames(long machineNr, AnsiString& hfd, AnsiString& sub) const;

    // True when the ticket is registered: data holds its first registration.
    // data is reset first and holds the barcode's parts even when false.
    bool GetBarcodeData(const AnsiString& barcode, stData& data);
    // Registers the ticket for the card under the lock "barcpreg". False,
    // nothing written, for a text that is no ticket, a ticket that is
    // registered already and a lock that was not obtained.
    bool SaveBarcodeData(const AnsiString& barcode, long kaartNr, long waarde2, long waarde3, TDateTime datum,
                         TDateTime tijd);

    // 0 for a card number below 1.
    long GetSpaarKaartPunten(long kaartNr);
    // Adds punten to the card's balance under the lock "barcpreg"; false,
    // nothing written, for a card number below 1 or a lock not obtained.
    bool ChangeSpaarKaartPunten(long kaartNr, long punten);
    // The card number of a savings-card barcode ("krt" and six characters,
    // any case), 0 for any other text.
    long GetKaartNr(const AnsiString& barcode) const;

private:
    // The first registration of the ticket in the machine's files.
    bool Zoek(t_FileBarcpuntHfd& hfd, t_FileBarcpuntSub& sub, stData& data);
};

}  // namespace Devudo

#pragma once
// Workstation identity. Every PC working on the administrations of one basis
// folder is a numbered workstation, recognised by the MAC address of its
// network adapter in the table "<basis>\tty\tty.def" (record number =
// workstation number). On a terminal server each user gets a pseudo address
// from the user list "tmusers.def" beside the table.
//
// The MAC addresses are those of the physical network interfaces, in the
// order of their interface index. The environment variable
// ORVANE_MAC_ADDRESSES (addresses of 12 hexadecimal digits, colons allowed,
// separated by commas or blanks) overrides them, for machines whose only
// interfaces are virtual ones; a value without any valid address ("none")
// means no adapter.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rtl/AnsiString.h"

class TStrings;

namespace ztlib {

#pragma pack(push, 1)
struct DOS_tty_poort {
    int32_t baud;
    int16_t databits;
    int16_t stopbits;
    int16_t pariteit;
};

// One record of tty.def; a first mac byte of zero marks a free slot.
struct DOS_tty_strukt {
    char mac[13];   // 12 capital hexadecimal digits and a zero byte
    char naam[11];  // up to 10 characters and a zero byte
    DOS_tty_poort poorten[4];
    int16_t extra1;
    int16_t extra2;
};
#pragma pack(pop)

static_assert(sizeof(DOS_tty_poort) == 10);
static_assert(sizeof(DOS_tty_strukt) == 68);
static_assert(offsetof(DOS_tty_strukt, naam) == 13);
static_assert(offsetof(DOS_tty_strukt, poorten) == 24);
static_assert(offsetof(DOS_tty_strukt, extra1) == 64);
static_assert(offsetof(DOS_tty_strukt, extra2) == 66);

// This workstation's number: 995 for "ZeltoFB", 997 for "ZeltoKS", 1 for
// "PvZadir", 1 when there is no network adapter; otherwise the first record
// whose address is one of this machine's. EMRNoTty when none is.
int GetTtyNr();
// The number recorded for an address; EMRNoTty when none, or when the text is
// not 12 characters after trimming. Text compares without regard to case.
int GetTtyNr(uint64_t mac);
int GetTtyNr(const AnsiString& mac);
// The address recorded for a number.
uint64_t TtyToMac(int nr);

// Registers this machine in the lowest free slot under name (10 characters
// kept). Two workstations registering at once never get the same slot.
bool TtyToevoegen(const AnsiString& name);
void TtyWijzigen(int nr, const AnsiString& name);
// Frees the slot; on a terminal server also the user's line of the user list.
void TtyVerwijderen(int nr);
AnsiString TtyNaam(int nr);
// "<nr> - <name>" for every registered workstation.
void TtyNrsNamen(TStrings* list);

// The first adapter's address (first byte most significant), or the user's
// pseudo address on a terminal server; 0 when there is no adapter.
uint64_t GetMacAddress();
// Every adapter's address as 12 capital hexadecimal digits, or the one
// pseudo address on a terminal server. The list is cleared first.
void GetMacAddresses(std::vector<AnsiString>& list);
// The machine value "TerminalServer" of the product; never for ZeltoQ.
bool TerminalServerMode();
// The account name of the process, trimmed and in lower case.
AnsiString GetWinUserName();

}  // namespace ztlib

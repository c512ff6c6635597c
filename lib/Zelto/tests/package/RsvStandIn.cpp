// A stand-in of the room reservation package for the tests of its link: each
// window entry notes its name and arguments instead of showing a window, and
// can be told to fail. The test keeps the library loaded, so the notes
// survive the link's own load and unload.
#include <cstdint>
#include <stdexcept>
#include <string>

namespace {
std::string g_Entry;
const void* g_Owner = nullptr;
int32_t g_Jaar = -1;
int32_t g_Nr = -1;
bool g_Faal = false;

void Noteer(const char* entry, const void* owner) {
    g_Entry = entry;
    g_Owner = owner;
    if (g_Faal) throw std::runtime_error("het venster faalt");
}
}  // namespace

extern "C" {

void ExternRsvDlgReserveringsOverzicht(void* owner) {
    Noteer("Overzicht", owner);
}
void ExternRsvDlgReserveringsIncheck(void* owner, int32_t jaar, int32_t nr) {
    g_Jaar = jaar;
    g_Nr = nr;
    Noteer("Incheck", owner);
}
void ExternRsvDlgKamer(void* owner) {
    Noteer("Kamer", owner);
}
void ExternRsvDlgKamerType(void* owner) {
    Noteer("KamerType", owner);
}
void ExternRsvDlgTariefSoort(void* owner) {
    Noteer("TariefSoort", owner);
}
void ExternRsvDlgPeriode(void* owner) {
    Noteer("Periode", owner);
}

// For the test.
const char* RsvStandInEntry() {
    return g_Entry.c_str();
}
const void* RsvStandInOwner() {
    return g_Owner;
}
int32_t RsvStandInJaar() {
    return g_Jaar;
}
int32_t RsvStandInNr() {
    return g_Nr;
}
void RsvStandInFaal(bool faal) {
    g_Faal = faal;
}
void RsvStandInWis() {
    g_Entry.clear();
    g_Owner = nullptr;
    g_Jaar = g_Nr = -1;
}
}

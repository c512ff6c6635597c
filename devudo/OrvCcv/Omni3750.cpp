#include "OrvCcv/Omni3750.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Zelto/text/Getallen.h"

namespace {
constexpr int MaxVerzendingen = 4;
constexpr double MaxBedrag = 99999.99;

bool GeldigeLengte(size_t n) {
    return n == 25 || n == 27;
}
}  // namespace

AnsiString OmniComm::MaakBetaalBericht(double amount) {
    const double bedrag = rondaf(amount, 2);
    if (!(bedrag > 0) || bedrag > MaxBedrag) return "";
    char centen[32];
    std::snprintf(centen, sizeof centen, "%011.0lf", bedrag * 100);
    std::string bericht = "00C1";
    bericht += "00000000";
    bericht += "1";
    bericht += centen;
    bericht += std::string(20, ' ');
    bericht += "000001";
    bericht += "00";
    bericht += "00501EUR";
    return AnsiString(bericht);
}

bool OmniComm::Open(int port) {
    return ComPortEB::Open(port, 9600, 7, 2, 0, 0, false);
}

uint8_t OmniComm::Lrc(const char* data, int count) {
    uint8_t lrc = 0;
    for (int i = 0; i < count; ++i) lrc ^= static_cast<uint8_t>(data[i]);
    return lrc;
}

int OmniComm::Verstuur(const char* data, int length) {
    std::string frame;
    frame += STX;
    frame.append(data, static_cast<size_t>(length));
    frame += ETX;
    frame += static_cast<char>(Lrc(frame.data() + 1, length + 1));
    for (int verzending = 0; verzending < MaxVerzendingen; ++verzending) {
        Write(frame.data(), static_cast<int>(frame.size()));
        char antwoord = 0;
        if (Read(&antwoord, 1) == 0) return GeenAntwoord;
        if (antwoord == ACK) return Geaccepteerd;
        if (antwoord != NAK) return Afgewezen;
    }
    return Afgewezen;
}

int OmniComm::Ontvang(std::unique_ptr<char[]>& data, int& length) {
    enum { VoorStx, InData, Controle } toestand = VoorStx;
    std::string verzameld;
    verzameld.reserve(64);
    for (;;) {
        char blok[10];
        const int n = Read(blok, sizeof blok);
        if (n == 0) return NietsOntvangen;
        if (blok[0] == ENQ) Write(&ACK, 1);
        for (int i = 0; i < n; ++i) {
            const char c = blok[i];
            if (toestand == VoorStx) {
                if (c == STX) toestand = InData;
            } else if (toestand == InData) {
                if (c == ETX)
                    toestand = Controle;
                else
                    verzameld += c;
            } else {
                const uint8_t verwacht =
                    static_cast<uint8_t>(Lrc(verzameld.data(), static_cast<int>(verzameld.size())) ^ ETX);
                if (static_cast<uint8_t>(c) == verwacht && GeldigeLengte(verzameld.size())) {
                    Write(&ACK, 1);
                    length = static_cast<int>(verzameld.size());
                    data.reset(new char[verzameld.size()]);
                    std::memcpy(data.get(), verzameld.data(), verzameld.size());
                    return Geaccepteerd;
                }
                Write(&NAK, 1);
                verzameld.clear();
                toestand = VoorStx;
                break;
            }
        }
    }
}

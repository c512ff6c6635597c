#include "opslag_fuzz.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "Zelto/admin/Administratie.h"
#include "Zelto/storage/BlobFile.h"
#include "Zelto/storage/DagIndex.h"
#include "Zelto/storage/RecordCache.h"
#include "Zelto/storage/TekstLijst.h"
#include "forms/ComCtrls.h"
#include "rtl/Classes.h"
#include "rtl/Exception.h"
#include "system/Paths.h"
#include "testsupport/LinkedRecords.h"

namespace opslagfuzz {

namespace {

// A record with previous and next links and a key, record 1 the free list.
using Schakel = zstoragetest::Schakel;

std::string Native(const char* name) {
    return sys::NativePath(ztlib::Administratie::Object()->Pad() + "\\" + name);
}

void Schrijf(const char* name, const std::string& bytes) {
    std::ofstream(Native(name), std::ios::binary | std::ios::trunc) << bytes;
}

// Stops the process at once: the fuzzer reports it as a finding.
void Eis(bool ok) {
    if (!ok) std::abort();
}

void Blob(const std::string& bytes, uint8_t p) {
    Schrijf("fz.blb", bytes);
    ztlib::BlobFile f("fz.blb", 32 + (p & 63));
    const int32_t count = std::min(f.GetAantal(), 8);
    for (int32_t nr = 2; nr <= count; ++nr) {
        try {
            const long g = f.Grote(nr);
            if (g >= 0 && g <= (1 << 20)) {
                // Guard bytes behind the blob's length show an overrun.
                std::vector<uint8_t> buffer(static_cast<size_t>(g) + 16, 0xA5);
                f.Inlezen(nr, buffer.data());
                for (size_t i = static_cast<size_t>(g); i < buffer.size(); ++i) Eis(buffer[i] == 0xA5);
                TMemoryStream stream;
                f.Inlezen(nr, &stream);
                Eis(stream.GetSize() <= g);
                f.Export(nr, Native("fz.out").c_str(), [](int pc) { Eis(pc >= 0 && pc <= 100); });
            }
            if (p & 1)
                f.Verwijder(nr);
            else
                f.Vervang(nr, bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), p)));
        } catch (const Exception&) {
        }
    }
    const long b = f.Nieuw(bytes.data(), static_cast<int>(std::min<size_t>(bytes.size(), 3u * p)));
    Eis(b > 1);
}

void Tekst(const std::string& bytes, uint8_t p) {
    Schrijf("fz.tkt", bytes);
    const long count = static_cast<long>(bytes.size() / sizeof(ztlib::DOS_tkst_dsk_strukt));
    for (long start : {2L, 3L, static_cast<long>(p) % (count + 2)}) {
        try {
            std::vector<AnsiString> lines;
            ztlib::LeesTekstLijst("fz.tkt", start, lines);
            ztlib::LeesTekstLijstHtml("fz.tkt", start, lines);
            TStringList list;
            ztlib::LeesTekstLijst("fz.tkt", start, &list);
            TRichEdit edit(nullptr);
            ztlib::LeesTekstLijst("fz.tkt", start, &edit);
            if (p & 2) ztlib::SchrijfTekstLijst("fz.tkt", start, &edit, 1);
            ztlib::SchrijfTekstLijst("fz.tkt", start, std::vector<AnsiString>{std::string(p, 'x')}, 1);
            if (p & 4) ztlib::LeegTekstLijst("fz.tkt", start);
        } catch (const Exception&) {
        }
    }
}

void Keten(const std::string& bytes, uint8_t p) {
    Schrijf("fz.dat", bytes);
    {
        ztlib::RecordCache<Schakel> c("fz.dat", ztlib::NONE, false, false);
        const int32_t start = 2 + (p & 3);
        try {
            c.Zoek(0, start, static_cast<int32_t>(p));
            int32_t eerste = start, laatste = (p & 8) ? -1 : start;
            const int32_t nr = c.GetFreeRecord();
            Schakel s{0, 0, p};
            c.Store(nr, s);
            if (p & 16)
                c.VoegTussenKetting(nr, 0, eerste, laatste);
            else
                c.VoegAchterKetting(nr, 0, eerste, laatste);
            c.NeemUitKetting(nr, 0, eerste, laatste);
            c.VerwijderKetting(0, eerste, laatste);
        } catch (const Exception&) {
        }
        c.CloseAll();
    }
    // The day index over the same bytes: day pointers first, entries after.
    const size_t half = (bytes.size() / 2) / 8 * 8;
    Schrijf("fz24.pnt", bytes.substr(0, half));
    Schrijf("fz24.lst", bytes.substr(half));
    try {
        ztlib::DagJaarNrLijst index("fz");
        const TDateTime dag = EncodeDate(2024, 1, 1) + (p % 366);
        std::vector<ztlib::JaarNr> keys;
        index.Opvragen(dag, keys);
        index.Toevoegen(dag, ztlib::JaarNr(24, p));
        index.Verwijderen(dag, ztlib::JaarNr(24, p / 2));
        index.Opvragen(dag, keys);
    } catch (const Exception&) {
    }
}

}  // namespace

void Opzet(const std::string& folder) {
    std::filesystem::create_directories(folder + "/zelto/Admin001");
    sys::SetDriveRoot('C', folder);
    ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 1);
}

void Invoer(const uint8_t* data, size_t size) {
    if (size < 2) return;
    const std::string bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    try {
        switch (data[0] % 3) {
            case 0:
                Blob(bytes, data[1]);
                break;
            case 1:
                Tekst(bytes, data[1]);
                break;
            default:
                Keten(bytes, data[1]);
                break;
        }
    } catch (const Exception&) {
        // Damage found while opening: the expected answer.
    }
}

}  // namespace opslagfuzz

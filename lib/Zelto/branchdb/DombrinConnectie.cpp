#include "Zelto/branchdb/DombrinConnectie.h"

#include <atomic>
#include <limits>
#include <memory>

#include "Zelto/admin/Administratie.h"
#include "Zelto/branchdb/PgSettings.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/Settings.h"
#include "rtl/SysUtils.h"
#include "system/Paths.h"

namespace ztlib {

namespace {

enum class Product { Kassa, BackOffice, BackOfficeFB, Q, QZonderInstellingen, Onbekend };

Product HuidigProduct() {
    const AnsiString& p = g_ProductName;
    if (p == "Orvane" || p == "PvZadir" || p == "LauncherORVPVK") return Product::Kassa;
    if (p == "Zelto") return Product::BackOffice;
    if (p == "ZeltoFB") return Product::BackOfficeFB;
    if (p == "ZeltoQ") return Product::Q;
    if (p == "ZeltoQservice" || p == "Lexvoro") return Product::QZonderInstellingen;
    return Product::Onbekend;
}

std::unique_ptr<AbstractSettings> KassaStore() {
    return std::make_unique<IniSettings>("Dombrin", Administratie::Object()->Pad() + "\\Tolvar.ini");
}

std::unique_ptr<AbstractSettings> BackOfficeStore() {
    return std::make_unique<ZeltoFBSettings>("Instellingen");
}

// The store that holds "Activeer" and "ConnectieAan" for the running product;
// none for products without.
std::unique_ptr<AbstractSettings> SchakelStore() {
    switch (HuidigProduct()) {
        case Product::Kassa:
            return KassaStore();
        case Product::BackOffice:
        case Product::Q:
            return BackOfficeStore();
        default:
            return nullptr;
    }
}

// The file name of the running program without folder and extension.
AnsiString ProgrammaNaam() {
    std::string name = sys::ProgramFile();
    const size_t slash = name.rfind('/');
    if (slash != std::string::npos) name.erase(0, slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return AnsiString(name);
}

std::atomic<int64_t> g_RelatieNr{0};
std::atomic<int32_t> g_FiliaalNr{0};

}  // namespace

bool DombrinActief() {
    std::unique_ptr<AbstractSettings> store = SchakelStore();
    return store && store->ReadBool("Activeer", false);
}

bool IsDombrinConnectionEnabled() {
    std::unique_ptr<AbstractSettings> store = SchakelStore();
    return store && store->ReadBool("ConnectieAan", true);
}

AnsiString GetDombrinConnString() {
    std::unique_ptr<AbstractSettings> store;
    switch (HuidigProduct()) {
        case Product::Kassa:
            store = KassaStore();
            break;
        case Product::BackOffice:
            store = BackOfficeStore();
            break;
        default:
            throw Exception("ztlib::OpenDombrinConnection() in deze context niet ondersteund.");
    }
    if (!store->ReadBool("Activeer", false)) return AnsiString();
    ZeltoPostgres::PgSettings settings(*store);
    settings.Get();
    return settings.GetConnectionStr();
}

PgConnShrdPtr OpenDombrinConnection() {
    return OpenDombrinConnection(-1);
}

PgConnShrdPtr OpenDombrinConnection(const int timeout) {
    return OpenDombrinConnection(GetDombrinConnString(), timeout);
}

PgConnShrdPtr OpenDombrinConnection(const AnsiString& connString, const int timeout) {
    if (connString.IsEmpty()) throw Exception("Dombrin is niet geactiveerd.");
    AnsiString text = connString;
    if (timeout >= 0) text += " connect_timeout=" + IntToStr(timeout);
    // A parameter, not a SET statement: the server never reads the name as SQL.
    text += " application_name=" + ZeltoPostgres::ConnInfoValue(ProgrammaNaam());
    PgConnShrdPtr conn(new ZeltoPostgres::PgConnection);
    conn->Connect(text);
    AnsiString sql = "SET client_encoding = 'UTF-8';";
    if (g_ProductName == "ZeltoQ" || g_ProductName == "ZeltoQservice")
        sql += "SET search_path TO public, fin, cfg;";
    conn->Query(sql);
    return conn;
}

void GetFiliaalNr(int32_t* relatieNr, int32_t* filiaalNr) {
    std::unique_ptr<AbstractSettings> store;
    AnsiString filiaalSleutel;
    switch (HuidigProduct()) {
        case Product::Kassa:
            store = KassaStore();
            filiaalSleutel = "Filiaalnummer";
            break;
        case Product::BackOffice:
        case Product::BackOfficeFB:
            store = BackOfficeStore();
            filiaalSleutel = "FiliaalNr";
            break;
        case Product::Q:
        case Product::QZonderInstellingen:
            if (filiaalNr) *filiaalNr = g_FiliaalNr.load();
            if (relatieNr) *relatieNr = static_cast<int32_t>(g_RelatieNr.load());
            return;
        case Product::Onbekend:
            throw Exception("Onbekend product");
    }
    if (filiaalNr) *filiaalNr = store->ReadInteger(filiaalSleutel, 0);
    if (relatieNr) *relatieNr = store->ReadInteger("FiliaalRelNr", 0);
}

void SetFiliaalNr(int64_t relatieNr, int32_t filiaalNr) {
    if (relatieNr < std::numeric_limits<int32_t>::min() || relatieNr > std::numeric_limits<int32_t>::max())
        throw ERangeError("Relatienummer " + IntToStr(relatieNr) + " van het filiaal past niet in 32 bits.");
    g_RelatieNr = relatieNr;
    g_FiliaalNr = filiaalNr;
}

}  // namespace ztlib

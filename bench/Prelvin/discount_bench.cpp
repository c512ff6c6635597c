// The discount processor on a receipt of 200 lines, against the same choice
// made by a linear scan of every loaded rule, with 1,000, 5,000 and 100,000
// article-number rules beside article-group, turnover-code and all-article
// rules (general, the customer's group and the customer's own). And Prepare,
// which reads its settings and the general rule file, against a bare pread of
// that file; the administration holds "roruzove.ini" and the installation
// folder the settings definitions, as at a till.
// Counters: "ratio" is the measured time over the baseline's, both measured
// in this run; "allocs_per_line" counts allocations during a pass; "opens",
// "stats" and "listings" count the calls per Prepare that open or look up a
// file by its path (testsupport/PathCalls.h).
//   build/bin/bench_Prelvin
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "Prelvin/DiscountAccess.h"
#include "Prelvin/DiscountProcessor.h"
#include "Zelto/admin/Administratie.h"
#include "Zelto/cardlayouts/BestCard.h"
#include "Zelto/cardlayouts/BestLayout.h"
#include "Zelto/settings/Config.h"
#include "Zelto/settings/ZtRegistry.h"
#include "Zelto/storage/RecordCache.h"
#include "system/Paths.h"
#include "system/Registry.h"
#include "testsupport/BenchSmoke.h"
#include "testsupport/PathCalls.h"
#include "testsupport/TempDir.h"

// Every allocation of the program is counted, so a pass can show it makes
// none per candidate. The replacements pair malloc with free, which the
// compiler cannot see through the inlined defaults.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<long> g_Allocs{0};
}

void* operator new(std::size_t n) {
    g_Allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

using namespace Discount;

namespace {

constexpr int kRegels = 200;

class Line : public ArticleLine {
public:
    const ztlib::BestArticleCard* article = nullptr;
    double base = 10, count = 1, percentage = 0, price = -1;
    bool KortingToegestaan() const override { return true; }
    const ztlib::BestArticleCard* GetArticle() const override { return article; }
    double GetCount() const override { return count; }
    bool GetExclBtw() const override { return false; }
    double GetSalesPriceIncl() const override { return base; }
    double GetSalesPriceExcl() const override { return base; }
    double GetPurchasePrice() const override { return base / 2; }
    void SetPercentage(double p) override { percentage = p; }
    void SetSalesPriceExcl(double p) override { price = p; }
    void SetSalesPriceIncl(double p) override { price = p; }
    void SetNoDiscount() override {
        percentage = 0;
        price = -1;
    }
    double BrutoToNetto(double b) const override { return b / 1.21; }
    double NettoToBruto(double n) const override { return n * 1.21; }
};

DiscountRule Rule(RelationFilter* rel, ArticleFilter* art, double pct) {
    return DiscountRule(rel, art, new DateTimeFilterNull(), new PercentageSpec(pct));
}

struct Fixture {
    Fixture() {
        sys::SetDriveRoot('C', dir.Path());
        std::filesystem::create_directories(dir / "zelto/Admin001");
        ztlib::Administratie::Object()->SetAdmin("C:\\zelto", 1);
        ztlib::g_ProductName = "ZeltoFB";
        sys::SetRegistryFolder(HKEY_LOCAL_MACHINE, dir / "reg/machine");
        sys::SetRegistryFolder(HKEY_CURRENT_USER, dir / "reg/user");
        ztlib::ZtRegistry reg;
        if (reg.OpenMachineKey("", KEY_ALL_ACCESS)) reg.WriteString("InstallPath", "C:\\prog");
        std::ofstream(dir / "zelto/Admin001/voor.dbs", std::ios::binary)
            << "Omschrijving\r\n20/01/01/20\r\nOmzetgroep 1\r\n04/04/01/20\r\nOmzet.code\r\n06/06/01/20\r\n"
               "[42]Nummer\r\n06/01/40/50\r\n";
        std::ofstream(dir / "zelto/Admin001/best.dbs", std::ios::binary)
            << "Naam\r\n20/01/01/20\r\nStaffel\r\n03/02/01/20\r\nKorting\r\n05/03/01/20\r\n[42]Nummer\r\n"
               "06/01/40/50\r\n";
        // The settings of the whole product: the discount section among many.
        std::filesystem::create_directories(dir / "prog/Settings");
        {
            std::ofstream ini(dir / "zelto/Admin001/roruzove.ini", std::ios::binary);
            std::ofstream defs(dir / "prog/Settings/ztwini.dat", std::ios::binary);
            defs << "ztwini {\n";
            for (int s = 0; s < 40; ++s) {
                const std::string naam = s == 20 ? "kortingen" : "sectie" + std::to_string(s);
                ini << "[" << naam << "]\r\n";
                defs << "  sectie {\n    Naam = \"" << naam << "\";\n";
                for (int k = 0; k < 25; ++k) {
                    ini << "waarde" << k << "=" << k << "\r\n";
                    defs << "    value { Naam = \"waarde" << k << "\"; Default = " << k << "; }\n";
                }
                if (s == 20)
                    for (const char* prio : {"PrioAlgemeen", "PrioGroep", "PrioIndividueel"}) {
                        ini << prio << "=0\r\n";
                        defs << "    value { Naam = \"" << prio << "\"; Default = 0; }\n";
                    }
                defs << "  }\n";
                ini << "\r\n";
            }
            defs << "}\n";
        }
        std::vector<AnsiString> v(48);
        v[2] = "4";
        v[42] = "12";
        klant = std::make_unique<ztlib::BestRelationCard>(3, v);
        // The customer's group and own rules stay the same for every size.
        std::vector<DiscountRule> groep, eigen;
        for (long nr = 1; nr <= 500; ++nr)
            groep.push_back(Rule(new RelationFilterGroup(4), new ArticleFilterNumber(nr * 7, nr * 7, 0), 12));
        groep.push_back(Rule(new RelationFilterGroup(4), new ArticleFilterGroup(3), 8));
        for (long nr = 1; nr <= 20; ++nr)
            eigen.push_back(
                Rule(new RelationFilterNumber(12, 3), new ArticleFilterNumber(nr * 11, nr * 11, 0), 9));
        eigen.push_back(Rule(new RelationFilterNumber(12, 3), new ArticleFilterNull(), 2));
        DiscountAccess a;
        a.SaveRelGroupRules(4, groep);
        a.SaveRelationRules(12, 3, eigen);
    }
    ~Fixture() { ztlib::BestLayoutRegistry::Reset(); }

    // The general file with n number rules (minimum quantity 0 or 5), 100
    // article-group rules, 50 turnover-code rules and 5 all-article rules,
    // and a receipt of articles that have number rules.
    void Grootte(int n) {
        if (n == aantal) return;
        aantal = n;
        std::vector<WIN_discount_struct> records;
        auto voeg = [&](const DiscountRule& r) {
            WIN_discount_struct rec{};
            r.AssignTo(rec);
            records.push_back(rec);
        };
        for (long nr = 1; nr <= n; ++nr)
            voeg(Rule(new RelationFilterNull(), new ArticleFilterNumber(nr, nr, nr % 3 ? 0 : 5),
                      double(nr % 30)));
        for (long g = 0; g < 100; ++g)
            voeg(Rule(new RelationFilterNull(), new ArticleFilterGroup(g), double(g % 20)));
        for (long c = 1000; c < 1050; ++c) voeg(Rule(new RelationFilterNull(), new ArticleFilterGroup(c), 7));
        for (int i = 0; i < 5; ++i) voeg(Rule(new RelationFilterNull(), new ArticleFilterNull(), 1 + i));
        {
            ztlib::RecordCache<WIN_discount_struct> algemeen("discount_algemeen.zltd", ztlib::NONE, false,
                                                             false);
            algemeen.Clear();
            algemeen.Storen(1, static_cast<int32_t>(records.size()), records.data());
        }
        algemeenPad = dir / "zelto/Admin001/discount_algemeen.zltd";

        std::mt19937 rnd(42);
        kaarten.clear();
        for (int i = 0; i < kRegels; ++i) {
            const long nr = 1 + static_cast<long>(rnd() % static_cast<unsigned>(n));
            std::vector<AnsiString> v(48);
            v[4] = AnsiString(std::to_string(nr % 100));
            v[6] = AnsiString(std::to_string(1000 + nr % 80));
            v[42] = AnsiString(std::to_string(nr));
            kaarten.emplace_back(nr, v);
        }
        regels.assign(kRegels, Line());
        for (int i = 0; i < kRegels; ++i) {
            regels[static_cast<size_t>(i)].article = &kaarten[static_cast<size_t>(i)];
            regels[static_cast<size_t>(i)].count = 1 + i % 7;
        }
        processor.reset(DiscountProcessor::CreateObject());
        processor->Prepare(moment, klant.get());
        // The linear scan weighs the same rules in the same list order.
        alle.clear();
        DiscountAccess a;
        a.LoadGlobalRules([&](DiscountRule& r, long, long) {
            alle.push_back(r);
            return true;
        });
        a.LoadRelGroupRules(4, [&](DiscountRule& r, long, long) {
            alle.push_back(r);
            return true;
        });
        a.LoadRelationRules(12, 3, [&](DiscountRule& r, long, long) {
            alle.push_back(r);
            return true;
        });
        lineairNs = MeetLineair();
    }

    // Every rule's article filter tested; the lowest price wins, the first
    // on a tie (all at one class).
    static bool Lineair(const std::vector<DiscountRule>& rules, Line& line) {
        line.SetNoDiscount();
        const DiscountRule* winnaar = nullptr;
        double prijs = line.GetSalesPriceIncl();
        for (const DiscountRule& r : rules) {
            if (!r.GetArtFilter()->Filter(line)) continue;
            const double p = r.CalcResultPrice(line);
            if (p < prijs) {
                winnaar = &r;
                prijs = p;
            }
        }
        if (winnaar) winnaar->ApplyDirect(line);
        return winnaar != nullptr;
    }
    double MeetLineair() {
        const int rondes = zttest::BenchSize(aantal >= 100000 ? 3 : 20, 1);
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < rondes; ++r)
            for (Line& l : regels) benchmark::DoNotOptimize(Lineair(alle, l));
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
               rondes;
    }
    // Nanoseconds to read the whole general file with one pread.
    double MeetPread() {
        const int rondes = zttest::BenchSize(200, 2);
        std::vector<char> buffer(std::filesystem::file_size(algemeenPad));
        const auto start = std::chrono::steady_clock::now();
        for (int r = 0; r < rondes; ++r) {
            const int fd = ::open(algemeenPad.c_str(), O_RDONLY);
            benchmark::DoNotOptimize(::pread(fd, buffer.data(), buffer.size(), 0));
            ::close(fd);
        }
        return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() /
               rondes;
    }

    zttest::TempDir dir;
    int aantal = 0;
    std::string algemeenPad;
    std::unique_ptr<ztlib::BestRelationCard> klant;
    std::vector<ztlib::BestArticleCard> kaarten;
    std::vector<Line> regels;
    std::unique_ptr<DiscountProcessor> processor;
    std::vector<DiscountRule> alle;
    double lineairNs = 0;
    const TDateTime moment = TDateTime(2024, 5, 15);
};

Fixture& F() {
    static Fixture f;
    return f;
}

int Grootte(const benchmark::State& state) {
    return zttest::BenchSize(static_cast<int>(state.range(0)), 200);
}

// One re-pricing pass of the receipt.
void BM_ApplyDiscountPass(benchmark::State& state) {
    Fixture& f = F();
    f.Grootte(Grootte(state));
    long allocs = 0;
    for (auto _ : state) {
        const long voor = g_Allocs.load();
        for (Line& l : f.regels) benchmark::DoNotOptimize(f.processor->ApplyDiscount(l));
        allocs += g_Allocs.load() - voor;
    }
    state.counters["rules"] = static_cast<double>(f.alle.size());
    state.counters["linear_ns"] = f.lineairNs;
    state.counters["allocs_per_line"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations()) / kRegels;
    state.counters["ratio"] = benchmark::Counter(static_cast<double>(state.iterations()) * f.lineairNs / 1e9,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ApplyDiscountPass)->Arg(1000)->Arg(5000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Prepare for a customer whose rules are already loaded: the general file is
// read and every index rebuilt.
void BM_Prepare(benchmark::State& state) {
    Fixture& f = F();
    f.Grootte(Grootte(state));
    const double preadNs = f.MeetPread();
    const zttest::PathCallCounts voor = zttest::PathCalls();
    for (auto _ : state) f.processor->Prepare(f.moment, f.klant.get());
    const zttest::PathCallCounts na = zttest::PathCalls();
    const double n = static_cast<double>(state.iterations());
    state.counters["opens"] = static_cast<double>(na.opens - voor.opens) / n;
    state.counters["stats"] = static_cast<double>(na.stats - voor.stats) / n;
    state.counters["listings"] = static_cast<double>(na.listings - voor.listings) / n;
    state.counters["pread_ns"] = preadNs;
    state.counters["ratio"] = benchmark::Counter(static_cast<double>(state.iterations()) * preadNs / 1e9,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_Prepare)->Arg(1000)->Arg(5000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

#include <gtest/gtest.h>

#include "DevudoHardware/Vingerafdruk.h"
#include "devices/FakeDevices.h"

namespace {

using namespace Devudo;
namespace dp = dev::dpfp;

// A finger is a number; a good scan carries it, a bad one does not.
struct Vinger : dp::Sample {
    int nr;
    bool goed;
    Vinger(int n, bool g) : nr(n), goed(g) {}
};
struct Kenmerken : dp::FeatureSet {
    int nr;
    explicit Kenmerken(int n) : nr(n) {}
};
struct Sjabloon : dp::Template {
    dp::ArrayVariant data{8209, 1, 1, {}};
    dp::ArrayVariant Serialize() override { return data; }
    void Deserialize(const dp::ArrayVariant& d) override { data = d; }
};
struct Lezers : dp::ReadersCollection {
    int n = 1;
    int Count() override { return n; }
};
struct Opname : dp::Capture {
    Events events;
    std::vector<std::string> calls;
    void SetEvents(Events e) override { events = std::move(e); }
    void StartCapture() override { calls.push_back("Start"); }
    void StopCapture() override { calls.push_back("Stop"); }
    void Leg(int nr, bool goed = true) {
        events.OnFingerTouch(u"R1");
        events.OnComplete(u"R1", std::make_shared<Vinger>(nr, goed));
        events.OnFingerGone(u"R1");
    }
};
struct Extractie : dp::FeatureExtraction {
    std::shared_ptr<Kenmerken> laatste;
    std::vector<int> doelen;
    int CreateFeatureSet(std::shared_ptr<dp::Sample> s, int purpose) override {
        doelen.push_back(purpose);
        auto v = std::static_pointer_cast<Vinger>(s);
        laatste = std::make_shared<Kenmerken>(v->nr);
        return v->goed ? 0 : 1;
    }
    std::shared_ptr<dp::FeatureSet> GetFeatureSet() override { return laatste; }
};
struct Inschrijving : dp::Enrollment {
    int scans = 0, nr = 0;
    dp::ArrayVariant vorm{8209, 1, 1, {}};
    void Clear() override { scans = 0; }
    void AddFeatures(std::shared_ptr<dp::FeatureSet> f) override {
        ++scans;
        nr = std::static_pointer_cast<Kenmerken>(f)->nr;
    }
    int FeaturesNeeded() override { return scans >= 3 ? 0 : 3 - scans; }
    int TemplateStatus() override { return scans >= 3 ? 3 : 2; }
    std::shared_ptr<dp::Template> GetTemplate() override {
        auto t = std::make_shared<Sjabloon>();
        t->data = vorm;
        t->data.bytes = {static_cast<uint8_t>(nr)};
        return t;
    }
};
struct Uitslag : dp::VerificationResult {
    bool ok;
    explicit Uitslag(bool o) : ok(o) {}
    bool Verified() override { return ok; }
};
struct Vergelijking : dp::Verification {
    std::shared_ptr<dp::VerificationResult> Verify(std::shared_ptr<dp::FeatureSet> f,
                                                   std::shared_ptr<dp::Template> t) override {
        const auto& b = std::static_pointer_cast<Sjabloon>(t)->data.bytes;
        return std::make_shared<Uitslag>(b.size() == 1 && b[0] == std::static_pointer_cast<Kenmerken>(f)->nr);
    }
};

// The kit, installed for the life of the object.
struct Kit {
    std::shared_ptr<Lezers> lezers = std::make_shared<Lezers>();
    std::shared_ptr<Opname> opname = std::make_shared<Opname>();
    std::shared_ptr<Extractie> extractie = std::make_shared<Extractie>();
    std::shared_ptr<Inschrijving> inschrijving = std::make_shared<Inschrijving>();
    dev::fake::ScopedComClass k1{dp::ReadersCollectionClass(), [this] { return lezers; }};
    dev::fake::ScopedComClass k2{dp::CaptureClass(), [this] { return opname; }};
    dev::fake::ScopedComClass k3{dp::FeatureExtractionClass(), [this] { return extractie; }};
    dev::fake::ScopedComClass k4{dp::EnrollmentClass(), [this] { return inschrijving; }};
    dev::fake::ScopedComClass k5{dp::TemplateClass(), [] { return std::make_shared<Sjabloon>(); }};
    dev::fake::ScopedComClass k6{dp::VerificationClass(), [] { return std::make_shared<Vergelijking>(); }};
};

struct Verificatie : IFPVerificationFeedback {
    std::vector<std::string> log;
    std::string naam;
    explicit Verificatie(std::string n = "") : naam(std::move(n)) {}
    void VingerOpgelegd() override { log.push_back(naam + "op"); }
    void VingerVerwijderd() override { log.push_back(naam + "af"); }
    void VingerScanResult(int64_t key) override { log.push_back(naam + std::to_string(key)); }
};

struct Inschrijver : IFPEnrollmentFeedback {
    std::vector<std::string> log;
    void VingerOpgelegd() override { log.push_back("op"); }
    void VingerVerwijderd() override { log.push_back("af"); }
    void VingerScanResult(bool b) override { log.push_back(b ? "goed" : "slecht"); }
    void SetStatus(const AnsiString& s) override { log.push_back("status " + s.str()); }
    void SetResterendeAantalScans(int n) override { log.push_back("nog " + std::to_string(n)); }
    void EnrollmentSuccesful(const std::vector<uint8_t>& t) override {
        log.push_back("klaar " + std::to_string(t.size()) + ":" + std::to_string(t.at(0)));
    }
    void EnrollmentFailed(const AnsiString& r) override { log.push_back("mislukt " + r.str()); }
};

TEST(Vingerafdruk, TheListKeepsMatchOrder) {
    Kit kit;
    VingerafdrukMatchLijst l;
    l.Add(10, {1});
    l.Add(20, {2});
    l.Add(10, {3});
    EXPECT_EQ(l.GetAantal(), 3) << "keys need not be unique";
    l.MoveToTop(0);
    l.MoveToTop(3);
    EXPECT_EQ(l.GetElem(0).key, 10);
    l.MoveToTop(2);
    EXPECT_EQ(l.GetElem(0).key, 10);
    EXPECT_EQ(std::static_pointer_cast<Sjabloon>(l.GetElem(0).sjabloon)->data.bytes, std::vector<uint8_t>{3});
    l.Remove(10);
    ASSERT_EQ(l.GetAantal(), 2);
    EXPECT_EQ(l.GetElem(1).key, 20) << "the earlier entry of the key went";
    l.Clear();
    EXPECT_EQ(l.GetAantal(), 0);
}

TEST(Vingerafdruk, WithoutKitOrReaderThereIsNoReader) {
    Verificatie v;
    FP_DigitalPersona zonder;
    EXPECT_FALSE(zonder.Init(&v));
    Inschrijver i;
    zonder.StartEnrollment(&i);
    EXPECT_TRUE(i.log.empty()) << "not started: nothing";
    Kit kit;
    kit.lezers->n = 0;
    FP_DigitalPersona geenLezer;
    EXPECT_FALSE(geenLezer.Init(&v));
    EXPECT_EQ(geenLezer.GetMode(), 0);
}

TEST(Vingerafdruk, VerificationFindsTheKeyAndMovesItUp) {
    Kit kit;
    Verificatie vast, over("o");
    FP_DigitalPersona fp;
    ASSERT_TRUE(fp.Init(&vast));
    EXPECT_EQ(kit.opname->calls, (std::vector<std::string>{"Start"}));
    kit.opname->Leg(7);
    EXPECT_EQ(vast.log, (std::vector<std::string>{"op", "af"})) << "an empty list gives no result";
    auto& lijst = fp.GetVingerafdrukMatchLijst();
    lijst.Add(100, {1});
    lijst.Add(200, {2});
    lijst.Add(300, {3});
    vast.log.clear();
    kit.opname->Leg(3);
    kit.opname->Leg(9, false);
    EXPECT_EQ(vast.log, (std::vector<std::string>{"op", "300", "af", "op", "af"}));
    EXPECT_EQ(lijst.GetElem(0).key, 300);
    EXPECT_EQ(kit.extractie->doelen.back(), 1);

    fp.SetCaptureVerification(&over);
    vast.log.clear();
    kit.opname->Leg(2);
    EXPECT_TRUE(vast.log.empty()) << "the overriding feedback takes everything";
    EXPECT_EQ(over.log, (std::vector<std::string>{"oop", "o200", "oaf"}));
    fp.SetCaptureVerification(nullptr);
    kit.opname->Leg(2);
    EXPECT_EQ(vast.log, (std::vector<std::string>{"op", "200", "af"}));
    fp.Shutdown();
    EXPECT_EQ(kit.opname->calls.back(), "Stop");
    EXPECT_EQ(fp.GetMode(), 0);
    EXPECT_EQ(lijst.GetAantal(), 3) << "the list stays";
}

TEST(Vingerafdruk, EnrollmentBuildsATemplate) {
    Kit kit;
    Verificatie vast;
    Inschrijver ins;
    FP_DigitalPersona fp;
    ASSERT_TRUE(fp.Init(&vast));
    fp.StopEnrollment();
    EXPECT_TRUE(ins.log.empty());
    fp.StartEnrollment(&ins);
    EXPECT_EQ(fp.GetMode(), 2);
    kit.opname->Leg(5);
    kit.opname->Leg(5, false);
    kit.opname->Leg(5);
    kit.opname->Leg(5);
    EXPECT_EQ(ins.log,
              (std::vector<std::string>{"nog 3", "op", "goed", "nog 2", "af", "op", "slecht", "af", "op",
                                        "goed", "nog 1", "af", "op", "goed", "nog 0", "klaar 1:5"}))
        << "back in verification before the finger left";
    EXPECT_EQ(vast.log.size(), 8u) << "touches reach the verification feedback too";
    EXPECT_EQ(fp.GetMode(), 1);
    EXPECT_EQ(kit.extractie->doelen.front(), 2);

    struct {
        dp::ArrayVariant vorm;
        const char* fout;
    } fouten[] = {
        {{8, 1, 1, {}}, "mislukt Data van onverwacht type ontvangen"},
        {{8209, 2, 1, {}}, "mislukt Data bevat onverwacht aantal dimensies"},
    };
    for (auto& f : fouten) {
        kit.inschrijving->vorm = f.vorm;
        ins.log.clear();
        fp.StartEnrollment(&ins);
        for (int i = 0; i < 3; ++i) kit.opname->Leg(6);
        EXPECT_EQ(ins.log.back(), f.fout);
        EXPECT_EQ(fp.GetMode(), 1);
    }
    ins.log.clear();
    fp.StartEnrollment(&ins);
    fp.StopEnrollment();
    EXPECT_EQ(ins.log, (std::vector<std::string>{"nog 3", "mislukt geannuleerd door gebruiker"}));
    EXPECT_EQ(fp.GetMode(), 1);
}

}  // namespace

#include "Devudo/ZadirSession.h"

#include <gtest/gtest.h>

#include <vector>

#include "Zelto/settings/Config.h"
#include "Zelto/settings/MachineSettings.h"
#include "devudo_fixture.h"

namespace Devudo {
// The activities subsystem's type, as far as these tests need it.
class Activiteit {
public:
    int nr;
};
}  // namespace Devudo

using namespace Devudo;

namespace {

class Sessie : public devudotest::AdminTest {
protected:
    void SetUp() override {
        AdminTest::SetUp();
        ZadirSession::ResetForTest();
    }
    void TearDown() override {
        ZadirSession::ResetForTest();
        ZadirSession::SetActiviteitBron(nullptr);
        ZadirSession::SetRfidZoeker([](uint64_t) { return 0; });
        AdminTest::TearDown();
    }
};

struct Ontvanger {
    KsSlotClosure<long> slot{[this](const long& v) { ontvangen.push_back(v); }};
    std::vector<long> ontvangen;
};

class Bron : public ActiviteitBron {
public:
    std::shared_ptr<const Activiteit> LeesActiviteit(int nr) override {
        ++gelezen;
        return std::make_shared<Activiteit>(Activiteit{nr * 10});
    }
    int gelezen = 0;
};

}  // namespace

TEST_F(Sessie, OneSessionAndTheTillNumberPerProduct) {
    // Other products: the machine value, default 1.
    EXPECT_EQ(ZadirSession::GetSession()->GetZadirNr(), 1);
    EXPECT_EQ(ZadirSession::GetSession(), ZadirSession::GetSession());
    ZadirSession::ResetForTest();
    ztlib::MachineSettings("Admin").WriteInteger("Zadir", 7);
    EXPECT_EQ(ZadirSession::GetSession()->GetZadirNr(), 7);

    // The venue edition without a machine value reads the till ini.
    ztlib::g_ProductName = "PvZadir";
    ZadirSession::ResetForTest();
    EXPECT_EQ(ZadirSession::GetSession()->GetZadirNr(), 1);
    ZadirSession::ResetForTest();
    devudotest::WriteFile(dir_ / "common/PvZadir/Tolvar.ini", "[Algemeen]\r\nZadirNr=4\r\n");
    EXPECT_EQ(ZadirSession::GetSession()->GetZadirNr(), 4);
    ZadirSession::ResetForTest();
    ztlib::MachineSettings("Admin").WriteInteger("Zadir", 12);
    EXPECT_EQ(ZadirSession::GetSession()->GetZadirNr(), 12);
}

TEST_F(Sessie, EmployeeChangesAreAnnounced) {
    ZadirSession* s = ZadirSession::GetSession();
    Ontvanger o;
    new KsConnection<long>(s->GetMedewerkerChangeSignal(), &o.slot);
    s->SetMedewerker(5);
    s->SetMedewerker(5);  // also when unchanged
    EXPECT_EQ(s->GetMedewerker(), 5);
    ZadirSession::SetRfidZoeker([](uint64_t id) { return id == 4242 ? 9 : 0; });
    s->SetMedewByRfid(1234);  // nobody's card: nothing happens
    EXPECT_EQ(s->GetMedewerker(), 5);
    s->SetMedewByRfid(4242);
    EXPECT_EQ(s->GetMedewerker(), 9);
    s->SetMedewByRfid(0);  // logs off
    EXPECT_EQ(s->GetMedewerker(), 0);
    EXPECT_EQ(o.ontvangen, (std::vector<long>{5, 5, 9, 0}));
}

TEST_F(Sessie, ActivityChangesKeepTheLastActivity) {
    ZadirSession* s = ZadirSession::GetSession();
    auto bron = std::make_shared<Bron>();
    ZadirSession::SetActiviteitBron(bron);
    Ontvanger o;
    new KsConnection<long>(s->GetActiviteitChangeSignal(), &o.slot);
    s->SetActiviteit(3);
    ASSERT_NE(s->GetActiviteitObject(), nullptr);
    EXPECT_EQ(s->GetActiviteitObject()->nr, 30);
    s->SetActiviteit(0);
    EXPECT_EQ(s->GetActiviteit(), 0);
    EXPECT_EQ(s->GetActiviteitObject()->nr, 30);  // the previous copy stays
    EXPECT_EQ(bron->gelezen, 1);
    EXPECT_EQ(o.ontvangen, (std::vector<long>{3, 0}));
    s->SetVolgNr(8);
    s->SetBoekdag(45000);
    EXPECT_EQ(s->GetVolgNr(), 8);
    EXPECT_EQ(double(s->GetBoekdag()), 45000);
}

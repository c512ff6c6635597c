// A stand-in of the till package for the tests of the delete-check registry:
// its entry registers one check of the article card file that holds the lock
// "fsh" and objects to every card.
#include "Zelto/cardlayouts/BestVerwijderControle.h"

namespace {

class StandInVerwCtrl : public ztlib::BestVerwijderControle {
public:
    void Setup(const AnsiString&) override {}
    void TearDown() override {}
    AnsiString GetBestNaam() override { return "voor"; }
    AnsiString GetLockNaam() override { return "fsh"; }
    int Controleer(long, long, AnsiString& melding) override {
        melding = "kleur/maat";
        return 2;
    }
    void Verwijder(long, long) override {}
};

}  // namespace

extern "C" __attribute__((visibility("default"))) void BestVerwijderControle_devudo() {
    ztlib::BestVerwijderControleRegister::Register(new StandInVerwCtrl());
}

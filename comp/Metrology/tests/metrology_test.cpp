#include <gtest/gtest.h>

#include "Metrology/Metrology.h"
#include "devices/FakeDevices.h"

namespace {

using Commetrolib_tlb::TCalibrate;
using Commetrolib_tlb::TMetrology;

TEST(TMetrology, WithoutTheServerConnectFailsAndTheNextCallTriesAgain) {
    TMetrology metro(nullptr);
    try {
        metro.Connect();
        ADD_FAILURE() << "connected to a server that is not installed";
    } catch (const EOleSysError& e) {
        EXPECT_EQ(e.ErrorCode, REGDB_E_CLASSNOTREG);
    }
    EXPECT_EQ(metro.GetDunk(), nullptr);
    EXPECT_THROW(metro.Show(2), EOleSysError) << "an operation connects first";

    auto server = std::make_shared<dev::fake::FakeMetrology>();
    dev::fake::ScopedComClass klasse(Commetrolib_tlb::CLSID_Metrology, [&] { return server; });
    EXPECT_EQ(metro.Show(2), 0);
    EXPECT_EQ(metro.GetDunk(), server);
    EXPECT_EQ(server->Calls, std::vector<std::string>{"Show(2)"});
}

TEST(TMetrology, OperationsReachTheServerUnchangedWithTheirResults) {
    auto server = std::make_shared<dev::fake::FakeMetrology>();
    dev::fake::ScopedComClass klasse(Commetrolib_tlb::CLSID_Metrology, [&] { return server; });
    TMetrology metro(nullptr);
    metro.Connect();
    metro.Connect();  // connected: nothing happens

    server->OutText["GetWeight"] = "1.234";
    server->OutNumber["GetWeight"] = 7;
    metro.SetUnitPrice(WideString(u"12,50"), 0, 18, 0);
    metro.SetPrice(-1, -1);
    metro.ClearPrice(1);
    metro.Move(1, 200, 0);
    metro.SetScreenField(1, 1, 140, 196, 0, 319, WideString(u"tahoma bold"), 26, 0, 64);
    metro.SetScreenMsg(2, WideString(u"Totaal \u20ac 3,00"));
    metro.SetScreenState(2, 1);
    WideString gewicht;
    int32_t a = -1, status = -1;
    metro.GetWeight(&gewicht, &a, &status);
    EXPECT_EQ(gewicht, WideString(u"1.234"));
    EXPECT_EQ(status, 7);
    server->ErrorCode = 5;
    int32_t fout = 0;
    metro.GetErrorCode(&fout);
    EXPECT_EQ(fout, 5);
    server->Result = static_cast<int32_t>(0x80004005);
    EXPECT_EQ(metro.Hide(2), static_cast<int32_t>(0x80004005)) << "result codes come back unchecked";

    const std::vector<std::string> verwacht{
        "SetUnitPrice(12,50,0,18,0)",
        "SetPrice(-1,-1)",
        "ClearPrice(1)",
        "Move(1,200,0)",
        "SetScreenField(1,1,140,196,0,319,tahoma bold,26,0,64)",
        "SetScreenMsg(2,Totaal \u20ac 3,00)",
        "SetScreenState(2,1)",
        "GetWeight(out,out,out)",
        "GetErrorCode(out)",
        "Hide(2)",
    };
    EXPECT_EQ(server->Calls, verwacht);
}

TEST(TMetrology, ReturnToZeroReachesTheHandlerWhileConnected) {
    auto server = std::make_shared<dev::fake::FakeMetrology>();
    dev::fake::ScopedComClass klasse(Commetrolib_tlb::CLSID_Metrology, [&] { return server; });
    auto metro = std::make_unique<TMetrology>(nullptr);
    int keren = 0;
    TObject* afzender = nullptr;
    metro->OnReturnToZero = [&](TObject* s) {
        ++keren;
        afzender = s;
    };
    server->Fire(101);
    EXPECT_EQ(keren, 0) << "not connected yet";
    metro->Connect();
    server->Fire(101);
    server->Fire(102);  // other events are ignored
    EXPECT_EQ(keren, 1);
    EXPECT_EQ(afzender, metro.get());
    metro->Disconnect();
    EXPECT_EQ(server->Sink, nullptr);
    metro->Connect();
    metro.reset();
    EXPECT_EQ(server->Sink, nullptr) << "destruction disconnects";
}

TEST(TMetrology, ConnectToHoldsTheGivenInterface) {
    auto server = std::make_shared<dev::fake::FakeMetrology>();
    TMetrology metro(nullptr);
    metro.ConnectTo(server);
    EXPECT_NE(server->Sink, nullptr);
    metro.Balance();
    EXPECT_EQ(server->Calls, std::vector<std::string>{"Balance()"});
}

class FakeCalibrate : public dev::ICalibrate, public dev::fake::Recorder {
public:
    int32_t SetPortA(int port) override {
        Noteer("SetPortA", {std::to_string(port)});
        return 0;
    }
    int32_t StartCalibration(int* a, int*, int*, int*) override {
        *a = 3;
        Noteer("StartCalibration", {});
        return 0;
    }
    int32_t PerformCalibrationStep(int*, int*, int*, int*) override { return 0; }
    int32_t GetWeight(int32_t* w, int*, int*) override {
        *w = 1500;
        return 0;
    }
    int32_t GetMessageText(int number, WideString* text) override {
        if (number == 9) return static_cast<int32_t>(0x80004005);
        *text = WideString(u"Plaats gewicht");
        return 0;
    }
    int32_t AbortCalibration(int*, int*, int*, int*) override { return 0; }
    int32_t GetCalSwitch(int32_t* on) override {
        *on = 1;
        return 0;
    }
};

TEST(TCalibrate, ForwardsAndGivesMessageTexts) {
    TCalibrate cal(nullptr);
    EXPECT_THROW(cal.SetPortA(1), EOleSysError);
    auto server = std::make_shared<FakeCalibrate>();
    dev::fake::ScopedComClass klasse(Commetrolib_tlb::CLSID_Calibrate, [&] { return server; });
    EXPECT_EQ(cal.SetPortA(2), 0);
    int a = 0, b = 0, c = 0, d = 0;
    cal.StartCalibration(&a, &b, &c, &d);
    EXPECT_EQ(a, 3);
    int32_t w = 0;
    cal.GetWeight(&w, &b, &c);
    EXPECT_EQ(w, 1500);
    EXPECT_EQ(cal.GetMessageText(1), WideString(u"Plaats gewicht"));
    EXPECT_EQ(cal.GetMessageText(9), WideString()) << "a failing server gives an empty text";
    EXPECT_EQ(server->Calls, (std::vector<std::string>{"SetPortA(2)", "StartCalibration()"}));
}

TEST(TMetrology, AServerWithoutTheInterfaceIsRefused) {
    dev::fake::ScopedComClass klasse(Commetrolib_tlb::CLSID_Metrology,
                                     [] { return std::make_shared<dev::fake::FakeDDrawer>(); });
    TMetrology metro(nullptr);
    EXPECT_THROW(metro.Connect(), EOleSysError);
    EXPECT_EQ(metro.GetDunk(), nullptr);
}

}  // namespace

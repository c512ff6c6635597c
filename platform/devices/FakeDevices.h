#pragma once
// Fakes of the device objects and libraries for tests: each records the calls
// it gets, in order, as readable lines, and answers what the test set.
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "devices/CashDrawerControls.h"
#include "devices/ComObjects.h"
#include "devices/MetrologyServer.h"
#include "devices/OposControls.h"
#include "devices/VendorLibraries.h"
#include "rtl/CodePage.h"

namespace dev::fake {

// Installs a class for the lifetime of the object.
class ScopedComClass {
public:
    ScopedComClass(const GUID& clsid, ComClassFactory factory) : clsid_(clsid) {
        RegisterComClass(clsid, std::move(factory));
    }
    ~ScopedComClass() { RegisterComClass(clsid_, nullptr); }
    ScopedComClass(const ScopedComClass&) = delete;
    ScopedComClass& operator=(const ScopedComClass&) = delete;

private:
    GUID clsid_;
};

// Installs a library for the lifetime of the object.
class ScopedVendorLibrary {
public:
    ScopedVendorLibrary(std::string path, std::map<std::string, VendorFunction> functions)
        : path_(std::move(path)) {
        RegisterVendorLibrary(path_, std::make_shared<VendorLibrary>(std::move(functions)));
    }
    ~ScopedVendorLibrary() { RegisterVendorLibrary(path_, nullptr); }
    ScopedVendorLibrary(const ScopedVendorLibrary&) = delete;
    ScopedVendorLibrary& operator=(const ScopedVendorLibrary&) = delete;

private:
    std::string path_;
};

// The calls an object got, one line each: "Name(arg,arg)".
class Recorder {
public:
    std::vector<std::string> Calls;

protected:
    void Noteer(const char* name, std::vector<std::string> args) {
        std::string regel = std::string(name) + "(";
        for (size_t i = 0; i < args.size(); ++i) regel += (i ? "," : "") + args[i];
        Calls.push_back(regel + ")");
    }
    static std::string Tekst(const WideString& w) { return rtl::WideToUtf8(w.str()); }
    static std::string Tekst(const std::string& s) { return s; }
};

// The scale server's Metrology object.
class FakeMetrology : public IMetrology, public EventSource, public Recorder {
public:
    int32_t Result = 0;                          // what every call answers
    int32_t ErrorCode = 0;                       // what GetErrorCode gives
    std::map<std::string, std::string> OutText;  // per operation: its out-texts
    std::map<std::string, int32_t> OutNumber;    // per operation: its out-numbers
    EventSink* Sink = nullptr;

    bool Advise(const GUID&, EventSink* sink) override {
        Sink = sink;
        return true;
    }
    void Unadvise(EventSink* sink) override {
        if (Sink == sink) Sink = nullptr;
    }
    void Fire(int32_t dispId) {
        if (Sink) Sink->InvokeEvent(dispId);
    }

    int32_t Balance() override {
        Noteer("Balance", {});
        return Result;
    }
    int32_t SetUnitPrice(const WideString& p0, int32_t p1, int32_t p2, int32_t p3) override {
        Noteer("SetUnitPrice", {Tekst(p0), std::to_string(p1), std::to_string(p2), std::to_string(p3)});
        return Result;
    }
    int32_t SetPrice(int32_t p0, int32_t p1) override {
        Noteer("SetPrice", {std::to_string(p0), std::to_string(p1)});
        return Result;
    }
    int32_t GetWeight(WideString* p0, int32_t* p1, int32_t* p2) override {
        Noteer("GetWeight", {"out", "out", "out"});
        if (p0) *p0 = Uit("GetWeight");
        if (p1) *p1 = UitGetal("GetWeight");
        if (p2) *p2 = UitGetal("GetWeight");
        return Result;
    }
    int32_t GetTare(int32_t p0, WideString* p1, int32_t* p2) override {
        Noteer("GetTare", {std::to_string(p0), "out", "out"});
        if (p1) *p1 = Uit("GetTare");
        if (p2) *p2 = UitGetal("GetTare");
        return Result;
    }
    int32_t GetPrice(WideString* p0, int32_t* p1, int32_t* p2, int32_t* p3, int32_t* p4) override {
        Noteer("GetPrice", {"out", "out", "out", "out", "out"});
        if (p0) *p0 = Uit("GetPrice");
        if (p1) *p1 = UitGetal("GetPrice");
        if (p2) *p2 = UitGetal("GetPrice");
        if (p3) *p3 = UitGetal("GetPrice");
        if (p4) *p4 = UitGetal("GetPrice");
        return Result;
    }
    int32_t GetTotal(WideString* p0, int32_t* p1, int32_t* p2, int32_t* p3) override {
        Noteer("GetTotal", {"out", "out", "out", "out"});
        if (p0) *p0 = Uit("GetTotal");
        if (p1) *p1 = UitGetal("GetTotal");
        if (p2) *p2 = UitGetal("GetTotal");
        if (p3) *p3 = UitGetal("GetTotal");
        return Result;
    }
    int32_t ClearPrice(int32_t p0) override {
        Noteer("ClearPrice", {std::to_string(p0)});
        return Result;
    }
    int32_t SetNumberOfItems(int32_t p0) override {
        Noteer("SetNumberOfItems", {std::to_string(p0)});
        return Result;
    }
    int32_t SetUnitOfMeasure(int32_t p0) override {
        Noteer("SetUnitOfMeasure", {std::to_string(p0)});
        return Result;
    }
    int32_t SetTare(int32_t p0, const WideString& p1, int32_t p2) override {
        Noteer("SetTare", {std::to_string(p0), Tekst(p1), std::to_string(p2)});
        return Result;
    }
    int32_t ClearTare(int32_t p0) override {
        Noteer("ClearTare", {std::to_string(p0)});
        return Result;
    }
    int32_t Show(int p0) override {
        Noteer("Show", {std::to_string(p0)});
        return Result;
    }
    int32_t Hide(int p0) override {
        Noteer("Hide", {std::to_string(p0)});
        return Result;
    }
    int32_t OvrUnitPrice(const WideString& p0, int32_t p1, int32_t p2, int32_t p3) override {
        Noteer("OvrUnitPrice", {Tekst(p0), std::to_string(p1), std::to_string(p2), std::to_string(p3)});
        return Result;
    }
    int32_t OvrTotalPrice(const WideString& p0, int32_t p1, int32_t p2, int32_t p3) override {
        Noteer("OvrTotalPrice", {Tekst(p0), std::to_string(p1), std::to_string(p2), std::to_string(p3)});
        return Result;
    }
    int32_t SetWeight(int32_t p0) override {
        Noteer("SetWeight", {std::to_string(p0)});
        return Result;
    }
    int32_t Move(int p0, int p1, int p2) override {
        Noteer("Move", {std::to_string(p0), std::to_string(p1), std::to_string(p2)});
        return Result;
    }
    int32_t GetVersion(WideString* p0, WideString* p1, int32_t* p2) override {
        Noteer("GetVersion", {"out", "out", "out"});
        if (p0) *p0 = Uit("GetVersion");
        if (p1) *p1 = Uit("GetVersion");
        if (p2) *p2 = UitGetal("GetVersion");
        return Result;
    }
    int32_t GetTotalSaving(WideString* p0, int32_t* p1, int32_t* p2, int32_t* p3) override {
        Noteer("GetTotalSaving", {"out", "out", "out", "out"});
        if (p0) *p0 = Uit("GetTotalSaving");
        if (p1) *p1 = UitGetal("GetTotalSaving");
        if (p2) *p2 = UitGetal("GetTotalSaving");
        if (p3) *p3 = UitGetal("GetTotalSaving");
        return Result;
    }
    int32_t GetPromoInfo(int32_t* p0, int32_t* p1, int32_t* p2, int32_t* p3) override {
        Noteer("GetPromoInfo", {"out", "out", "out", "out"});
        if (p0) *p0 = UitGetal("GetPromoInfo");
        if (p1) *p1 = UitGetal("GetPromoInfo");
        if (p2) *p2 = UitGetal("GetPromoInfo");
        if (p3) *p3 = UitGetal("GetPromoInfo");
        return Result;
    }
    int32_t GetZero(int32_t* p0) override {
        Noteer("GetZero", {"out"});
        if (p0) *p0 = UitGetal("GetZero");
        return Result;
    }
    int32_t TogglePriceBase() override {
        Noteer("TogglePriceBase", {});
        return Result;
    }
    int32_t IsTareSet(int32_t* p0) override {
        Noteer("IsTareSet", {"out"});
        if (p0) *p0 = UitGetal("IsTareSet");
        return Result;
    }
    int32_t Style(int p0, int p1) override {
        Noteer("Style", {std::to_string(p0), std::to_string(p1)});
        return Result;
    }
    int32_t GetTareMode(int* p0) override {
        Noteer("GetTareMode", {"out"});
        if (p0) *p0 = UitGetal("GetTareMode");
        return Result;
    }
    int32_t GetConfig(int32_t* p0, int32_t* p1, int32_t* p2, int32_t* p3, int32_t* p4) override {
        Noteer("GetConfig", {"out", "out", "out", "out", "out"});
        if (p0) *p0 = UitGetal("GetConfig");
        if (p1) *p1 = UitGetal("GetConfig");
        if (p2) *p2 = UitGetal("GetConfig");
        if (p3) *p3 = UitGetal("GetConfig");
        if (p4) *p4 = UitGetal("GetConfig");
        return Result;
    }
    int32_t Fix(int32_t p0) override {
        Noteer("Fix", {std::to_string(p0)});
        return Result;
    }
    int32_t ToggleCurrency(int32_t p0) override {
        Noteer("ToggleCurrency", {std::to_string(p0)});
        return Result;
    }
    int32_t SetPriceNoDB(const dev::DispValue& p0) override {
        Noteer("SetPriceNoDB", {std::to_string(dev::DispInt(p0))});
        return Result;
    }
    int32_t GetTemperature(int32_t* p0) override {
        Noteer("GetTemperature", {"out"});
        if (p0) *p0 = UitGetal("GetTemperature");
        return Result;
    }
    int32_t GetConfigEx(int32_t* p0, int32_t* p1, WideString* p2, WideString* p3, WideString* p4) override {
        Noteer("GetConfigEx", {"out", "out", "out", "out", "out"});
        if (p0) *p0 = UitGetal("GetConfigEx");
        if (p1) *p1 = UitGetal("GetConfigEx");
        if (p2) *p2 = Uit("GetConfigEx");
        if (p3) *p3 = Uit("GetConfigEx");
        if (p4) *p4 = Uit("GetConfigEx");
        return Result;
    }
    int32_t SetEuroExchangeRate(int32_t p0, double p1) override {
        Noteer("SetEuroExchangeRate", {std::to_string(p0), std::to_string(p1)});
        return Result;
    }
    int32_t GetQtyFree(WideString* p0, int32_t* p1) override {
        Noteer("GetQtyFree", {"out", "out"});
        if (p0) *p0 = Uit("GetQtyFree");
        if (p1) *p1 = UitGetal("GetQtyFree");
        return Result;
    }
    int32_t SetLCDMessage(const WideString& p0, int32_t p1) override {
        Noteer("SetLCDMessage", {Tekst(p0), std::to_string(p1)});
        return Result;
    }
    int32_t DisplayTest() override {
        Noteer("DisplayTest", {});
        return Result;
    }
    int32_t SetOperator(int32_t p0, const WideString& p1) override {
        Noteer("SetOperator", {std::to_string(p0), Tekst(p1)});
        return Result;
    }
    int32_t GetErrorCode(int32_t* p0) override {
        Noteer("GetErrorCode", {"out"});
        if (p0) *p0 = ErrorCode;
        return Result;
    }
    int32_t ShowKeyboard() override {
        Noteer("ShowKeyboard", {});
        return Result;
    }
    int32_t GetFreqShopperPrice(int32_t p0, WideString* p1, int32_t* p2, int32_t* p3, int32_t* p4) override {
        Noteer("GetFreqShopperPrice", {std::to_string(p0), "out", "out", "out", "out"});
        if (p1) *p1 = Uit("GetFreqShopperPrice");
        if (p2) *p2 = UitGetal("GetFreqShopperPrice");
        if (p3) *p3 = UitGetal("GetFreqShopperPrice");
        if (p4) *p4 = UitGetal("GetFreqShopperPrice");
        return Result;
    }
    int32_t SetScreenMsg(int p0, const WideString& p1) override {
        Noteer("SetScreenMsg", {std::to_string(p0), Tekst(p1)});
        return Result;
    }
    int32_t SetScreenField(int p0, int32_t p1, int p2, int p3, int p4, int p5, const WideString& p6, int p7,
                           int p8, int32_t p9) override {
        Noteer("SetScreenField", {std::to_string(p0), std::to_string(p1), std::to_string(p2),
                                  std::to_string(p3), std::to_string(p4), std::to_string(p5), Tekst(p6),
                                  std::to_string(p7), std::to_string(p8), std::to_string(p9)});
        return Result;
    }
    int32_t SetScreenState(int p0, int32_t p1) override {
        Noteer("SetScreenState", {std::to_string(p0), std::to_string(p1)});
        return Result;
    }
    int32_t GetContrastReset(int32_t* p0) override {
        Noteer("GetContrastReset", {"out"});
        if (p0) *p0 = UitGetal("GetContrastReset");
        return Result;
    }
    int32_t SetContrast(int p0, int p1) override {
        Noteer("SetContrast", {std::to_string(p0), std::to_string(p1)});
        return Result;
    }
    int32_t SetBrightness(int p0, int p1) override {
        Noteer("SetBrightness", {std::to_string(p0), std::to_string(p1)});
        return Result;
    }
    int32_t ResetWtChange() override {
        Noteer("ResetWtChange", {});
        return Result;
    }
    int32_t GetContrast(int p0, int* p1, int32_t* p2) override {
        Noteer("GetContrast", {std::to_string(p0), "out", "out"});
        if (p1) *p1 = UitGetal("GetContrast");
        if (p2) *p2 = UitGetal("GetContrast");
        return Result;
    }
    int32_t GetBrightness(int p0, int* p1, int32_t* p2) override {
        Noteer("GetBrightness", {std::to_string(p0), "out", "out"});
        if (p1) *p1 = UitGetal("GetBrightness");
        if (p2) *p2 = UitGetal("GetBrightness");
        return Result;
    }
    int32_t SetApplicationSkin(const WideString& p0) override {
        Noteer("SetApplicationSkin", {Tekst(p0)});
        return Result;
    }

private:
    WideString Uit(const char* name) const {
        auto it = OutText.find(name);
        return it == OutText.end() ? WideString() : WideString(AnsiString(it->second));
    }
    int32_t UitGetal(const char* name) const {
        auto it = OutNumber.find(name);
        return it == OutNumber.end() ? 0 : it->second;
    }
};

// The OLE for Retail cash-drawer object.
class FakeOposCashDrawer : public IOPOSCashDrawer, public Recorder {
public:
    std::map<std::string, int32_t> Fails;  // operation -> result code it answers
    int32_t Open(const std::string& deviceName) override { return Doe("Open", {deviceName}); }
    int32_t ClaimDevice(int32_t timeoutMs) override {
        return Doe("ClaimDevice", {std::to_string(timeoutMs)});
    }
    void SetDeviceEnabled(bool enabled) override { Doe("DeviceEnabled", {enabled ? "true" : "false"}); }
    int32_t ReleaseDevice() override { return Doe("ReleaseDevice", {}); }
    int32_t Close() override { return Doe("Close", {}); }
    int32_t OpenDrawer() override { return Doe("OpenDrawer", {}); }
    int32_t ResultCode() override { return result_; }

private:
    int32_t Doe(const char* name, std::vector<std::string> args) {
        Noteer(name, std::move(args));
        auto it = Fails.find(name);
        result_ = it == Fails.end() ? 0 : it->second;
        return result_;
    }
    int32_t result_ = 0;
};

// The Sharp drawer control.
class FakeDDrawer : public DDrawer, public Recorder {
public:
    std::map<std::string, int32_t> Fails;
    int32_t Open(const std::string& deviceName) override { return Doe("Open", {deviceName}); }
    int32_t Claim(int32_t timeoutMs) override { return Doe("Claim", {std::to_string(timeoutMs)}); }
    int32_t Release() override { return Doe("Release", {}); }
    int32_t Close() override { return Doe("Close", {}); }
    int32_t OpenDrawer() override { return Doe("OpenDrawer", {}); }
    void SetDeviceEnabled(bool enabled) override { Doe("DeviceEnabled", {enabled ? "true" : "false"}); }
    int32_t ResultCode() override { return result_; }

private:
    int32_t Doe(const char* name, std::vector<std::string> args) {
        Noteer(name, std::move(args));
        auto it = Fails.find(name);
        result_ = it == Fails.end() ? 0 : it->second;
        return result_;
    }
    int32_t result_ = 0;
};

// A control reached by dispatch ids: records "Invoke(id,args)",
// "Get(id)" and "Put(id,value)"; the property ResultCodeId answers the
// code set in Fails for the last invoked or put id (0 when none).
class FakeDispatch : public DispatchObject, public Recorder {
public:
    explicit FakeDispatch(int32_t resultCodeId) : resultCodeId_(resultCodeId) {}
    std::map<int32_t, int32_t> Fails;  // dispatch id -> result code after it

    DispValue Invoke(int32_t dispId, const std::vector<DispValue>& args) override {
        std::vector<std::string> tekst{std::to_string(dispId)};
        for (const DispValue& a : args) tekst.push_back(Waarde(a));
        Noteer("Invoke", tekst);
        Zet(dispId);
        return int32_t{0};
    }
    DispValue GetProperty(int32_t dispId) override {
        Noteer("Get", {std::to_string(dispId)});
        return dispId == resultCodeId_ ? DispValue{result_} : DispValue{};
    }
    void PutProperty(int32_t dispId, const DispValue& value) override {
        Noteer("Put", {std::to_string(dispId), Waarde(value)});
        Zet(dispId);
    }
    int32_t GetIdOfName(const std::string& name) override {
        return name == "ResultCode" ? resultCodeId_ : -1;
    }

private:
    static std::string Waarde(const DispValue& v) {
        if (auto s = std::get_if<std::string>(&v)) return *s;
        if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
        return std::to_string(DispInt(v));
    }
    void Zet(int32_t dispId) {
        auto it = Fails.find(dispId);
        result_ = it == Fails.end() ? 0 : it->second;
    }
    int32_t resultCodeId_;
    int32_t result_ = 0;
};

// An OLE for Retail control: records "Name(arg,arg)" for every method and
// "Name=value" for every property write (wide texts in UTF-8), answers the
// scripted result codes and keeps the properties a test set or the driver
// wrote.
class FakeOposControl : public OposControl, public Recorder {
public:
    struct Result {
        int32_t code = 0;
        int32_t extended = 0;
    };
    // Per method or written property: the result of each call in turn; when
    // the queue is empty, the lasting answer in Results (0 when none).
    std::map<std::string, std::deque<Result>> Script;
    std::map<std::string, Result> Results;
    std::map<std::string, DispValue> Properties;
    // What a method answers instead of its result code (a method with a value).
    std::map<std::string, DispValue> Answers;
    EventHandler Handler;

    DispValue Call(const std::string& method, const std::vector<DispValue>& args) override {
        std::vector<std::string> tekst;
        for (const DispValue& a : args) tekst.push_back(Waarde(a));
        Noteer(method.c_str(), std::move(tekst));
        const int32_t rc = Zet(method);
        auto a = Answers.find(method);
        return a == Answers.end() ? DispValue{rc} : a->second;
    }
    DispValue Get(const std::string& property) override {
        if (property == "ResultCode") return result_.code;
        if (property == "ResultCodeExtended") return result_.extended;
        auto it = Properties.find(property);
        return it == Properties.end() ? DispValue{} : it->second;
    }
    void Put(const std::string& property, const DispValue& value) override {
        Calls.push_back(property + "=" + Waarde(value));
        Properties[property] = value;
        Zet(property);
    }
    void SetEventHandler(EventHandler handler) override { Handler = std::move(handler); }
    void Fire(const std::string& event, int32_t status) {
        if (Handler) Handler(event, status);
    }
    // The recorded lines that start with prefix.
    std::vector<std::string> CallsOf(const std::string& prefix) const {
        std::vector<std::string> uit;
        for (const std::string& c : Calls)
            if (c.compare(0, prefix.size(), prefix) == 0) uit.push_back(c);
        return uit;
    }

private:
    static std::string Waarde(const DispValue& v) {
        if (auto w = std::get_if<std::u16string>(&v)) return rtl::WideToUtf8(*w);
        if (auto s = std::get_if<std::string>(&v)) return *s;
        if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
        if (auto d = std::get_if<double>(&v)) return std::to_string(*d);
        return std::to_string(DispInt(v));
    }
    int32_t Zet(const std::string& name) {
        auto q = Script.find(name);
        if (q != Script.end() && !q->second.empty()) {
            result_ = q->second.front();
            q->second.pop_front();
        } else {
            auto it = Results.find(name);
            result_ = it == Results.end() ? Result{} : it->second;
        }
        return result_.code;
    }
    Result result_;
};

}  // namespace dev::fake

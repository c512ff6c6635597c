#pragma once
// Components that wrap the scale server's Metrology and Calibrate objects
// (type library COMMETROLib). Each connects on first use and forwards every
// operation to the server's object unchanged, answering its result code.
#include <cstdint>
#include <functional>
#include <memory>

#include "devices/MetrologyServer.h"
#include "devices/OleServer.h"

namespace Commetrolib_tlb {

extern const GUID LIBID_COMMETROLib;
extern const GUID CLSID_Metrology;
extern const GUID IID_IMetrology;
extern const GUID IID_IEvents;
extern const GUID CLSID_Calibrate;
extern const GUID IID_ICalibrate;

using TNotifyEvent = std::function<void(TObject* sender)>;

class TMetrology : public TOleServer {
public:
    explicit TMetrology(TComponent* owner);
    ~TMetrology() override;

    // Obtains the server object and connects its events; nothing when
    // connected. Raises EOleSysError when the server is not installed.
    void Connect() override;
    void ConnectTo(std::shared_ptr<dev::IMetrology> intf);
    void Disconnect() override;
    std::shared_ptr<dev::IMetrology> GetDefaultInterface();
    std::shared_ptr<dev::ComObject> GetDunk() const { return intf_; }
    void BeforeDestruction() override;

    int32_t Balance();
    int32_t SetUnitPrice(const WideString& p0, int32_t p1, int32_t p2, int32_t p3);
    int32_t SetPrice(int32_t p0, int32_t p1);
    int32_t GetWeight(WideString* p0, int32_t* p1, int32_t* p2);
    int32_t GetTare(int32_t p0, WideString* p1, int32_t* p2);
    int32_t GetPrice(WideString* p0, int32_t* p1, int32_t* p2, int32_t* p3, int32_t* p4);
    int32_t GetTotal(WideString* p0, int32_t* p1, int32_t* p2, int32_t* p3);
    int32_t ClearPrice(int32_t p0);
    int32_t SetNumberOfItems(int32_t p0);
    int32_t SetUnitOfMeasure(int32_t p0);
    int32_t SetTare(int32_t p0, const WideString& p1, int32_t p2);
    int32_t ClearTare(int32_t p0);
    int32_t Show(int p0);
    int32_t Hide(int p0);
    int32_t OvrUnitPrice(const WideString& p0, int32_t p1, int32_t p2, int32_t p3);
    int32_t OvrTotalPrice(const WideString& p0, int32_t p1, int32_t p2, int32_t p3);
    int32_t SetWeight(int32_t p0);
    int32_t Move(int p0, int p1, int p2);
    int32_t GetVersion(WideString* p0, WideString* p1, int32_t* p2);
    int32_t GetTotalSaving(WideString* p0, int32_t* p1, int32_t* p2, int32_t* p3);
    int32_t GetPromoInfo(int32_t* p0, int32_t* p1, int32_t* p2, int32_t* p3);
    int32_t GetZero(int32_t* p0);
    int32_t TogglePriceBase();
    int32_t IsTareSet(int32_t* p0);
    int32_t Style(int p0, int p1);
    int32_t GetTareMode(int* p0);
    int32_t GetConfig(int32_t* p0, int32_t* p1, int32_t* p2, int32_t* p3, int32_t* p4);
    int32_t Fix(int32_t p0);
    int32_t ToggleCurrency(int32_t p0);
    int32_t SetPriceNoDB(const dev::DispValue& p0);
    int32_t GetTemperature(int32_t* p0);
    int32_t GetConfigEx(int32_t* p0, int32_t* p1, WideString* p2, WideString* p3, WideString* p4);
    int32_t SetEuroExchangeRate(int32_t p0, double p1);
    int32_t GetQtyFree(WideString* p0, int32_t* p1);
    int32_t SetLCDMessage(const WideString& p0, int32_t p1);
    int32_t DisplayTest();
    int32_t SetOperator(int32_t p0, const WideString& p1);
    int32_t GetErrorCode(int32_t* p0);
    int32_t ShowKeyboard();
    int32_t GetFreqShopperPrice(int32_t p0, WideString* p1, int32_t* p2, int32_t* p3, int32_t* p4);
    int32_t SetScreenMsg(int p0, const WideString& p1);
    int32_t SetScreenField(int p0, int32_t p1, int p2, int p3, int p4, int p5, const WideString& p6, int p7,
                           int p8, int32_t p9);
    int32_t SetScreenState(int p0, int32_t p1);
    int32_t GetContrastReset(int32_t* p0);
    int32_t SetContrast(int p0, int p1);
    int32_t SetBrightness(int p0, int p1);
    int32_t ResetWtChange();
    int32_t GetContrast(int p0, int* p1, int32_t* p2);
    int32_t GetBrightness(int p0, int* p1, int32_t* p2);
    int32_t SetApplicationSkin(const WideString& p0);

    // Raised when the scale returns to zero.
    TNotifyEvent OnReturnToZero;

protected:
    void InitServerData() override;
    void InvokeEvent(int32_t dispId) override;

private:
    std::shared_ptr<dev::IMetrology> intf_;
};

class TCalibrate : public TOleServer {
public:
    explicit TCalibrate(TComponent* owner);
    ~TCalibrate() override;

    void Connect() override;
    void ConnectTo(std::shared_ptr<dev::ICalibrate> intf);
    void Disconnect() override;
    std::shared_ptr<dev::ICalibrate> GetDefaultInterface();
    std::shared_ptr<dev::ComObject> GetDunk() const { return intf_; }
    void BeforeDestruction() override;

    int32_t SetPortA(int p0);
    int32_t StartCalibration(int* p0, int* p1, int* p2, int* p3);
    int32_t PerformCalibrationStep(int* p0, int* p1, int* p2, int* p3);
    int32_t GetWeight(int32_t* p0, int* p1, int* p2);
    int32_t AbortCalibration(int* p0, int* p1, int* p2, int* p3);
    int32_t GetCalSwitch(int32_t* p0);
    // The text of a calibration message; empty when the server fails.
    WideString GetMessageText(int number);

protected:
    void InitServerData() override;

private:
    std::shared_ptr<dev::ICalibrate> intf_;
};

}  // namespace Commetrolib_tlb

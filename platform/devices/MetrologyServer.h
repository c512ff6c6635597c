#pragma once
// The interfaces of the scale server (the Metrology and Calibrate objects of
// its type library), in their order. Every member answers the server's
// result code; texts travel as wide strings and out-texts are the caller's.
#include <cstdint>

#include "devices/ComObjects.h"
#include "rtl/AnsiString.h"

namespace dev {

class IMetrology : public ComObject {
public:
    virtual int32_t Balance() = 0;
    virtual int32_t SetUnitPrice(const WideString& price, int32_t a, int32_t b, int32_t c) = 0;
    virtual int32_t SetPrice(int32_t a, int32_t b) = 0;
    virtual int32_t GetWeight(WideString* weight, int32_t* a, int32_t* status) = 0;
    virtual int32_t GetTare(int32_t a, WideString* tare, int32_t* b) = 0;
    virtual int32_t GetPrice(WideString* price, int32_t* a, int32_t* b, int32_t* c, int32_t* d) = 0;
    virtual int32_t GetTotal(WideString* total, int32_t* a, int32_t* b, int32_t* c) = 0;
    virtual int32_t ClearPrice(int32_t a) = 0;
    virtual int32_t SetNumberOfItems(int32_t count) = 0;
    virtual int32_t SetUnitOfMeasure(int32_t unit) = 0;
    virtual int32_t SetTare(int32_t a, const WideString& tare, int32_t b) = 0;
    virtual int32_t ClearTare(int32_t a) = 0;
    virtual int32_t Show(int screen) = 0;
    virtual int32_t Hide(int screen) = 0;
    virtual int32_t OvrUnitPrice(const WideString& price, int32_t a, int32_t b, int32_t c) = 0;
    virtual int32_t OvrTotalPrice(const WideString& price, int32_t a, int32_t b, int32_t c) = 0;
    virtual int32_t SetWeight(int32_t weight) = 0;
    virtual int32_t Move(int a, int b, int c) = 0;
    virtual int32_t GetVersion(WideString* a, WideString* b, int32_t* c) = 0;
    virtual int32_t GetTotalSaving(WideString* saving, int32_t* a, int32_t* b, int32_t* c) = 0;
    virtual int32_t GetPromoInfo(int32_t* a, int32_t* b, int32_t* c, int32_t* d) = 0;
    virtual int32_t GetZero(int32_t* zero) = 0;
    virtual int32_t TogglePriceBase() = 0;
    virtual int32_t IsTareSet(int32_t* set) = 0;
    virtual int32_t Style(int a, int b) = 0;
    virtual int32_t GetTareMode(int* mode) = 0;
    virtual int32_t GetConfig(int32_t* a, int32_t* b, int32_t* c, int32_t* d, int32_t* e) = 0;
    virtual int32_t Fix(int32_t a) = 0;
    virtual int32_t ToggleCurrency(int32_t a) = 0;
    virtual int32_t SetPriceNoDB(const DispValue& price) = 0;
    virtual int32_t GetTemperature(int32_t* temperature) = 0;
    virtual int32_t GetConfigEx(int32_t* a, int32_t* b, WideString* c, WideString* d, WideString* e) = 0;
    virtual int32_t SetEuroExchangeRate(int32_t a, double rate) = 0;
    virtual int32_t GetQtyFree(WideString* qty, int32_t* a) = 0;
    virtual int32_t SetLCDMessage(const WideString& message, int32_t a) = 0;
    virtual int32_t DisplayTest() = 0;
    virtual int32_t SetOperator(int32_t a, const WideString& name) = 0;
    virtual int32_t GetErrorCode(int32_t* code) = 0;
    virtual int32_t ShowKeyboard() = 0;
    virtual int32_t GetFreqShopperPrice(int32_t a, WideString* price, int32_t* b, int32_t* c, int32_t* d) = 0;
    virtual int32_t SetScreenMsg(int field, const WideString& text) = 0;
    virtual int32_t SetScreenField(int field, int32_t a, int b, int c, int d, int e, const WideString& font,
                                   int f, int g, int32_t h) = 0;
    virtual int32_t SetScreenState(int field, int32_t state) = 0;
    virtual int32_t GetContrastReset(int32_t* reset) = 0;
    virtual int32_t SetContrast(int a, int b) = 0;
    virtual int32_t SetBrightness(int a, int b) = 0;
    virtual int32_t ResetWtChange() = 0;
    virtual int32_t GetContrast(int a, int* b, int32_t* c) = 0;
    virtual int32_t GetBrightness(int a, int* b, int32_t* c) = 0;
    virtual int32_t SetApplicationSkin(const WideString& skin) = 0;
};

class ICalibrate : public ComObject {
public:
    virtual int32_t SetPortA(int port) = 0;
    virtual int32_t StartCalibration(int* a, int* b, int* c, int* d) = 0;
    virtual int32_t PerformCalibrationStep(int* a, int* b, int* c, int* d) = 0;
    virtual int32_t GetWeight(int32_t* weight, int* a, int* b) = 0;
    virtual int32_t GetMessageText(int number, WideString* text) = 0;
    virtual int32_t AbortCalibration(int* a, int* b, int* c, int* d) = 0;
    virtual int32_t GetCalSwitch(int32_t* on) = 0;
};

}  // namespace dev

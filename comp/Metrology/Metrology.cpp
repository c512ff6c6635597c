#include "Metrology/Metrology.h"

namespace Commetrolib_tlb {

const GUID LIBID_COMMETROLib = dev::GuidFromString("{EFE43453-0F23-11D2-8A35-00A0C995395D}");
const GUID CLSID_Metrology = dev::GuidFromString("{EFE43461-0F23-11D2-8A35-00A0C995395D}");
const GUID IID_IMetrology = dev::GuidFromString("{EFE43460-0F23-11D2-8A35-00A0C995395D}");
const GUID IID_IEvents = dev::GuidFromString("{EC78E730-47BA-11D2-8A67-00A0C995395D}");
const GUID CLSID_Calibrate = dev::GuidFromString("{4E43B19F-4011-11D3-8BA6-00A0C9953937}");
const GUID IID_ICalibrate = dev::GuidFromString("{4E43B19E-4011-11D3-8BA6-00A0C9953937}");

namespace {
constexpr int32_t DispIdReturnToZero = 101;
}

TMetrology::TMetrology(TComponent* owner) : TOleServer(owner) {
    InitServerData();
}

TMetrology::~TMetrology() {
    Disconnect();
}

void TMetrology::InitServerData() {
    FServerData.ClassID = CLSID_Metrology;
    FServerData.IntfIID = IID_IMetrology;
    FServerData.EventIID = IID_IEvents;
}

void TMetrology::Connect() {
    if (intf_) return;
    auto object = GetServer();
    auto intf = dev::QueryInterface<dev::IMetrology>(object);
    if (!intf) throw EOleSysError("Interface niet ondersteund", E_NOINTERFACE_);
    intf_ = std::move(intf);
    ConnectEvents(intf_);
}

void TMetrology::ConnectTo(std::shared_ptr<dev::IMetrology> intf) {
    Disconnect();
    intf_ = std::move(intf);
    if (intf_) ConnectEvents(intf_);
}

void TMetrology::Disconnect() {
    if (!intf_) return;
    DisconnectEvents(intf_);
    intf_.reset();
}

void TMetrology::BeforeDestruction() {
    Disconnect();
    TOleServer::BeforeDestruction();
}

std::shared_ptr<dev::IMetrology> TMetrology::GetDefaultInterface() {
    if (!intf_) Connect();
    return intf_;
}

void TMetrology::InvokeEvent(int32_t dispId) {
    if (dispId == DispIdReturnToZero && OnReturnToZero) OnReturnToZero(this);
}

int32_t TMetrology::Balance() {
    return GetDefaultInterface()->Balance();
}

int32_t TMetrology::SetUnitPrice(const WideString& p0, int32_t p1, int32_t p2, int32_t p3) {
    return GetDefaultInterface()->SetUnitPrice(p0, p1, p2, p3);
}

int32_t TMetrology::SetPrice(int32_t p0, int32_t p1) {
    return GetDefaultInterface()->SetPrice(p0, p1);
}

int32_t TMetrology::GetWeight(WideString* p0, int32_t* p1, int32_t* p2) {
    return GetDefaultInterface()->GetWeight(p0, p1, p2);
}

int32_t TMetrology::GetTare(int32_t p0, WideString* p1, int32_t* p2) {
    return GetDefaultInterface()->GetTare(p0, p1, p2);
}

int32_t TMetrology::GetPrice(WideString* p0, int32_t* p1, int32_t* p2, int32_t* p3, int32_t* p4) {
    return GetDefaultInterface()->GetPrice(p0, p1, p2, p3, p4);
}

int32_t TMetrology::GetTotal(WideString* p0, int32_t* p1, int32_t* p2, int32_t* p3) {
    return GetDefaultInterface()->GetTotal(p0, p1, p2, p3);
}

int32_t TMetrology::ClearPrice(int32_t p0) {
    return GetDefaultInterface()->ClearPrice(p0);
}

int32_t TMetrology::SetNumberOfItems(int32_t p0) {
    return GetDefaultInterface()->SetNumberOfItems(p0);
}

int32_t TMetrology::SetUnitOfMeasure(int32_t p0) {
    return GetDefaultInterface()->SetUnitOfMeasure(p0);
}

int32_t TMetrology::SetTare(int32_t p0, const WideString& p1, int32_t p2) {
    return GetDefaultInterface()->SetTare(p0, p1, p2);
}

int32_t TMetrology::ClearTare(int32_t p0) {
    return GetDefaultInterface()->ClearTare(p0);
}

int32_t TMetrology::Show(int p0) {
    return GetDefaultInterface()->Show(p0);
}

int32_t TMetrology::Hide(int p0) {
    return GetDefaultInterface()->Hide(p0);
}

int32_t TMetrology::OvrUnitPrice(const WideString& p0, int32_t p1, int32_t p2, int32_t p3) {
    return GetDefaultInterface()->OvrUnitPrice(p0, p1, p2, p3);
}

int32_t TMetrology::OvrTotalPrice(const WideString& p0, int32_t p1, int32_t p2, int32_t p3) {
    return GetDefaultInterface()->OvrTotalPrice(p0, p1, p2, p3);
}

int32_t TMetrology::SetWeight(int32_t p0) {
    return GetDefaultInterface()->SetWeight(p0);
}

int32_t TMetrology::Move(int p0, int p1, int p2) {
    return GetDefaultInterface()->Move(p0, p1, p2);
}

int32_t TMetrology::GetVersion(WideString* p0, WideString* p1, int32_t* p2) {
    return GetDefaultInterface()->GetVersion(p0, p1, p2);
}

int32_t TMetrology::GetTotalSaving(WideString* p0, int32_t* p1, int32_t* p2, int32_t* p3) {
    return GetDefaultInterface()->GetTotalSaving(p0, p1, p2, p3);
}

int32_t TMetrology::GetPromoInfo(int32_t* p0, int32_t* p1, int32_t* p2, int32_t* p3) {
    return GetDefaultInterface()->GetPromoInfo(p0, p1, p2, p3);
}

int32_t TMetrology::GetZero(int32_t* p0) {
    return GetDefaultInterface()->GetZero(p0);
}

int32_t TMetrology::TogglePriceBase() {
    return GetDefaultInterface()->TogglePriceBase();
}

int32_t TMetrology::IsTareSet(int32_t* p0) {
    return GetDefaultInterface()->IsTareSet(p0);
}

int32_t TMetrology::Style(int p0, int p1) {
    return GetDefaultInterface()->Style(p0, p1);
}

int32_t TMetrology::GetTareMode(int* p0) {
    return GetDefaultInterface()->GetTareMode(p0);
}

int32_t TMetrology::GetConfig(int32_t* p0, int32_t* p1, int32_t* p2, int32_t* p3, int32_t* p4) {
    return GetDefaultInterface()->GetConfig(p0, p1, p2, p3, p4);
}

int32_t TMetrology::Fix(int32_t p0) {
    return GetDefaultInterface()->Fix(p0);
}

int32_t TMetrology::ToggleCurrency(int32_t p0) {
    return GetDefaultInterface()->ToggleCurrency(p0);
}

int32_t TMetrology::SetPriceNoDB(const dev::DispValue& p0) {
    return GetDefaultInterface()->SetPriceNoDB(p0);
}

int32_t TMetrology::GetTemperature(int32_t* p0) {
    return GetDefaultInterface()->GetTemperature(p0);
}

int32_t TMetrology::GetConfigEx(int32_t* p0, int32_t* p1, WideString* p2, WideString* p3, WideString* p4) {
    return GetDefaultInterface()->GetConfigEx(p0, p1, p2, p3, p4);
}

int32_t TMetrology::SetEuroExchangeRate(int32_t p0, double p1) {
    return GetDefaultInterface()->SetEuroExchangeRate(p0, p1);
}

int32_t TMetrology::GetQtyFree(WideString* p0, int32_t* p1) {
    return GetDefaultInterface()->GetQtyFree(p0, p1);
}

int32_t TMetrology::SetLCDMessage(const WideString& p0, int32_t p1) {
    return GetDefaultInterface()->SetLCDMessage(p0, p1);
}

int32_t TMetrology::DisplayTest() {
    return GetDefaultInterface()->DisplayTest();
}

int32_t TMetrology::SetOperator(int32_t p0, const WideString& p1) {
    return GetDefaultInterface()->SetOperator(p0, p1);
}

int32_t TMetrology::GetErrorCode(int32_t* p0) {
    return GetDefaultInterface()->GetErrorCode(p0);
}

int32_t TMetrology::ShowKeyboard() {
    return GetDefaultInterface()->ShowKeyboard();
}

int32_t TMetrology::GetFreqShopperPrice(int32_t p0, WideString* p1, int32_t* p2, int32_t* p3, int32_t* p4) {
    return GetDefaultInterface()->GetFreqShopperPrice(p0, p1, p2, p3, p4);
}

int32_t TMetrology::SetScreenMsg(int p0, const WideString& p1) {
    return GetDefaultInterface()->SetScreenMsg(p0, p1);
}

int32_t TMetrology::SetScreenField(int p0, int32_t p1, int p2, int p3, int p4, int p5, const WideString& p6,
                                   int p7, int p8, int32_t p9) {
    return GetDefaultInterface()->SetScreenField(p0, p1, p2, p3, p4, p5, p6, p7, p8, p9);
}

int32_t TMetrology::SetScreenState(int p0, int32_t p1) {
    return GetDefaultInterface()->SetScreenState(p0, p1);
}

int32_t TMetrology::GetContrastReset(int32_t* p0) {
    return GetDefaultInterface()->GetContrastReset(p0);
}

int32_t TMetrology::SetContrast(int p0, int p1) {
    return GetDefaultInterface()->SetContrast(p0, p1);
}

int32_t TMetrology::SetBrightness(int p0, int p1) {
    return GetDefaultInterface()->SetBrightness(p0, p1);
}

int32_t TMetrology::ResetWtChange() {
    return GetDefaultInterface()->ResetWtChange();
}

int32_t TMetrology::GetContrast(int p0, int* p1, int32_t* p2) {
    return GetDefaultInterface()->GetContrast(p0, p1, p2);
}

int32_t TMetrology::GetBrightness(int p0, int* p1, int32_t* p2) {
    return GetDefaultInterface()->GetBrightness(p0, p1, p2);
}

int32_t TMetrology::SetApplicationSkin(const WideString& p0) {
    return GetDefaultInterface()->SetApplicationSkin(p0);
}

TCalibrate::TCalibrate(TComponent* owner) : TOleServer(owner) {
    InitServerData();
}

TCalibrate::~TCalibrate() {
    Disconnect();
}

void TCalibrate::InitServerData() {
    FServerData.ClassID = CLSID_Calibrate;
    FServerData.IntfIID = IID_ICalibrate;
    FServerData.EventIID = GUID{};
}

void TCalibrate::Connect() {
    if (intf_) return;
    auto intf = dev::QueryInterface<dev::ICalibrate>(GetServer());
    if (!intf) throw EOleSysError("Interface niet ondersteund", E_NOINTERFACE_);
    intf_ = std::move(intf);
}

void TCalibrate::ConnectTo(std::shared_ptr<dev::ICalibrate> intf) {
    Disconnect();
    intf_ = std::move(intf);
}

void TCalibrate::Disconnect() {
    intf_.reset();
}

void TCalibrate::BeforeDestruction() {
    Disconnect();
    TOleServer::BeforeDestruction();
}

std::shared_ptr<dev::ICalibrate> TCalibrate::GetDefaultInterface() {
    if (!intf_) Connect();
    return intf_;
}

int32_t TCalibrate::SetPortA(int p0) {
    return GetDefaultInterface()->SetPortA(p0);
}

int32_t TCalibrate::StartCalibration(int* p0, int* p1, int* p2, int* p3) {
    return GetDefaultInterface()->StartCalibration(p0, p1, p2, p3);
}

int32_t TCalibrate::PerformCalibrationStep(int* p0, int* p1, int* p2, int* p3) {
    return GetDefaultInterface()->PerformCalibrationStep(p0, p1, p2, p3);
}

int32_t TCalibrate::GetWeight(int32_t* p0, int* p1, int* p2) {
    return GetDefaultInterface()->GetWeight(p0, p1, p2);
}

int32_t TCalibrate::AbortCalibration(int* p0, int* p1, int* p2, int* p3) {
    return GetDefaultInterface()->AbortCalibration(p0, p1, p2, p3);
}

int32_t TCalibrate::GetCalSwitch(int32_t* p0) {
    return GetDefaultInterface()->GetCalSwitch(p0);
}

WideString TCalibrate::GetMessageText(int number) {
    WideString text;
    if (GetDefaultInterface()->GetMessageText(number, &text) < 0) return WideString();
    return text;
}

}  // namespace Commetrolib_tlb

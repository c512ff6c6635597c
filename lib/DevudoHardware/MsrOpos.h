#pragma once
// The magnetic-stripe reader behind an OLE for Retail MSR control (driver id
// "oposmsr") and its settings dialog. The control raises its data events in
// the window thread, so reads reach OnData there.
#include <memory>

#include "DevudoHardware/Msr.h"
#include "devices/OposControls.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"
#include "rtl/Guid.h"

namespace Devudo {

class Msr_Opos : public MsrBase {
public:
    static const GUID ClassId;
    // Creates the control; raises EMRMsr when it is not installed.
    explicit Msr_Opos(const AnsiString& logicalDeviceName);
    ~Msr_Opos() override;

    bool Open() override;
    bool Claim() override;
    void Disclaim() override;
    void Close() override;
    void Enable(bool on) override;

    // The register's functions: "LDN" names the device; the dialog edits
    // "LDN" and "KlantTrack".
    static MsrBase* Create(const ZeltoUtility::KeyValueStore& settings);
    static bool Dialog(TComponent* owner, ZeltoUtility::KeyValueStore& settings);

private:
    void DataEvent(int32_t status);

    AnsiString m_Ldn;
    std::shared_ptr<dev::OposControl> m_Control;
};

class TdlgMsrOpos : public TForm {
public:
    explicit TdlgMsrOpos(TComponent* owner);

    TLabel* lblLdn;
    TComboBox* cmbbxMsrLdn;
    TLabel* lblTrack;
    TComboBox* cmbbxMsrKlantTrack;
    TButton* btnOk;
    TButton* btnAnnuleren;
};

}  // namespace Devudo

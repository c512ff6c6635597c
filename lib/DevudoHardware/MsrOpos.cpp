#include "DevudoHardware/MsrOpos.h"

#include "DevudoHardware/Opos.h"
#include "Zelto/translation/Taal.h"

namespace Devudo {

const GUID Msr_Opos::ClassId = dev::GuidFromString("{CCB90122-B81E-11D2-AB74-0040054C3719}");

Msr_Opos::Msr_Opos(const AnsiString& logicalDeviceName) : m_Ldn(logicalDeviceName) {
    m_Control = dev::QueryInterface<dev::OposControl>(dev::CreateComObject(ClassId));
    if (!m_Control)
        throw EMRMsr(_TAAL("De OPOS MSR driver is niet geinstalleerd. Controleer of de OPOS software van de "
                           "kaartlezer is geinstalleerd."),
                     "");
    m_Control->SetEventHandler([this](const std::string& event, int32_t status) {
        if (event == "DataEvent") DataEvent(status);
    });
}

Msr_Opos::~Msr_Opos() {
    try {
        Uninitialize();
    } catch (...) {
    }
    m_Control->SetEventHandler(nullptr);
}

bool Msr_Opos::Open() {
    if (dev::DispInt(m_Control->Call("Open", {m_Ldn.str()})) != 0) throw EMRMsrOpen(m_Ldn, "");
    return true;
}

bool Msr_Opos::Claim() {
    if (dev::DispInt(m_Control->Call("ClaimDevice", {int32_t{1000}})) != 0) throw EMRMsrClaim("");
    m_Control->Put("DeviceEnabled", true);
    if (dev::DispInt(m_Control->Get("ResultCode")) != 0) {
        m_Control->Call("ReleaseDevice", {});
        throw EMRMsrClaim("");
    }
    m_Control->Put("TracksToRead", int32_t{7});
    m_Control->Put("AutoDisable", false);
    m_Control->Put("DataEventEnabled", true);
    return true;
}

void Msr_Opos::Disclaim() {
    m_Control->Put("DeviceEnabled", false);
    m_Control->Call("ReleaseDevice", {});
}

void Msr_Opos::Close() {
    m_Control->Call("Close", {});
}

void Msr_Opos::Enable(bool on) {
    m_Control->Put("DataEventEnabled", on);
}

void Msr_Opos::DataEvent(int32_t) {
    const AnsiString t1 = dev::DispText(m_Control->Get("Track1Data"));
    const AnsiString t2 = dev::DispText(m_Control->Get("Track2Data"));
    const AnsiString t3 = dev::DispText(m_Control->Get("Track3Data"));
    m_Control->Call("ClearInputProperties", {});
    // Each event switches further events off inside the control.
    m_Control->Put("DataEventEnabled", true);
    DoOnData(t1, t2, t3);
}

MsrBase* Msr_Opos::Create(const ZeltoUtility::KeyValueStore& settings) {
    return new Msr_Opos(settings.GetAnsiStringDef("LDN", ""));
}

bool Msr_Opos::Dialog(TComponent* owner, ZeltoUtility::KeyValueStore& settings) {
    std::unique_ptr<TdlgMsrOpos, TObjectFree> dlg(new TdlgMsrOpos(owner));
    dlg->cmbbxMsrLdn->SetText(settings.GetAnsiStringDef("LDN", ""));
    dlg->cmbbxMsrKlantTrack->SetItemIndex(settings.GetIntDef("KlantTrack", 0));
    if (dlg->ShowModal() != mrOk) return false;
    settings.SetValue("LDN", dlg->cmbbxMsrLdn->Text());
    settings.SetValue("KlantTrack", int32_t{dlg->cmbbxMsrKlantTrack->ItemIndex()});
    return true;
}

TdlgMsrOpos::TdlgMsrOpos(TComponent* owner) : TForm(owner) {
    SetName("dlgMsrOpos");
    SetCaption("Instelling OPOS MSR");
    SetBorderStyle(bsDialog);
    SetPosition(poOwnerFormCenter);
    SetClientWidth(257);
    SetClientHeight(105);

    lblLdn = new TLabel(this);
    lblLdn->SetName("lblLdn");
    lblLdn->SetParent(this);
    lblLdn->SetCaption("LDN:");
    lblLdn->SetBounds(8, 12, 30, 13);

    cmbbxMsrLdn = new TComboBox(this);
    cmbbxMsrLdn->SetName("cmbbxMsrLdn");
    cmbbxMsrLdn->SetParent(this);
    cmbbxMsrLdn->SetStyle(csDropDown);
    cmbbxMsrLdn->SetBounds(64, 8, 185, 21);

    lblTrack = new TLabel(this);
    lblTrack->SetName("lblTrack");
    lblTrack->SetParent(this);
    lblTrack->SetCaption("Spoor:");
    lblTrack->SetBounds(8, 40, 35, 13);

    cmbbxMsrKlantTrack = new TComboBox(this);
    cmbbxMsrKlantTrack->SetName("cmbbxMsrKlantTrack");
    cmbbxMsrKlantTrack->SetParent(this);
    cmbbxMsrKlantTrack->SetStyle(csDropDownList);
    cmbbxMsrKlantTrack->SetBounds(64, 36, 185, 21);
    for (const char* item : {"(geen)", "Track 1", "Track 2", "Track 3"})
        cmbbxMsrKlantTrack->Items()->Add(item);

    btnOk = new TButton(this);
    btnOk->SetName("btnOk");
    btnOk->SetParent(this);
    btnOk->SetCaption("OK");
    btnOk->SetDefault(true);
    btnOk->SetModalResult(mrOk);
    btnOk->SetBounds(93, 72, 75, 25);

    btnAnnuleren = new TButton(this);
    btnAnnuleren->SetName("btnAnnuleren");
    btnAnnuleren->SetParent(this);
    btnAnnuleren->SetCaption("Annuleren");
    btnAnnuleren->SetCancel(true);
    btnAnnuleren->SetModalResult(mrCancel);
    btnAnnuleren->SetBounds(174, 72, 75, 25);

    // The installed readers; a name typed in that is not listed is kept too.
    cmbbxMsrLdn->Items()->Clear();
    GetOposMsrNames(cmbbxMsrLdn->Items());
    DoCreate();
}

}  // namespace Devudo

#include "DevudoHardware/MsrDialogs.h"

#include <memory>

#include "DevudoHardware/MsrReaders.h"
#include "Zelto/devices/ComPort.h"
#include "rtl/SysUtils.h"

namespace Devudo {

namespace {

TLabel* Label(TForm* form, const char* naam, const char* caption, int top) {
    auto* l = new TLabel(form);
    l->SetName(naam);
    l->SetParent(form);
    l->SetCaption(caption);
    l->SetBounds(8, top + 4, 70, 13);
    return l;
}

TComboBox* Lijst(TForm* form, const char* naam, int top) {
    auto* c = new TComboBox(form);
    c->SetName(naam);
    c->SetParent(form);
    c->SetStyle(csDropDownList);
    c->SetBounds(88, top, 145, 21);
    return c;
}

TCheckBox* Vinkje(TForm* form, const char* naam, const char* caption, int top) {
    auto* c = new TCheckBox(form);
    c->SetName(naam);
    c->SetParent(form);
    c->SetCaption(caption);
    c->SetBounds(8, top, 225, 17);
    return c;
}

void Vorm(TForm* form, const char* naam, const char* caption, int hoogte) {
    form->SetName(naam);
    form->SetCaption(caption);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poOwnerFormCenter);
    form->SetClientWidth(241);
    form->SetClientHeight(hoogte);
}

}  // namespace

void MaakMsrKnoppen(TForm* form, int top, TButton*& ok, TButton*& annuleren) {
    ok = new TButton(form);
    ok->SetName("btnOk");
    ok->SetParent(form);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);
    ok->SetBounds(77, top, 75, 25);

    annuleren = new TButton(form);
    annuleren->SetName("btnAnnuleren");
    annuleren->SetParent(form);
    annuleren->SetCaption("Annuleren");
    annuleren->SetCancel(true);
    annuleren->SetModalResult(mrCancel);
    annuleren->SetBounds(158, top, 75, 25);
}

TdlgMsrPoort::TdlgMsrPoort(TComponent* owner, const Soort& soort) : TForm(owner), m_Soort(soort) {
    int top = 8;
    if (soort.comKey) {
        lblComPoort = Label(this, "lblComPoort", "COM-poort:", top);
        cmbbxComPoort = Lijst(this, "cmbbxComPoort", top);
        top += 28;
    }
    if (soort.baudKey) {
        lblBaudRate = Label(this, "lblBaudRate", "Baud:", top);
        cmbbxBaudRate = Lijst(this, "cmbbxBaudRate", top);
        for (const char* b : {"2400", "4800", "9600", "19200", "38400"}) cmbbxBaudRate->Items()->Add(b);
        if (soort.hogeBaud)
            for (const char* b : {"57600", "115200", "230400"}) cmbbxBaudRate->Items()->Add(b);
        top += 28;
    }
    if (soort.vlagKey) {
        if (soort.hex)
            chkbxHex = Vinkje(this, "chkbxHex", "Hexadecimale modus", top);
        else
            chkbxOmgekeerd = Vinkje(this, "chkbxOmgekeerd", "Omgekeerde byte volgorde", top);
        top += 24;
    }
    MaakMsrKnoppen(this, top + 8, btnOk, btnAnnuleren);
    Vorm(this, soort.naam, soort.caption, top + 41);
    if (cmbbxComPoort) ComPort::EnumComPorts(cmbbxComPoort->Items());
    DoCreate();
}

void TdlgMsrPoort::Lees(const ZeltoUtility::KeyValueStore& s) {
    if (cmbbxComPoort) ztlib::SetComNummerToCombo(cmbbxComPoort, s.GetIntDef(m_Soort.comKey, m_Soort.comDef));
    if (cmbbxBaudRate)
        cmbbxBaudRate->SetItemIndex(
            cmbbxBaudRate->Items()->IndexOf(IntToStr(s.GetIntDef(m_Soort.baudKey, m_Soort.baudDef))));
    if (TCheckBox* vlag = chkbxHex ? chkbxHex : chkbxOmgekeerd)
        vlag->SetChecked(s.GetBoolDef(m_Soort.vlagKey, false));
}

void TdlgMsrPoort::Schrijf(ZeltoUtility::KeyValueStore& s) const {
    if (cmbbxComPoort) s.SetValue(m_Soort.comKey, int32_t{ztlib::GetComNummerFromCombo(cmbbxComPoort)});
    // An unlisted rate stays as it was.
    if (cmbbxBaudRate && cmbbxBaudRate->ItemIndex() >= 0)
        s.SetValue(m_Soort.baudKey, int32_t{StrToIntDef(cmbbxBaudRate->Text(), m_Soort.baudDef)});
    if (TCheckBox* vlag = chkbxHex ? chkbxHex : chkbxOmgekeerd) s.SetValue(m_Soort.vlagKey, vlag->Checked());
}

template <class D>
bool TdlgMsrPoort::Toon(TComponent* owner, ZeltoUtility::KeyValueStore& settings) {
    std::unique_ptr<D, TObjectFree> dlg(new D(owner));
    dlg->Lees(settings);
    if (dlg->ShowModal() != mrOk) return false;
    dlg->Schrijf(settings);
    return true;
}

namespace {

const TdlgMsrPoort::Soort SmartID{
    "dlgInstMsrSmartID", "Smart ID", "COM", 1, "Baud", 9600, false, nullptr, false};
const TdlgMsrPoort::Soort Gigatek{
    "dlgInstMsrGigatek", "Gigatek RFID", "COM", 1, "Baud", 9600, false, "HexMode", true};
const TdlgMsrPoort::Soort Sharp2{"dlgInstMsrSharp2",
                                 "Sharp MSR RZ-X650",
                                 "Msr_Sharp2_COM",
                                 5,
                                 "Msr_Sharp2_Baud",
                                 9600,
                                 false,
                                 nullptr,
                                 false};
const TdlgMsrPoort::Soort Orderman{"dlgInstMsrOrdermanColumbus",
                                   "Orderman Columbus bediende sleutel",
                                   "Msr_Orderman_Columbus_COM",
                                   6,
                                   "Msr_Orderman_Columbus_Baud",
                                   9600,
                                   false,
                                   nullptr,
                                   false};
const TdlgMsrPoort::Soort Ordercard{"dlgInstMsrOrdermanColumbusOrdercard",
                                    "Orderman Columbus Ordercard",
                                    "OmCol_Ordercard_COM",
                                    5,
                                    "OmCol_Ordercard_Baud",
                                    115200,
                                    true,
                                    nullptr,
                                    false};
const TdlgMsrPoort::Soort Megapos{"dlgMsrMegapos",
                                  "Instelling MegaPOS MiFare reader",
                                  "Msr_Megapos_COM",
                                  6,
                                  nullptr,
                                  0,
                                  false,
                                  "Msr_Megapos_Reverse",
                                  false};
const TdlgMsrPoort::Soort AcsAcr120{"dlgMsrAcsAcr120",
                                    "Instelling ACR ACS120/128 MiFARE",
                                    nullptr,
                                    0,
                                    nullptr,
                                    0,
                                    false,
                                    "Msr_AcsAcr_Reverse",
                                    false};

}  // namespace

TdlgInstMsrSmartID::TdlgInstMsrSmartID(TComponent* owner) : TdlgMsrPoort(owner, SmartID) {}
bool TdlgInstMsrSmartID::Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings) {
    return Toon<TdlgInstMsrSmartID>(owner, settings);
}

TdlgInstMsrGigatek::TdlgInstMsrGigatek(TComponent* owner) : TdlgMsrPoort(owner, Gigatek) {}
bool TdlgInstMsrGigatek::Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings) {
    return Toon<TdlgInstMsrGigatek>(owner, settings);
}

TdlgInstMsrSharp2::TdlgInstMsrSharp2(TComponent* owner) : TdlgMsrPoort(owner, Sharp2) {}
bool TdlgInstMsrSharp2::Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings) {
    return Toon<TdlgInstMsrSharp2>(owner, settings);
}

TdlgInstMsrOrdermanColumbus::TdlgInstMsrOrdermanColumbus(TComponent* owner) : TdlgMsrPoort(owner, Orderman) {}
bool TdlgInstMsrOrdermanColumbus::Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings) {
    return Toon<TdlgInstMsrOrdermanColumbus>(owner, settings);
}

TdlgInstMsrOrdermanColumbusOrdercard::TdlgInstMsrOrdermanColumbusOrdercard(TComponent* owner)
    : TdlgMsrPoort(owner, Ordercard) {}
bool TdlgInstMsrOrdermanColumbusOrdercard::Instellen(TComponent* owner,
                                                     ZeltoUtility::KeyValueStore& settings) {
    return Toon<TdlgInstMsrOrdermanColumbusOrdercard>(owner, settings);
}

TdlgMsrMegapos::TdlgMsrMegapos(TComponent* owner) : TdlgMsrPoort(owner, Megapos) {}
bool TdlgMsrMegapos::Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings) {
    return Toon<TdlgMsrMegapos>(owner, settings);
}

TdlgMsrAcsAcr120::TdlgMsrAcsAcr120(TComponent* owner) : TdlgMsrPoort(owner, AcsAcr120) {}
bool TdlgMsrAcsAcr120::Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings) {
    return Toon<TdlgMsrAcsAcr120>(owner, settings);
}

TdlgMsrSharp::TdlgMsrSharp(TComponent* owner) : TForm(owner) {
    lblLdn = Label(this, "lblLdn", "LDN:", 8);
    edtMsrLdn = new TEdit(this);
    edtMsrLdn->SetName("edtMsrLdn");
    edtMsrLdn->SetParent(this);
    edtMsrLdn->SetBounds(88, 8, 145, 21);
    edtMsrLdn->SetText("");
    lblTrack = Label(this, "lblTrack", "Spoor:", 36);
    cmbbxMsrKlantTrack = Lijst(this, "cmbbxMsrKlantTrack", 36);
    for (const char* item : {"(geen)", "Track 1", "Track 2", "Track 3"})
        cmbbxMsrKlantTrack->Items()->Add(item);
    MaakMsrKnoppen(this, 72, btnOk, btnAnnuleren);
    Vorm(this, "dlgMsrSharp", "Instelling Sharp UPX500 MSR", 105);
    DoCreate();
}

bool TdlgMsrSharp::Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings) {
    std::unique_ptr<TdlgMsrSharp, TObjectFree> dlg(new TdlgMsrSharp(owner));
    dlg->edtMsrLdn->SetText(settings.GetAnsiStringDef("LDN", ""));
    dlg->cmbbxMsrKlantTrack->SetItemIndex(settings.GetIntDef("KlantTrack", 0));
    if (dlg->ShowModal() != mrOk) return false;
    settings.SetValue("LDN", dlg->edtMsrLdn->Text());
    settings.SetValue("KlantTrack", int32_t{dlg->cmbbxMsrKlantTrack->ItemIndex()});
    return true;
}

TdlgInstMsrPCSC::TdlgInstMsrPCSC(TComponent* owner) : TForm(owner) {
    lblReader = Label(this, "lblReader", "Te gebruiker lezer:", 8);
    cmbbxReader = Lijst(this, "cmbbxReader", 8);
    chkbxOmgekeerd = Vinkje(this, "chkbxOmgekeerd", "Omgekeerde byte volgorde", 36);
    MaakMsrKnoppen(this, 68, btnOk, btnAnnuleren);
    Vorm(this, "dlgInstMsrPCSC", "Smartcardlezer instellingen", 101);
    std::vector<std::string> namen;
    PcscReaderNames(namen);
    cmbbxReader->Items()->Add("(gebruik eerst gevonden)");
    for (const std::string& n : namen) cmbbxReader->Items()->Add(AnsiString(n));
    cmbbxReader->SetItemIndex(0);
    DoCreate();
}

bool TdlgInstMsrPCSC::Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings) {
    std::unique_ptr<TdlgInstMsrPCSC, TObjectFree> dlg(new TdlgInstMsrPCSC(owner));
    const AnsiString naam = settings.GetAnsiStringDef("Msr_PCSC_devname", "");
    for (int i = 1; i < dlg->cmbbxReader->Items()->GetCount(); ++i)
        if (dlg->cmbbxReader->Items()->Get(i) == naam) {
            dlg->cmbbxReader->SetItemIndex(i);
            break;
        }
    dlg->chkbxOmgekeerd->SetChecked(settings.GetBoolDef("Msr_AcsAcr_Reverse", false));
    if (dlg->ShowModal() != mrOk) return false;
    settings.SetValue("Msr_PCSC_devname",
                      dlg->cmbbxReader->ItemIndex() > 0 ? dlg->cmbbxReader->Text() : AnsiString());
    settings.SetValue("Msr_AcsAcr_Reverse", dlg->chkbxOmgekeerd->Checked());
    return true;
}

}  // namespace Devudo

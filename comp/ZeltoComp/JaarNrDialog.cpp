#include "ZeltoComp/JaarNrDialog.h"

#include <memory>

#include "ZeltoComp/Taal.h"
#include "rtl/SysUtils.h"

using ZeltoComp::_TAAL;

namespace {

int32_t numberOf(const AnsiString& text) {
    return StrToIntDef(text.Trim(), 0);
}

// The dialog form for the length of one Execute, freed on every path.
template <class F>
using FormPtr = std::unique_ptr<F, TObjectFree>;

// Shows the year fields with Jaar, editable or fixed, or hides them without a year.
void setYearControls(bool jaarSelectie, int jaar, TLabel* lbl, TWinControl* edt, TUpDown* updn) {
    const bool shown = jaarSelectie || jaar > 0;
    lbl->SetVisible(shown);
    edt->SetVisible(shown);
    updn->SetVisible(shown);
    if (shown) {
        updn->SetPosition(jaar);
        edt->SetEnabled(true);
        updn->SetEnabled(true);
    }
    if (!jaarSelectie && jaar > 0) {
        edt->SetEnabled(false);
        updn->SetEnabled(false);
    }
}

// The typed number kept within 1..max (nothing shown without a positive number), and the
// number and OK enabled exactly while there is something to choose.
int32_t clampTyped(int32_t n, int32_t max) {
    if (n > max) return max;
    if (n <= 0 && max > 0) return 1;
    return n;
}

void enableNumber(int32_t max, TButton* ok, TLabel* lbl, TWinControl* edt) {
    const bool on = max > 0;
    ok->SetEnabled(on);
    lbl->SetEnabled(on);
    edt->SetEnabled(on);
    edt->SetColor(on ? clWindow : clBtnFace);
}

}  // namespace

// ---- JaarNrDialog ----

JaarNrDialog::JaarNrDialog(TComponent* AOwner) : TComponent(AOwner), caption_(_TAAL("Selectie")) {}

JaarNrDialog::~JaarNrDialog() = default;

void JaarNrDialog::SetMaxAantal(int32_t max) {
    if (FDialoog) {
        FDialoog->flblAantal->SetCaption(IntToStr(max));
        int32_t n = clampTyped(numberOf(FDialoog->edtNummer->Text()), max);
        FDialoog->edtNummer->SetText(n > 0 ? IntToStr(n) : AnsiString());
        enableNumber(max, FDialoog->btnOk, FDialoog->lblNummer, FDialoog->edtNummer);
    }
    maxAantal_ = max;
}

bool JaarNrDialog::Execute() {
    FormPtr<TfrmNrDialoog> form(new TfrmNrDialoog(this));
    FDialoog = form.get();
    struct Clear {
        TfrmNrDialoog*& p;
        ~Clear() { p = nullptr; }
    } clear{FDialoog};
    form->OnChangeJaar = OnChangeJaar;
    form->SetCaption(caption_);
    if (jaarSelectie_ && jaar_ == 0) throw Exception("JaarNrDialog::Execute(): Property Jaar niet gezet!");
    try {
        setYearControls(jaarSelectie_, jaar_, form->lblJaar, form->edtJaar, form->updnJaar);
        if (nummer_ <= 0 || nummer_ > maxAantal_) nummer_ = maxAantal_;
        form->edtNummer->SetText(IntToStr(nummer_));
        form->flblAantal->SetCaption(IntToStr(maxAantal_));
        SetMaxAantal(maxAantal_);
        if (form->ShowModal() != mrOk) return false;
        if (jaarSelectie_) jaar_ = form->updnJaar->Position();
        nummer_ = numberOf(form->edtNummer->Text());
        maxAantal_ = numberOf(form->flblAantal->Caption());
        return true;
    } catch (const ELoopAbort&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

// ---- JaarNrDialogEx ----

JaarNrDialogEx::JaarNrDialogEx(TComponent* AOwner) : TComponent(AOwner), caption_(_TAAL("Selectie")) {}

JaarNrDialogEx::~JaarNrDialogEx() = default;

bool JaarNrDialogEx::prefixTab() const {
    return FDialoog && FDialoog->tabMain->TabIndex() == 1;
}

AnsiString JaarNrDialogEx::GetVoorloopNrOmschr() const {
    switch (type_) {
        case jnrGeenVoorloopNr:
            return _TAAL("Voorloop");
        case jnrInkoopLevering:
            return _TAAL("Inkooplevering");
        case jnrInkoopOpdracht:
            return _TAAL("Inkoopopdracht");
        case jnrOfferte:
            return _TAAL("Offerte");
        case jnrPakbon:
            return _TAAL("Pakbon");
        case jnrVerkoopFactuur:
            return _TAAL("Factuur");
        case jnrVerkoopOrder:
            return _TAAL("Order");
    }
    return AnsiString();
}

void JaarNrDialogEx::DisplayRange(int32_t count) {
    if (!FDialoog) return;
    const AnsiString omschr = GetVoorloopNrOmschr();
    AnsiString range;
    if (count > 0) {
        if (prefixTab())
            range = omschr + _TAAL("nr.") + " " + IntToStr(static_cast<int64_t>(voorloopNr_) + 1) + " " +
                    _TAAL("t/m") + " " + IntToStr(static_cast<int64_t>(count) + voorloopNr_);
        else
            range = _TAAL("Volgnr.") + " 1 " + _TAAL("t/m") + " " + IntToStr(count);
    }
    FDialoog->flblRange->SetCaption(range);
    if (prefixTab())
        FDialoog->lblNummer1->SetCaption(_TAAL("&Selecteer") + " " + omschr.LowerCase() + _TAAL("nr") + ":");
    else
        FDialoog->lblNummer1->SetCaption(_TAAL("&Selecteer volgnr") + ":");
}

void JaarNrDialogEx::SetMaxAantal(int32_t max) {
    maxAantal_ = max;
    if (!FDialoog) return;
    DisplayRange(max);
    const int32_t lead = prefixTab() ? voorloopNr_ : 0;
    int32_t n = clampTyped(numberOf(FDialoog->edtNummer1->Text()) - lead, max);
    if (n > 0)
        FDialoog->edtNummer1->SetText(IntToStr(static_cast<int64_t>(n) + lead));
    else
        FDialoog->edtNummer1->SetText("");
    enableNumber(max, FDialoog->btnOk, FDialoog->lblNummer1, FDialoog->edtNummer1);
}

bool JaarNrDialogEx::Execute() {
    FormPtr<TfrmNrDlgEx> form(new TfrmNrDlgEx(this));
    FDialoog = form.get();
    struct Clear {
        TfrmNrDlgEx*& p;
        ~Clear() { p = nullptr; }
    } clear{FDialoog};
    form->OnChangeJaar = OnChangeJaar;
    form->SetCaption(caption_);
    if (jaarSelectie_ && jaar_ == 0) throw Exception("JaarNrDialogEx::Execute(): Property Jaar niet gezet!");
    try {
        if (voorloopNr_ < 0) voorloopNr_ = 0;
        form->tabMain->Tabs()->Add(GetVoorloopNrOmschr() + _TAAL("&nummer"));
        form->tabMain->SetTabIndex(selecterenOpVoorloopNr_ ? 1 : 0);
        setYearControls(jaarSelectie_, jaar_, form->lblJaar1, form->edtJaar1, form->updnJaar1);
        if (nummer_ < 1 || nummer_ > maxAantal_) nummer_ = maxAantal_;
        form->SetEditNr(nummer_);
        DisplayRange(maxAantal_);
        SetMaxAantal(maxAantal_);
        if (form->ShowModal() != mrOk) return false;
        if (jaarSelectie_) jaar_ = form->updnJaar1->Position();
        int32_t n = 0;
        form->edtNummer1->ValueGet(n);
        if (form->tabMain->TabIndex() == 1) n -= voorloopNr_;
        nummer_ = n;
        return true;
    } catch (const ELoopAbort&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}

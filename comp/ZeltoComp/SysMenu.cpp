#include "ZeltoComp/SysMenu.h"

namespace {
constexpr UINT kSeparatorCommand = 0xE000;
constexpr int kStandardEntries = 7;

// The application window's procedure before the first instance hooked it, and the number of
// instances hooked now. Window thread only.
WNDPROC OudeAppWndProc = nullptr;
int AantalSysMenusValue = 0;
}  // namespace

TfisSysMenu::TfisSysMenu(TComponent* AOwner) : TComponent(AOwner) {
    if (FindSysMenu(AOwner, this)) throw EComponentError("Only One Instance Allowed");
    FForm = AOwner;
    if (auto* form = dynamic_cast<TCustomForm*>(FForm)) {
        FOudeWindowProc = form->WindowProc;
        form->WindowProc = [this](TMessage& m) { NewFormWindowProc(m); };
    }
    hooked_ = true;
    if (AantalSysMenusValue++ == 0) {
        OudeAppWndProc = Application->AppWndProc();
        Application->SetAppWndProc(&TfisSysMenu::NewAppWndProc);
    }
}

TfisSysMenu::~TfisSysMenu() {
    if (hooked_) {
        if (auto* form = dynamic_cast<TCustomForm*>(FForm)) form->WindowProc = FOudeWindowProc;
        if (--AantalSysMenusValue == 0) {
            Application->SetAppWndProc(OudeAppWndProc);
            OudeAppWndProc = nullptr;
        }
    }
    if (FMenu) FMenu->RemoveFreeNotification(this);
    DeleteMenuItems();
}

int TfisSysMenu::AantalSysMenus() {
    return AantalSysMenusValue;
}

TfisSysMenu* TfisSysMenu::FindSysMenu(TComponent* AOwner, TfisSysMenu* Except) {
    if (!AOwner) return nullptr;
    for (int i = 0; i < AOwner->ComponentCount(); ++i) {
        auto* m = dynamic_cast<TfisSysMenu*>(AOwner->Components(i));
        if (m && m != Except) return m;
    }
    return nullptr;
}

TSystemMenu* TfisSysMenu::systemMenu() const {
    auto* form = dynamic_cast<TCustomForm*>(FForm);
    return form ? form->SystemMenu(false) : nullptr;
}

void TfisSysMenu::SetEnabled(bool Value) {
    FEnabled = Value;
    if (Value)
        CreateMenuItems();
    else
        DeleteMenuItems();
}

void TfisSysMenu::SetMenu(TPopupMenu* Value) {
    if (FMenu && FMenu != Value) FMenu->RemoveFreeNotification(this);
    FMenu = Value;
    if (!Value) {
        DeleteMenuItems();
        return;
    }
    Value->FreeNotification(this);
    if (FEnabled) CreateMenuItems();
}

void TfisSysMenu::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == TOperation::opRemove && AComponent == FMenu && !Destroying()) {
        FMenu = nullptr;
        DeleteMenuItems();
    }
}

void TfisSysMenu::CreateMenuItems() {
    DeleteMenuItems();
    TSystemMenu* sys = systemMenu();
    if (!sys || !FMenu) return;
    sys->Append(MF_SEPARATOR, kSeparatorCommand, "");
    TMenuItem* items = FMenu->Items();
    for (int i = 0; i < items->Count(); ++i) {
        TMenuItem* item = items->Items(i);
        if (!item->Visible()) continue;
        UINT flags = MF_STRING;
        if (item->Caption() == "-") flags |= MF_SEPARATOR;
        if (item->Checked()) {
            flags |= MF_CHECKED;
            if (item->RadioItem()) flags |= MF_USECHECKBITMAPS;
        }
        if (!item->Enabled()) flags |= MF_GRAYED;
        if (item->Break() == mbBarBreak)
            flags |= MF_MENUBARBREAK;
        else if (item->Break() == mbBreak)
            flags |= MF_MENUBREAK;
        AnsiString text = item->Caption();
        if (item->ShortCut() != 0) text += "\t" + ShortCutToText(item->ShortCut());
        if (item->Count() > 0)
            sys->Append(flags | MF_POPUP, 0, text, item);
        else
            sys->Append(flags, item->Command(), text);
    }
}

void TfisSysMenu::DeleteMenuItems() {
    if (!Owner()) return;
    if (TSystemMenu* sys = systemMenu())
        while (sys->DeleteAt(kStandardEntries)) {
        }
}

void TfisSysMenu::CallClickHandler(TMenuItem* Parent, int Command) {
    for (int i = 0; i < Parent->Count(); ++i) {
        TMenuItem* item = Parent->Items(i);
        if (item->Count() > 0) {
            CallClickHandler(item, Command);
        } else if (static_cast<int>(item->Command()) == Command) {
            if (item->OnClick) {
                item->OnClick(item);
                CreateMenuItems();
            }
            return;
        }
    }
}

void TfisSysMenu::NewFormWindowProc(TMessage& Message) {
    // The previous procedure may be replaced while a handler runs; keep the one to call.
    TWndMethod previous = FOudeWindowProc;
    if (Message.Msg == WM_DESTROY) {
        DeleteMenuItems();
    } else if (Message.Msg == WM_SYSCOMMAND && FMenu && FEnabled) {
        CallClickHandler(FMenu->Items(), static_cast<int>(Message.WParam));
    }
    if (previous) previous(Message);
}

LRESULT TfisSysMenu::NewAppWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
    LRESULT taken = 0;
    if (Msg == CM_APPKEYDOWN) {
        if (TCustomForm* form = Screen->ActiveForm()) {
            TfisSysMenu* sys = FindSysMenu(form, nullptr);
            if (sys && sys->FMenu && sys->FEnabled) {
                if (sys->FMenu->IsShortCut(static_cast<TShortCut>(LParam))) taken = 1;
                sys->CreateMenuItems();
            }
        }
    }
    WNDPROC previous = OudeAppWndProc ? OudeAppWndProc : &TApplication::DefAppWndProc;
    LRESULT result = previous(Wnd, Msg, WParam, LParam);
    return taken ? taken : result;
}

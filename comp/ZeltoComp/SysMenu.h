#pragma once
// TfisSysMenu: puts the items of a popup menu into the window menu of the form that owns it,
// keeps them in step with the popup menu (rebuilt after every click and handled shortcut),
// runs their click handlers and answers their shortcut keys while the form is active.
#include "forms/Forms.h"
#include "forms/Menus.h"

class TfisSysMenu : public TComponent {
public:
    // Refuses a second instance on one owner with EComponentError "Only One Instance
    // Allowed"; the refused instance hooks nothing.
    explicit TfisSysMenu(TComponent* AOwner);
    ~TfisSysMenu() override;

    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool Value);
    TPopupMenu* Menu() const { return FMenu; }
    void SetMenu(TPopupMenu* Value);

    // The first TfisSysMenu owned by AOwner other than Except, or null.
    static TfisSysMenu* FindSysMenu(TComponent* AOwner, TfisSysMenu* Except);

    // Appends the menu's visible items after the seven standard entries (after dropping
    // what was there), preceded by a separator with command 0xE000.
    void CreateMenuItems();
    // Drops every entry after the seven standard ones.
    void DeleteMenuItems();
    // Runs the click handler of the item (at any depth below Parent) with this command
    // number, then rebuilds the entries.
    void CallClickHandler(TMenuItem* Parent, int Command);

    void NewFormWindowProc(TMessage& Message);
    static LRESULT NewAppWndProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

    // Instances with their hooks in place, process-wide.
    static int AantalSysMenus();

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    TSystemMenu* systemMenu() const;

    bool FEnabled = true;
    TPopupMenu* FMenu = nullptr;
    TComponent* FForm = nullptr;
    TWndMethod FOudeWindowProc;
    bool hooked_ = false;
};

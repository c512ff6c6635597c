#include "Zelto/translation/VertaalForm.h"

#include "Zelto/dialogs/Meldingen.h"
#include "Zelto/translation/Taal.h"
#include "forms/ActnList.h"
#include "forms/Buttons.h"
#include "forms/ComCtrls.h"
#include "forms/ExtCtrls.h"
#include "forms/Menus.h"
#include "forms/StdCtrls.h"
#include "rtl/Classes.h"

namespace {

// The name of the form being walked: the first part of every key.
AnsiString g_HuidigForm;

class Wandeling {
public:
    // With a callback the texts are collected, without one they are translated.
    explicit Wandeling(t_TaalExtractFunc callback) : callback_(callback) {}

    void Top(TControl* top) {
        top_ = top;
        g_HuidigForm = top->Name();
        if (callback_) {
            Meld(top->Name(), "Caption", top->Caption());
            Meld(top->Name(), "Hint", top->Hint());
        } else {
            Vertaal(top);
            VertaalHint(top);
        }
        for (int i = 0; i < top->ComponentCount(); ++i) {
            TComponent* c = top->Components(i);
            if (auto* menu = dynamic_cast<TMenu*>(c)) {
                Menu(menu->Items(), menu->Name());
            } else if (auto* lijst = dynamic_cast<TActionList*>(c)) {
                for (int a = 0; a < lijst->ActionCount(); ++a)
                    if (auto* actie = dynamic_cast<TCustomAction*>(lijst->Actions(a))) Actie(actie);
            }
        }
        Control(top);
    }

private:
    void Meld(const AnsiString& deel1, const AnsiString& deel2, const AnsiString& tekst) {
        callback_(g_HuidigForm + ": " + deel1 + "->" + deel2, tekst);
    }

    static AnsiString Vertaald(const AnsiString& tekst) { return _TAAL(tekst); }

    static void Vertaal(TControl* c) {
        AnsiString v = Vertaald(c->Caption());
        if (v != c->Caption()) c->SetCaption(v);
    }
    static void VertaalHint(TControl* c) {
        AnsiString v = Vertaald(c->Hint());
        if (v != c->Hint()) c->SetHint(v);
    }

    // A caption that still equals the component's name is a designer default
    // and is not collected; a translation passes it through _TAAL all the same.
    void CaptionIndienNieuw(TControl* c, const AnsiString& deel1, const AnsiString& deel2) {
        if (callback_) {
            if (c->Caption() != c->Name()) Meld(deel1, deel2, c->Caption());
        } else {
            Vertaal(c);
        }
    }

    void Items(TStrings* lijst, const AnsiString& naam, const AnsiString& deel2) {
        for (int i = 0; i < lijst->Count; ++i) {
            AnsiString tekst = lijst->Get(i);
            if (callback_) {
                Meld(naam, deel2, tekst);
            } else {
                AnsiString v = Vertaald(tekst);
                if (v != tekst) lijst->Put(i, v);
            }
        }
    }

    void Control(TComponent* component) {
        auto* c = dynamic_cast<TControl*>(component);
        if (!c) return;
        if (callback_)
            Meld(c->Name(), "Hint", c->Hint());
        else if (c != top_)  // the top's own hint was translated already
            VertaalHint(c);

        if (auto* w = dynamic_cast<TWinControl*>(c)) {
            const int aantal = w->ControlCount();
            // A translation may rebuild children (a radio group's buttons):
            // stop rather than step past the end.
            for (int i = 0; i < aantal && i < w->ControlCount(); ++i) Control(w->Controls(i));
        }

        const AnsiString& naam = c->Name();
        if (dynamic_cast<TPanel*>(c) || dynamic_cast<TLabel*>(c) || IsEigenCaptionControl(c) ||
            dynamic_cast<TCheckBox*>(c) || dynamic_cast<TButton*>(c) || dynamic_cast<TSpeedButton*>(c) ||
            dynamic_cast<TToolButton*>(c) || dynamic_cast<TRadioButton*>(c)) {
            CaptionIndienNieuw(c, naam, "Caption");
        } else if (auto* groep = dynamic_cast<TRadioGroup*>(c)) {
            CaptionIndienNieuw(c, naam, "Caption");
            Items(groep->Items(), naam, "Items");
        } else if (dynamic_cast<TGroupBox*>(c)) {
            CaptionIndienNieuw(c, naam, "Caption");
        } else if (auto* memo = dynamic_cast<TCustomMemo*>(c)) {
            // Rich-text contents are never collected or translated.
            if (!dynamic_cast<TCustomRichEdit*>(c)) Items(memo->Lines(), naam, "Lines");
        } else if (auto* lijst = dynamic_cast<TCustomListBox*>(c)) {
            Items(lijst->Items(), naam, "Items");
        } else if (auto* combo = dynamic_cast<TComboBox*>(c)) {
            CaptionIndienNieuw(c, naam, "Text");
            Items(combo->Items(), naam, "Items");
        } else if (auto* tabs = dynamic_cast<TTabControl*>(c)) {
            Items(tabs->Tabs(), naam, "Tabs");
        } else if (dynamic_cast<TTabSheet*>(c)) {
            CaptionIndienNieuw(c, c->Caption(), "Caption");
        } else if (auto* lv = dynamic_cast<TListView*>(c)) {
            TListColumns* kolommen = lv->Columns();
            for (int i = 0; i < kolommen->Count(); ++i) {
                TListColumn* kolom = kolommen->Items(i);
                if (callback_) {
                    Meld(naam, " kol: " + AnsiString(i), kolom->Caption());
                } else {
                    AnsiString v = Vertaald(kolom->Caption());
                    if (v != kolom->Caption()) kolom->SetCaption(v);
                }
            }
        }
    }

    // Captioned controls of the suite's own component packages, which build
    // on this library and so cannot be named here by type.
    static bool IsEigenCaptionControl(const TControl* c) {
        AnsiString klasse = c->ClassName();
        return klasse == "TFramedLabel" || klasse == "TCanvasButton";
    }

    void Menu(TMenuItem* item, const AnsiString& pad) {
        if (item->Caption() == "-") return;  // a separator and all below it
        AnsiString eigenPad = pad + "->" + item->Name();
        if (callback_) {
            if (item->Caption() != item->Name()) Meld(eigenPad, "Caption", item->Caption());
            Meld(eigenPad, "Hint", item->Hint());
        } else {
            AnsiString v = Vertaald(item->Caption());
            if (v != item->Caption()) item->SetCaption(v);
            v = Vertaald(item->Hint());
            if (v != item->Hint()) item->SetHint(v);
        }
        for (int i = 0; i < item->Count(); ++i) Menu(item->Items(i), eigenPad);
    }

    void Actie(TCustomAction* actie) {
        if (callback_) {
            if (actie->Caption() != actie->Name()) Meld(actie->Name(), "Caption", actie->Caption());
            Meld(actie->Name(), "Hint", actie->Hint());
        } else {
            AnsiString v = Vertaald(actie->Caption());
            if (v != actie->Caption()) actie->SetCaption(v);
            v = Vertaald(actie->Hint());
            if (v != actie->Hint()) actie->SetHint(v);
        }
    }

    t_TaalExtractFunc callback_;
    TControl* top_ = nullptr;
};

}  // namespace

void _TAAL_ExtractStrings(TControl* control, t_TaalExtractFunc callback) {
    if (!control || !callback) return;
    try {
        Wandeling(callback).Top(control);
    } catch (const ELoopAbort&) {
        throw;
    } catch (...) {
        try {
            ztlib::ErrorMsg("Onverwachte fout tijdens vertalen van form " + control->Name(), "TAAL", 0);
        } catch (const ELoopAbort&) {
            throw;
        } catch (...) {
            // Without a screen to show it on, the failure only ends the walk.
        }
    }
}

bool _TAAL_ReplaceStrings(TCustomForm* form) {
    if (_TAAL_GetExtractMode()) return false;
    Wandeling(nullptr).Top(form);
    return true;
}

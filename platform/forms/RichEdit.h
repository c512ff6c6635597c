#pragma once
// Rich edit and its text attributes.
#include <vector>

#include "forms/StdCtrls.h"

class TCustomRichEdit;

// Character attributes of a rich edit: its default ones, or those of the selection (the
// first selected character, or the insertion point's when nothing is selected). Writing
// the selection's attributes changes every selected character, or what typing inserts.
class TTextAttributes {
public:
    enum TAttributeType { atDefaultText, atSelected };
    TTextAttributes(TCustomRichEdit* owner, TAttributeType type) : owner_(owner), type_(type) {}
    TFontStyles Style() const;
    void SetStyle(TFontStyles v);
    TColor Color() const;
    void SetColor(TColor v);
    AnsiString Name() const;
    void SetName(const AnsiString& v);
    int Size() const;
    void SetSize(int v);
    void Assign(const TTextAttributes* source);
    void Assign(const TFont* source);

private:
    TCustomRichEdit* owner_;
    TAttributeType type_;
};

class TCustomRichEdit : public TCustomMemo {
public:
    // The attributes of one character.
    struct TCharFormat {
        TFontStyles Style;
        TColor Color = clWindowText;
        AnsiString Name = TFont::DefaultName();
        int Size = 8;
        friend bool operator==(const TCharFormat&, const TCharFormat&) = default;
    };

    explicit TCustomRichEdit(TComponent* AOwner);
    TTextAttributes* DefAttributes() { return &defAttributes_; }
    TTextAttributes* SelAttributes() { return &selAttributes_; }
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool v) { plainText_ = v; }
    // The attributes of character index (0-based).
    const TCharFormat& CharFormat(int index) const;

    TNotifyEvent OnSelectionChange;

    void SetText(const AnsiString& v) override;
    void ReplaceRange(int start, int end, const AnsiString& s) override;

protected:
    void userReplace(const AnsiString& text, int caret) override;
    void SelectionChanged() override;

private:
    friend class TTextAttributes;
    template <class F>
    void changeSelection(F&& change);
    std::vector<TCharFormat> formats_;
    TCharFormat default_;
    TCharFormat insertion_;
    TTextAttributes defAttributes_{this, TTextAttributes::atDefaultText};
    TTextAttributes selAttributes_{this, TTextAttributes::atSelected};
    bool plainText_ = false;
    bool replacing_ = false;
};
class TRichEdit : public TCustomRichEdit {
public:
    using TCustomRichEdit::TCustomRichEdit;
};

#include "forms/RichEdit.h"

#include <algorithm>
#include <functional>

TCustomRichEdit::TCustomRichEdit(TComponent* AOwner) : TCustomMemo(AOwner) {
    default_.Name = Font()->Name();
    default_.Size = Font()->Size();
    insertion_ = default_;
}

const TCustomRichEdit::TCharFormat& TCustomRichEdit::CharFormat(int index) const {
    if (index < 0 || index >= static_cast<int>(formats_.size()))
        throw ERangeError("Character index out of range (" + AnsiString(index) + ")");
    return formats_[static_cast<size_t>(index)];
}

void TCustomRichEdit::SetText(const AnsiString& v) {
    if (v == Text()) return;
    // New text by code takes the default attributes throughout.
    formats_.assign(static_cast<size_t>(v.Length()), default_);
    insertion_ = default_;
    replacing_ = true;
    TCustomMemo::SetText(v);
    replacing_ = false;
}

void TCustomRichEdit::ReplaceRange(int start, int end, const AnsiString& s) {
    // Inserted text takes the insertion point's attributes, as typed text does.
    formats_.erase(formats_.begin() + start, formats_.begin() + end);
    formats_.insert(formats_.begin() + start, static_cast<size_t>(s.Length()), insertion_);
    replacing_ = true;
    TCustomMemo::ReplaceRange(start, end, s);
    replacing_ = false;
}

void TCustomRichEdit::userReplace(const AnsiString& text, int caret) {
    if (!replacing_) {
        // A typed change: find the changed middle and give new characters the insertion format.
        const std::string& o = Text().str();
        const std::string& n = text.str();
        size_t pre = 0;
        while (pre < o.size() && pre < n.size() && o[pre] == n[pre]) ++pre;
        size_t suf = 0;
        while (suf < o.size() - pre && suf < n.size() - pre && o[o.size() - 1 - suf] == n[n.size() - 1 - suf])
            ++suf;
        formats_.erase(formats_.begin() + static_cast<long>(pre), formats_.end() - static_cast<long>(suf));
        formats_.insert(formats_.begin() + static_cast<long>(pre), n.size() - pre - suf, insertion_);
    }
    TCustomMemo::userReplace(text, caret);
}

void TCustomRichEdit::SelectionChanged() {
    // The insertion point takes the attributes of the character before it.
    int p = SelStart();
    if (SelLength() == 0) {
        if (p > 0 && p <= static_cast<int>(formats_.size()))
            insertion_ = formats_[static_cast<size_t>(p) - 1];
        else if (!formats_.empty())
            insertion_ = formats_[0];
        else
            insertion_ = default_;
    }
    if (OnSelectionChange) OnSelectionChange(this);
}

template <class F>
void TCustomRichEdit::changeSelection(F&& change) {
    int b = SelStart(), n = SelLength();
    if (n == 0) {
        change(insertion_);
        return;
    }
    for (int i = b; i < b + n && i < static_cast<int>(formats_.size()); ++i)
        change(formats_[static_cast<size_t>(i)]);
}

static const TCustomRichEdit::TCharFormat& readFormat(TCustomRichEdit* re,
                                                      TTextAttributes::TAttributeType type,
                                                      const TCustomRichEdit::TCharFormat& def,
                                                      const TCustomRichEdit::TCharFormat& ins) {
    if (type == TTextAttributes::atDefaultText) return def;
    if (re->SelLength() > 0 && re->SelStart() < re->Text().Length()) return re->CharFormat(re->SelStart());
    return ins;
}

TFontStyles TTextAttributes::Style() const {
    return readFormat(owner_, type_, owner_->default_, owner_->insertion_).Style;
}
TColor TTextAttributes::Color() const {
    return readFormat(owner_, type_, owner_->default_, owner_->insertion_).Color;
}
AnsiString TTextAttributes::Name() const {
    return readFormat(owner_, type_, owner_->default_, owner_->insertion_).Name;
}
int TTextAttributes::Size() const {
    return readFormat(owner_, type_, owner_->default_, owner_->insertion_).Size;
}

void TTextAttributes::SetStyle(TFontStyles v) {
    if (type_ == atDefaultText)
        owner_->default_.Style = v;
    else
        owner_->changeSelection([&](TCustomRichEdit::TCharFormat& f) { f.Style = v; });
}
void TTextAttributes::SetColor(TColor v) {
    if (type_ == atDefaultText)
        owner_->default_.Color = v;
    else
        owner_->changeSelection([&](TCustomRichEdit::TCharFormat& f) { f.Color = v; });
}
void TTextAttributes::SetName(const AnsiString& v) {
    if (type_ == atDefaultText)
        owner_->default_.Name = v;
    else
        owner_->changeSelection([&](TCustomRichEdit::TCharFormat& f) { f.Name = v; });
}
void TTextAttributes::SetSize(int v) {
    if (type_ == atDefaultText)
        owner_->default_.Size = v;
    else
        owner_->changeSelection([&](TCustomRichEdit::TCharFormat& f) { f.Size = v; });
}

void TTextAttributes::Assign(const TTextAttributes* source) {
    TCustomRichEdit::TCharFormat f{source->Style(), source->Color(), source->Name(), source->Size()};
    if (type_ == atDefaultText)
        owner_->default_ = f;
    else
        owner_->changeSelection([&](TCustomRichEdit::TCharFormat& c) { c = f; });
}

void TTextAttributes::Assign(const TFont* source) {
    TCustomRichEdit::TCharFormat f{source->Style(), source->Color(), source->Name(), source->Size()};
    if (type_ == atDefaultText)
        owner_->default_ = f;
    else
        owner_->changeSelection([&](TCustomRichEdit::TCharFormat& c) { c = f; });
}

#include "forms/StdCtrls.h"

#include <algorithm>
#include <atomic>
#include <cctype>

#include "forms/Clipbrd.h"
#include "forms/Forms.h"

static std::atomic<int> beeps{0};
static std::atomic<UINT> lastBeep{0};
BOOL MessageBeep(UINT uType) {
    lastBeep = uType;
    ++beeps;
    return 1;
}
void Beep() {
    MessageBeep(0);
}
void MessageBeepCount(int n) {
    for (int i = 0; i < n; ++i) MessageBeep(0);
}
int BeepCount() {
    return beeps.load();
}
UINT LastBeepType() {
    return lastBeep.load();
}

// ---- buttons ----

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {
    SetTabStop(true);
    setCaptionFromName_ = true;
}

void TButtonControl::DefaultKeyUp(WORD Key, TShiftState Shift) {
    // A button control reacts to Space like to a click, when the key comes back up.
    if (Key == VK_SPACE && Shift.Empty()) ClickedByUser();
}

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 75, 25);
}

void TButton::Click() {
    if (TCustomForm* f = GetParentForm(this)) f->SetModalResult(modalResult_);
    TButtonControl::Click();
}

bool TButton::DialogKey(WORD Key, TShiftState Shift) {
    if (!Shift.Empty() || !CanFocus()) return false;
    if (Key == VK_RETURN) {
        // The focused button takes Enter; otherwise the default button does, unless
        // another button has the focus.
        TCustomForm* f = GetParentForm(this);
        TWinControl* focused = f ? f->ActiveControl() : nullptr;
        bool active = focused == this || (default_ && !dynamic_cast<TButton*>(focused));
        if (!active) return false;
        Click();
        return true;
    }
    if (Key == VK_ESCAPE && cancel_) {
        Click();
        return true;
    }
    return false;
}

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 97, 17);
}

void TCustomCheckBox::SetState(TCheckBoxState v) {
    if (v == state_) return;
    state_ = v;
    Click();
}

void TCustomCheckBox::Toggle() {
    switch (state_) {
        case cbUnchecked:
            SetState(allowGrayed_ ? cbGrayed : cbChecked);
            break;
        case cbChecked:
            SetState(cbUnchecked);
            break;
        case cbGrayed:
            SetState(cbChecked);
            break;
    }
}

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::SetChecked(bool v) {
    if (v == checked_) return;
    checked_ = v;
    SetTabStop(v);
    if (!v) return;
    if (TWinControl* p = Parent()) {
        for (int i = 0; i < p->ControlCount(); ++i) {
            auto* r = dynamic_cast<TRadioButton*>(p->Controls(i));
            if (r && r != this) r->SetChecked(false);
        }
    }
    Click();
}

// ---- label ----

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    setCaptionFromName_ = true;
    SetBounds(0, 0, 65, 17);
    AdjustBounds();
}

void TCustomLabel::SetAutoSize(bool v) {
    autoSize_ = v;
    AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool v) {
    wordWrap_ = v;
    AdjustBounds();
}

void TCustomLabel::AdjustBounds() {
    if (!autoSize_) return;
    int h = Font()->TextHeight("0");
    if (wordWrap_) {
        // Width stays; height grows by the lines the words need.
        int lines = 1, x = 0;
        int space = Font()->TextWidth(" ");
        std::string word;
        auto flush = [&] {
            if (word.empty()) return;
            int w = Font()->TextWidth(word);
            if (x > 0 && x + space + w > Width()) {
                ++lines;
                x = w;
            } else {
                x += (x > 0 ? space : 0) + w;
            }
            word.clear();
        };
        for (char c : Caption().str()) {
            if (c == ' ')
                flush();
            else if (c == '\n') {
                flush();
                ++lines;
                x = 0;
            } else if (c != '\r')
                word += c;
        }
        flush();
        SetBounds(Left(), Top(), Width(), lines * h);
        return;
    }
    SetBounds(Left(), Top(), std::max(Font()->TextWidth(Caption()), 0), h);
}

void TCustomLabel::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(*Font());
    int w = c->TextWidth(Caption());
    int x = alignment_ == taLeftJustify ? 0 : alignment_ == taRightJustify ? Width() - w : (Width() - w) / 2;
    c->TextOut(x, 0, Caption());
}

// ---- edit ----

TCustomEdit::TCustomEdit(TComponent* AOwner) : TWinControl(AOwner) {
    setCaptionFromName_ = true;
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 21);
}

void TCustomEdit::SetText(const AnsiString& v) {
    if (v == Text()) return;
    selStart_ = 0;
    selLength_ = 0;
    anchor_ = 0;
    TWinControl::SetText(v);
    SelectionChanged();
}

void TCustomEdit::SetSelStart(int v) {
    selStart_ = std::clamp(v, 0, Text().Length());
    selLength_ = 0;
    anchor_ = selStart_;
    SelectionChanged();
}

void TCustomEdit::SetSelLength(int v) {
    selLength_ = std::clamp(v, 0, Text().Length() - selStart_);
    anchor_ = selStart_;
    SelectionChanged();
}

AnsiString TCustomEdit::SelText() const {
    return Text().str().substr(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
}

void TCustomEdit::SetSelText(const AnsiString& v) {
    std::string t = Text().str();
    t.replace(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_), v.str());
    userReplace(AnsiString(t), selStart_ + v.Length());
}

void TCustomEdit::SelectAll() {
    selStart_ = 0;
    anchor_ = 0;
    selLength_ = Text().Length();
    SelectionChanged();
}

void TCustomEdit::CopyToClipboard() {
    if (selLength_ > 0 && passwordChar_ == 0) Clipboard()->SetAsText(SelText());
}

void TCustomEdit::CutToClipboard() {
    if (readOnly_ || selLength_ == 0) return;
    CopyToClipboard();
    SetSelText("");
}

void TCustomEdit::PasteFromClipboard() {
    if (readOnly_ || !Clipboard()->HasFormat(CF_TEXT)) return;
    std::string t = Clipboard()->AsText().str();
    if (!multiLine()) {
        size_t br = t.find_first_of("\r\n");
        if (br != std::string::npos) t.erase(br);
    }
    if (maxLength_ > 0) {
        int room = maxLength_ - (Text().Length() - selLength_);
        if (room < static_cast<int>(t.size())) {
            t.erase(static_cast<size_t>(std::max(room, 0)));
            Beep();
        }
    }
    SetSelText(AnsiString(t));
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

void TCustomEdit::DoEnter() {
    if (autoSelect_ && !multiLine()) SelectAll();
    TWinControl::DoEnter();
}

bool TCustomEdit::WantsKey(WORD Key, TShiftState) const {
    return Key == VK_LEFT || Key == VK_RIGHT || Key == VK_UP || Key == VK_DOWN;
}

void TCustomEdit::userReplace(const AnsiString& text, int caret) {
    modified_ = true;
    if (text == Text()) {
        SetSelStart(caret);
        return;
    }
    // Written directly so that the caret stays where the edit put it, then Change runs.
    selStart_ = std::clamp(caret, 0, text.Length());
    selLength_ = 0;
    anchor_ = selStart_;
    TWinControl::SetText(text);
    SelectionChanged();
}

void TCustomEdit::DefaultKeyDown(WORD Key, TShiftState Shift) {
    int len = Text().Length();
    bool shift = Shift.Contains(ssShift);
    auto moveTo = [&](int pos) {
        pos = std::clamp(pos, 0, len);
        if (shift) {
            if (selLength_ == 0) anchor_ = selStart_;
            int a = anchor_;
            selStart_ = std::min(a, pos);
            selLength_ = std::abs(pos - a);
        } else {
            selStart_ = pos;
            selLength_ = 0;
            anchor_ = pos;
        }
        SelectionChanged();
    };
    // The moving end of a selection is the one away from the anchor.
    int caret = selLength_ > 0 && anchor_ == selStart_ ? selStart_ + selLength_ : selStart_;
    switch (Key) {
        case VK_LEFT:
            if (!shift && selLength_ > 0)
                moveTo(selStart_);
            else
                moveTo(caret - 1);
            break;
        case VK_RIGHT:
            if (!shift && selLength_ > 0)
                moveTo(selStart_ + selLength_);
            else
                moveTo(caret + 1);
            break;
        case VK_HOME:
            moveTo(0);
            break;
        case VK_END:
            moveTo(len);
            break;
        case VK_INSERT:
            if (Shift.Contains(ssCtrl))
                CopyToClipboard();
            else if (shift)
                PasteFromClipboard();
            break;
        case VK_DELETE: {
            if (shift) {
                CutToClipboard();
                break;
            }
            if (readOnly_) break;
            std::string t = Text().str();
            if (selLength_ > 0) {
                t.erase(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
                userReplace(AnsiString(t), selStart_);
            } else if (selStart_ < len) {
                t.erase(static_cast<size_t>(selStart_), 1);
                userReplace(AnsiString(t), selStart_);
            }
            break;
        }
        default:
            break;
    }
}

void TCustomEdit::DefaultKeyPress(char Key) {
    unsigned char k = static_cast<unsigned char>(Key);
    if (k == 8) {
        if (readOnly_) return;
        std::string t = Text().str();
        if (selLength_ > 0) {
            t.erase(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_));
            userReplace(AnsiString(t), selStart_);
        } else if (selStart_ > 0) {
            t.erase(static_cast<size_t>(selStart_ - 1), 1);
            userReplace(AnsiString(t), selStart_ - 1);
        }
        return;
    }
    switch (k) {
        case 3:
            CopyToClipboard();
            return;  // Ctrl+C
        case 24:
            CutToClipboard();
            return;  // Ctrl+X
        case 22:
            PasteFromClipboard();
            return;  // Ctrl+V
        case 1:
            SelectAll();
            return;  // Ctrl+A
        default:
            break;
    }
    if (k < 32 && !(multiLine() && (k == 13 || k == 9))) return;
    if (readOnly_) {
        Beep();
        return;
    }
    std::string ins;
    if (k == 13)
        ins = "\r\n";
    else
        ins = std::string(1, Key);
    if (charCase_ == ecUpperCase) ins = AnsiString(ins).UpperCase().str();
    if (charCase_ == ecLowerCase) ins = AnsiString(ins).LowerCase().str();
    if (maxLength_ > 0 && Text().Length() - selLength_ + static_cast<int>(ins.size()) > maxLength_) {
        Beep();
        return;
    }
    std::string t = Text().str();
    t.replace(static_cast<size_t>(selStart_), static_cast<size_t>(selLength_), ins);
    userReplace(AnsiString(t), selStart_ + static_cast<int>(ins.size()));
}

// ---- group box ----

TGroupBox::TGroupBox(TComponent* AOwner) : TWinControl(AOwner) {
    setCaptionFromName_ = true;
    SetBounds(0, 0, 185, 105);
}

TRect TGroupBox::AdjustClientRect(TRect r) const {
    r.Top += Font()->TextHeight("0");
    return TRect{r.Left + 2, r.Top + 2, r.Right - 2, r.Bottom - 2};
}

// ---- memo ----

std::vector<size_t> TMemoStrings::starts() const {
    const std::string& t = memo_->Text().str();
    std::vector<size_t> s{0};
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i] == '\r' && i + 1 < t.size() && t[i + 1] == '\n') {
            s.push_back(i + 2);
            ++i;
        } else if (t[i] == '\n' || t[i] == '\r') {
            s.push_back(i + 1);
        }
    }
    return s;
}

int TMemoStrings::GetCount() const {
    auto s = starts();
    // The empty line after a final line break does not count.
    int n = static_cast<int>(s.size());
    if (s.back() == memo_->Text().str().size()) --n;
    return n;
}

AnsiString TMemoStrings::Get(int index) const {
    if (index < 0 || index >= GetCount()) IndexError(index);
    const std::string& t = memo_->Text().str();
    auto s = starts();
    size_t b = s[static_cast<size_t>(index)];
    size_t e = static_cast<size_t>(index) + 1 < s.size() ? s[static_cast<size_t>(index) + 1] : t.size();
    while (e > b && (t[e - 1] == '\n' || t[e - 1] == '\r')) --e;
    return AnsiString(t.substr(b, e - b));
}

void TMemoStrings::Put(int index, AnsiString s) {
    if (index < 0 || index >= GetCount()) IndexError(index);
    std::string t = memo_->Text().str();
    auto st = starts();
    size_t b = st[static_cast<size_t>(index)];
    size_t e = static_cast<size_t>(index) + 1 < st.size() ? st[static_cast<size_t>(index) + 1] : t.size();
    while (e > b && (t[e - 1] == '\n' || t[e - 1] == '\r')) --e;
    memo_->ReplaceRange(static_cast<int>(b), static_cast<int>(e), s);
}

void TMemoStrings::Insert(int index, const AnsiString& s) {
    if (index < 0 || index > GetCount()) IndexError(index);
    const std::string& t = memo_->Text().str();
    auto st = starts();
    if (static_cast<size_t>(index) < st.size()) {
        int at = static_cast<int>(st[static_cast<size_t>(index)]);
        memo_->ReplaceRange(at, at, s + "\r\n");
    } else {
        int at = static_cast<int>(t.size());
        memo_->ReplaceRange(at, at, "\r\n" + s);
    }
}

void TMemoStrings::Delete(int index) {
    if (index < 0 || index >= GetCount()) IndexError(index);
    std::string t = memo_->Text().str();
    auto st = starts();
    size_t b = st[static_cast<size_t>(index)];
    size_t e = static_cast<size_t>(index) + 1 < st.size() ? st[static_cast<size_t>(index) + 1] : t.size();
    if (e == t.size() && b > 0 && static_cast<size_t>(index) + 1 >= st.size()) {
        // The last line takes the break before it along.
        b = st[static_cast<size_t>(index)];
        while (b > 0 && (t[b - 1] == '\n' || t[b - 1] == '\r')) --b;
    }
    memo_->ReplaceRange(static_cast<int>(b), static_cast<int>(e), "");
}

void TMemoStrings::Clear() {
    memo_->SetText("");
}

void TMemoStrings::SetTextStr(AnsiString text) {
    memo_->SetText(text);
}

TCustomMemo::TCustomMemo(TComponent* AOwner) : TCustomEdit(AOwner), lines_(new TMemoStrings(this)) {
    SetAutoSelect(false);
    SetBounds(Left(), Top(), 185, 89);
}

TCustomMemo::~TCustomMemo() {
    delete lines_;
}

void TCustomMemo::ReplaceRange(int start, int end, const AnsiString& s) {
    std::string t = Text().str();
    t.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), s.str());
    userReplace(AnsiString(t), start + s.Length());
}

bool TCustomMemo::WantsKey(WORD Key, TShiftState) const {
    switch (Key) {
        case VK_LEFT:
        case VK_RIGHT:
        case VK_UP:
        case VK_DOWN:
            return true;
        case VK_RETURN:
            return wantReturns_;
        case VK_TAB:
            return wantTabs_;
        default:
            return false;
    }
}

void TCustomMemo::DefaultKeyDown(WORD Key, TShiftState Shift) {
    if (Key == VK_RETURN && !wantReturns_) return;
    TCustomEdit::DefaultKeyDown(Key, Shift);
}

// ---- list box ----

TCustomListBox::TCustomListBox(TComponent* AOwner) : TWinControl(AOwner), items_(new TItemStrings) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 121, 97);
    items_->OnItemsChange = [this](TItemStrings::Op op, int index) { itemsChanged(op, index); };
}

TCustomListBox::~TCustomListBox() {
    delete items_;
}

void TCustomListBox::itemsChanged(TItemStrings::Op op, int index) {
    switch (op) {
        case TItemStrings::Inserted:
            selected_.insert(selected_.begin() + index, false);
            if (itemIndex_ >= index) ++itemIndex_;
            break;
        case TItemStrings::Deleted:
            selected_.erase(selected_.begin() + index);
            if (itemIndex_ == index)
                itemIndex_ = -1;
            else if (itemIndex_ > index)
                --itemIndex_;
            break;
        case TItemStrings::Cleared:
            selected_.assign(static_cast<size_t>(items_->GetCount()), false);
            itemIndex_ = -1;
            topIndex_ = 0;
            break;
        case TItemStrings::Changed:
            break;
    }
}

void TCustomListBox::SetItemIndex(int v) {
    if (v < -1 || v >= items_->GetCount()) v = -1;
    itemIndex_ = v;
    if (!multiSelect_) {
        std::fill(selected_.begin(), selected_.end(), false);
        if (v >= 0) selected_[static_cast<size_t>(v)] = true;
    }
}

void TCustomListBox::SetMultiSelect(bool v) {
    multiSelect_ = v;
    SetItemIndex(itemIndex_);
}

bool TCustomListBox::Selected(int index) const {
    if (index < 0 || index >= items_->GetCount())
        throw EListError("List index out of bounds (" + AnsiString(index) + ")");
    return selected_[static_cast<size_t>(index)];
}

void TCustomListBox::SetSelected(int index, bool v) {
    if (index < 0 || index >= items_->GetCount())
        throw EListError("List index out of bounds (" + AnsiString(index) + ")");
    if (!multiSelect_) {
        SetItemIndex(v ? index : (itemIndex_ == index ? -1 : itemIndex_));
        return;
    }
    selected_[static_cast<size_t>(index)] = v;
}

int TCustomListBox::SelCount() const {
    if (!multiSelect_) return -1;
    return static_cast<int>(std::count(selected_.begin(), selected_.end(), true));
}

void TCustomListBox::SetSorted(bool v) {
    items_->Sorted = v;
    if (v) items_->Sort();
}

int TCustomListBox::ItemAtPos(TPoint p, bool existing) const {
    int count = items_->GetCount();
    if (p.X < 0 || p.X >= Width() || p.Y < 0) return existing ? -1 : count;
    int i = topIndex_ + p.Y / itemHeight_;
    if (i >= count) return existing ? -1 : count;
    return i;
}

TRect TCustomListBox::ItemRect(int index) const {
    int top = (index - topIndex_) * itemHeight_;
    return TRect{0, top, ClientWidth(), top + itemHeight_};
}

void TCustomListBox::UserSelect(int index) {
    if (index < 0 || index >= items_->GetCount()) return;
    if (multiSelect_) {
        selected_[static_cast<size_t>(index)] = !selected_[static_cast<size_t>(index)];
        itemIndex_ = index;
    } else {
        if (index == itemIndex_) return;
        SetItemIndex(index);
    }
    Click();
}

void TCustomListBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbLeft) UserSelect(ItemAtPos(TPoint{X, Y}, true));
    TWinControl::MouseDown(Button, Shift, X, Y);
}

bool TCustomListBox::WantsKey(WORD Key, TShiftState) const {
    return Key == VK_UP || Key == VK_DOWN || Key == VK_LEFT || Key == VK_RIGHT;
}

void TCustomListBox::DefaultKeyDown(WORD Key, TShiftState) {
    int count = items_->GetCount();
    if (count == 0) return;
    int i = itemIndex_;
    switch (Key) {
        case VK_UP:
        case VK_LEFT:
            i = std::max(0, i - 1);
            break;
        case VK_DOWN:
        case VK_RIGHT:
            i = std::min(count - 1, i + 1);
            break;
        case VK_HOME:
            i = 0;
            break;
        case VK_END:
            i = count - 1;
            break;
        default:
            return;
    }
    if (!multiSelect_) UserSelect(i);
}

// ---- combo box ----

TCustomComboBox::TCustomComboBox(TComponent* AOwner) : TWinControl(AOwner), items_(new TItemStrings) {
    SetTabStop(true);
    SetColor(clWindow);
    SetBounds(0, 0, 145, 21);
    items_->OnItemsChange = [this](TItemStrings::Op op, int index) { itemsChanged(op, index); };
}

TCustomComboBox::~TCustomComboBox() {
    delete items_;
}

void TCustomComboBox::itemsChanged(TItemStrings::Op op, int index) {
    switch (op) {
        case TItemStrings::Inserted:
            if (itemIndex_ >= index) ++itemIndex_;
            break;
        case TItemStrings::Deleted:
            if (itemIndex_ == index)
                SetItemIndex(-1);
            else if (itemIndex_ > index)
                --itemIndex_;
            break;
        case TItemStrings::Cleared:
            // The list part empties; an editable combo keeps its text.
            itemIndex_ = -1;
            if (style_ == csDropDownList) TWinControl::SetText("");
            break;
        case TItemStrings::Changed:
            break;
    }
}

void TCustomComboBox::SetItemIndex(int v) {
    if (v < -1 || v >= items_->GetCount()) v = -1;
    itemIndex_ = v;
    TWinControl::SetText(v >= 0 ? items_->Get(v) : AnsiString());
}

void TCustomComboBox::SetText(const AnsiString& v) {
    int i = items_->IndexOf(v);
    if (style_ == csDropDownList) {
        // Only an item of the list can be shown.
        itemIndex_ = i;
        TWinControl::SetText(i >= 0 ? items_->Get(i) : AnsiString());
        return;
    }
    itemIndex_ = i >= 0 && items_->Get(i) == v ? i : -1;
    TWinControl::SetText(v);
}

void TCustomComboBox::SetSorted(bool v) {
    items_->Sorted = v;
    if (v) items_->Sort();
}

void TCustomComboBox::Clear() {
    items_->Clear();
    TWinControl::SetText("");
}

void TCustomComboBox::SetDroppedDown(bool v) {
    if (v == droppedDown_) return;
    droppedDown_ = v;
    if (v && OnDropDown) OnDropDown(this);
    if (!v && OnCloseUp) OnCloseUp(this);
}

void TCustomComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TCustomComboBox::Select() {
    if (OnSelect)
        OnSelect(this);
    else
        Change();
}

void TCustomComboBox::UserSelect(int index) {
    if (index < 0 || index >= items_->GetCount()) return;
    itemIndex_ = index;
    TWinControl::SetText(items_->Get(index));
    TWeakRef<TCustomComboBox> self = this;
    Click();
    if (self) Select();
}

bool TCustomComboBox::WantsKey(WORD Key, TShiftState) const {
    if (Key == VK_UP || Key == VK_DOWN) return true;
    // An open list takes Enter and Escape to close itself.
    return droppedDown_ && (Key == VK_RETURN || Key == VK_ESCAPE);
}

void TCustomComboBox::DefaultKeyDown(WORD Key, TShiftState) {
    int count = items_->GetCount();
    switch (Key) {
        case VK_UP:
            if (count && itemIndex_ > 0) UserSelect(itemIndex_ - 1);
            break;
        case VK_DOWN:
            if (count && itemIndex_ < count - 1) UserSelect(itemIndex_ + 1);
            break;
        case VK_RETURN:
        case VK_ESCAPE:
            SetDroppedDown(false);
            break;
        default:
            break;
    }
}

void TCustomComboBox::DefaultKeyPress(char Key) {
    if (style_ == csDropDownList) {
        // Typing a letter selects the next item that starts with it.
        int count = items_->GetCount();
        for (int step = 1; step <= count; ++step) {
            int i = (itemIndex_ + step + count) % count;
            AnsiString s = items_->Get(i);
            if (!s.IsEmpty() && std::toupper(static_cast<unsigned char>(s[1])) ==
                                    std::toupper(static_cast<unsigned char>(Key))) {
                if (i != itemIndex_) UserSelect(i);
                return;
            }
        }
        return;
    }
    // The edit part: characters are added at the end, backspace removes the last one.
    unsigned char k = static_cast<unsigned char>(Key);
    std::string t = Text().str();
    if (k == 8) {
        if (t.empty()) return;
        t.pop_back();
    } else if (k >= 32) {
        if (maxLength_ > 0 && static_cast<int>(t.size()) >= maxLength_) return;
        t += Key;
    } else {
        return;
    }
    itemIndex_ = -1;
    TWinControl::SetText(AnsiString(t));
    Change();
}

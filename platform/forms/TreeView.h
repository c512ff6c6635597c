#pragma once
// Tree view with its nodes.
#include <functional>
#include <memory>
#include <set>
#include <vector>

#include "forms/ImgList.h"
#include "forms/StdCtrls.h"

class TTreeNodes;
class TTreeView;
class TCustomTreeView;

class TTreeNode {
public:
    TTreeNode(TTreeNodes* owner, TTreeNode* parent);
    ~TTreeNode();
    TTreeNode(const TTreeNode&) = delete;
    TTreeNode& operator=(const TTreeNode&) = delete;

    const AnsiString& Text() const { return text_; }
    void SetText(const AnsiString& v) { text_ = v; }
    void* Data() const { return data_; }
    void SetData(void* v) { data_ = v; }
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v) { imageIndex_ = v; }
    int SelectedIndex() const { return selectedIndex_; }
    void SetSelectedIndex(int v) { selectedIndex_ = v; }
    // Index into the tree's StateImages; 0 or less shows no state image.
    int StateIndex() const { return stateIndex_; }
    void SetStateIndex(int v) { stateIndex_ = v; }
    int OverlayIndex() const { return overlayIndex_; }
    void SetOverlayIndex(int v) { overlayIndex_ = v; }

    TTreeNode* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(children_.size()); }
    TTreeNode* Item(int i) const;
    bool HasChildren() const { return !children_.empty() || hasChildren_; }
    void SetHasChildren(bool v) { hasChildren_ = v; }
    TTreeNode* getFirstChild() const { return children_.empty() ? nullptr : children_.front().get(); }
    TTreeNode* GetLastChild() const { return children_.empty() ? nullptr : children_.back().get(); }
    TTreeNode* getNextSibling() const;
    TTreeNode* getPrevSibling() const;
    // The next node in tree order (children first), or null.
    TTreeNode* GetNext() const;
    TTreeNode* GetPrev() const;
    // The next node that shows (all its parents expanded), or null.
    TTreeNode* GetNextVisible() const;
    TTreeNode* GetPrevVisible() const;
    int Level() const;
    int Index() const;
    int AbsoluteIndex() const;
    bool IsVisible() const;
    TTreeNodes* Owner() const { return owner_; }
    TCustomTreeView* TreeView() const;

    bool Expanded() const { return expanded_; }
    // Asks OnExpanding/OnCollapsing first; nothing happens when they refuse.
    void SetExpanded(bool v);
    void Expand(bool recurse);
    void Collapse(bool recurse);
    bool Selected() const;
    void SetSelected(bool v);
    bool Focused() const { return Selected(); }
    void MakeVisible();
    void Delete();
    void DeleteChildren();
    // Where the node shows, in the tree's client coordinates (the label only when textOnly).
    TRect DisplayRect(bool textOnly) const;

private:
    friend class TTreeNodes;
    TTreeNodes* owner_;
    TTreeNode* parent_;
    std::vector<std::unique_ptr<TTreeNode>> children_;
    AnsiString text_;
    void* data_ = nullptr;
    int imageIndex_ = -1, selectedIndex_ = -1, stateIndex_ = -1, overlayIndex_ = -1;
    bool expanded_ = false, hasChildren_ = false;
};

class TTreeNodes {
public:
    explicit TTreeNodes(TCustomTreeView* owner) : owner_(owner) {}
    ~TTreeNodes();
    TCustomTreeView* Owner() const { return owner_; }
    // Adds after the last sibling of sibling (at the top level without one).
    TTreeNode* Add(TTreeNode* sibling, const AnsiString& text) { return AddObject(sibling, text, nullptr); }
    TTreeNode* AddObject(TTreeNode* sibling, const AnsiString& text, void* data);
    TTreeNode* AddFirst(TTreeNode* sibling, const AnsiString& text);
    TTreeNode* AddChild(TTreeNode* parent, const AnsiString& text) {
        return AddChildObject(parent, text, nullptr);
    }
    TTreeNode* AddChildObject(TTreeNode* parent, const AnsiString& text, void* data);
    TTreeNode* AddChildFirst(TTreeNode* parent, const AnsiString& text);
    // Inserts before sibling.
    TTreeNode* Insert(TTreeNode* sibling, const AnsiString& text);
    void Delete(TTreeNode* node);
    void Clear();
    // Every node, in tree order.
    int Count() const;
    TTreeNode* Item(int index) const;
    TTreeNode* GetFirstNode() const { return roots_.empty() ? nullptr : roots_.front().get(); }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    TTreeNode* Root(int i) const { return roots_.at(static_cast<size_t>(i)).get(); }
    void BeginUpdate() { ++updating_; }
    void EndUpdate() { updating_ = updating_ > 0 ? updating_ - 1 : 0; }

private:
    friend class TTreeNode;
    std::vector<std::unique_ptr<TTreeNode>>& siblingsOf(TTreeNode* parent);
    TTreeNode* insertAt(TTreeNode* parent, size_t index, const AnsiString& text, void* data);
    void removing(TTreeNode* node);
    TCustomTreeView* owner_;
    std::vector<std::unique_ptr<TTreeNode>> roots_;
    int updating_ = 0;
};

enum THitTest {
    htAbove,
    htBelow,
    htNowhere,
    htOnItem,
    htOnButton,
    htOnIcon,
    htOnIndent,
    htOnLabel,
    htOnRight,
    htOnStateIcon,
    htToLeft,
    htToRight
};
using THitTests = std::set<THitTest>;

using TTVChangedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;
using TTVChangingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowChange)>;
using TTVExpandingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowExpansion)>;
using TTVCollapsingEvent = std::function<void(TObject* Sender, TTreeNode* Node, bool& AllowCollapse)>;
using TTVExpandedEvent = std::function<void(TObject* Sender, TTreeNode* Node)>;

// Tree view. Selecting a node, by code or by the user, fires OnChanging (which may refuse)
// and OnChange, as the system's tree does. Rows are ItemHeight() high; a row holds the
// indent (Indent() per level, one more with ShowRoot), the state image, the image and the
// label (text width + 4).
class TCustomTreeView : public TWinControl {
public:
    explicit TCustomTreeView(TComponent* AOwner);
    bool TakesFocusOnClick() const override { return true; }
    ~TCustomTreeView() override;
    TTreeNodes* Items() { return items_.get(); }
    TTreeNode* Selected() const { return selected_; }
    void SetSelected(TTreeNode* node);
    TTreeNode* TopItem() const;
    TCustomImageList* Images() const { return images_.get(); }
    void SetImages(TCustomImageList* v) { images_ = v; }
    TCustomImageList* StateImages() const { return stateImages_.get(); }
    void SetStateImages(TCustomImageList* v) { stateImages_ = v; }
    int Indent() const { return indent_; }
    void SetIndent(int v) { indent_ = v; }
    bool ShowRoot() const { return showRoot_; }
    void SetShowRoot(bool v) { showRoot_ = v; }
    bool ShowButtons() const { return showButtons_; }
    void SetShowButtons(bool v) { showButtons_ = v; }
    bool ShowLines() const { return showLines_; }
    void SetShowLines(bool v) { showLines_ = v; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool v) { readOnly_ = v; }
    bool HideSelection() const { return hideSelection_; }
    void SetHideSelection(bool v) { hideSelection_ = v; }
    bool AutoExpand() const { return autoExpand_; }
    void SetAutoExpand(bool v) { autoExpand_ = v; }
    int ItemHeight() const;
    void FullExpand();
    void FullCollapse();

    // The canvas a custom draw of a node writes on.
    TCanvas* Canvas() { return &canvas_; }
    TTreeNode* GetNodeAt(int X, int Y) const;
    THitTests GetHitTestInfoAt(int X, int Y) const;
    // The rows that show, top to bottom.
    std::vector<TTreeNode*> VisibleNodes() const;

    TTVChangedEvent OnChange;
    TTVChangingEvent OnChanging;
    TTVExpandingEvent OnExpanding;
    TTVExpandedEvent OnExpanded;
    TTVCollapsingEvent OnCollapsing;
    TTVExpandedEvent OnCollapsed;
    TTVExpandedEvent OnDeletion;

    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
    void DblClick() override;
    void ClickedByUser() override { Click(); }
    bool WantsKey(WORD Key, TShiftState Shift) const override;
    void DefaultKeyDown(WORD Key, TShiftState Shift) override;
    void DefaultKeyPress(char Key) override;

private:
    friend class TTreeNode;
    friend class TTreeNodes;
    std::unique_ptr<TTreeNodes> items_;
    TTreeNode* selected_ = nullptr;
    int topIndex_ = 0;
    TWeakRef<TCustomImageList> images_, stateImages_;
    TCanvas canvas_;
    int indent_ = 19;
    bool showRoot_ = true, showButtons_ = true, showLines_ = true, readOnly_ = false, hideSelection_ = true,
         autoExpand_ = false;
};
class TTreeView : public TCustomTreeView {
public:
    using TCustomTreeView::TCustomTreeView;
};

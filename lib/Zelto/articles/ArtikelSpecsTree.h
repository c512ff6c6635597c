#pragma once
// A tree view filled with the characteristic groups, characteristics and
// their choices, with the values of one article marked in it and text,
// number and date values drawn beside their characteristic nodes. The screen
// owns the tree view and its image lists and calls SpecsDBCustomDrawItem
// from its own custom-draw handler.
#include <cstdint>
#include <map>
#include <vector>

#include "Zelto/articles/SpecDb.h"
#include "forms/ComCtrls.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"

// What the tree shows under "TEXT" and "DECI" characteristics.
enum e_SpecsTreeMode : uint8_t {
    stmKeuzes = 0,        // the choices
    stmKeuzesAnders = 1,  // the choices and "[ANDERS]" when another choice is allowed
    stmGeenKeuzes = 2,    // no choices
};

struct stNodeSpec {
    TTreeNode* node = nullptr;
    int textX = 0;  // where the value text is drawn, client coordinates
};

class ArtikelSpecsTree {
public:
    // Attached to every node it creates; both null for a choice node. The
    // node owns it; groups and characteristics stay the caller's.
    struct NodeData {
        ztlib::SpecGroepDb* groep = nullptr;
        ztlib::SpecItemDb* spec = nullptr;
    };

    // Installs the node-deletion handler, which frees the node data and
    // needs nothing of this object.
    ArtikelSpecsTree(TTreeView* treeView, e_SpecsTreeMode mode);
    ~ArtikelSpecsTree();

    // Under a group node: first its characteristics, then its child groups.
    void BuildTree(ztlib::SpecGroepDbLst& groepen, TTreeNode* parent);
    void BuildItems(TTreeNode* node, ztlib::SpecGroepDb* groep);
    void BuildKeuzes(TTreeNode* node, ztlib::SpecItemDb* spec);
    TTreeNode* NewNode(TTreeNode* parent, ztlib::SpecGroepDb* groep);
    TTreeNode* NewNode(TTreeNode* parent, ztlib::SpecItemDb* spec);
    TTreeNode* NewKeuzeNode(TTreeNode* parent, const AnsiString& keuze);
    static void TVDeletion(TObject* Sender, TTreeNode* Node);

    // Indexes the characteristic nodes with their text column (8 pixels right
    // of the widest caption among the node and its siblings); run after the
    // tree is built and laid out. The caller's map receives a copy.
    void BuildSpecIndex(std::map<int, stNodeSpec>& index);
    TTreeNode* FindSpecNode(int specId) const;
    // Marks the values in the tree. Unless allesAlsTekst, only the values
    // drawn as text stay in the list: those of "TEXT", "DECI" and "DATE"
    // characteristics without choices that have a node.
    void DisplaySpecs(std::vector<ztlib::SpecItemArtikel>& waarden, bool allesAlsTekst);
    void SpecsDBCustomDrawItem(std::vector<ztlib::SpecItemArtikel> waarden, bool allesAlsTekst,
                               TTreeNode* node);
    bool GetItemValue(std::vector<ztlib::SpecItemArtikel> waarden, ztlib::SpecItemDb* spec,
                      AnsiString& tekst);
    bool GetItemValueDatum(std::vector<ztlib::SpecItemArtikel> waarden, ztlib::SpecItemDb* spec,
                           TDateTime& datum);

private:
    TTreeView* treeView;
    e_SpecsTreeMode mode;
    std::map<int, stNodeSpec> specIndex;
};

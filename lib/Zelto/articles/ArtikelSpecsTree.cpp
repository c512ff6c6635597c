#include "Zelto/articles/ArtikelSpecsTree.h"

#include <algorithm>

#include "Zelto/text/Getallen.h"
#include "forms/Graphics.h"

using ztlib::SpecItemDb;

namespace {

AnsiString GetalTekst(double waarde) {
    return ztlib::Dbl2Str(waarde, -12, 3, false).Trim();
}

bool HeeftTekstWaarde(SpecItemDb::e_Soort soort) {
    return soort == SpecItemDb::soText || soort == SpecItemDb::soDeci || soort == SpecItemDb::soDate;
}

ArtikelSpecsTree::NodeData* DataVan(const TTreeNode* node) {
    return static_cast<ArtikelSpecsTree::NodeData*>(node->Data());
}

}  // namespace

ArtikelSpecsTree::ArtikelSpecsTree(TTreeView* treeView, e_SpecsTreeMode mode)
    : treeView(treeView), mode(mode) {
    treeView->OnDeletion = &ArtikelSpecsTree::TVDeletion;
}

ArtikelSpecsTree::~ArtikelSpecsTree() = default;

void ArtikelSpecsTree::BuildTree(ztlib::SpecGroepDbLst& groepen, TTreeNode* parent) {
    for (ztlib::SpecGroepDb* groep : groepen) {
        TTreeNode* node = NewNode(parent, groep);
        BuildItems(node, groep);
        BuildTree(groep->GetChildren(), node);
    }
}

void ArtikelSpecsTree::BuildItems(TTreeNode* node, ztlib::SpecGroepDb* groep) {
    for (int i = 0; i < groep->AantalItems(); ++i) NewNode(node, groep->GetItem(i));
}

void ArtikelSpecsTree::BuildKeuzes(TTreeNode* node, SpecItemDb* spec) {
    for (const AnsiString& keuze : spec->GetKeuzes()) NewKeuzeNode(node, keuze);
    if (mode == stmKeuzesAnders && spec->GetAndersKeuze() && !spec->GetKeuzes().empty())
        NewKeuzeNode(node, "[ANDERS]");
}

TTreeNode* ArtikelSpecsTree::NewNode(TTreeNode* parent, ztlib::SpecGroepDb* groep) {
    auto* data = new NodeData{groep, nullptr};
    TTreeNode* node = treeView->Items()->AddChildObject(parent, groep->GetNaam(), data);
    node->SetImageIndex(0);
    node->SetSelectedIndex(0);
    node->SetStateIndex(1);
    return node;
}

TTreeNode* ArtikelSpecsTree::NewNode(TTreeNode* parent, SpecItemDb* spec) {
    auto* data = new NodeData{nullptr, spec};
    TTreeNode* node = treeView->Items()->AddChildObject(parent, spec->GetNaam(), data);
    int image = -1, state = -1;
    switch (spec->GetSoort()) {
        case SpecItemDb::soBool:
            image = 1, state = 6;
            break;
        case SpecItemDb::soText:
            image = 3, state = 9;
            break;
        case SpecItemDb::soDeci:
            image = 2, state = 9;
            break;
        case SpecItemDb::soDate:
            image = 4, state = 9;
            break;
        default:
            return node;
    }
    node->SetImageIndex(image);
    node->SetSelectedIndex(image);
    node->SetStateIndex(state);
    if ((spec->GetSoort() == SpecItemDb::soText || spec->GetSoort() == SpecItemDb::soDeci) &&
        mode != stmGeenKeuzes)
        BuildKeuzes(node, spec);
    return node;
}

TTreeNode* ArtikelSpecsTree::NewKeuzeNode(TTreeNode* parent, const AnsiString& keuze) {
    TTreeNode* node = treeView->Items()->AddChildObject(parent, keuze, new NodeData{});
    node->SetImageIndex(5);
    node->SetSelectedIndex(5);
    node->SetStateIndex(3);
    return node;
}

void ArtikelSpecsTree::TVDeletion(TObject*, TTreeNode* Node) {
    delete DataVan(Node);
    Node->SetData(nullptr);
}

void ArtikelSpecsTree::BuildSpecIndex(std::map<int, stNodeSpec>& index) {
    specIndex.clear();
    for (TTreeNode* node = treeView->Items()->GetFirstNode(); node; node = node->GetNext()) {
        const NodeData* data = DataVan(node);
        if (!data || !data->spec) continue;
        int rechts = node->DisplayRect(true).Right;
        if (TTreeNode* ouder = node->Parent())
            for (int i = 0; i < ouder->Count(); ++i)
                rechts = std::max(rechts, ouder->Item(i)->DisplayRect(true).Right);
        specIndex[data->spec->GetId()] = stNodeSpec{node, rechts + 8};
    }
    index = specIndex;
}

TTreeNode* ArtikelSpecsTree::FindSpecNode(int specId) const {
    auto it = specIndex.find(specId);
    return it == specIndex.end() ? nullptr : it->second.node;
}

void ArtikelSpecsTree::DisplaySpecs(std::vector<ztlib::SpecItemArtikel>& waarden, bool allesAlsTekst) {
    for (auto it = waarden.begin(); it != waarden.end();) {
        bool blijft = false;
        if (TTreeNode* node = FindSpecNode(it->GetSpecId())) {
            SpecItemDb* spec = DataVan(node)->spec;
            const auto soort = it->GetSoort();
            if (soort == SpecItemDb::soBool) {
                node->SetStateIndex(it->GetBoolWaarde() ? 7 : 5);
            } else if ((soort == SpecItemDb::soText || soort == SpecItemDb::soDeci) && !allesAlsTekst &&
                       !spec->GetKeuzes().empty()) {
                const AnsiString tekst =
                    soort == SpecItemDb::soDeci ? GetalTekst(it->GetNumeriekeWaarde()) : it->GetTekstWaarde();
                const auto& keuzes = spec->GetKeuzes();
                auto k = std::find(keuzes.begin(), keuzes.end(), tekst);
                if (k != keuzes.end()) {
                    const int i = static_cast<int>(k - keuzes.begin());
                    if (i < node->Count()) node->Item(i)->SetStateIndex(4);
                } else if (spec->GetAndersKeuze() && node->Count() > 0) {
                    TTreeNode* anders = node->GetLastChild();
                    anders->SetStateIndex(4);
                    anders->SetText(tekst);
                }
            }
            if (HeeftTekstWaarde(spec->GetSoort())) {
                node->SetStateIndex(10);
                if (spec->GetKeuzes().empty()) blijft = true;
            }
        }
        if (allesAlsTekst || blijft)
            ++it;
        else
            it = waarden.erase(it);
    }
}

void ArtikelSpecsTree::SpecsDBCustomDrawItem(std::vector<ztlib::SpecItemArtikel> waarden, bool allesAlsTekst,
                                             TTreeNode* node) {
    const NodeData* data = DataVan(node);
    if (!data || !data->spec) return;
    SpecItemDb* spec = data->spec;
    if (!HeeftTekstWaarde(spec->GetSoort()) || !(allesAlsTekst || spec->GetKeuzes().empty())) return;
    AnsiString tekst;
    if (spec->GetSoort() == SpecItemDb::soDate) {
        TDateTime datum;
        if (!GetItemValueDatum(waarden, spec, datum)) return;
        tekst = FormatDateTime("dd-mm-yyyy", datum);
    } else if (!GetItemValue(waarden, spec, tekst)) {
        return;
    }
    auto it = specIndex.find(spec->GetId());
    const int x = it == specIndex.end() ? 0 : it->second.textX;
    const int y = node->DisplayRect(true).Top;
    TCanvas* canvas = treeView->Canvas();
    canvas->Brush()->Style = bsSolid;
    if (node->StateIndex() == 10) {
        canvas->Brush()->Color = static_cast<TColor>(0xE0E0E0);
        canvas->Font()->SetColor(clBlue);
    } else {
        canvas->Brush()->Color = static_cast<TColor>(0xF0F0F0);
        canvas->Font()->SetColor(clSilver);
    }
    tekst = tekst.Trim();
    if (!tekst.IsEmpty()) canvas->TextOut(x, y + 1, " " + tekst + " ");
}

bool ArtikelSpecsTree::GetItemValue(std::vector<ztlib::SpecItemArtikel> waarden, SpecItemDb* spec,
                                    AnsiString& tekst) {
    tekst = AnsiString();
    for (const auto& w : waarden) {
        if (w.GetSpecId() != spec->GetId()) continue;
        if (spec->GetSoort() == SpecItemDb::soText)
            tekst = w.GetTekstWaarde();
        else if (spec->GetSoort() == SpecItemDb::soDeci)
            tekst = GetalTekst(w.GetNumeriekeWaarde());
        else
            tekst = "????";
        return true;
    }
    return false;
}

bool ArtikelSpecsTree::GetItemValueDatum(std::vector<ztlib::SpecItemArtikel> waarden, SpecItemDb* spec,
                                         TDateTime& datum) {
    datum = TDateTime(0.0);
    for (const auto& w : waarden)
        if (w.GetSpecId() == spec->GetId()) {
            datum = w.GetDatumWaarde();
            return true;
        }
    return false;
}

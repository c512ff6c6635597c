#include "Zelto/branchdb/InstellingenDefinitie.h"

#include "Zelto/EZelto.h"
#include "Zelto/text/TextUtil.h"
#include "rtl/Exception.h"
#include "rtl/SysUtils.h"

namespace ztlib {

using LibXMLWrapper::XMLNode;
using LibXMLWrapper::XMLString;

namespace {

constexpr short kElement = 1;  // libxml2's element node type

XMLString Naam(const char* naam) {
    return XMLString(naam, "UTF-8");
}

bool IsElement(XMLNode& node, const char* naam) {
    return node.GetElementType() == kElement && node.GetName().a_str() == naam;
}

// Rule "attribute": the attribute's value, empty when absent.
AnsiString Attribuut(XMLNode& node, const char* naam) {
    return node.GetAttrByName(Naam(naam)).a_str();
}

// Rule "attribute or child": the attribute when present (also when empty),
// else the direct text of the first child of that name.
AnsiString AttribuutOfKind(XMLNode& node, const char* naam) {
    return node.GetValueFromAttrOrSubNodeByName(Naam(naam)).a_str();
}

// The layout's indentation goes: every line trimmed, blank lines at both ends
// dropped, the rest joined by single line feeds.
AnsiString Normaliseer(const AnsiString& tekst) {
    std::vector<AnsiString> regels;
    ExtractString(tekst, regels, '\n');
    for (AnsiString& r : regels) r = r.Trim();
    size_t begin = 0;
    size_t eind = regels.size();
    while (begin < eind && regels[begin].IsEmpty()) begin++;
    while (eind > begin && regels[eind - 1].IsEmpty()) eind--;
    return BuildString(std::vector<AnsiString>(regels.begin() + static_cast<std::ptrdiff_t>(begin),
                                               regels.begin() + static_cast<std::ptrdiff_t>(eind)),
                       "\n");
}

// Calls f for every child of node, in document order.
template <class F>
void VoorElkKind(XMLNode& node, F&& f) {
    XMLNode kind;
    if (!node.GetFirstChild(kind)) return;
    do {
        f(kind);
    } while (kind.GetNextSibling(kind));
}

}  // namespace

// ---- EnumType ----

void EnumType::ParseXml(XMLNode node) {
    Keuzes.clear();
    VoorElkKind(node, [&](XMLNode& kind) {
        if (!IsElement(kind, "keuze")) return;
        const AnsiString label = kind.GetValueFromAttrByNameOrContent(Naam("label")).a_str();
        LibXMLWrapper::XMLAttr attr;
        XMLNode sub;
        const bool heeftWaarde =
            kind.GetAttrByName(Naam("waarde"), attr) || kind.GetSubNodeByName(Naam("waarde"), sub);
        Keuzes.emplace_back(label, heeftWaarde ? AttribuutOfKind(kind, "waarde") : label);
    });
}

int EnumType::GetIndexVoorWaarde(const AnsiString& waarde) const {
    for (size_t i = 0; i < Keuzes.size(); i++)
        if (Keuzes[i].GetWaarde() == waarde) return static_cast<int>(i);
    return -1;
}

AnsiString EnumType::GetWaardeVoorIndex(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= Keuzes.size())
        throw EMLogic("Voorwaarde niet voldaan: index >= 0 && index < Keuzes.size()", ZT_SOURCE_LOCATION);
    return Keuzes[static_cast<size_t>(index)].GetWaarde();
}

AnsiString EnumType::GetLabelVoorWaarde(const AnsiString& waarde) const {
    const int i = GetIndexVoorWaarde(waarde);
    return i >= 0 ? Keuzes[static_cast<size_t>(i)].GetLabel() : AnsiString();
}

// ---- Instelling ----

AnsiString Instelling::DisplayString(const AnsiString& waarde) const {
    return waarde;
}

void Instelling::DoParseXml(XMLNode) {}

Instelling::t_per Instelling::StringToPer(const AnsiString& per) {
    if (per == "GLOBAAL") return GLOBAAL;
    if (per == "FILIAAL") return FILIAAL;
    if (per == "ZADIR") return ZADIR;
    throw Exception("Ongeldige waarde voor Instelling::t_per " + per);
}

void Instelling::ParseXml(InstellingGroep* groep, XMLNode node) {
    Groep = groep;
    Naam = AttribuutOfKind(node, "naam");
    Toelichting = Normaliseer(AttribuutOfKind(node, "toelichting"));
    const AnsiString per = AttribuutOfKind(node, "per");
    Per = StringToPer(per.IsEmpty() ? AnsiString("ZADIR") : per);
    Ini = AttribuutOfKind(node, "ini");
    Sectie = AttribuutOfKind(node, "sectie");
    Veld = AttribuutOfKind(node, "veld");
    Standaard = AttribuutOfKind(node, "standaard");
    DoParseXml(node);
}

AnsiString Instelling::GetIni() const {
    if (!Ini.IsEmpty()) return Ini;
    return Groep ? Groep->GetIni() : AnsiString();
}

AnsiString Instelling::GetSectie() const {
    if (!Sectie.IsEmpty()) return Sectie;
    return Groep ? Groep->GetSectie() : AnsiString();
}

IniSectieVeld Instelling::GetIsv() const {
    return IniSectieVeld(GetIni(), GetSectie(), GetVeld());
}

void InstellingTekst::DoParseXml(XMLNode node) {
    MaxLengte = StrToIntDef(AttribuutOfKind(node, "max-lengte"), 0);
}

void InstellingInteger::DoParseXml(XMLNode node) {
    Minimum = StrToIntDef(AttribuutOfKind(node, "minimum"), 0);
    Maximum = StrToIntDef(AttribuutOfKind(node, "maximum"), 0);
}

void InstellingFloat::DoParseXml(XMLNode node) {
    Decimalen = StrToIntDef(AttribuutOfKind(node, "decimalen"), 2);
    Minimum = StrToFloatDef(AttribuutOfKind(node, "minimum"), 0.0);
    Maximum = StrToFloatDef(AttribuutOfKind(node, "maximum"), 0.0);
}

AnsiString InstellingEnum::DisplayString(const AnsiString& waarde) const {
    return Enum.GetLabelVoorWaarde(waarde);
}

void InstellingEnum::DoParseXml(XMLNode node) {
    VoorElkKind(node, [&](XMLNode& kind) {
        if (kind.GetElementType() != kElement) return;
        const AnsiString ref = AttribuutOfKind(kind, "ref");
        if (ref.IsEmpty()) {
            if (kind.GetName().a_str() == "enum") Enum.ParseXml(kind);
            return;
        }
        // Without a group there is no list to find the template in.
        if (const InstellingGroep* groep = GetOuder())
            if (const EnumType* t = groep->GetGroepLijst().GetEnumType(ref)) Enum = *t;
    });
}

// ---- InstellingLijst ----

InstellingLijst::InstellingLijst(const InstellingLijst& o) {
    Instellingen.reserve(o.Instellingen.size());
    for (const auto& i : o.Instellingen) Instellingen.emplace_back(i->Clone());
}

InstellingLijst& InstellingLijst::operator=(const InstellingLijst& o) {
    if (this == &o) return *this;
    Instellingen.clear();
    for (const auto& i : o.Instellingen) {
        Instellingen.emplace_back(i->Clone());
        if (Eigenaar) Instellingen.back()->Groep = Eigenaar;
    }
    return *this;
}

void InstellingLijst::AddNode(InstellingGroep* groep, XMLNode node) {
    const AnsiString type = AttribuutOfKind(node, "type");
    std::unique_ptr<Instelling> instelling;
    if (type == "TEKST")
        instelling = std::make_unique<InstellingTekst>();
    else if (type == "INTEGER")
        instelling = std::make_unique<InstellingInteger>();
    else if (type == "FLOAT")
        instelling = std::make_unique<InstellingFloat>();
    else if (type == "ENUM")
        instelling = std::make_unique<InstellingEnum>();
    else
        return;
    instelling->ParseXml(groep, node);
    Instellingen.push_back(std::move(instelling));
}

// ---- InstellingGroep ----

InstellingGroep::InstellingGroep(InstellingGroepLijst& lijst, InstellingGroep* ouder, const AnsiString& naam,
                                 const AnsiString& toelichting, const AnsiString& ini,
                                 const AnsiString& sectie)
    : Lijst(&lijst), Ouder(ouder), Naam(naam), Toelichting(toelichting), Ini(ini), Sectie(sectie) {
    Instellingen.Eigenaar = this;
}

InstellingGroep::InstellingGroep(const InstellingGroep& o)
    : Lijst(o.Lijst), Ouder(o.Ouder), Naam(o.Naam), Toelichting(o.Toelichting), Ini(o.Ini), Sectie(o.Sectie) {
    Instellingen.Eigenaar = this;
    KopieerSubGroepen(o, *Lijst);
}

InstellingGroep& InstellingGroep::operator=(const InstellingGroep& o) {
    if (this == &o) return *this;
    // The copies are made before the old sub-groups go: o may lie below this.
    std::vector<std::unique_ptr<InstellingGroep>> oud;
    oud.swap(SubGroepen);
    KopieerSubGroepen(o, *Lijst);
    return *this;
}

InstellingGroep::~InstellingGroep() {
    SubGroepen.clear();
}

void InstellingGroep::KopieerSubGroepen(const InstellingGroep& o, InstellingGroepLijst& lijst) {
    for (const auto& sub : o.SubGroepen) {
        auto kopie = std::make_unique<InstellingGroep>(lijst, this, sub->Naam, sub->Toelichting, sub->Ini,
                                                       sub->Sectie);
        kopie->KopieerSubGroepen(*sub, lijst);
        SubGroepen.push_back(std::move(kopie));
    }
}

AnsiString InstellingGroep::GetIni() const {
    if (!Ini.IsEmpty()) return Ini;
    return Ouder ? Ouder->GetIni() : AnsiString();
}

AnsiString InstellingGroep::GetSectie() const {
    if (!Sectie.IsEmpty()) return Sectie;
    return Ouder ? Ouder->GetSectie() : AnsiString();
}

void InstellingGroep::AddSubGroep(InstellingGroep* groep) {
    SubGroepen.emplace_back(groep);
}

// ---- InstellingGroepLijst ----

InstellingGroepLijst::InstellingGroepLijst(const InstellingGroepLijst& o) {
    *this = o;
}

InstellingGroepLijst& InstellingGroepLijst::operator=(const InstellingGroepLijst& o) {
    if (this == &o) return *this;
    std::vector<std::unique_ptr<InstellingGroep>> oud;
    oud.swap(Groepen);
    for (const auto& g : o.Groepen) {
        auto kopie =
            std::make_unique<InstellingGroep>(*this, nullptr, g->Naam, g->Toelichting, g->Ini, g->Sectie);
        kopie->KopieerSubGroepen(*g, *this);
        Groepen.push_back(std::move(kopie));
    }
    return *this;
}

InstellingGroepLijst::~InstellingGroepLijst() {
    Groepen.clear();
}

void InstellingGroepLijst::Inlezen(const AnsiString& pad) {
    ClearGroepen();
    LibXMLWrapper::XMLDoc doc(pad.c_str(), "UTF-8", 0);
    XMLNode root = doc.GetRootElement();
    if (root.GetName().a_str() != "instellingen-definitie") return;
    VoorElkKind(root, [&](XMLNode& kind) {
        if (IsElement(kind, "templates"))
            LeesTemplates(kind);
        else if (IsElement(kind, "groepen"))
            LeesGroepen(kind, nullptr);
    });
}

void InstellingGroepLijst::LeesTemplates(XMLNode node) {
    VoorElkKind(node, [&](XMLNode& kind) {
        if (!IsElement(kind, "enum")) return;
        const AnsiString naam = Attribuut(kind, "naam");
        if (naam.IsEmpty()) return;
        EnumType keuzes;
        keuzes.ParseXml(kind);
        Templates[naam] = keuzes;
    });
}

void InstellingGroepLijst::LeesGroepen(XMLNode node, InstellingGroep* ouder) {
    VoorElkKind(node, [&](XMLNode& kind) {
        if (IsElement(kind, "groep")) {
            auto* groep = new InstellingGroep(*this, ouder, Attribuut(kind, "naam"),
                                              Normaliseer(AttribuutOfKind(kind, "toelichting")),
                                              Attribuut(kind, "ini"), Attribuut(kind, "sectie"));
            // Owned before its contents are read, so a failure inside leaves
            // the group in the tree.
            if (ouder)
                ouder->AddSubGroep(groep);
            else
                Groepen.emplace_back(groep);
            LeesGroepen(kind, groep);
        } else if (IsElement(kind, "instelling")) {
            if (!ouder)
                throw Exception("Er kunnen geen instellingen op het bovenste niveau gedefinieerd worden.");
            ouder->GetInstellingen().AddNode(ouder, kind);
        }
    });
}

const EnumType* InstellingGroepLijst::GetEnumType(const AnsiString& naam) const {
    auto it = Templates.find(naam);
    return it != Templates.end() ? &it->second : nullptr;
}

}  // namespace ztlib

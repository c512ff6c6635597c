#pragma once
// Settings definitions read from an XML file: a tree of groups holding typed
// settings (text, whole number, decimal number, choice), and named choice
// lists (templates) that choice settings copy from.
//
// The file format, told by example:
//
//   <instellingen-definitie>
//     <templates>
//       <enum naam="janee"><keuze label="Ja" waarde="1"/><keuze label="Nee" waarde="0"/></enum>
//     </templates>
//     <groepen>
//       <groep naam="Kassa" ini="Tolvar" sectie="Algemeen">
//         <toelichting>Explanation, indentation and blank edge lines dropped.</toelichting>
//         <instelling type="INTEGER" naam="Lades" veld="lades" per="FILIAAL"
//                     minimum="0" maximum="4" standaard="1"/>
//         <instelling type="ENUM" naam="Bon" veld="bon"><enum ref="janee"/></instelling>
//       </groep>
//     </groepen>
//   </instellingen-definitie>
//
// Groups take "naam", "ini" and "sectie" from attributes only; settings take
// every property from an attribute or, without one, from a child element of
// that name. A setting's ini name and section, when empty, come from the
// nearest group above that has one. A reference to a template is resolved
// when the setting is read, so templates must stand before the groups that
// use them. Unknown elements and types are skipped; whitespace between
// elements is skipped like any other text.
//
// Ownership: the list owns its groups and templates, a group its sub-groups
// and settings. A setting's group, a group's parent and its list are plain
// links. Copies of groups and lists link to their own copies below the
// copied group, never back into the source; the copied group itself keeps
// the source's parent and list, which must then outlive it.
#include <map>
#include <memory>
#include <vector>

#include "Zelto/branchdb/InstellingWaarde.h"
#include "Zelto/formats/XmlWrapper.h"
#include "rtl/AnsiString.h"

namespace ztlib {

class InstellingGroep;
class InstellingGroepLijst;
class InstellingLijst;

// An ordered list of choices: label shown, value stored.
class EnumType {
public:
    class Keuze {
    public:
        Keuze(const AnsiString& label, const AnsiString& waarde) : Label(label), Waarde(waarde) {}
        AnsiString GetLabel() const { return Label; }
        AnsiString GetWaarde() const { return Waarde; }

    private:
        AnsiString Label;
        AnsiString Waarde;
    };

    // Replaces the choices by the "keuze" children of an "enum" element.
    void ParseXml(LibXMLWrapper::XMLNode node);
    const std::vector<Keuze>& GetKeuzes() const { return Keuzes; }
    // Values compare byte for byte; the first match counts. -1 when none.
    int GetIndexVoorWaarde(const AnsiString& waarde) const;
    // EMLogic for a position outside the list.
    AnsiString GetWaardeVoorIndex(int index) const;
    // Empty when no choice has the value.
    AnsiString GetLabelVoorWaarde(const AnsiString& waarde) const;

private:
    std::vector<Keuze> Keuzes;
};

// One setting; always one of the four kinds below.
class Instelling {
public:
    // The level at which the value is kept.
    enum t_per : uint8_t { GLOBAAL = 0, FILIAAL = 1, ZADIR = 2 };

    Instelling() = default;
    virtual ~Instelling() = default;
    // A new setting of the same kind with every field copied, the group link
    // too (that group does not list the clone). Owned by the caller.
    virtual Instelling* Clone() const = 0;
    // The text shown for a stored value; the value itself, except for choices.
    virtual AnsiString DisplayString(const AnsiString& waarde) const;
    // Reads the kind's own properties.
    virtual void DoParseXml(LibXMLWrapper::XMLNode node);

    // "GLOBAAL", "FILIAAL", "ZADIR" exactly; Exception otherwise.
    static t_per StringToPer(const AnsiString& per);
    // Reads the common properties, then the kind's own. The group is
    // remembered first: choices resolve templates through it.
    void ParseXml(InstellingGroep* groep, LibXMLWrapper::XMLNode node);

    InstellingGroep* GetOuder() const { return Groep; }
    AnsiString GetNaam() const { return Naam; }
    AnsiString GetToelichting() const { return Toelichting; }
    AnsiString GetVeld() const { return Veld; }
    AnsiString GetStandaard() const { return Standaard; }
    t_per GetPer() const { return Per; }
    // Own value, else the group's (inherited upwards), else empty.
    AnsiString GetIni() const;
    AnsiString GetSectie() const;
    // The storage key: GetIni(), GetSectie(), GetVeld().
    IniSectieVeld GetIsv() const;

protected:
    Instelling(const Instelling&) = default;
    Instelling& operator=(const Instelling&) = default;

private:
    friend class InstellingLijst;

    InstellingGroep* Groep = nullptr;
    AnsiString Naam;
    AnsiString Toelichting;
    // Until read, a setting counts as one per till, the default of the format.
    t_per Per = ZADIR;
    AnsiString Ini;
    AnsiString Sectie;
    AnsiString Veld;
    AnsiString Standaard;
};

class InstellingTekst : public Instelling {
public:
    InstellingTekst() = default;
    Instelling* Clone() const override { return new InstellingTekst(*this); }
    void DoParseXml(LibXMLWrapper::XMLNode node) override;
    int GetMaxLengte() const { return MaxLengte; }

private:
    int32_t MaxLengte = 0;
};

class InstellingInteger : public Instelling {
public:
    InstellingInteger() = default;
    Instelling* Clone() const override { return new InstellingInteger(*this); }
    void DoParseXml(LibXMLWrapper::XMLNode node) override;
    int GetMinimum() const { return Minimum; }
    int GetMaximum() const { return Maximum; }

private:
    int32_t Minimum = 0;
    int32_t Maximum = 0;
};

class InstellingFloat : public Instelling {
public:
    InstellingFloat() = default;
    Instelling* Clone() const override { return new InstellingFloat(*this); }
    // The limits are read with the process's decimal separator.
    void DoParseXml(LibXMLWrapper::XMLNode node) override;
    int GetDecimalen() const { return Decimalen; }
    double GetMinimum() const { return Minimum; }
    double GetMaximum() const { return Maximum; }

private:
    int32_t Decimalen = 2;
    double Minimum = 0.0;
    double Maximum = 0.0;
};

class InstellingEnum : public Instelling {
public:
    InstellingEnum() = default;
    Instelling* Clone() const override { return new InstellingEnum(*this); }
    // The label of the value's choice; empty for an unknown value.
    AnsiString DisplayString(const AnsiString& waarde) const override;
    // An inline "enum" child, or any child carrying "ref" naming a template
    // read before; the last one that takes effect wins.
    void DoParseXml(LibXMLWrapper::XMLNode node) override;
    EnumType& GetEnum() { return Enum; }
    const EnumType& GetEnum() const { return Enum; }

private:
    EnumType Enum;
};

// The settings of a group, owned.
class InstellingLijst {
public:
    InstellingLijst() = default;
    // Every setting cloned, in order.
    InstellingLijst(const InstellingLijst& o);
    // Drops its own settings, then clones the other list's. A list that
    // belongs to a group links the clones to that group.
    InstellingLijst& operator=(const InstellingLijst& o);
    ~InstellingLijst() = default;

    // Creates the setting of the node's "type", reads it and appends it;
    // nothing for an unknown type. A setting that fails to read is dropped.
    void AddNode(InstellingGroep* groep, LibXMLWrapper::XMLNode node);
    // Positions are not checked.
    Instelling* GetInstelling(int index) const { return Instellingen[static_cast<size_t>(index)].get(); }
    int GetAantalInstellingen() const { return static_cast<int>(Instellingen.size()); }
    void ClearInstellingen() { Instellingen.clear(); }

private:
    friend class InstellingGroep;

    std::vector<std::unique_ptr<Instelling>> Instellingen;
    // The group this list belongs to, if any.
    InstellingGroep* Eigenaar = nullptr;
};

class InstellingGroep {
public:
    InstellingGroep(InstellingGroepLijst& lijst, InstellingGroep* ouder, const AnsiString& naam,
                    const AnsiString& toelichting, const AnsiString& ini, const AnsiString& sectie);
    // Texts and a copy of every sub-group (linked to this copy); the copy
    // starts without settings, and keeps the source's list and parent.
    InstellingGroep(const InstellingGroep& o);
    // Replaces the sub-groups by copies of the other's; texts, links and
    // settings stay.
    InstellingGroep& operator=(const InstellingGroep& o);
    // Sub-groups first, then the settings.
    ~InstellingGroep();

    AnsiString GetNaam() const { return Naam; }
    AnsiString GetToelichting() const { return Toelichting; }
    // Own value, else the parent's (inherited upwards), else empty.
    AnsiString GetIni() const;
    AnsiString GetSectie() const;
    // Positions are not checked.
    InstellingGroep* GetSubGroep(int index) const { return SubGroepen[static_cast<size_t>(index)].get(); }
    int GetAantalSubGroepen() const { return static_cast<int>(SubGroepen.size()); }
    // Takes ownership; the group keeps the parent it was made with.
    void AddSubGroep(InstellingGroep* groep);
    void ClearSubGroepen() { SubGroepen.clear(); }
    InstellingLijst& GetInstellingen() { return Instellingen; }
    const InstellingLijst& GetInstellingen() const { return Instellingen; }
    InstellingGroepLijst& GetGroepLijst() const { return *Lijst; }

private:
    friend class InstellingGroepLijst;
    // Copies of o's sub-groups, linked to this group and to lijst.
    void KopieerSubGroepen(const InstellingGroep& o, InstellingGroepLijst& lijst);

    InstellingGroepLijst* Lijst;
    InstellingGroep* Ouder;
    AnsiString Naam;
    AnsiString Toelichting;
    AnsiString Ini;
    AnsiString Sectie;
    std::vector<std::unique_ptr<InstellingGroep>> SubGroepen;
    InstellingLijst Instellingen;
};

// The root: top-level groups and the templates.
class InstellingGroepLijst {
public:
    InstellingGroepLijst() = default;
    // Copies of the groups (linked to this list); no templates.
    InstellingGroepLijst(const InstellingGroepLijst& o);
    // Replaces the groups by copies of the other's; the templates stay.
    InstellingGroepLijst& operator=(const InstellingGroepLijst& o);
    ~InstellingGroepLijst();

    // Replaces the groups by those of the file; adds or replaces templates.
    // A file without a root element raises LibXMLWrapper::XMLException; a
    // bad scope or a setting outside any group raises Exception, leaving the
    // groups read so far.
    void Inlezen(const AnsiString& pad);
    void LeesTemplates(LibXMLWrapper::XMLNode node);
    // Groups below node, appended to ouder (nullptr: the top level).
    void LeesGroepen(LibXMLWrapper::XMLNode node, InstellingGroep* ouder);

    // Positions are not checked.
    InstellingGroep* GetGroep(int index) const { return Groepen[static_cast<size_t>(index)].get(); }
    int GetAantalGroepen() const { return static_cast<int>(Groepen.size()); }
    void ClearGroepen() { Groepen.clear(); }
    // The template of exactly that name, or nullptr.
    const EnumType* GetEnumType(const AnsiString& naam) const;

private:
    std::vector<std::unique_ptr<InstellingGroep>> Groepen;
    std::map<AnsiString, EnumType> Templates;
};

}  // namespace ztlib

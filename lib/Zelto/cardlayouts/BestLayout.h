#pragma once
// Card layouts for screens and typed access: per field slot of a card-file
// kind the label, data length, screen position and flags, read from the
// kind's layout file "<data folder>\<kind>.dbs" (the file the card file
// reads too). Slot numbers are the card file's: a card's values in
// synchronous order (48 texts, text i = slot i) are indexed by the numbers
// a layout returns. A field number of -1 means "no such field".
//
// The registry owns every layout it hands out; a caller keeps the pointer
// only until the next BestLayoutRegistry::Reset, which runs whenever the
// selected administration changes. Layouts and the registry are used from
// one thread at a time (the window thread).
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "Zelto/cards/BestSource.h"
#include "rtl/AnsiString.h"

class TStrings;

namespace ztlib {

class BestLayout {
public:
    class VeldVisitor;

    // One field of a layout.
    class VeldData {
    public:
        virtual ~VeldData() = default;
        virtual AnsiString GetLabel() const = 0;
        virtual int32_t GetLenGeg() const = 0;
        virtual int32_t GetVeldNr() const = 0;
        virtual bool IsHidden() const = 0;
        virtual bool IsReadOnly() const = 0;
        virtual void Visit(VeldVisitor& visitor) const = 0;
    };

    // The stored description of one field.
    class t_Veld : public VeldData {
    public:
        t_Veld() = default;
        t_Veld(const AnsiString& label, int32_t lenGeg, int32_t regel, int32_t posLbl, int32_t posGeg,
               const AnsiString& opmaak);

        AnsiString GetLabel() const override { return m_Label; }
        int32_t GetLenGeg() const override { return m_LenGeg; }
        int32_t GetVeldNr() const override { return m_VeldNr; }
        // "?" in the option text.
        bool IsHidden() const override;
        // "!" in the option text.
        bool IsReadOnly() const override;
        int32_t GetPosGeg() const { return m_PosGeg; }
        int32_t GetPosLbl() const { return m_PosLbl; }
        int32_t GetRegel() const { return m_Regel; }
        AnsiString GetOpmaak() const { return m_Opmaak; }
        // The label in lower case, trimmed, one trailing ":" removed.
        AnsiString GetZoekLabel() const { return m_ZoekLabel; }

    private:
        friend class BestLayout;

        int32_t m_VeldNr = -1;
        AnsiString m_Label;      // trailing blanks, dots and colons removed
        AnsiString m_ZoekLabel;  // filled once the whole file is read
        int32_t m_LenGeg = 0;
        int32_t m_PosGeg = 0;
        int32_t m_PosLbl = 0;
        int32_t m_Regel = 0;
        AnsiString m_Opmaak;
    };

    class VeldDataTekst : public t_Veld {
    public:
        using t_Veld::t_Veld;
        void Visit(VeldVisitor& visitor) const override;
    };

    // A field whose value is one of a list of choices.
    class VeldDataLijst : public t_Veld {
    public:
        struct Elem {
            Elem(const AnsiString& tekst, const AnsiString& waarde) : Tekst(tekst), Waarde(waarde) {}
            AnsiString Tekst;   // shown
            AnsiString Waarde;  // stored
        };

        using t_Veld::t_Veld;
        void Visit(VeldVisitor& visitor) const override;
        virtual const std::vector<Elem>& GetKeuzesImpl() const = 0;

        const std::vector<Elem>& GetKeuzes() const { return GetKeuzesImpl(); }
        // The text of the first choice whose value equals waarde exactly;
        // waarde itself when none does.
        AnsiString DataNaarScherm(const AnsiString& waarde) const;
    };

    // The season code of articles: "(n.v.t.)" and the codes 0..999 of
    // "seizoencodes.zltt" (lines "code<TAB>text"), read on first use.
    class VeldDataSeizoenCodes : public VeldDataLijst {
    public:
        using VeldDataLijst::VeldDataLijst;
        const std::vector<Elem>& GetKeuzesImpl() const override;

    private:
        mutable std::vector<Elem> m_Keuzes;
    };

    // A choice field whose list comes from a text file of the data folder.
    class VeldDataBestLijst : public VeldDataLijst {
    public:
        using VeldDataLijst::VeldDataLijst;
        const std::vector<Elem>& GetKeuzesImpl() const override { return m_Keuzes; }
        // Appends the empty choice, then per line after the file's header
        // line the choice (line, its first lengte characters). A file that
        // cannot be opened adds only the empty choice.
        void Inlezen(const AnsiString& bestand, int lengte);

    private:
        std::vector<Elem> m_Keuzes;
    };

    class VeldVisitor {
    public:
        virtual void VisitTekst(const VeldDataTekst& veld) = 0;
        virtual void VisitLijst(const VeldDataLijst& veld) = 0;

    protected:
        ~VeldVisitor() = default;
    };

    enum t_ZoekMode : int8_t {
        zmBevat = 0,      // the label contains the text
        zmGelijk = 1,     // the label equals the text, ignoring case
        zmBegintMet = 2,  // the label begins with the text
    };

    // The standard roles: the card file's own.
    using t_Field = TBestSource::t_Field;
    using enum TBestSource::t_Field;

    static constexpr int AANTAL_VELDEN = 48;

    // "best" a RelationLayout, "voor" an ArticleLayout, any other kind a
    // plain layout; empty until Inlezen.
    static BestLayout* Create(const AnsiString& soort);

    explicit BestLayout(const AnsiString& soort);
    virtual ~BestLayout();
    BestLayout(const BestLayout&) = delete;
    BestLayout& operator=(const BestLayout&) = delete;

    // Reads the layout file: EMRFileOpen when it cannot be opened (after
    // the Retry/Cancel box), EMRFileCorrupt when it breaks the format.
    // NaInlezen runs at the end.
    void Inlezen();
    // Called once after reading, for the roles of subclasses.
    virtual void NaInlezen() {}
    void InitVelden();
    // Writes the layout file back whole: fields of length 0 are left out,
    // slot 0 goes in screen order among the others.
    void Opslaan() const;
    // The label line and the data line of slot veldnr; nothing for an empty
    // slot.
    void VoegVeldToe(TStrings* lijst, int veldnr) const;

    // The slot of a standard role, -1 when absent; a role outside the table
    // shows an error box and gives -1.
    int GetFieldNr(t_Field veld) const;
    // Slot of the first label that matches (slots 1..41; with speciaal slot
    // 0 and 43..47), -1 when none. EMLogic for an empty name or a bad mode.
    int VeldZoek(const AnsiString& vn, t_ZoekMode mode, bool speciaal) const;
    // Slot of the first search label that contains both (lower-case) words.
    int VeldZoekU(const AnsiString& veldnaam1, const AnsiString& veldnaam2, bool speciaal) const;
    // The field of slot 0..47, null when empty.
    const VeldData* GetVeldData(int veldnr) const;
    // Visit on every field, slot 0 to 47.
    void VisitVelden(VeldVisitor& visitor) const;

    AnsiString GetSoort() const { return m_Soort; }
    int32_t GetTotaleLengte() const { return m_TotaleLengte; }

protected:
    const t_Veld* Veld(int veldnr) const;

private:
    // The first slot (1..41; with speciaal 0 and 43..47) whose field passes.
    template <class Past>
    int EersteVeld(bool speciaal, Past past) const;

    AnsiString m_Soort;
    int32_t m_TotaleLengte = 0;
    std::array<std::unique_ptr<t_Veld>, AANTAL_VELDEN> m_Velden;
};

class RelationLayout;
class ArticleLayout;

class BestLayoutRegistry {
public:
    // The layout of a card-file kind (any case), read on first use. When
    // reading raises, nothing is kept.
    static BestLayout* GetLayout(const AnsiString& soort);
    // "best" and "voor" as their classes; Exception when they are not.
    static RelationLayout* GetRelationLayout();
    static ArticleLayout* GetArticleLayout();
    // Deletes every layout; pointers handed out are void afterwards.
    static void Reset();

    static std::map<AnsiString, std::unique_ptr<BestLayout>> s_Registry;
};

}  // namespace ztlib

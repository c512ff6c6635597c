#pragma once
// Components that ask the user for a document's key: a fiscal year and a sequence number.
// A screen sets the properties, calls Execute and reads Jaar and Nummer back when it returns
// true. While the dialog is open the screen may answer year changes (OnChangeJaar) with
// SetMaxAantal, the number of documents of that year. Property values persist, so a second
// Execute starts from the last choice.
#include <cstdint>

#include "ZeltoComp/NrDialoog.h"

class JaarNrDialog : public TComponent {
public:
    explicit JaarNrDialog(TComponent* AOwner);
    ~JaarNrDialog() override;

    bool JaarSelectie() const { return jaarSelectie_; }
    void SetJaarSelectie(bool v) { jaarSelectie_ = v; }
    int Jaar() const { return jaar_; }
    void SetJaar(int v) { jaar_ = v; }
    int32_t Nummer() const { return nummer_; }
    void SetNummer(int32_t v) { nummer_ = v; }
    int32_t MaxAantal() const { return maxAantal_; }
    // Also updates the open dialog: the count shown, the typed number kept within 1..max,
    // and the number and OK enabled only while max > 0.
    void SetMaxAantal(int32_t max);
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& v) { caption_ = v; }
    TChangeJaarEvent OnChangeJaar;

    // Shows the dialog; true when the user confirmed. Throws Exception when the year is to be
    // chosen and Jaar is not set.
    bool Execute();

private:
    bool jaarSelectie_ = true;
    int jaar_ = 0;
    int32_t nummer_ = 0;
    int32_t maxAantal_ = 0;
    AnsiString caption_;
    TfrmNrDialoog* FDialoog = nullptr;
};

enum e_JaarNrType {
    jnrGeenVoorloopNr,
    jnrInkoopLevering,
    jnrInkoopOpdracht,
    jnrOfferte,
    jnrPakbon,
    jnrVerkoopFactuur,
    jnrVerkoopOrder
};

class JaarNrDialogEx : public TComponent {
public:
    explicit JaarNrDialogEx(TComponent* AOwner);
    ~JaarNrDialogEx() override;

    bool JaarSelectie() const { return jaarSelectie_; }
    void SetJaarSelectie(bool v) { jaarSelectie_ = v; }
    int Jaar() const { return jaar_; }
    void SetJaar(int v) { jaar_ = v; }
    int32_t Nummer() const { return nummer_; }
    void SetNummer(int32_t v) { nummer_ = v; }
    int32_t MaxAantal() const { return maxAantal_; }
    void SetMaxAantal(int32_t max);
    const AnsiString& Caption() const { return caption_; }
    void SetCaption(const AnsiString& v) { caption_ = v; }
    e_JaarNrType Type() const { return type_; }
    void SetType(e_JaarNrType v) { type_ = v; }
    int32_t VoorloopNr() const { return voorloopNr_; }
    void SetVoorloopNr(int32_t v) { voorloopNr_ = v; }
    bool SelecterenOpVoorloopNr() const { return selecterenOpVoorloopNr_; }
    void SetSelecterenOpVoorloopNr(bool v) { selecterenOpVoorloopNr_ = v; }
    TChangeJaarEvent OnChangeJaar;

    bool Execute();
    // The document type's name ("Factuur" ...), empty for an unknown type.
    AnsiString GetVoorloopNrOmschr() const;
    // Writes the range text and the number label of the open dialog for its current tab.
    void DisplayRange(int32_t count);

private:
    bool prefixTab() const;

    bool jaarSelectie_ = true;
    int jaar_ = 0;
    int32_t nummer_ = 0;
    int32_t maxAantal_ = 0;
    AnsiString caption_;
    e_JaarNrType type_ = jnrGeenVoorloopNr;
    int32_t voorloopNr_ = 0;
    bool selecterenOpVoorloopNr_ = false;
    TfrmNrDlgEx* FDialoog = nullptr;
};

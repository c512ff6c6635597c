#pragma once
// The settings dialogs of the card-reader drivers. Each one's Instellen
// shows it for one call over the reader settings: the store's keys (or the
// dialog's own defaults) fill the controls; OK writes them back and answers
// true, cancel leaves the store as it was and answers false.
#include "ZeltoUtility/KeyValueStore.h"
#include "forms/Forms.h"
#include "forms/StdCtrls.h"

namespace Devudo {

// Port list, baud list and a check box, each present where a reader has it.
class TdlgMsrPoort : public TForm {
public:
    struct Soort {
        const char* naam;
        const char* caption;
        const char* comKey;  // null: no port list
        int comDef;
        const char* baudKey;  // null: no baud list
        int baudDef;
        bool hogeBaud;        // also 57600, 115200 and 230400
        const char* vlagKey;  // null: no check box
        bool hex;             // "Hexadecimale modus" rather than "Omgekeerde byte volgorde"
    };

    TdlgMsrPoort(TComponent* owner, const Soort& soort);

    TLabel* lblComPoort = nullptr;
    TComboBox* cmbbxComPoort = nullptr;
    TLabel* lblBaudRate = nullptr;
    TComboBox* cmbbxBaudRate = nullptr;
    TCheckBox* chkbxHex = nullptr;
    TCheckBox* chkbxOmgekeerd = nullptr;
    TButton* btnOk;
    TButton* btnAnnuleren;

protected:
    template <class D>
    static bool Toon(TComponent* owner, ZeltoUtility::KeyValueStore& settings);

private:
    void Lees(const ZeltoUtility::KeyValueStore& settings);
    void Schrijf(ZeltoUtility::KeyValueStore& settings) const;

    Soort m_Soort;
};

class TdlgInstMsrSmartID : public TdlgMsrPoort {
public:
    explicit TdlgInstMsrSmartID(TComponent* owner);
    static bool Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings);
};

class TdlgInstMsrGigatek : public TdlgMsrPoort {
public:
    explicit TdlgInstMsrGigatek(TComponent* owner);
    static bool Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings);
};

class TdlgInstMsrSharp2 : public TdlgMsrPoort {
public:
    explicit TdlgInstMsrSharp2(TComponent* owner);
    static bool Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings);
};

class TdlgInstMsrOrdermanColumbus : public TdlgMsrPoort {
public:
    explicit TdlgInstMsrOrdermanColumbus(TComponent* owner);
    static bool Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings);
};

class TdlgInstMsrOrdermanColumbusOrdercard : public TdlgMsrPoort {
public:
    explicit TdlgInstMsrOrdermanColumbusOrdercard(TComponent* owner);
    static bool Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings);
};

class TdlgMsrMegapos : public TdlgMsrPoort {
public:
    explicit TdlgMsrMegapos(TComponent* owner);
    static bool Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings);
};

class TdlgMsrAcsAcr120 : public TdlgMsrPoort {
public:
    explicit TdlgMsrAcsAcr120(TComponent* owner);
    static bool Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings);
};

// The Sharp UP-X500 reader: its device name and the customer track.
class TdlgMsrSharp : public TForm {
public:
    explicit TdlgMsrSharp(TComponent* owner);
    static bool Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings);

    TLabel* lblLdn;
    TEdit* edtMsrLdn;
    TLabel* lblTrack;
    TComboBox* cmbbxMsrKlantTrack;
    TButton* btnOk;
    TButton* btnAnnuleren;
};

// The PC/SC reader to use ("(gebruik eerst gevonden)": the first found) and
// the byte order. Creating it lists the readers; the smart-card service's
// failures raise Exception.
class TdlgInstMsrPCSC : public TForm {
public:
    explicit TdlgInstMsrPCSC(TComponent* owner);
    static bool Instellen(TComponent* owner, ZeltoUtility::KeyValueStore& settings);

    TLabel* lblReader;
    TComboBox* cmbbxReader;
    TCheckBox* chkbxOmgekeerd;
    TButton* btnOk;
    TButton* btnAnnuleren;
};

// The OK and cancel buttons every reader dialog ends with.
void MaakMsrKnoppen(TForm* form, int top, TButton*& ok, TButton*& annuleren);

}  // namespace Devudo

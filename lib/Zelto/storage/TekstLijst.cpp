#include "Zelto/storage/TekstLijst.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <unordered_set>

#include "Zelto/EZelto.h"
#include "Zelto/storage/RecordJournal.h"
#include "Zelto/text/ZltFormat.h"
#include "Zelto/translation/Taal.h"
#include "forms/ComCtrls.h"
#include "rtl/Classes.h"

namespace ztlib {

namespace {

constexpr char ESC = 27;
constexpr char CR = 13;
constexpr size_t kStuk = sizeof(DOS_tkst_dsk_strukt::tekst);

enum : uint8_t { VET = 1, CURSIEF = 2, BLAUW = 4, ONDERSTREEP = 8 };

uint8_t Code(TTextAttributes* a) {
    const TFontStyles style = a->Style();
    int code;
    if (style.Contains(fsUnderline)) {
        // Underlined text keeps only its bold.
        code = 8 + (style.Contains(fsBold) ? 10 : 0);
    } else {
        code = (style.Contains(fsBold) ? 10 : 0) + (a->Color() == clBlue ? 4 : 0) +
               (style.Contains(fsItalic) ? 2 : 0);
    }
    return static_cast<uint8_t>(code == 0 ? 7 : code);
}

uint8_t Bits(uint8_t code) {
    if (code == 7) return 0;
    uint8_t bits = 0;
    if (code >= 10) {
        bits |= VET;
        code = static_cast<uint8_t>(code - 10);
    }
    if (code & 2) bits |= CURSIEF;
    if (code & 4) bits |= BLAUW;
    if (code & 8) bits |= ONDERSTREEP;
    return bits;
}

std::string Trim(std::string s) {
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= 32) s.pop_back();
    return s;
}

std::string TekstVan(TStrings* regels) {
    const AnsiString text = regels->GetTextStr();
    std::string s;
    for (char c : text.str())
        if (c != '\n') s += c;
    return Trim(std::move(s));
}

std::string TekstVan(const std::vector<AnsiString>& regels) {
    TStringList list;
    for (const AnsiString& r : regels) list.Add(r);
    return TekstVan(&list);
}

// Restores the edit's selection-change event however the walk ends.
class SelectieGebeurtenis {
public:
    explicit SelectieGebeurtenis(TCustomRichEdit* e) : e_(e), saved_(e->OnSelectionChange) {
        e_->OnSelectionChange = nullptr;
    }
    ~SelectieGebeurtenis() { e_->OnSelectionChange = saved_; }

private:
    TCustomRichEdit* e_;
    TNotifyEvent saved_;
};

std::string TekstVan(TCustomRichEdit* edit) {
    SelectieGebeurtenis guard(edit);
    std::string s;
    uint8_t laatste = Code(edit->DefAttributes());
    if (laatste != 7) {
        s += ESC;
        s += static_cast<char>(laatste);
    }
    const std::string text = edit->Text().str();
    for (size_t i = 1; i <= text.size(); ++i) {
        edit->SetSelStart(static_cast<int>(i));
        const uint8_t code = Code(edit->SelAttributes());
        if (code != laatste) {
            s += ESC;
            s += static_cast<char>(code);
            laatste = code;
        }
        if (text[i - 1] != '\n') s += text[i - 1];
    }
    return Trim(std::move(s));
}

// One file of a text-list cache: the plain file or a year's.
struct Bestand {
    t_TekstCache& c;
    int jaar;
    bool plain;

    DOS_tkst_dsk_strukt Read(int32_t nr) const { return plain ? c.Record(nr) : c.Record(jaar, nr); }
    void Write(int32_t nr, const DOS_tkst_dsk_strukt& r) const {
        if (plain)
            c.Store(nr, r);
        else
            c.Store(jaar, nr, r);
    }
    int32_t Count() const { return plain ? c.RecordCount() : c.RecordCount(jaar); }
    int32_t Free() const { return plain ? c.GetFreeRecord() : c.GetFreeRecord(jaar); }
    void Release(int32_t nr) const {
        if (plain)
            c.FreeRecord(nr);
        else
            c.FreeRecord(jaar, nr);
    }
    [[noreturn]] void Damaged(const char* operation) const {
        throw EMRCorrupt(ZltFormat(_TAAL("Keten in bestand {1} is beschadigd.")) << c.GetFileName(),
                         ZT_OPERATION_LOCATION(operation));
    }
};

// The records of the text at start, checked before anything is written: a
// link back into the chain, to the header or beyond the file is damage.
std::vector<int32_t> Keten(const Bestand& f, int32_t start, const char* operation) {
    std::vector<int32_t> keten;
    std::unordered_set<int32_t> seen;
    const int32_t count = f.Count();
    for (int32_t nr = start; nr > 0;) {
        if (nr < 2 || nr > count || !seen.insert(nr).second) f.Damaged(operation);
        keten.push_back(nr);
        nr = f.Read(nr).volgend;
    }
    return keten;
}

// A start that is no record of the file (a stale number after the file was
// made anew) holds no text.
bool GeenTekst(const Bestand& f, long start) {
    return start < 2 || start > f.Count();
}

void Leeg(const Bestand& f, long start) {
    if (GeenTekst(f, start)) return;
    for (int32_t nr : Keten(f, static_cast<int32_t>(start), "LeegTekstLijst")) f.Release(nr);
}

long Schrijf(const Bestand& f, long start, const std::string& tekst, long eigenaar) {
    if (tekst.empty() && start != 0) {
        Leeg(f, start);
        return 0;
    }
    // Writing at the header or past the end would wreck the free list or
    // leave a gap: such a start gets a new text.
    int32_t begin = GeenTekst(f, start) ? 0 : static_cast<int32_t>(start);
    std::vector<int32_t> oud;
    if (begin == 0)
        begin = f.Free();
    else
        oud = Keten(f, begin, "SchrijfTekstLijst");
    if (oud.empty()) oud.push_back(begin);

    size_t stuk = 0, oudIndex = 0;
    int32_t nr = begin;
    while (kStuk * stuk < tekst.size()) {
        DOS_tkst_dsk_strukt r = f.Read(nr);
        int32_t volgend = ++oudIndex < oud.size() ? oud[oudIndex] : 0;
        const size_t n = std::min(kStuk, tekst.size() - kStuk * stuk);
        std::memset(r.tekst, 0, kStuk);
        std::memcpy(r.tekst, tekst.data() + kStuk * stuk, n);
        ++stuk;
        r.volgnr = static_cast<uint8_t>(std::min<size_t>(stuk, 255));
        r.lijst = static_cast<int32_t>(eigenaar);
        const bool meer = kStuk * stuk < tekst.size();
        if (volgend == 0 && meer) volgend = f.Free();
        if (!meer) volgend = 0;
        r.volgend = volgend;
        f.Write(nr, r);
        nr = volgend;
    }
    // Newest freed first: the last surplus record is the next one handed out.
    for (size_t i = std::max<size_t>(oudIndex, 1); i < oud.size(); ++i) f.Release(oud[i]);
    return begin;
}

// What a reading hands out: the lines, each with the codes met in it
// (position in the line, code).
struct Gelezen {
    struct Regel {
        std::string tekst;
        std::vector<std::pair<size_t, uint8_t>> codes;
    };
    std::vector<Regel> regels;
    int32_t eigenaar = 0;
};

Gelezen Lees(const Bestand& f, long start) {
    Gelezen g;
    if (start < 2 || start > f.Count()) return g;
    Gelezen::Regel huidig;
    bool code = false, eerste = true;
    std::unordered_set<int32_t> seen;
    for (int32_t nr = static_cast<int32_t>(start); nr > 0;) {
        if (!seen.insert(nr).second) f.Damaged("LeesTekstLijst");
        const DOS_tkst_dsk_strukt r = f.Read(nr);
        if (eerste)
            g.eigenaar = r.lijst;
        else if (r.lijst != g.eigenaar)
            g.eigenaar = 0;
        eerste = false;
        const size_t n = strnlen(r.tekst, kStuk);
        for (size_t i = 0; i < n; ++i) {
            const char c = r.tekst[i];
            if (code) {
                huidig.codes.emplace_back(huidig.tekst.size(), static_cast<uint8_t>(c));
                code = false;
            } else if (c == ESC) {
                code = true;
            } else if (c == CR) {
                g.regels.push_back(std::move(huidig));
                huidig = {};
            } else {
                huidig.tekst += c;
            }
        }
        nr = r.volgend;
    }
    // A last line with only codes in it is empty too.
    if (!huidig.tekst.empty()) g.regels.push_back(std::move(huidig));
    return g;
}

int32_t NaarLijst(const Gelezen& g, TStrings* regels) {
    for (const auto& r : g.regels) regels->Add(r.tekst);
    return g.eigenaar;
}

int32_t NaarVector(const Gelezen& g, std::vector<AnsiString>& regels) {
    regels.clear();
    for (const auto& r : g.regels) regels.emplace_back(r.tekst);
    return g.eigenaar;
}

int32_t NaarRichEdit(const Gelezen& g, TCustomRichEdit* edit) {
    const int begin = edit->Text().Length();
    edit->SetSelStart(begin);
    edit->DefAttributes()->SetStyle(TFontStyles());
    edit->DefAttributes()->SetColor(clBlack);
    edit->SelAttributes()->Assign(edit->DefAttributes());

    std::vector<std::pair<int, uint8_t>> runs;  // position in the text read, bits
    int pos = 0;
    for (size_t i = 0; i < g.regels.size(); ++i) {
        const auto& r = g.regels[i];
        edit->Lines()->Add(r.tekst);
        for (const auto& [at, code] : r.codes) runs.emplace_back(pos + static_cast<int>(at), Bits(code));
        pos += static_cast<int>(r.tekst.size()) + 2;
    }
    // The text read ends without the last line's break.
    const int einde = begin + std::max(0, pos - 2);
    for (size_t i = 0; i < runs.size(); ++i) {
        const int van = begin + runs[i].first;
        const int tot = i + 1 < runs.size() ? begin + runs[i + 1].first : einde;
        edit->SetSelStart(van);
        edit->SetSelLength(std::max(0, tot - van));
        const uint8_t bits = runs[i].second;
        if (bits == 0) {
            edit->SelAttributes()->Assign(edit->DefAttributes());
            continue;
        }
        TFontStyles style = edit->SelAttributes()->Style();
        if (bits & VET) style << fsBold;
        if (bits & CURSIEF) style << fsItalic;
        if (bits & ONDERSTREEP) style << fsUnderline;
        edit->SelAttributes()->SetStyle(style);
        if (bits & BLAUW) edit->SelAttributes()->SetColor(clBlue);
    }
    edit->SetSelStart(0);
    return g.eigenaar;
}

int32_t NaarHtml(const Gelezen& g, std::vector<AnsiString>& regels) {
    for (const auto& r : g.regels) {
        std::string html;
        size_t from = 0;
        for (const auto& [at, code] : r.codes) {
            html.append(r.tekst, from, at - from);
            from = at;
            html += "</span>";
            const uint8_t bits = Bits(code);
            if (bits == 0) continue;
            html += "<span style='";
            if (bits & VET) html += "font-weight: bold;";
            if (bits & CURSIEF) html += "font-style: italic;";
            if (bits & BLAUW) html += "color: blue;";
            if (bits & ONDERSTREEP) html += "text-decoration: underline;";
            html += "'>";
        }
        html.append(r.tekst, from, std::string::npos);
        regels.emplace_back(html);
    }
    return g.eigenaar;
}

Bestand Plain(t_TekstCache& c) {
    return Bestand{c, 0, true};
}
Bestand Jaar(t_TekstCache& c, const JaarNr& key) {
    return Bestand{c, key.jaar, false};
}

// A plain text-list file opened for one call; inside a journal scope it
// joins the scope, so it reads what the scope holds and its writes are
// undone with the scope's.
void InScope(t_TekstCache& c) {
    if (RecordJournal* j = RecordJournal::Current()) j->Attach(c);
}
struct Lezer {
    t_TekstCache c;
    explicit Lezer(const AnsiString& name) : c(name, NONE, true, true) { InScope(c); }
    Lezer(int adminnr, const AnsiString& name) : c(adminnr, name, NONE, true, true) { InScope(c); }
    ~Lezer() { c.CloseAll(); }
};
struct Schrijver {
    t_TekstCache c;
    explicit Schrijver(const AnsiString& name) : c(name, NONE, false, false) { InScope(c); }
    Schrijver(int adminnr, const AnsiString& name) : c(adminnr, name, NONE, false, false) { InScope(c); }
    ~Schrijver() { c.CloseAll(); }
    template <class T>
    T Klaar(T result) {
        c.FlushAll();
        return result;
    }
};

}  // namespace

// ---- reading

int32_t LeesTekstLijst(const AnsiString& fileName, long start, TStrings* regels) {
    Lezer l(fileName);
    return NaarLijst(Lees(Plain(l.c), start), regels);
}
int32_t LeesTekstLijst(const AnsiString& fileName, long start, TCustomRichEdit* edit) {
    Lezer l(fileName);
    return NaarRichEdit(Lees(Plain(l.c), start), edit);
}
int32_t LeesTekstLijst(int adminnr, const AnsiString& fileName, long start, TCustomRichEdit* edit) {
    Lezer l(adminnr, fileName);
    return NaarRichEdit(Lees(Plain(l.c), start), edit);
}
int32_t LeesTekstLijst(const AnsiString& fileName, long start, std::vector<AnsiString>& regels) {
    Lezer l(fileName);
    return NaarVector(Lees(Plain(l.c), start), regels);
}
int32_t LeesTekstLijstFile(t_TekstCache& cache, long start, TStrings* regels) {
    return NaarLijst(Lees(Plain(cache), start), regels);
}
int32_t LeesTekstLijstFile(t_TekstCache& cache, long start, TCustomRichEdit* edit) {
    return NaarRichEdit(Lees(Plain(cache), start), edit);
}
int32_t LeesTekstLijstFile(t_TekstCache& cache, long start, std::vector<AnsiString>& regels) {
    return NaarVector(Lees(Plain(cache), start), regels);
}
int32_t LeesTekstLijstFile(t_TekstCache& cache, const JaarNr& key, TStrings* regels) {
    return NaarLijst(Lees(Jaar(cache, key), key.nr), regels);
}
int32_t LeesTekstLijstFile(t_TekstCache& cache, const JaarNr& key, TCustomRichEdit* edit) {
    return NaarRichEdit(Lees(Jaar(cache, key), key.nr), edit);
}
int32_t LeesTekstLijstFile(t_TekstCache& cache, const JaarNr& key, std::vector<AnsiString>& regels) {
    return NaarVector(Lees(Jaar(cache, key), key.nr), regels);
}
int32_t LeesTekstLijstHtml(const std::string& fileName, long start, std::vector<AnsiString>& regels) {
    Lezer l{AnsiString(fileName)};
    return NaarHtml(Lees(Plain(l.c), start), regels);
}

// ---- writing

long SchrijfTekstLijst(const AnsiString& fileName, long start, TStrings* regels, long eigenaar) {
    const std::string tekst = TekstVan(regels);
    Schrijver s(fileName);
    return s.Klaar(Schrijf(Plain(s.c), start, tekst, eigenaar));
}
long SchrijfTekstLijst(const AnsiString& fileName, long start, TCustomRichEdit* edit, long eigenaar) {
    const std::string tekst = TekstVan(edit);
    Schrijver s(fileName);
    return s.Klaar(Schrijf(Plain(s.c), start, tekst, eigenaar));
}
long SchrijfTekstLijst(int adminnr, const AnsiString& fileName, long start, TCustomRichEdit* edit,
                       long eigenaar) {
    const std::string tekst = TekstVan(edit);
    Schrijver s(adminnr, fileName);
    return s.Klaar(Schrijf(Plain(s.c), start, tekst, eigenaar));
}
long SchrijfTekstLijst(const AnsiString& fileName, long start, const std::vector<AnsiString>& regels,
                       long eigenaar) {
    const std::string tekst = TekstVan(regels);
    Schrijver s(fileName);
    return s.Klaar(Schrijf(Plain(s.c), start, tekst, eigenaar));
}
long SchrijfTekstLijstFile(t_TekstCache& cache, long start, TStrings* regels, long eigenaar) {
    return Schrijf(Plain(cache), start, TekstVan(regels), eigenaar);
}
long SchrijfTekstLijstFile(t_TekstCache& cache, long start, TCustomRichEdit* edit, long eigenaar) {
    return Schrijf(Plain(cache), start, TekstVan(edit), eigenaar);
}
long SchrijfTekstLijstFile(t_TekstCache& cache, long start, const std::vector<AnsiString>& regels,
                           long eigenaar) {
    return Schrijf(Plain(cache), start, TekstVan(regels), eigenaar);
}
long SchrijfTekstLijstFile(t_TekstCache& cache, const JaarNr& key, TStrings* regels, long eigenaar) {
    return Schrijf(Jaar(cache, key), key.nr, TekstVan(regels), eigenaar);
}
long SchrijfTekstLijstFile(t_TekstCache& cache, const JaarNr& key, TCustomRichEdit* edit, long eigenaar) {
    return Schrijf(Jaar(cache, key), key.nr, TekstVan(edit), eigenaar);
}
long SchrijfTekstLijstFile(t_TekstCache& cache, const JaarNr& key, const std::vector<AnsiString>& regels,
                           long eigenaar) {
    return Schrijf(Jaar(cache, key), key.nr, TekstVan(regels), eigenaar);
}

// ---- emptying

void LeegTekstLijst(const AnsiString& fileName, long start) {
    Schrijver s(fileName);
    Leeg(Plain(s.c), start);
    s.c.FlushAll();
}
void LeegTekstLijst(int adminnr, const AnsiString& fileName, long start) {
    Schrijver s(adminnr, fileName);
    Leeg(Plain(s.c), start);
    s.c.FlushAll();
}
void LeegTekstLijstFile(t_TekstCache& cache, long start) {
    Leeg(Plain(cache), start);
}
void LeegTekstLijstFile(t_TekstCache& cache, const JaarNr& key) {
    Leeg(Jaar(cache, key), key.nr);
}

}  // namespace ztlib

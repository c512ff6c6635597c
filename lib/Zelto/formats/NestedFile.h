#pragma once
// The library's hierarchical text format: named groups in braces holding
// typed named values and further groups. Carries print layouts, settings
// definitions and the users file, so reader and writer keep the stored form.
//
//   Top {
//       naam = "tekst";  aantal = 5;  prijs = 2.50;  actief = ja;  set = ( a, b );
//       Kind { ... }
//   }
#include <cstdio>
#include <iosfwd>
#include <memory>
#include <vector>

#include "rtl/AnsiString.h"

class TStrings;

namespace ztlib {

class NestedFile {
public:
    // Token kinds as NextToken returns them.
    enum Token {
        tkName = 0,
        tkText = 1,
        tkInteger = 2,
        tkDouble = 3,
        tkOpenGroup = 4,
        tkCloseGroup = 5,
        tkEndValue = 6,
        tkAssign = 7,
        tkEndOfData = 8,
        tkError = 9,
        tkOpenSet = 10,
        tkCloseSet = 11,
        tkSetSeparator = 12,
    };

    class Value {
    public:
        // Raises Exception "Geen naam" / "Ongeldige naam" for a bad name.
        explicit Value(const AnsiString& name);
        virtual ~Value();
        virtual Value* Clone() const = 0;  // owned by the caller
        // Writes the value line: 4 x depth blanks, name, " = ", contents, ";".
        virtual std::ostream& Opslaan(std::ostream& out, int depth) const = 0;
        virtual AnsiString AsString() const = 0;

        AnsiString GetName() const { return m_Name; }
        void SetName(const AnsiString& name);

    protected:
        std::ostream& WriteLine(std::ostream& out, int depth, const std::string& contents) const;

    private:
        AnsiString m_Name;
    };

    class IntegerValue : public Value {
    public:
        IntegerValue(const AnsiString& name, int value) : Value(name), m_Value(value) {}
        int GetValue() const { return m_Value; }
        Value* Clone() const override { return new IntegerValue(*this); }
        std::ostream& Opslaan(std::ostream& out, int depth) const override;
        AnsiString AsString() const override;

    private:
        int m_Value;
    };

    // Always written with "." and at least one decimal, so it reads back as a
    // double whatever the regional settings, and with at most 15 significant
    // digits, so it reads back as the same text. Raises Exception "Ongeldig
    // getal" for an infinite or NaN value, which no file can hold.
    class DoubleValue : public Value {
    public:
        DoubleValue(const AnsiString& name, double value);
        double GetValue() const { return m_Value; }
        Value* Clone() const override { return new DoubleValue(*this); }
        std::ostream& Opslaan(std::ostream& out, int depth) const override;
        // As FloatToStr gives it (regional decimal separator).
        AnsiString AsString() const override;

    private:
        double m_Value;
    };

    class TextValue : public Value {
    public:
        TextValue(const AnsiString& name, const AnsiString& value) : Value(name), m_Value(value) {}
        AnsiString GetValue() const { return m_Value; }
        Value* Clone() const override { return new TextValue(*this); }
        std::ostream& Opslaan(std::ostream& out, int depth) const override;
        AnsiString AsString() const override { return m_Value; }

    private:
        AnsiString m_Value;
    };

    // An unquoted identifier such as ja, nee or an enumeration word.
    class IdValue : public Value {
    public:
        IdValue(const AnsiString& name, const AnsiString& value) : Value(name), m_Value(value) {}
        AnsiString GetValue() const { return m_Value; }
        Value* Clone() const override { return new IdValue(*this); }
        std::ostream& Opslaan(std::ostream& out, int depth) const override;
        AnsiString AsString() const override { return m_Value; }

    private:
        AnsiString m_Value;
    };

    class SetValue : public Value {
    public:
        explicit SetValue(const AnsiString& name) : Value(name) {}
        void Add(const AnsiString& element) { m_Value.push_back(element); }
        const std::vector<AnsiString>& GetValue() const { return m_Value; }
        Value* Clone() const override { return new SetValue(*this); }
        // An empty set is not written: the reader knows no empty set, and a
        // missing value reads back as the caller's default.
        std::ostream& Opslaan(std::ostream& out, int depth) const override;
        AnsiString AsString() const override;

    private:
        std::vector<AnsiString> m_Value;
    };

    class Group {
    public:
        explicit Group(const AnsiString& name);
        // Deep copy; the copy keeps the original's parent link.
        Group(const Group& other);
        Group& operator=(const Group&) = delete;
        virtual ~Group();

        void SetName(const AnsiString& name);
        AnsiString GetName() const { return m_Name; }

        Group* Ascent() const { return m_Parent; }
        Group* Descent() const;
        // The child after child; none for the last or for a stranger.
        Group* NextGroup(const Group* child) const;

        // Both take ownership.
        void AddGroup(Group* group);
        void AddValue(Value* value);
        // Destroy and remove: the given child / the first value of the name.
        void DelGroup(Group* group);
        void DelValue(const AnsiString& name);

        // Borrowed; none when absent.
        Group* GetGroup(const AnsiString& name) const;
        Value* GetValue(const AnsiString& name) const;

        // True and the contents when the first value of the name exists and
        // is of that kind; otherwise false with out untouched (a default).
        bool GetTextValue(const AnsiString& name, AnsiString& out) const;
        bool GetIdValue(const AnsiString& name, AnsiString& out) const;
        bool GetIntegerValue(const AnsiString& name, int& out) const;
        bool GetDoubleValue(const AnsiString& name, double& out) const;
        bool GetSetValue(const AnsiString& name, std::vector<AnsiString>& out) const;

        int GetGroupCount() const { return static_cast<int>(m_Groups.size()); }
        int GetAantalValues() const { return static_cast<int>(m_Values.size()); }
        // Append the names in order; the list is not cleared.
        void GetGroups(TStrings* list) const;
        void GetValues(TStrings* list) const;
        // None outside 0 .. GetAantalValues() - 1.
        Value* GetValueByIdx(int index) const;

        // Values first, then child groups, whatever order they were read in.
        // Raises Exception "Groepen te diep genest", before writing anything,
        // for groups nested deeper than the reader takes (256 levels).
        std::ostream& Opslaan(std::ostream& out, int depth) const;

    private:
        AnsiString m_Name;
        Group* m_Parent = nullptr;
        std::vector<std::unique_ptr<Group>> m_Groups;
        std::vector<std::unique_ptr<Value>> m_Values;
    };

    NestedFile() = default;
    NestedFile(const NestedFile&) = delete;
    NestedFile& operator=(const NestedFile&) = delete;
    ~NestedFile();

    // A missing file leaves the tree as it was; a file that is there but
    // cannot be read raises EMRFile and leaves the tree as it was too.
    void Inlezen(const AnsiString& fileName);
    // Replace the tree by what the data holds. Errors raise Exception with a
    // translated text naming the line; the part read so far stays. Groups
    // nested deeper than 256 levels and numbers too long for a double are
    // errors.
    void Inlezen(std::istream& in);
    void Inlezen(FILE* file);

    // Creates missing folders and replaces the file through a temporary file
    // and a rename, so a failure leaves the old file intact; raises EMRuntime
    // when the file cannot be written.
    void Opslaan(const AnsiString& fileName) const;
    void Opslaan(std::ostream& out) const;

    int NextToken(std::istream& in);
    int NextToken(FILE* file);

    Group* GetTop() const { return m_Top; }
    // Takes ownership of group; the group held before is not freed.
    void SetTop(Group* group) { m_Top = group; }

private:
    class Source;
    int NextToken(Source& source);
    void Read(Source& source);

    Group* m_Top = nullptr;
    int m_LineNr = 1;
    AnsiString m_Text;
    int m_Integer = 0;
    double m_Double = 0.0;
};

}  // namespace ztlib

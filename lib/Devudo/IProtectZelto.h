#pragma once
// The client of iProtect's query service: one query text at a time over a TCP
// connection, the answer held as a small table with a row cursor and typed
// field access; and the two lookups of a card and its person.
//
// The peer is outside this system and unauthenticated: an answer line longer
// than MaxLineBytes or an answer larger than MaxAnswerBytes is refused with
// EiProtectZelto and the connection closed. Card numbers are checked before
// they go into the query text.
#include <cstdint>
#include <map>
#include <vector>

#include "ZeltoService/ZtSocket.h"
#include "rtl/AnsiString.h"
#include "rtl/DateTime.h"
#include "rtl/Exception.h"

namespace Devudo {

class EiProtectZelto : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EiProtectZelto"; }
};

struct AccessKey {
    int AccessKeyId = 0;
    int CardClassId = 0;
    AnsiString Rcn;
    bool PersonIdIsNull = false;
    int PersonId = 0;
    bool Valid = false;
    TDateTime StartDate = 0;
    TDateTime EndDate = 0;
    bool Unlimited = false;
};

struct Person {
    int PersonId = 0;
    AnsiString Name;
    AnsiString HomeAddress;
    AnsiString HomeZip;
    AnsiString HomeCity;
};

// Time-outs in seconds; the defaults are the production values.
struct IProtectTimeouts {
    int32_t ConnectSeconds = 15;
    int32_t WriteSeconds = 10;
    int32_t LineSeconds = 60;
};

class IProtectZelto {
public:
    IProtectZelto() = default;
    ~IProtectZelto() { Close(); }
    IProtectZelto(const IProtectZelto&) = delete;
    IProtectZelto& operator=(const IProtectZelto&) = delete;

    void Connect(const AnsiString& host, uint16_t port);
    void Close() { Socket.Close(); }
    // Replaces the held table by the answer to the query.
    void Query(const AnsiString& query);
    void Clear();

    bool First();
    bool Next();
    int GetRowCount() const { return static_cast<int>(Rows.size()); }
    int GetCurrentRow() const { return CurrentRow; }
    int GetColCount() const { return static_cast<int>(ColNames.size()); }
    int GetColumnIndex(const AnsiString& name) const;

    bool IsNull(int index) const;
    bool IsNull(const AnsiString& name) const { return IsNull(indexOf(name)); }
    AnsiString GetField(int index) const;
    AnsiString GetField(const AnsiString& name) const { return GetField(indexOf(name)); }
    int GetFieldAsInt(int index) const;
    int GetFieldAsInt(const AnsiString& name) const { return GetFieldAsInt(indexOf(name)); }
    bool GetFieldAsBool(int index) const;
    bool GetFieldAsBool(const AnsiString& name) const { return GetFieldAsBool(indexOf(name)); }
    TDateTime GetFieldAsDate(int index) const;
    TDateTime GetFieldAsDate(const AnsiString& name) const { return GetFieldAsDate(indexOf(name)); }

    static AnsiString UnescapeString(const AnsiString& text);

    std::vector<AnsiString> ColNames;
    std::map<AnsiString, int> ColIndex;
    std::vector<AnsiString> ColTypes;
    std::vector<std::vector<AnsiString>> Rows;
    int CurrentRow = 0;
    ZtSocket Socket;

    IProtectTimeouts Timeouts;
    static constexpr size_t MaxLineBytes = 64u << 10;
    static constexpr size_t MaxAnswerBytes = 16u << 20;

private:
    int indexOf(const AnsiString& name) const;
    // The raw field text of the current row.
    const AnsiString& raw(int index) const;
    // One answer line; false when the read failed or timed out (line holds what came).
    bool readLine(std::string& line, size_t& answerBytes);
};

// False when iProtect has no key for the card. The card number may hold only
// digits and the letters a to f.
bool LoadAccessKey(IProtectZelto& iprotect, int cardClassId, const AnsiString& rcn, AccessKey& key);
// False when iProtect has no such person.
bool LoadPerson(IProtectZelto& iprotect, int personId, Person& person);

}  // namespace Devudo

#include "Devudo/IProtectZelto.h"

#include <string>

#include "Zelto/files/Bestanden.h"
#include "rtl/SysUtils.h"

namespace Devudo {

namespace {

const char* const kNoConnection = "Kan geen verbinding maken met iProtectZelto.";
const char* const kNoColumn = "Kolomnaam niet gevonden.";
const char* const kBadIndex = "Ongeldige kolomindex";

// Card numbers are hexadecimal or decimal texts; anything else would change
// the query text.
bool IsCardNumber(const AnsiString& rcn) {
    for (char c : rcn.str()) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!ok) return false;
    }
    return true;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    size_t pos = 0;
    for (size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size()) {
        out.append(text, pos, hit - pos);
        out += to;
    }
    out.append(text, pos, std::string::npos);
    text = std::move(out);
}

}  // namespace

void IProtectZelto::Connect(const AnsiString& host, uint16_t port) {
    if (Socket.Connect(host.c_str(), port, Timeouts.ConnectSeconds, true) != 0) {
        Socket.Close();
        throw EiProtectZelto(kNoConnection);
    }
}

void IProtectZelto::Clear() {
    ColNames.clear();
    ColIndex.clear();
    ColTypes.clear();
    Rows.clear();
    CurrentRow = 0;
}

bool IProtectZelto::readLine(std::string& line, size_t& answerBytes) {
    // One read of at most the longest line allowed: a full buffer means the line is longer.
    std::vector<char> buffer(MaxLineBytes + 2);
    line.clear();
    const int32_t rc =
        Socket.ReadString(buffer.data(), static_cast<int32_t>(buffer.size()), Timeouts.LineSeconds);
    if (rc == 1) {
        Socket.Close();
        Clear();
        throw EiProtectZelto("Regel van iProtectZelto te lang.");
    }
    if (rc != 0) return false;
    line = buffer.data();
    answerBytes += line.size() + 1;
    if (answerBytes > MaxAnswerBytes) {
        Socket.Close();
        Clear();
        throw EiProtectZelto("Antwoord van iProtectZelto te groot.");
    }
    return true;
}

void IProtectZelto::Query(const AnsiString& query) {
    Clear();
    // A failed write shows up as a missing answer.
    Socket.SendString(query.str() + "\n\n", Timeouts.WriteSeconds);
    size_t answerBytes = 0;
    std::string line;
    readLine(line, answerBytes);
    if (line != "RESULT OK") {
        std::string error;
        while (readLine(line, answerBytes) && !line.empty()) error += line;
        throw EiProtectZelto(AnsiString(error));
    }
    while (readLine(line, answerBytes) && !line.empty()) {
        ztlib::StringList fields;
        fields.SplitString(line, '\t');
        const std::string kind = fields.empty() ? std::string() : fields.front();
        std::vector<AnsiString> rest;
        for (size_t i = 1; i < fields.size(); ++i) rest.emplace_back(fields[i]);
        if (kind == "COLNAMES") {
            ColNames = std::move(rest);
            ColIndex.clear();
            for (size_t i = 0; i < ColNames.size(); ++i) ColIndex.emplace(ColNames[i], static_cast<int>(i));
        } else if (kind == "COLTYPES") {
            ColTypes = std::move(rest);
        } else if (kind == "RCD") {
            Rows.push_back(std::move(rest));
        }
    }
}

bool IProtectZelto::First() {
    CurrentRow = 0;
    return !Rows.empty();
}

bool IProtectZelto::Next() {
    if (CurrentRow < GetRowCount()) ++CurrentRow;
    return CurrentRow < GetRowCount();
}

int IProtectZelto::GetColumnIndex(const AnsiString& name) const {
    auto it = ColIndex.find(name);
    return it == ColIndex.end() ? -1 : it->second;
}

int IProtectZelto::indexOf(const AnsiString& name) const {
    auto it = ColIndex.find(name);
    if (it == ColIndex.end()) throw EiProtectZelto(kNoColumn);
    return it->second;
}

const AnsiString& IProtectZelto::raw(int index) const {
    if (index < 0 || index >= GetColCount()) throw EiProtectZelto(kBadIndex);
    // No current row, or a row shorter than the columns: the field is not there.
    if (CurrentRow < 0 || CurrentRow >= GetRowCount()) throw EiProtectZelto(kBadIndex);
    const auto& row = Rows[static_cast<size_t>(CurrentRow)];
    if (static_cast<size_t>(index) >= row.size()) throw EiProtectZelto(kBadIndex);
    return row[static_cast<size_t>(index)];
}

bool IProtectZelto::IsNull(int index) const {
    return raw(index) == "null";
}

AnsiString IProtectZelto::GetField(int index) const {
    const AnsiString& text = raw(index);
    const bool character =
        static_cast<size_t>(index) < ColTypes.size() && ColTypes[static_cast<size_t>(index)] == "CHARACTER";
    if (!character) return text;
    if (text == "null") return AnsiString();
    return UnescapeString(text);
}

int IProtectZelto::GetFieldAsInt(int index) const {
    const AnsiString& text = raw(index);
    return text == "null" ? 0 : StrToInt(text);
}

bool IProtectZelto::GetFieldAsBool(int index) const {
    return raw(index) == "1";
}

TDateTime IProtectZelto::GetFieldAsDate(int index) const {
    const AnsiString& text = raw(index);
    if (text == "null") return TDateTime(0);
    auto part = [&](size_t from, size_t count) {
        // Read as an unsigned 16-bit number, as the date routine takes it.
        return static_cast<Word>(static_cast<unsigned>(StrToInt(AnsiString(text.str().substr(from, count)))));
    };
    if (text.str().size() < 10) throw EConvertError("'" + text + "' is geen geldige datum");
    return EncodeDate(part(0, 4), part(5, 2), part(8, 2));
}

AnsiString IProtectZelto::UnescapeString(const AnsiString& text) {
    std::string s = text.str();
    if (!s.empty() && s.front() == '"' && s.back() == '"')
        s = s.size() >= 2 ? s.substr(1, s.size() - 2) : std::string();
    ReplaceAll(s, "\\t", "\t");
    ReplaceAll(s, "\\n", "\n");
    return AnsiString(s);
}

bool LoadAccessKey(IProtectZelto& iprotect, int cardClassId, const AnsiString& rcn, AccessKey& key) {
    if (!IsCardNumber(rcn)) throw EiProtectZelto("Ongeldig kaartnummer: " + rcn);
    iprotect.Query(
        "SELECT accesskeyid,personid,valid,startdate,enddate,unlimited FROM accesskey WHERE cardclassid=" +
        IntToStr(cardClassId) + " AND rcn='" + rcn + "'");
    if (!iprotect.First()) return false;
    key.AccessKeyId = iprotect.GetFieldAsInt("accesskeyid");
    key.CardClassId = cardClassId;
    key.Rcn = rcn;
    if (iprotect.IsNull("personid")) {
        key.PersonIdIsNull = true;
    } else {
        key.PersonIdIsNull = false;
        key.PersonId = StrToInt(iprotect.GetField("personid"));
    }
    key.Valid = iprotect.GetFieldAsBool("valid");
    key.StartDate = iprotect.GetFieldAsDate("startdate");
    key.EndDate = iprotect.GetFieldAsDate("enddate");
    key.Unlimited = iprotect.GetFieldAsBool("unlimited");
    return true;
}

bool LoadPerson(IProtectZelto& iprotect, int personId, Person& person) {
    iprotect.Query(
        "SELECT firstname, prefix, name, homeaddress, homezip, homecity FROM person WHERE personid=" +
        IntToStr(personId));
    if (!iprotect.First()) return false;
    person.PersonId = personId;
    person.Name = iprotect.GetField("name");
    if (!iprotect.IsNull("prefix")) person.Name += ", " + iprotect.GetField("prefix");
    if (!iprotect.IsNull("firstname")) person.Name += " " + iprotect.GetField("firstname");
    person.HomeAddress = iprotect.GetField("homeaddress");
    person.HomeZip = iprotect.GetField("homezip");
    person.HomeCity = iprotect.GetField("homecity");
    return true;
}

}  // namespace Devudo

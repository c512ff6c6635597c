#include "ZeltoPostgres/PgException.h"

namespace ZeltoPostgres {

namespace {

AnsiString ResultErrorMessage(const AnsiString& message, ExecStatusType status, const AnsiString& query,
                              const AnsiString& code) {
    return message + "\nQuery: " + query + "\n\nStatus: " + AnsiString(static_cast<int>(status)) +
           "\nCode: " + code;
}

bool HasClass(const AnsiString& code, const char* cls) {
    return code.Length() == 5 && code.str().compare(0, 2, cls) == 0;
}

}  // namespace

PgResultError::PgResultError(const AnsiString& message, ExecStatusType status, const AnsiString& query,
                             const AnsiString& code)
    : PgException(ResultErrorMessage(message, status, query, code)),
      m_Status(static_cast<uint8_t>(status)),
      m_Code(code) {}

AnsiString PgResultError::GetClass() const {
    return m_Code.Length() < 2 ? AnsiString() : m_Code.SubString(1, 2);
}

void ThrowResultError(const AnsiString& message, ExecStatusType status, const AnsiString& query,
                      const AnsiString& code) {
    if (HasClass(code, "08")) throw PgCommunicationError(message, status, query, code);
    if (HasClass(code, "23")) {
        AnsiString friendly;
        if (code == "23505") friendly = UniqueViolationText(message);
        if (!friendly.IsEmpty()) friendly += "\nDetails:\n";
        throw PgConstraintError(friendly + message, status, query, code);
    }
    throw PgResultError(message, status, query, code);
}

AnsiString UniqueViolationText(const AnsiString& serverMessage) {
    const std::string& m = serverMessage.str();
    if (m.find("unique") == std::string::npos) return AnsiString();
    const size_t quote = m.find('"');
    // 1-based position p must lie before the last two characters.
    if (quote == std::string::npos || quote + 1 >= m.size() - 1) return AnsiString();
    const size_t close = m.find('"', quote + 1);
    const std::string name =
        m.substr(quote + 1, close == std::string::npos ? std::string::npos : close - quote - 1);
    if (name == "medewerker_rfid_unique") return "De ingevoerde RFID bestaat reeds.";
    if (name == "idx_relatie_pasnummer") return "Het opgegeven pasnummer bestaat reeds.";
    return AnsiString();
}

}  // namespace ZeltoPostgres

#pragma once
// The exception family of the database layer. Callers catch by type: most
// catch PgException, some PgConnectionError for a lost connection, some
// PgResultError to look at the SQLSTATE.
#include <libpq-fe.h>

#include <cstdint>

#include "rtl/AnsiString.h"
#include "rtl/Exception.h"

namespace ZeltoPostgres {

class PgException : public Exception {
public:
    explicit PgException(const AnsiString& message) : Exception(message) {}
    const char* ClassName() const override { return "PgException"; }
};

#define ZELTOPOSTGRES_PLAIN_ERROR(Name)                                    \
    class Name : public PgException {                                      \
    public:                                                                \
        explicit Name(const AnsiString& message) : PgException(message) {} \
        const char* ClassName() const override { return #Name; }           \
    }

ZELTOPOSTGRES_PLAIN_ERROR(PgNoConnectionInsufficientMemoryException);
ZELTOPOSTGRES_PLAIN_ERROR(PgSendError);
ZELTOPOSTGRES_PLAIN_ERROR(PgConsumeError);
ZELTOPOSTGRES_PLAIN_ERROR(PgEscapeError);
ZELTOPOSTGRES_PLAIN_ERROR(PgNoScalarError);
ZELTOPOSTGRES_PLAIN_ERROR(PgPutCopyError);

#undef ZELTOPOSTGRES_PLAIN_ERROR

class PgConnectionError : public PgException {
public:
    PgConnectionError(const AnsiString& message, ConnStatusType status)
        : PgException(message), m_Status(static_cast<uint8_t>(status)) {}
    const char* ClassName() const override { return "PgConnectionError"; }
    // CONNECTION_BAD as well when there was no connection at all.
    ConnStatusType GetStatus() const { return static_cast<ConnStatusType>(m_Status); }

private:
    uint8_t m_Status;
};

// The message is laid out as: message, LF, "Query: ", query, LF LF,
// "Status: ", status, LF, "Code: ", code.
class PgResultError : public PgException {
public:
    PgResultError(const AnsiString& message, ExecStatusType status, const AnsiString& query,
                  const AnsiString& code);
    const char* ClassName() const override { return "PgResultError"; }
    ExecStatusType GetStatus() const { return static_cast<ExecStatusType>(m_Status); }
    // The SQLSTATE: five characters, or empty when the server gave none.
    AnsiString GetCode() const { return m_Code; }
    // The SQLSTATE class (its first two characters), or empty.
    AnsiString GetClass() const;

private:
    uint8_t m_Status;
    AnsiString m_Code;
};

class PgCommunicationError : public PgResultError {
public:
    using PgResultError::PgResultError;
    const char* ClassName() const override { return "PgCommunicationError"; }
};

class PgConstraintError : public PgResultError {
public:
    using PgResultError::PgResultError;
    const char* ClassName() const override { return "PgConstraintError"; }
};

class PgConvertError : public PgException {
public:
    explicit PgConvertError(const AnsiString& detail)
        : PgException("Conversie fout tijdens opvragen gegevens. " + detail) {}
    const char* ClassName() const override { return "PgConvertError"; }
};

class PgColumnNotFoundError : public PgException {
public:
    explicit PgColumnNotFoundError(const AnsiString& columnName)
        : PgException("Kolom niet gevonden: " + columnName), m_ColumnName(columnName) {}
    const char* ClassName() const override { return "PgColumnNotFoundError"; }
    AnsiString GetColumnName() const { return m_ColumnName; }

private:
    AnsiString m_ColumnName;
};

// Used by the package itself: turns a failed query result into the right
// class of the family (class 08: PgCommunicationError, class 23:
// PgConstraintError, anything else PgResultError). Never returns.
[[noreturn]] void ThrowResultError(const AnsiString& message, ExecStatusType status, const AnsiString& query,
                                   const AnsiString& code);

// The user-facing text for a unique violation of the few constraints that
// have one, or empty.
AnsiString UniqueViolationText(const AnsiString& serverMessage);

}  // namespace ZeltoPostgres

#include "ZeltoPostgres/PgException.h"

#include <gtest/gtest.h>

#include <string>

using namespace ZeltoPostgres;

namespace {

struct Thrown {
    std::string className;
    std::string message;
    std::string code;
    int status = -1;
};

Thrown Rule(const char* message, ExecStatusType status, const char* query, const char* code) {
    try {
        ThrowResultError(message, status, query, code);
    } catch (const PgResultError& e) {
        return {e.ClassName(), e.Message.str(), e.GetCode().str(), static_cast<int>(e.GetStatus())};
    }
    return {};
}

}  // namespace

TEST(PgResultError, MessageLayoutCarriesQueryStatusAndCode) {
    PgResultError e("ERROR:  syntax error at or near \"SELEC\"\n", PGRES_FATAL_ERROR, "SELEC 1", "42601");
    EXPECT_EQ(e.Message.str(),
              "ERROR:  syntax error at or near \"SELEC\"\n\nQuery: SELEC 1\n\nStatus: 7\nCode: 42601");
    EXPECT_EQ(e.GetStatus(), PGRES_FATAL_ERROR);
    EXPECT_EQ(e.GetCode(), "42601");
    EXPECT_EQ(e.GetClass(), "42");
    EXPECT_STREQ(e.ClassName(), "PgResultError");

    PgResultError empty("", PGRES_EMPTY_QUERY, "", "");
    EXPECT_EQ(empty.Message.str(), "\nQuery: \n\nStatus: 0\nCode: ");
    EXPECT_EQ(empty.GetClass(), "");
    EXPECT_EQ(PgResultError("x", PGRES_FATAL_ERROR, "q", "5").GetClass(), "");
    EXPECT_EQ(PgResultError("x", PGRES_FATAL_ERROR, "q", "57014").GetClass(), "57");
}

TEST(PgResultError, RuleChoosesTheClassBySqlState) {
    struct Case {
        const char* code;
        const char* expectedClass;
    } cases[] = {
        {"08006", "PgCommunicationError"}, {"08P01", "PgCommunicationError"},
        {"23503", "PgConstraintError"},    {"23505", "PgConstraintError"},
        {"23502", "PgConstraintError"},    {"42601", "PgResultError"},
        {"57014", "PgResultError"},        {"", "PgResultError"},
        {"08", "PgResultError"},           {"2350", "PgResultError"},
        {"080000", "PgResultError"},
    };
    for (const auto& c : cases) {
        Thrown t = Rule("ERROR:  boom\n", PGRES_FATAL_ERROR, "SELECT 1", c.code);
        EXPECT_EQ(t.className, c.expectedClass) << c.code;
        EXPECT_EQ(t.code, c.code);
        EXPECT_EQ(t.status, PGRES_FATAL_ERROR);
        EXPECT_EQ(t.message, std::string("ERROR:  boom\n\nQuery: SELECT 1\n\nStatus: 7\nCode: ") + c.code)
            << c.code;
    }
}

TEST(PgResultError, FamilyIsCaughtByItsBases) {
    EXPECT_THROW(ThrowResultError("m", PGRES_FATAL_ERROR, "q", "08006"), PgResultError);
    EXPECT_THROW(ThrowResultError("m", PGRES_FATAL_ERROR, "q", "08006"), PgException);
    EXPECT_THROW(ThrowResultError("m", PGRES_FATAL_ERROR, "q", "23505"), PgResultError);
    EXPECT_THROW(ThrowResultError("m", PGRES_FATAL_ERROR, "q", "42P01"), Exception);
    EXPECT_THROW(throw PgConnectionError("Geen connectie", CONNECTION_BAD), PgException);
    EXPECT_THROW(throw PgNoScalarError("x"), PgException);
}

TEST(PgConstraintError, FriendlyPrefixOnlyForTheTwoKnownUniqueConstraints) {
    const std::string rfid =
        "ERROR:  duplicate key value violates unique constraint \"medewerker_rfid_unique\"\nDETAIL:  Key "
        "(rfid)=(1) "
        "already exists.\n";
    Thrown t = Rule(rfid.c_str(), PGRES_FATAL_ERROR, "INSERT", "23505");
    EXPECT_EQ(t.className, "PgConstraintError");
    EXPECT_EQ(t.message, "De ingevoerde RFID bestaat reeds.\nDetails:\n" + rfid +
                             "\nQuery: INSERT\n\nStatus: 7\nCode: 23505");

    const std::string pas =
        "ERROR:  duplicate key value violates unique constraint \"idx_relatie_pasnummer\"\n";
    t = Rule(pas.c_str(), PGRES_FATAL_ERROR, "UPDATE", "23505");
    EXPECT_EQ(t.message.rfind("Het opgegeven pasnummer bestaat reeds.\nDetails:\n" + pas, 0), 0u)
        << t.message;

    // Another constraint, another class of violation, or the right name under a
    // foreign-key code: no prefix.
    const char* plain[][2] = {
        {"ERROR:  duplicate key value violates unique constraint \"artikel_pkey\"\n", "23505"},
        {"ERROR:  insert or update violates foreign key constraint \"medewerker_rfid_unique\"\n", "23503"},
        {"ERROR:  duplicate key value violates unique constraint \"medewerker_rfid_unique_x\"\n", "23505"},
    };
    for (const auto& p : plain) {
        t = Rule(p[0], PGRES_FATAL_ERROR, "Q", p[1]);
        EXPECT_EQ(t.className, "PgConstraintError");
        EXPECT_EQ(t.message.rfind(p[0], 0), 0u) << t.message;
    }
}

TEST(PgConstraintError, UniqueViolationTextNeedsAQuotedName) {
    struct Case {
        const char* message;
        const char* text;
    } cases[] = {
        {"unique \"medewerker_rfid_unique\"", "De ingevoerde RFID bestaat reeds."},
        {"unique \"idx_relatie_pasnummer", "Het opgegeven pasnummer bestaat reeds."},  // runs to the end
        {"unique \"idx_relatie_pasnummer\" and \"x\"", "Het opgegeven pasnummer bestaat reeds."},
        {"UNIQUE \"idx_relatie_pasnummer\"", ""},  // the word is matched in lower case only
        {"duplicate key idx_relatie_pasnummer", ""},
        {"unique medewerker_rfid_unique", ""},
        {"unique idx_relatie_pasnummer\"", ""},   // the only quote at the very end
        {"unique idx_relatie_pasnummer\"x", ""},  // one character after the quote
        {"unique \"\"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UniqueViolationText(c.message), c.text) << c.message;
}

TEST(PgException, OtherMessagesAndFields) {
    PgConvertError convert("GetAsInt waarde: [12a] kolom: [aantal]");
    EXPECT_EQ(convert.Message,
              "Conversie fout tijdens opvragen gegevens. GetAsInt waarde: [12a] kolom: [aantal]");
    PgColumnNotFoundError column("Naam");
    EXPECT_EQ(column.Message, "Kolom niet gevonden: Naam");
    EXPECT_EQ(column.GetColumnName(), "Naam");
    PgConnectionError conn("Geen connectie", CONNECTION_BAD);
    EXPECT_EQ(conn.GetStatus(), CONNECTION_BAD);
    PgConnectionError copy = conn;
    EXPECT_EQ(copy.Message, "Geen connectie");
    EXPECT_STREQ(copy.ClassName(), "PgConnectionError");
    PgResultError r("m", PGRES_FATAL_ERROR, "q", "23505");
    PgResultError rc = r;
    EXPECT_EQ(rc.GetCode(), "23505");
    EXPECT_EQ(rc.Message, r.Message);
}

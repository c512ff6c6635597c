#pragma once
// Messages with numbered placeholders "{1}", "{2}" ... filled in the order the
// arguments are appended, so a translation may reorder them, and word
// placeholders such as "{tafel}" filled from the business's word aliases.
// Callers translate the text with _TAAL first.
#include <map>
#include <vector>

#include "rtl/AnsiString.h"

class ZltFormat {
public:
    ZltFormat(const AnsiString& format) : m_Format(format) {}

    // Appends the next argument; numbers convert through AnsiString.
    ZltFormat& operator<<(const AnsiString& argument) {
        m_Args.push_back(argument);
        return *this;
    }

    // The text with its placeholders filled. Inserted arguments are never
    // scanned again; a placeholder without value stays as written; "{{"
    // gives a literal "{".
    operator AnsiString() const;

private:
    AnsiString m_Format;
    std::vector<AnsiString> m_Args;
};

// Word -> alias; words are stored in lower case to be found by placeholders.
using t_WoordAliassen = std::map<AnsiString, AnsiString>;

void _TAAL_ClearWoordAliassen();
t_WoordAliassen _TAAL_GetWoordAliassen();
// Adds or replaces; the word is stored as given.
void _TAAL_SetWoordAlias(const AnsiString& woord, const AnsiString& alias);

// Turns a connection error of the PostgreSQL client library into a short
// translated message for users; other texts come back unchanged.
AnsiString _TAAL_MakeReadable(const AnsiString& message);

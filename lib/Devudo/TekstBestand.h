#pragma once
// Text files of the till that are replaced whole.
#include <string>
#include <vector>

#include "rtl/AnsiString.h"

namespace Devudo {

// Replaces the file at the Windows-form path with data through a temporary
// file and a rename, so a failure leaves the old file as it was; raises
// EWriteError then.
void SchrijfBestandHeel(const AnsiString& pad, const std::string& data);

// Files of numbered descriptions, one "<number>\t<description>" line each
// (revenue groups, rubrics, season codes). Reading fills the descriptions of
// the numbers below omschrijvingen.size() and skips other lines; a missing
// file leaves them as they are.
void LeesGenummerd(const AnsiString& pad, std::vector<AnsiString>& omschrijvingen);
// The file's contents: the numbers whose description is not blank, trimmed,
// with CR LF line ends.
std::string Genummerd(const std::vector<AnsiString>& omschrijvingen);

}  // namespace Devudo

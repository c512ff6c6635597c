#pragma once
// The error of the branch-management layer: a message plus the reason behind
// it, and the special-price marker of an article as a code.
#include <cstdint>

#include "rtl/AnsiString.h"
#include "rtl/Exception.h"

namespace Dombrin {

class FBException : public Exception {
public:
    FBException(const AnsiString& message, const AnsiString& reason) : Exception(message), m_Reason(reason) {}
    ~FBException() override = default;
    const char* ClassName() const override { return "FBException"; }
    AnsiString getReason() const { return m_Reason; }

private:
    AnsiString m_Reason;
};

}  // namespace Dombrin

// Special-price marker of an article, as stored in the text column.
enum e_SpecialePrijs : uint8_t {
    spGeen = 0,
    spGratis = 1,
    spVraagOm = 2,
    spNegVraagOm = 3,
};

// Exact, case-sensitive: anything but the three markers is spGeen.
e_SpecialePrijs SpecialePrijsStrToEnum(const AnsiString& text);

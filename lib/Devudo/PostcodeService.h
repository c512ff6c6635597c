#pragma once
// Completes a Dutch postcode from the outside postcode web service: city,
// area code and the streets that carry the postcode. The service is switched
// on and addressed by the administration's "PostcodeService" settings, which
// the till program overrides with its own "services"/"postcode" settings.
#include <vector>

#include "rtl/AnsiString.h"
#include "rtl/Exception.h"

namespace Devudo {

// Texts in the till's code page; the service's UTF-8 is converted on arrival.
struct PostcodeSearchResult {
    AnsiString Postcode;
    AnsiString City;
    AnsiString Areacode;
    std::vector<AnsiString> Streets;
};

class EPostcodeService : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const override { return "EPostcodeService"; }
};

// True when the service is on and has an address. Sends nothing.
bool PostcodeService_IsActief();
// An empty result, without a request, when the service is not active.
// Raises EPostcodeService for the service's error answer, an HTTP status
// other than 200 or an answer of another form; transport failures and
// time-outs pass as ZltCurl::ECurlError, a body that is no XML as the XML
// reader's exception.
PostcodeSearchResult PostcodeService_SearchPostcode(const AnsiString& postcode);

}  // namespace Devudo

#include "devices/DigitalPersona.h"

namespace dev::dpfp {

// The stand-in's identities for the kit's classes.
GUID ReadersCollectionClass() {
    return GuidFromString("{D2B6C1A0-4F5E-4B8A-9E01-445046500001}");
}
GUID CaptureClass() {
    return GuidFromString("{D2B6C1A0-4F5E-4B8A-9E01-445046500002}");
}
GUID FeatureExtractionClass() {
    return GuidFromString("{D2B6C1A0-4F5E-4B8A-9E01-445046500003}");
}
GUID EnrollmentClass() {
    return GuidFromString("{D2B6C1A0-4F5E-4B8A-9E01-445046500004}");
}
GUID TemplateClass() {
    return GuidFromString("{D2B6C1A0-4F5E-4B8A-9E01-445046500005}");
}
GUID VerificationClass() {
    return GuidFromString("{D2B6C1A0-4F5E-4B8A-9E01-445046500006}");
}

}  // namespace dev::dpfp

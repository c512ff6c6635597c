#pragma once
// The fingerprint components of DigitalPersona's kit, as the fingerprint
// reader driver uses them. None is installed on this platform: creating one
// fails (the driver then reports no reader) until a program or a test
// installs classes that play them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devices/ComObjects.h"

namespace dev::dpfp {

GUID ReadersCollectionClass();
GUID CaptureClass();
GUID FeatureExtractionClass();
GUID EnrollmentClass();
GUID TemplateClass();
GUID VerificationClass();

// A variant holding an array: its type (8209 is an array of bytes), the
// number of dimensions, the lower bound and the elements.
struct ArrayVariant {
    uint16_t vt = 0;
    int dimensions = 1;
    int lowerBound = 1;
    std::vector<uint8_t> bytes;
};

class Sample : public ComObject {};
class FeatureSet : public ComObject {};

class ReadersCollection : public ComObject {
public:
    virtual int Count() = 0;
};

class Capture : public ComObject {
public:
    struct Events {
        std::function<void(const std::u16string& serial, std::shared_ptr<Sample> sample)> OnComplete;
        std::function<void(const std::u16string&serial)> OnFingerTouch, OnFingerGone, OnReaderConnect,
            OnReaderDisconnect;
    };
    virtual void SetEvents(Events events) = 0;
    virtual void StartCapture() = 0;
    virtual void StopCapture() = 0;
};

class FeatureExtraction : public ComObject {
public:
    // The capture feedback: 0 good. purpose 1 verification, 2 enrollment.
    virtual int CreateFeatureSet(std::shared_ptr<Sample> sample, int purpose) = 0;
    virtual std::shared_ptr<FeatureSet> GetFeatureSet() = 0;
};

class Template : public ComObject {
public:
    virtual ArrayVariant Serialize() = 0;
    virtual void Deserialize(const ArrayVariant& data) = 0;
};

class Enrollment : public ComObject {
public:
    virtual void Clear() = 0;
    virtual void AddFeatures(std::shared_ptr<FeatureSet> features) = 0;
    virtual int FeaturesNeeded() = 0;
    virtual int TemplateStatus() = 0;  // 3: ready
    virtual std::shared_ptr<Template> GetTemplate() = 0;
};

class VerificationResult : public ComObject {
public:
    virtual bool Verified() = 0;
};

class Verification : public ComObject {
public:
    virtual std::shared_ptr<VerificationResult> Verify(std::shared_ptr<FeatureSet> features,
                                                       std::shared_ptr<Template> tmpl) = 0;
};

}  // namespace dev::dpfp

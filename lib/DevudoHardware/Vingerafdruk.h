#pragma once
// Identification by fingerprint with a DigitalPersona reader: once started
// the reader captures continuously; every finger is compared with the list of
// known fingerprints (verification) or builds a new template (enrollment).
// Results reach the caller through its feedback objects, on the thread that
// called Init. The caller keeps the templates; this package keeps none.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "devices/DigitalPersona.h"
#include "rtl/AnsiString.h"

namespace Devudo {

class IFPVerificationFeedback {
public:
    virtual ~IFPVerificationFeedback() = default;
    virtual void VingerOpgelegd() = 0;
    virtual void VingerVerwijderd() = 0;
    virtual void VingerScanResult(int64_t key) = 0;
};

class IFPEnrollmentFeedback {
public:
    virtual ~IFPEnrollmentFeedback() = default;
    virtual void VingerOpgelegd() = 0;
    virtual void VingerVerwijderd() = 0;
    virtual void VingerScanResult(bool bruikbaar) = 0;
    virtual void SetStatus(const AnsiString& status) = 0;
    virtual void SetResterendeAantalScans(int aantal) = 0;
    virtual void EnrollmentSuccesful(const std::vector<uint8_t>& sjabloon) = 0;
    virtual void EnrollmentFailed(const AnsiString& reden) = 0;
};

// The known fingerprints in match order: the one found last stands first.
class VingerafdrukMatchLijst {
public:
    struct Elem {
        int64_t key;
        std::shared_ptr<dev::dpfp::Template> sjabloon;
    };

    // Appends the entry; raises Exception when the template object cannot
    // be made.
    void Add(int64_t key, const std::vector<uint8_t>& sjabloon);
    // The first entry with this key.
    void Remove(int64_t key);
    void MoveToTop(int index);
    void Clear();
    int GetAantal() const { return static_cast<int>(m_Lijst.size()); }
    const Elem& GetElem(int index) const { return m_Lijst.at(static_cast<size_t>(index)); }

private:
    std::deque<Elem> m_Lijst;
};

class FP_DigitalPersona {
public:
    FP_DigitalPersona() = default;
    ~FP_DigitalPersona();
    FP_DigitalPersona(const FP_DigitalPersona&) = delete;
    FP_DigitalPersona& operator=(const FP_DigitalPersona&) = delete;

    // False when the components are missing or no reader is connected.
    bool Init(IFPVerificationFeedback* feedback);
    void Shutdown();
    void SetCaptureVerification(IFPVerificationFeedback* feedback);
    VingerafdrukMatchLijst& GetVingerafdrukMatchLijst() { return m_Lijst; }
    void StartEnrollment(IFPEnrollmentFeedback* feedback);
    void StopEnrollment();
    // 0 not started, 1 verification, 2 enrollment.
    uint8_t GetMode() const { return m_Mode; }

    void DPFPCaptureComplete(const std::u16string& serial, std::shared_ptr<dev::dpfp::Sample> sample);
    void DPFPCaptureFingerTouch(const std::u16string& serial);
    void DPFPCaptureFingerGone(const std::u16string& serial);
    void DPFPCaptureReaderConnect(const std::u16string& serial);
    void DPFPCaptureReaderDisconnect(const std::u16string& serial);

private:
    void DoEnroll(std::shared_ptr<dev::dpfp::Sample> sample);
    void DoVerification(std::shared_ptr<dev::dpfp::Sample> sample);
    IFPVerificationFeedback* Verificatie() const;

    uint8_t m_Mode = 0;
    std::shared_ptr<dev::dpfp::Capture> m_Capture;
    std::shared_ptr<dev::dpfp::FeatureExtraction> m_Extractie;
    std::shared_ptr<dev::dpfp::Enrollment> m_Enrollment;
    VingerafdrukMatchLijst m_Lijst;
    IFPEnrollmentFeedback* m_EnrollFeedback = nullptr;
    IFPVerificationFeedback* m_Vast = nullptr;
    IFPVerificationFeedback* m_Overschrijvend = nullptr;
};

}  // namespace Devudo

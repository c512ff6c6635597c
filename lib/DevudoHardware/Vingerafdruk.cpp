#include "DevudoHardware/Vingerafdruk.h"

#include "rtl/Exception.h"

namespace Devudo {

namespace {

template <class T>
std::shared_ptr<T> Maak(const GUID& klasse) {
    return dev::QueryInterface<T>(dev::CreateComObject(klasse));
}

constexpr uint16_t ByteArray = 8209;  // VT_ARRAY | VT_UI1

}  // namespace

// ---------------------------------------------------------------- list

void VingerafdrukMatchLijst::Add(int64_t key, const std::vector<uint8_t>& sjabloon) {
    auto t = Maak<dev::dpfp::Template>(dev::dpfp::TemplateClass());
    if (!t) throw Exception("DigitalPersona vingerafdruk componenten zijn niet geinstalleerd");
    t->Deserialize(dev::dpfp::ArrayVariant{ByteArray, 1, 1, sjabloon});
    m_Lijst.push_back({key, std::move(t)});
}

void VingerafdrukMatchLijst::Remove(int64_t key) {
    for (auto it = m_Lijst.begin(); it != m_Lijst.end(); ++it)
        if (it->key == key) {
            m_Lijst.erase(it);
            return;
        }
}

void VingerafdrukMatchLijst::MoveToTop(int index) {
    if (index < 1 || index >= GetAantal()) return;
    Elem e = std::move(m_Lijst[static_cast<size_t>(index)]);
    m_Lijst.erase(m_Lijst.begin() + index);
    m_Lijst.push_front(std::move(e));
}

void VingerafdrukMatchLijst::Clear() {
    m_Lijst.clear();
}

// ---------------------------------------------------------------- reader

FP_DigitalPersona::~FP_DigitalPersona() {
    Shutdown();
}

bool FP_DigitalPersona::Init(IFPVerificationFeedback* feedback) {
    {
        auto lezers = Maak<dev::dpfp::ReadersCollection>(dev::dpfp::ReadersCollectionClass());
        if (!lezers || lezers->Count() == 0) return false;
    }
    m_Vast = feedback;
    m_Capture = Maak<dev::dpfp::Capture>(dev::dpfp::CaptureClass());
    m_Extractie = Maak<dev::dpfp::FeatureExtraction>(dev::dpfp::FeatureExtractionClass());
    m_Enrollment = Maak<dev::dpfp::Enrollment>(dev::dpfp::EnrollmentClass());
    if (!m_Capture || !m_Extractie || !m_Enrollment) {
        Shutdown();
        return false;
    }
    dev::dpfp::Capture::Events e;
    e.OnComplete = [this](const std::u16string& s, std::shared_ptr<dev::dpfp::Sample> sample) {
        DPFPCaptureComplete(s, std::move(sample));
    };
    e.OnFingerTouch = [this](const std::u16string& s) { DPFPCaptureFingerTouch(s); };
    e.OnFingerGone = [this](const std::u16string& s) { DPFPCaptureFingerGone(s); };
    e.OnReaderConnect = [this](const std::u16string& s) { DPFPCaptureReaderConnect(s); };
    e.OnReaderDisconnect = [this](const std::u16string& s) { DPFPCaptureReaderDisconnect(s); };
    m_Capture->SetEvents(std::move(e));
    m_Capture->StartCapture();
    m_Mode = 1;
    return true;
}

void FP_DigitalPersona::Shutdown() {
    m_Vast = nullptr;
    m_Overschrijvend = nullptr;
    if (m_Capture) {
        m_Capture->StopCapture();
        m_Capture->SetEvents({});
    }
    m_Mode = 0;
    m_Enrollment.reset();
    m_Extractie.reset();
    m_Capture.reset();
}

void FP_DigitalPersona::SetCaptureVerification(IFPVerificationFeedback* feedback) {
    m_Overschrijvend = feedback;
}

IFPVerificationFeedback* FP_DigitalPersona::Verificatie() const {
    return m_Overschrijvend ? m_Overschrijvend : m_Vast;
}

void FP_DigitalPersona::StartEnrollment(IFPEnrollmentFeedback* feedback) {
    if (m_Mode != 1) return;
    m_EnrollFeedback = feedback;
    m_Enrollment->Clear();
    if (m_EnrollFeedback) m_EnrollFeedback->SetResterendeAantalScans(m_Enrollment->FeaturesNeeded());
    m_Mode = 2;
}

void FP_DigitalPersona::StopEnrollment() {
    if (m_Mode != 2) return;
    if (m_EnrollFeedback) m_EnrollFeedback->EnrollmentFailed("geannuleerd door gebruiker");
    m_Enrollment->Clear();
    m_Mode = 1;
    m_EnrollFeedback = nullptr;
}

void FP_DigitalPersona::DPFPCaptureFingerTouch(const std::u16string&) {
    if (m_Mode == 2 && m_EnrollFeedback) m_EnrollFeedback->VingerOpgelegd();
    if (auto* v = Verificatie()) v->VingerOpgelegd();
}

void FP_DigitalPersona::DPFPCaptureFingerGone(const std::u16string&) {
    if (m_Mode == 2 && m_EnrollFeedback) m_EnrollFeedback->VingerVerwijderd();
    if (auto* v = Verificatie()) v->VingerVerwijderd();
}

void FP_DigitalPersona::DPFPCaptureReaderConnect(const std::u16string&) {}
void FP_DigitalPersona::DPFPCaptureReaderDisconnect(const std::u16string&) {}

void FP_DigitalPersona::DPFPCaptureComplete(const std::u16string&,
                                            std::shared_ptr<dev::dpfp::Sample> sample) {
    if (m_Mode == 2)
        DoEnroll(std::move(sample));
    else if (m_Mode == 1)
        DoVerification(std::move(sample));
}

void FP_DigitalPersona::DoEnroll(std::shared_ptr<dev::dpfp::Sample> sample) {
    IFPEnrollmentFeedback* f = m_EnrollFeedback;
    if (m_Extractie->CreateFeatureSet(sample, 2) != 0) {
        if (f) f->VingerScanResult(false);
        return;
    }
    if (f) f->VingerScanResult(true);
    m_Enrollment->AddFeatures(m_Extractie->GetFeatureSet());
    if (f) f->SetResterendeAantalScans(m_Enrollment->FeaturesNeeded());
    if (m_Enrollment->TemplateStatus() != 3) return;
    auto sjabloon = m_Enrollment->GetTemplate();
    const dev::dpfp::ArrayVariant data = sjabloon ? sjabloon->Serialize() : dev::dpfp::ArrayVariant{};
    m_Mode = 1;
    if (!f) return;
    if (data.vt != ByteArray)
        f->EnrollmentFailed("Data van onverwacht type ontvangen");
    else if (data.dimensions != 1)
        f->EnrollmentFailed("Data bevat onverwacht aantal dimensies");
    else
        f->EnrollmentSuccesful(data.bytes);
}

void FP_DigitalPersona::DoVerification(std::shared_ptr<dev::dpfp::Sample> sample) {
    if (m_Extractie->CreateFeatureSet(sample, 1) != 0) return;
    auto verificatie = Maak<dev::dpfp::Verification>(dev::dpfp::VerificationClass());
    if (!verificatie) return;
    auto kenmerken = m_Extractie->GetFeatureSet();
    for (int i = 0; i < m_Lijst.GetAantal(); ++i) {
        const VingerafdrukMatchLijst::Elem& e = m_Lijst.GetElem(i);
        auto uitslag = verificatie->Verify(kenmerken, e.sjabloon);
        if (uitslag && uitslag->Verified()) {
            const int64_t key = e.key;
            m_Lijst.MoveToTop(i);
            if (auto* v = Verificatie()) v->VingerScanResult(key);
            return;
        }
    }
}

}  // namespace Devudo

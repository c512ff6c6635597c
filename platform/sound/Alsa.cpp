#include "sound/Sound.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cmath>

namespace snd {

namespace {

constexpr unsigned toneRate = 44100;

// The library prints its own complaints to stderr; a sound that cannot play is silent.
void Stil(const char*, int, const char*, int, const char*, ...) {}

// An output stream opened for one sound and closed on every way out.
class Pcm {
public:
    Pcm(const std::string& name, snd_pcm_format_t format, int channels, unsigned rate) {
        if (snd_pcm_open(&pcm_, name.c_str(), SND_PCM_STREAM_PLAYBACK, 0) < 0) {
            pcm_ = nullptr;
            return;
        }
        if (snd_pcm_set_params(pcm_, format, SND_PCM_ACCESS_RW_INTERLEAVED, static_cast<unsigned>(channels),
                               rate, 1, 100000) < 0) {
            snd_pcm_close(pcm_);
            pcm_ = nullptr;
        }
    }
    ~Pcm() {
        if (pcm_) snd_pcm_close(pcm_);
    }
    Pcm(const Pcm&) = delete;
    Pcm& operator=(const Pcm&) = delete;
    bool Open() const { return pcm_ != nullptr; }

    // Writes frames in slices, giving up when stop is set or the device fails for good.
    bool Write(const char* data, size_t frames, size_t frameBytes, const std::atomic<bool>& stop) {
        while (frames > 0 && !stop.load()) {
            snd_pcm_uframes_t slice = std::min<size_t>(frames, 4096);
            snd_pcm_sframes_t n = snd_pcm_writei(pcm_, data, slice);
            if (n < 0) {
                if (snd_pcm_recover(pcm_, static_cast<int>(n), 1) < 0) return false;
                continue;
            }
            data += static_cast<size_t>(n) * frameBytes;
            frames -= static_cast<size_t>(n);
        }
        if (stop.load())
            snd_pcm_drop(pcm_);
        else
            snd_pcm_drain(pcm_);
        return true;
    }

private:
    snd_pcm_t* pcm_ = nullptr;
};

class AlsaDevice : public SoundDevice {
public:
    explicit AlsaDevice(std::string name) : name_(std::move(name)) { snd_lib_error_set_handler(Stil); }
    ~AlsaDevice() override { Stop(); }

    bool Tone(unsigned hz, unsigned ms) override {
        Pcm pcm(name_, SND_PCM_FORMAT_S16_LE, 1, toneRate);
        if (!pcm.Open()) return false;
        // A square wave, as a speaker gives, at a moderate level.
        size_t frames = static_cast<size_t>(toneRate) * ms / 1000;
        std::vector<int16_t> samples(frames);
        double period = static_cast<double>(toneRate) / hz;
        for (size_t i = 0; i < frames; ++i)
            samples[i] = std::fmod(static_cast<double>(i), period) < period / 2 ? 8000 : -8000;
        std::atomic<bool> never{false};
        return pcm.Write(reinterpret_cast<const char*>(samples.data()), frames, sizeof(int16_t), never);
    }

    bool Play(const WaveData& wave, bool wait) override {
        Stop();
        auto format = wave.bitsPerSample == 8 ? SND_PCM_FORMAT_U8 : SND_PCM_FORMAT_S16_LE;
        auto pcm =
            std::make_shared<Pcm>(name_, format, wave.channels, static_cast<unsigned>(wave.sampleRate));
        if (!pcm->Open()) return false;
        size_t frameBytes = static_cast<size_t>(wave.channels * wave.bitsPerSample / 8);
        std::lock_guard<std::mutex> hold(mutex_);
        stop_ = false;
        player_ = std::thread([this, pcm, samples = wave.samples, frameBytes] {
            (void)pcm->Write(samples.data(), samples.size() / frameBytes, frameBytes, stop_);
        });
        if (wait) player_.join();
        return true;
    }

    void Stop() override {
        std::lock_guard<std::mutex> hold(mutex_);
        stop_ = true;
        if (player_.joinable()) player_.join();
    }

private:
    std::string name_;
    std::mutex mutex_;
    std::thread player_;
    std::atomic<bool> stop_{false};
};

}  // namespace

std::unique_ptr<SoundDevice> MakeAlsaSoundDevice(const std::string& pcm) {
    return std::make_unique<AlsaDevice>(pcm);
}

}  // namespace snd

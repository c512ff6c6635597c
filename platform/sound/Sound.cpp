#include "sound/Sound.h"

#include <cstring>

#include "system/FileIo.h"
#include "system/Paths.h"

namespace snd {

namespace {

uint32_t le32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<uint8_t>(b[at])) |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<uint8_t>(b[at + 3])) << 24;
}
uint16_t le16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8);
}

bool fail(std::string* why, const char* text) {
    if (why) *why = text;
    return false;
}

std::mutex currentMutex;
SoundDevice* current = nullptr;
std::unique_ptr<SoundDevice> standard;

}  // namespace

bool ParseWave(const std::string& b, WaveData& wave, std::string* why) {
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0)
        return fail(why, "no RIFF WAVE header");
    bool haveFormat = false;
    WaveData w;
    size_t at = 12;
    while (at + 8 <= b.size()) {
        std::string id = b.substr(at, 4);
        uint32_t size = le32(b, at + 4);
        size_t body = at + 8;
        if (size > b.size() - body) {
            // A data chunk cut short keeps what is there; any other chunk is broken.
            if (id != "data") return fail(why, "chunk runs past the end of the file");
            size = static_cast<uint32_t>(b.size() - body);
        }
        if (id == "fmt ") {
            if (size < 16) return fail(why, "format chunk too short");
            if (le16(b, body) != 1) return fail(why, "not PCM");
            w.channels = le16(b, body + 2);
            w.sampleRate = static_cast<int>(le32(b, body + 4));
            w.bitsPerSample = le16(b, body + 14);
            haveFormat = true;
        } else if (id == "data") {
            if (!haveFormat) return fail(why, "data before format");
            w.samples = b.substr(body, size);
            if (w.channels < 1 || w.channels > 2) return fail(why, "only mono and stereo are played");
            if (w.bitsPerSample != 8 && w.bitsPerSample != 16)
                return fail(why, "only 8 and 16 bits are played");
            if (w.sampleRate < 1000 || w.sampleRate > 192000) return fail(why, "sample rate out of range");
            size_t frame = static_cast<size_t>(w.channels * w.bitsPerSample / 8);
            w.samples.resize(w.samples.size() / frame * frame);
            wave = std::move(w);
            return true;
        }
        at = body + size + (size & 1);  // chunks are padded to even sizes
    }
    return fail(why, haveFormat ? "no data chunk" : "no format chunk");
}

bool RecordingSoundDevice::Tone(unsigned hz, unsigned ms) {
    std::lock_guard<std::mutex> hold(mutex_);
    Event e;
    e.kind = "tone";
    e.hz = hz;
    e.ms = ms;
    e.wait = true;
    events_.push_back(e);
    return true;
}

bool RecordingSoundDevice::Play(const WaveData& wave, bool wait) {
    std::lock_guard<std::mutex> hold(mutex_);
    Event e;
    e.kind = "wave";
    e.channels = wave.channels;
    e.sampleRate = wave.sampleRate;
    e.bitsPerSample = wave.bitsPerSample;
    e.bytes = wave.samples.size();
    e.wait = wait;
    events_.push_back(e);
    return true;
}

void RecordingSoundDevice::Stop() {
    std::lock_guard<std::mutex> hold(mutex_);
    Event e;
    e.kind = "stop";
    events_.push_back(e);
}

std::vector<RecordingSoundDevice::Event> RecordingSoundDevice::Events() const {
    std::lock_guard<std::mutex> hold(mutex_);
    return events_;
}

void RecordingSoundDevice::Clear() {
    std::lock_guard<std::mutex> hold(mutex_);
    events_.clear();
}

SoundDevice* CurrentSoundDevice() {
    std::lock_guard<std::mutex> hold(currentMutex);
    if (current) return current;
    if (!standard) standard = MakeAlsaSoundDevice("default");
    return standard.get();
}

ScopedSoundDevice::ScopedSoundDevice(SoundDevice* device) {
    std::lock_guard<std::mutex> hold(currentMutex);
    previous_ = current;
    current = device;
}

ScopedSoundDevice::~ScopedSoundDevice() {
    std::lock_guard<std::mutex> hold(currentMutex);
    current = previous_;
}

}  // namespace snd

BOOL PlaySound(const char* sound, void*, DWORD flags) {
    snd::SoundDevice* device = snd::CurrentSoundDevice();
    if (!sound || (flags & SND_PURGE)) {
        device->Stop();
        return 1;
    }
    // Only files are played: there are no sound resources or aliases on this platform.
    if (!(flags & SND_FILENAME)) return 0;
    std::string native = sys::NativePath(AnsiString(sound));
    std::string bytes;
    snd::WaveData wave;
    if (native.empty() || !sys::ReadFile(native, bytes) || !snd::ParseWave(bytes, wave)) return 0;
    return device->Play(wave, !(flags & SND_ASYNC)) ? 1 : 0;
}

BOOL Beep(DWORD freq, DWORD duration) {
    // The speaker's range; outside it the call fails without a sound.
    if (freq < 37 || freq > 32767) return 0;
    return snd::CurrentSoundDevice()->Tone(freq, duration) ? 1 : 0;
}

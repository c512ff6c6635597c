#pragma once
// The sound service: tones of the speaker and wave files, played on a sound device. The
// device is ALSA's default output where the build has ALSA; a test puts a recording device
// in its place. Without a working output every sound is silent; nothing fails loudly.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "rtl/AnsiString.h"
#include "system/WinTypes.h"

// Flags of PlaySound.
constexpr DWORD SND_SYNC = 0x0000, SND_ASYNC = 0x0001, SND_NODEFAULT = 0x0002, SND_MEMORY = 0x0004,
                SND_LOOP = 0x0008, SND_NOSTOP = 0x0010, SND_PURGE = 0x0040, SND_FILENAME = 0x00020000;

// Plays a wave file (SND_FILENAME; a program path); with SND_ASYNC it returns at once, else
// when the sound has ended. A new sound stops the one playing; a null name only stops.
// False when the file cannot be read or is no PCM wave, or no device plays it.
BOOL PlaySound(const char* sound, void* module, DWORD flags);
// A tone of freq Hz for duration ms on the sound device; returns when it has ended.
BOOL Beep(DWORD freq, DWORD duration);

namespace snd {

// PCM samples of a RIFF WAVE file: 8-bit unsigned or 16-bit signed little-endian,
// interleaved.
struct WaveData {
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::string samples;
};
// False with the reason when bytes are not a PCM wave of 8 or 16 bits, 1 or 2 channels.
bool ParseWave(const std::string& bytes, WaveData& wave, std::string* why = nullptr);

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // Plays the tone and returns when it has ended.
    virtual bool Tone(unsigned hz, unsigned ms) = 0;
    // Plays the wave, stopping what played before; with wait, returns when it has ended.
    virtual bool Play(const WaveData& wave, bool wait) = 0;
    virtual void Stop() = 0;
};

// Keeps what it was asked to play.
class RecordingSoundDevice : public SoundDevice {
public:
    struct Event {
        std::string kind;  // "tone", "wave", "stop"
        unsigned hz = 0, ms = 0;
        int channels = 0, sampleRate = 0, bitsPerSample = 0;
        size_t bytes = 0;
        bool wait = false;
    };
    bool Tone(unsigned hz, unsigned ms) override;
    bool Play(const WaveData& wave, bool wait) override;
    void Stop() override;
    std::vector<Event> Events() const;
    void Clear();

private:
    mutable std::mutex mutex_;
    std::vector<Event> events_;
};

// The device sounds go to. First use makes the default, ALSA's "default" output.
SoundDevice* CurrentSoundDevice();

// Puts device in place of the current one for the guard's lifetime.
class ScopedSoundDevice {
public:
    explicit ScopedSoundDevice(SoundDevice* device);
    ~ScopedSoundDevice();
    ScopedSoundDevice(const ScopedSoundDevice&) = delete;
    ScopedSoundDevice& operator=(const ScopedSoundDevice&) = delete;

private:
    SoundDevice* previous_;
};

// The ALSA output named pcm ("default", "null" ...). Opening happens per sound, so a
// missing card only makes sounds fail.
std::unique_ptr<SoundDevice> MakeAlsaSoundDevice(const std::string& pcm);

}  // namespace snd

#include "sound/Sound.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testsupport/TempDir.h"
#include "testsupport/WaveFile.h"

namespace {

using zttest::WaveFile;

TEST(WaveParsing, AcceptsPcmOfEightAndSixteenBitsAndSkipsOtherChunks) {
    std::string oddChunk = "LIST";
    zttest::PutLe(oddChunk, 3, 4);
    oddChunk += std::string("abc") + '\0';  // padded to an even size
    struct Case {
        const char* why;
        std::string bytes;
        int channels, rate, bits;
        size_t samples;
    } cases[] = {
        {"16-bit mono", WaveFile(1, 1, 22050, 16, std::string(8, '\x01')), 1, 22050, 16, 8},
        {"8-bit stereo", WaveFile(1, 2, 8000, 8, std::string(6, '\x80')), 2, 8000, 8, 6},
        {"a chunk of odd size before the format is skipped with its pad byte",
         WaveFile(1, 1, 11025, 16, std::string(4, '\0'), oddChunk), 1, 11025, 16, 4},
        {"a half frame at the end is dropped", WaveFile(1, 2, 44100, 16, std::string(6, '\0')), 2, 44100, 16,
         4},
    };
    for (const auto& c : cases) {
        snd::WaveData w;
        std::string why;
        ASSERT_TRUE(snd::ParseWave(c.bytes, w, &why)) << c.why << ": " << why;
        EXPECT_EQ(w.channels, c.channels) << c.why;
        EXPECT_EQ(w.sampleRate, c.rate) << c.why;
        EXPECT_EQ(w.bitsPerSample, c.bits) << c.why;
        EXPECT_EQ(w.samples.size(), c.samples) << c.why;
    }
}

TEST(WaveParsing, RefusesWhatItCannotPlay) {
    std::string cut = WaveFile(1, 1, 8000, 16, std::string(8, '\0'));
    std::string brokenFormat = WaveFile(1, 1, 8000, 16, "");
    brokenFormat[16] = '\xFF';  // format chunk size runs past the end
    struct Case {
        const char* why;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"no RIFF", "RIFX" + cut.substr(4)},
        {"not a wave", cut.substr(0, 8) + "AVI " + cut.substr(12)},
        {"floating point samples", WaveFile(3, 1, 8000, 32, std::string(8, '\0'))},
        {"24 bits", WaveFile(1, 1, 8000, 24, std::string(6, '\0'))},
        {"six channels", WaveFile(1, 6, 8000, 16, std::string(12, '\0'))},
        {"no data chunk", cut.substr(0, 36)},
        {"a chunk longer than the file", brokenFormat},
    };
    for (const auto& c : cases) {
        snd::WaveData w;
        EXPECT_FALSE(snd::ParseWave(c.bytes, w)) << c.why;
    }
    // A data chunk cut short plays what is there.
    snd::WaveData w;
    ASSERT_TRUE(snd::ParseWave(cut.substr(0, cut.size() - 4), w));
    EXPECT_EQ(w.samples.size(), 4u);
}

TEST(SoundService, PlaysFilesAndTonesOnTheCurrentDevice) {
    zttest::TempDir dir;
    std::string path = dir / "ding.wav";
    std::ofstream(path, std::ios::binary) << WaveFile(1, 1, 8000, 8, std::string(80, '\x80'));
    snd::RecordingSoundDevice rec;
    snd::ScopedSoundDevice scope(&rec);

    EXPECT_EQ(PlaySound(path.c_str(), nullptr, SND_ASYNC | SND_FILENAME), 1);
    EXPECT_EQ(PlaySound(path.c_str(), nullptr, SND_SYNC | SND_FILENAME), 1);
    EXPECT_EQ(Beep(440, 250), 1);
    EXPECT_EQ(PlaySound(nullptr, nullptr, 0), 1);
    // What cannot be played is silent.
    EXPECT_EQ(PlaySound((dir / "missing.wav").c_str(), nullptr, SND_ASYNC | SND_FILENAME), 0);
    EXPECT_EQ(PlaySound("SystemAsterisk", nullptr, SND_ASYNC), 0);
    EXPECT_EQ(Beep(20, 100), 0);

    auto ev = rec.Events();
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].kind, "wave");
    EXPECT_FALSE(ev[0].wait);
    EXPECT_EQ(ev[0].bytes, 80u);
    EXPECT_EQ(ev[0].sampleRate, 8000);
    EXPECT_TRUE(ev[1].wait);
    EXPECT_EQ(ev[2].kind, "tone");
    EXPECT_EQ(ev[2].hz, 440u);
    EXPECT_EQ(ev[2].ms, 250u);
    EXPECT_EQ(ev[3].kind, "stop");
}

TEST(SoundService, AlsaPlaysOnTheNullOutput) {
    auto dev = snd::MakeAlsaSoundDevice("null");
    ASSERT_TRUE(dev);
    EXPECT_TRUE(dev->Tone(880, 30));
    snd::WaveData w;
    ASSERT_TRUE(snd::ParseWave(WaveFile(1, 2, 22050, 16, std::string(22050 / 10 * 4, '\0')), w));
    EXPECT_TRUE(dev->Play(w, true));
    EXPECT_TRUE(dev->Play(w, false));
    dev->Stop();
    // An output that does not exist makes the sound fail, not the program.
    auto none = snd::MakeAlsaSoundDevice("no_such_output_here");
    EXPECT_FALSE(none->Tone(440, 10));
    EXPECT_FALSE(none->Play(w, true));
}

}  // namespace

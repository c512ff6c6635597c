#include <gtest/gtest.h>

#include <memory>

#include "OrvUtil/Dlggeluidenunit.h"
#include "OrvUtil/Dlggeluidsinstellingenunit.h"
#include "devudo_fixture.h"
#include "forms/TestDriver.h"
#include "sound/Sound.h"
#include "testsupport/WaveFile.h"

namespace {

class Geluiden : public devudotest::AdminTest {
protected:
    void Tolvar(const std::string& ini) { devudotest::WriteFile(Common("Tolvar.ini"), ini); }
    void Sounds(const std::string& ini) { devudotest::WriteFile(Inst("Settings/Sounds.ini"), ini); }
    TestDriver driver;
    snd::RecordingSoundDevice sound;
    snd::ScopedSoundDevice soundScope{&sound};
};

TEST_F(Geluiden, SettingsFallBackFromTheTillIniToSoundsIni) {
    Tolvar(
        "[Drie]\r\nType=3\r\n"
        "[ZonderType]\r\nFreqency=1000\r\nDuration=125\r\n"
        "[Byte]\r\nType=256\r\nFreqency=880\r\n"
        "[Systeem]\r\nType=2\r\nSystem=48\r\n"
        "[Min1]\r\nType=-1\r\n");
    Sounds(
        "[Drie]\r\nType=0\r\nFreqency=600\r\n"
        "[ZonderType]\r\nType=0\r\nFreqency=700\r\nDuration=1500\r\n"
        "[Bestand]\r\nType=1\r\nFile=C:\\ding.wav\r\n"
        "[Min1]\r\nType=2\r\nSystem=64\r\n");
    struct Case {
        const char* why;
        const char* name;
        bool found;
        int type, frequency, duration;
        const char* file;
    } cases[] = {
        {"type 3 in the till ini: nothing, whatever Sounds.ini says", "Drie", false, 3, 0, 0, ""},
        {"no type: the whole section from Sounds.ini", "ZonderType", true, 0, 700, 1500, ""},
        {"the type is one byte: 256 is a tone", "Byte", true, 0, 880, 250, ""},
        {"a system sound", "Systeem", true, 2, 48, 0, ""},
        {"a file from Sounds.ini", "Bestand", true, 1, 0, 0, "C:\\ding.wav"},
        {"-1 stored is no type", "Min1", true, 2, 64, 0, ""},
        {"neither file knows it: the default tone", "Onbekend", true, 0, 440, 250, ""},
    };
    for (const auto& c : cases) {
        SoundSettings s;
        EXPECT_EQ(LeesSoundSetting(c.name, s), c.found) << c.why;
        EXPECT_EQ(s.type, c.type) << c.why;
        EXPECT_EQ(s.frequency, c.frequency) << c.why;
        EXPECT_EQ(s.duration, c.duration) << c.why;
        EXPECT_EQ(s.file, c.file) << c.why;
    }
}

TEST_F(Geluiden, PlayingByKind) {
    devudotest::WriteFile(dir_ / "ding.wav", zttest::WaveFile(1, 1, 8000, 8, std::string(4, '\x80')));
    Tolvar(
        "[Toon]\r\nType=0\r\nFreqency=1047\r\nDuration=500\r\n[Bestand]\r\nType=1\r\nFile=C:\\ding.wav\r\n"
        "[Systeem]\r\nType=2\r\nSystem=-1\r\n[Stil]\r\nType=3\r\n");
    PlayCustomSound("Toon");
    PlayCustomSound("Bestand");
    PlayCustomSound("Stil");
    PlayCustomSound("");
    auto ev = sound.Events();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].kind, "tone");
    EXPECT_EQ(ev[0].hz, 1047u);
    EXPECT_EQ(ev[0].ms, 500u);
    EXPECT_EQ(ev[1].kind, "wave");
    EXPECT_FALSE(ev[1].wait) << "a file plays on in the background";
    EXPECT_EQ(ev[1].bytes, 4u);
    int before = BeepCount();
    PlayCustomSound("Systeem");
    EXPECT_EQ(BeepCount(), before + 1);
    EXPECT_EQ(LastBeepType(), 0xFFFFFFFFu);
}

TEST_F(Geluiden, WritingKeepsOtherKeysOfTheSection) {
    Tolvar("[SndVraagBarcode]\r\nType=1\r\nFile=C:\\oud.wav\r\n");
    SchrijfSoundSettings("SndVraagBarcode", SoundSettings(523, 125));
    std::string ini = devudotest::ReadFile(Common("Tolvar.ini"));
    EXPECT_NE(ini.find("Type=0\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("Freqency=523\r\n"), std::string::npos);
    EXPECT_NE(ini.find("Duration=125\r\n"), std::string::npos);
    EXPECT_NE(ini.find("File=C:\\oud.wav"), std::string::npos) << "keys of another type stay";
    SchrijfSoundSettings("SndVraagBarcode", SoundSettings());
    SoundSettings s(440, 1);
    EXPECT_FALSE(LeesSoundSetting("SndVraagBarcode", s));
    EXPECT_EQ(s.duration, 1) << "untouched";
}

TEST_F(Geluiden, SliderConversions) {
    TdlgGeluidsInstellingen dlg(nullptr, "");
    ASSERT_EQ(dlg.Frequencies().size(), 60u);
    EXPECT_EQ(dlg.Frequencies()[0], 55);
    EXPECT_EQ(dlg.Frequencies()[36], 440);
    EXPECT_EQ(dlg.Frequencies()[51], 1047);
    EXPECT_EQ(dlg.Frequencies()[59], 1661);
    EXPECT_EQ(dlg.BepaalFreq(), 440) << "design position";
    EXPECT_EQ(dlg.BepaalLengte(), 500);
    struct Case {
        const char* why;
        int value, position;
    } freq[] = {{"1000 goes to 1047", 1000, 51},
                {"exact", 440, 36},
                {"below the table", 10, 0},
                {"above the table: 440", 5000, 36}},
      lengte[] = {{"300 goes to 500", 300, 2}, {"above the table: 500", 5000, 2}, {"exact", 125, 0}};
    for (const auto& c : freq) {
        dlg.ZetFreq(c.value);
        EXPECT_EQ(dlg.tbFrequentie->Position(), c.position) << c.why;
    }
    for (const auto& c : lengte) {
        dlg.ZetLengte(c.value);
        EXPECT_EQ(dlg.tbLengte->Position(), c.position) << c.why;
    }
    struct Sys {
        int code, item, back;
    } sys[] = {{16, 3, 16}, {48, 2, 48}, {64, 1, 64}, {-1, 0, -1}, {0, 3, 16}, {99, 3, 16}};
    for (const auto& c : sys) {
        dlg.ZetSysteem(c.code);
        EXPECT_EQ(dlg.rgSysteem->ItemIndex(), c.item) << c.code;
        EXPECT_EQ(dlg.BepaalSysteem(), c.back) << c.code;
    }
    dlg.tbLengte->SetPosition(5);
    EXPECT_EQ(dlg.lblLengte->Caption(), "2000 ms");
    dlg.tbFrequentie->SetPosition(0);
    EXPECT_EQ(dlg.lblFreq->Caption(), "55 Hz");
}

TEST_F(Geluiden, SavingTheSpeakerPageAtDesignPositions) {
    Tolvar("[SndBekendeBarcode]\r\nType=3\r\n");
    auto dlg = std::make_unique<TdlgGeluidsInstellingen>(nullptr, "SndBekendeBarcode");
    driver.expectModal<TdlgGeluidsInstellingen>([&](TdlgGeluidsInstellingen* d) {
        EXPECT_EQ(d->pcSoort->ActivePage(), d->tsGeen);
        EXPECT_EQ(d->lblFreq->Caption(), "440 Hz");
        driver.select(d->pcSoort, d->tsSpeaker);
        driver.click(d->OKBtn);
    });
    EXPECT_EQ(dlg->ShowModal(), 1);
    SoundSettings s;
    ASSERT_TRUE(LeesSoundSetting("SndBekendeBarcode", s));
    EXPECT_EQ(s.type, 0);
    EXPECT_EQ(s.frequency, 440);
    EXPECT_EQ(s.duration, 500);
}

TEST_F(Geluiden, SystemCodeZeroShowsCriticalStopAndSavesSixteen) {
    Tolvar("[SndVraagBarcode]\r\nType=2\r\n");
    auto dlg = std::make_unique<TdlgGeluidsInstellingen>(nullptr, "SndVraagBarcode");
    driver.expectModal<TdlgGeluidsInstellingen>([&](TdlgGeluidsInstellingen* d) {
        EXPECT_EQ(d->pcSoort->ActivePage(), d->tsSysteem);
        EXPECT_EQ(d->rgSysteem->ItemIndex(), 3);
        EXPECT_EQ(d->rgSysteem->Items()->Strings[3], "Kritiekestop");
        driver.click(d->OKBtn);
    });
    dlg->ShowModal();
    SoundSettings s;
    ASSERT_TRUE(LeesSoundSetting("SndVraagBarcode", s));
    EXPECT_EQ(s.frequency, 16);
}

TEST_F(Geluiden, CancelAndAnEmptyNameSaveNothingAndTestPlaysWithoutSaving) {
    auto dlg = std::make_unique<TdlgGeluidsInstellingen>(nullptr, "");
    driver.expectModal<TdlgGeluidsInstellingen>([&](TdlgGeluidsInstellingen* d) {
        driver.click(d->btnTest);
        driver.click(d->OKBtn);
    });
    dlg->ShowModal();
    EXPECT_FALSE(devudotest::Exists(Common("Tolvar.ini")));
    ASSERT_EQ(sound.Events().size(), 1u);
    EXPECT_EQ(sound.Events()[0].hz, 440u);
    EXPECT_EQ(sound.Events()[0].ms, 500u);

    auto cancel = std::make_unique<TdlgGeluidsInstellingen>(nullptr, "SndBekendeBarcode");
    driver.expectModal<TdlgGeluidsInstellingen>([&](TdlgGeluidsInstellingen* d) {
        driver.select(d->pcSoort, d->tsGeen);
        driver.click(d->CancelBtn);
    });
    EXPECT_EQ(cancel->ShowModal(), 2);
    EXPECT_FALSE(devudotest::Exists(Common("Tolvar.ini")));
}

TEST_F(Geluiden, FilePageTakesTheChosenFile) {
    auto dlg = std::make_unique<TdlgGeluidsInstellingen>(nullptr, "SndOnbekendeBarcode");
    driver.expectModal<TdlgGeluidsInstellingen>([&](TdlgGeluidsInstellingen* d) {
        driver.select(d->pcSoort, d->tsBestand);
        driver.expectDialog<TOpenDialog>([](TOpenDialog* o) {
            EXPECT_EQ(o->Filter(), "Geluidsbestanden (*.wav)|*.wav|Alle bestanden (*.*)|*.*");
            EXPECT_TRUE(o->HasOption(ofFileMustExist));
            o->SetFileName("C:\\geluid\\fout.wav");
            return true;
        });
        driver.click(d->btnOpen);
        EXPECT_EQ(d->editBestandsNaam->Text(), "C:\\geluid\\fout.wav");
        driver.click(d->OKBtn);
    });
    dlg->ShowModal();
    SoundSettings s;
    ASSERT_TRUE(LeesSoundSetting("SndOnbekendeBarcode", s));
    EXPECT_EQ(s.type, 1);
    EXPECT_EQ(s.file, "C:\\geluid\\fout.wav");
}

TEST_F(Geluiden, TheBarcodeSoundsDialog) {
    Tolvar("[SndVraagBarcode]\r\nType=0\r\nFreqency=262\r\nDuration=1000\r\n");
    driver.expectModal<TdlgGeluiden>([&](TdlgGeluiden* d) {
        EXPECT_EQ(d->Caption(), "Geluiden");
        driver.click(d->btnVraagBarcTest);
        driver.expectModal<TdlgGeluidsInstellingen>([&](TdlgGeluidsInstellingen* s) {
            EXPECT_EQ(s->pcSoort->ActivePage(), s->tsSpeaker);
            EXPECT_EQ(s->lblFreq->Caption(), "262 Hz");
            EXPECT_EQ(s->lblLengte->Caption(), "1000 ms");
            driver.click(s->CancelBtn);
        });
        driver.click(d->btnVraagBarcInst);
        driver.click(d->btnSluiten);
    });
    DisplayGeluiden(nullptr);
    ASSERT_EQ(sound.Events().size(), 1u);
    EXPECT_EQ(sound.Events()[0].hz, 262u);
}

}  // namespace

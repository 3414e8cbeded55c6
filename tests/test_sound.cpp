// The audio engine (clips, sources, the silent device's timing) and the sound manager.
#include <gtest/gtest.h>

#include "TestSupport.h"

#include <cmath>
#include <cstring>

#include <SDL_mixer.h>

#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/platform/Services.h"
#include "engine/store/Prefs.h"
#include "foundation/SoundManager.h"

using namespace eng;

namespace {

// Collects log lines for as long as it lives. The sink holds this object's address, so it must
// stay where it was made. The destructor sets an empty sink and does not bring back an earlier
// one, so captures must not be nested.
struct LogCapture {
    std::vector<std::pair<LogLevel, std::string>> lines;
    LogCapture() {
        // The message comes as a view, so its text is copied to outlive the call.
        Log::SetSink([this](LogLevel l, std::string_view m) { lines.emplace_back(l, std::string(m)); });
    }
    ~LogCapture() { Log::SetSink({}); }
    // Level and complete text must both match; part of a line does not count.
    int Count(LogLevel l, const std::string& text) const {
        int n = 0;
        for (auto& [lv, m] : lines) n += lv == l && m == text;
        return n;
    }
};

// Writes the low byte first, as RIFF files need: 44100, which is 0xAC44, becomes 44 AC 00 00.
void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
}
// Low byte first again: 22050, which is 0x5622, becomes 22 56.
void Put16(std::string& s, uint16_t v) {
    s += char(v);
    s += char(v >> 8);
}
// A WAV image: fmt with the given format, an optional odd-sized chunk before the data, `dataBytes`
// declared and `present` bytes of samples actually there.
std::string Wav(uint16_t format, int channels, int rate, int bits, uint32_t dataBytes, uint32_t present, bool oddChunk = false) {
    std::string s = "RIFF";
    // The overall size stays 0, yet several of these images must be accepted, so the parser cannot
    // rely on it.
    Put32(s, 0);
    s += "WAVE";
    s += "fmt ";
    Put32(s, 16);
    Put16(s, format);
    Put16(s, uint16_t(channels));
    Put32(s, uint32_t(rate));
    // Bytes for one sample of all channels: 2 * 16 / 8 is 4 for 16-bit stereo. With one 4-bit
    // channel the division gives 0, so the byte rate is 0 as well.
    int block = channels * bits / 8;
    Put32(s, uint32_t(rate * block));
    Put16(s, uint16_t(block));
    Put16(s, uint16_t(bits));
    if (oddChunk) {
        s += "LIST";
        // The size counts the three bytes of content but not the pad byte. A parser that skipped
        // only three would look for the next chunk one byte too early.
        Put32(s, 3);
        s += "abc";
        s += '\0';  // pad byte
    }
    s += "data";
    // The declared size and the bytes that follow are separate, so a file cut short can be made.
    Put32(s, dataBytes);
    s.append(present, '\0');
    return s;
}

// The number of 1/30 s frames a sound lasts, rounded up: 0.51 s is 15.3 and so 16 frames, and 1 s
// at pitch 0.5 is 60. The small amount taken off keeps a rounding error just above a whole number
// from adding a frame.
uint64_t FramesFor(double seconds, double pitch = 1) { return uint64_t(std::ceil(seconds / pitch * 30 - 1e-6)); }

class AudioTest : public testsupport::AssetsAndStoreTest {
protected:
    // Frames until the source stops playing (bounded).
    uint64_t FramesUntilSilent(AudioSource* s, uint64_t limit = 100000) {
        uint64_t n = 0;
        // The limit keeps a looping source from hanging the test; the count then comes back as the
        // limit.
        while (s->isPlaying() && n < limit) {
            w.Frame();
            ++n;
        }
        return n;
    }
    World w;
};

}  // namespace

TEST(WavHeader, FormatsAndLengths) {
    // The length is the bytes of samples divided by rate times block size. The stereo case has
    // 88200 bytes at 176400 a second, hence 0.5. The truncated case declares 1000000 bytes but
    // holds 500, and 500 / 2000 gives 0.25.
    struct Case {
        const char* what;
        std::string image;
        bool ok;
        double length;
    } cases[] = {
        {"mono 16-bit", Wav(1, 1, 22050, 16, 44100, 44100), true, 1.0},
        {"stereo 16-bit", Wav(1, 2, 44100, 16, 44100 * 4 / 2, 44100 * 4 / 2), true, 0.5},
        {"float", Wav(3, 1, 8000, 32, 8000 * 4 * 2, 8000 * 4 * 2), true, 2.0},
        {"odd chunk before data", Wav(1, 1, 1000, 8, 250, 250, true), true, 0.25},
        {"truncated data plays what it has", Wav(1, 1, 1000, 16, 1000000, 500), true, 0.25},
        {"ADPCM is refused", Wav(2, 1, 22050, 4, 100, 100), false, 0},
        {"not RIFF", "RIFX" + Wav(1, 1, 22050, 16, 10, 10).substr(4), false, 0},
        {"too short", "RIFF", false, 0},
    };
    for (auto& c : cases) {
        WavInfo info;
        std::string why;
        bool ok = ParseWavHeader(reinterpret_cast<const uint8_t*>(c.image.data()), c.image.size(), c.image.size(), info, why);
        EXPECT_EQ(ok, c.ok) << c.what << ": " << why;
        if (ok) EXPECT_NEAR(info.length, c.length, 1e-9) << c.what;
        else EXPECT_FALSE(why.empty()) << c.what;
    }
}

TEST_F(AudioTest, EveryGameSoundLoads) {
    std::vector<std::string> names;
    for (int i = 0; i < kSoundTypeCount; ++i) names.push_back(SoundTypeName(SoundType(i)));
    for (int i = 0; i < 5; ++i) names.push_back("Failed" + std::to_string(i));
    for (int i = 0; i < 7; ++i) names.push_back("Success" + std::to_string(i));
    // Five and seven names are added by hand, so the total also fixes the number of sound types at
    // 32.
    EXPECT_EQ(names.size(), 44u);
    for (auto& n : names) {
        auto clip = AudioClip::Load("Sound/" + n);
        ASSERT_TRUE(clip) << n;
        EXPECT_GT(clip->length(), 0.01) << n;
        EXPECT_EQ(AudioClip::Load("Sound/" + n), clip) << "cached";
    }
    // 32 is one past the last type and must give an empty name.
    EXPECT_STREQ(SoundTypeName(SoundType(32)), "");
}

TEST_F(AudioTest, PlaysForTheClipLengthOverPitch) {
    auto clip = AudioClip::Load("Sound/Jump");
    ASSERT_TRUE(clip);
    // Mute must not change the timing, and pitch divides it. A clip of 1 s would take 30 frames at
    // pitch 1, 15 at pitch 2 and 43 at pitch 0.7, as 42.86 is rounded up.
    struct Case {
        float pitch;
        bool mute;
    } cases[] = {{1, false}, {0.5f, false}, {2, false}, {1, true}, {0.7f, true}};
    for (auto& c : cases) {
        auto* s = w.CreateObject("src")->AddComponent<AudioSource>();
        s->SetClip(clip);
        s->pitch = c.pitch;
        s->mute = c.mute;
        s->Play();
        EXPECT_TRUE(s->isPlaying());
        EXPECT_EQ(FramesUntilSilent(s), FramesFor(clip->length(), c.pitch)) << "pitch " << c.pitch << " mute " << c.mute;
        w.DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioTest, LoopStopDisableAndPitchChangeWhilePlaying) {
    auto clip = AudioClip::Load("Sound/UIButtonClick");
    ASSERT_TRUE(clip);
    auto* s = w.CreateObject("src")->AddComponent<AudioSource>();
    s->SetClip(clip);
    s->loop = true;
    s->Play();
    // Three full passes and two frames more, long after a source without loop would have ended.
    for (uint64_t i = 0; i < FramesFor(clip->length()) * 3 + 2; ++i) w.Frame();
    EXPECT_TRUE(s->isPlaying());
    // The time starts over with each pass instead of adding up.
    EXPECT_LT(s->time(), clip->length());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());

    // Turning the loop off lets the current pass finish.
    s->Play();
    w.Frame();
    s->loop = false;
    // One frame of this pass was played before loop was cleared, so it is added to the count.
    EXPECT_EQ(FramesUntilSilent(s) + 1, FramesFor(clip->length()));

    // Half the clip at pitch 1, the rest at pitch 0.5 takes twice as long as it would have.
    auto long_ = AudioClip::Load("Sound/WinApplause");
    // The loop flag is still off from above, so this clip comes to an end.
    s->SetClip(long_);
    s->Play();
    uint64_t half = FramesFor(long_->length() / 2);
    for (uint64_t i = 0; i < half; ++i) w.Frame();
    s->pitch = 0.5f;
    // What is left of the clip once the frames at pitch 1 are taken off. For a clip of 3 s, 45
    // frames would leave 1.5 s, which at pitch 0.5 lasts another 90 frames.
    double rest = long_->length() - double(half) / 30;
    EXPECT_EQ(FramesUntilSilent(s), FramesFor(rest, 0.5));

    s->pitch = 1;
    s->Play();
    // Deactivating the object must stop the source without a call to Stop.
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, AMissingClipPlaysNothingQuietly) {
    LogCapture log;
    auto* s = w.CreateObject("src")->AddComponent<AudioSource>();
    EXPECT_FALSE(s->LoadClip("Sound/NoSuchSound"));
    s->Play();
    EXPECT_FALSE(s->isPlaying());
    // The capture began before the load, so neither the failed load nor Play may log a line at
    // whatever level.
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AudioTest, AClipNamedInAssetsPlaysWhenEnabled) {
    GameObject* go = w.CreateObject("src");
    // Inactive before the source is added, so that clipName is set by the time the source is first
    // enabled.
    go->SetActive(false);
    auto* s = go->AddComponent<AudioSource>();
    s->clipName = "Sound/Ding";
    s->loop = true;
    EXPECT_FALSE(s->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    // With this off, enabling the object again must leave the source quiet, although clip name and
    // loop are still set.
    s->playOnAwake = false;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_FALSE(s->isPlaying());
}

// --- the sound manager ---

namespace {
class SoundTest : public AudioTest {
protected:
    // The manager reads its stored settings on starting up, so a test that needs special values
    // must store them before it calls this.
    SoundManager* Make() {
        auto* m = w.CreateObject("SoundManager")->AddComponent<SoundManager>();
        w.Frame();  // Start
        return m;
    }
};
}  // namespace

TEST_F(SoundTest, CreationMakesTenEffectChannelsAndAMusicChannelThatSurviveSceneLoads) {
    SoundManager* m = Make();
    ASSERT_EQ(m->audioChannels.size(), 10u);
    std::vector<AudioSource*> all;
    // The order found on the object is part of the check: the ten effect channels come first and
    // the music channel is the last.
    m->gameObject()->GetComponents(all);
    ASSERT_EQ(all.size(), 11u);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(m->audioChannels[i].get(), all[i]);
    EXPECT_EQ(m->musicChannel.get(), all[10]);
    // Both the component and the Instance pointer must outlast the clearing of the scene.
    w.ClearScene();
    EXPECT_TRUE(m->IsAlive());
    EXPECT_EQ(SoundManager::Instance(), m);
}

TEST_F(SoundTest, TheEleventhEffectOfAFrameIsDroppedWithItsLogLine) {
    SoundManager* m = Make();
    LogCapture log;
    std::vector<AudioSource*> got;
    // No frame runs between the calls, so no channel can come free and the eleventh call finds ten
    // busy ones.
    for (int i = 0; i < 11; ++i) got.push_back(m->PlayAudio(SoundType::WinApplause));
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(got[i], m->audioChannels[i].get()) << i;
        EXPECT_TRUE(got[i]->isPlaying());
    }
    EXPECT_EQ(got[10], nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error, "null == audio source"), 1);
    // The dropped effect logs its one line, and the ten that play log nothing.
    EXPECT_EQ(log.lines.size(), 1u);
    // First free in creation order once one ends.
    m->audioChannels[3]->Stop();
    m->audioChannels[7]->Stop();
    // With 3 and 7 free, the lower one is taken first. The third call gets null because the other
    // eight are still playing.
    EXPECT_EQ(m->PlayAudio("Ding"), m->audioChannels[3].get());
    EXPECT_EQ(m->PlayAudio("Ding"), m->audioChannels[7].get());
    EXPECT_EQ(m->PlayAudio("Ding"), nullptr);
}

TEST_F(SoundTest, EffectsAndMusicTakeTheirVolumeFactorsAndLoop) {
    // Stored before Make, as the manager takes its volume factors from the store.
    Prefs::SetFloat("audioVolume", 0.5f);
    Prefs::SetFloat("musicVolume", 0.25f);
    SoundManager* m = Make();
    EXPECT_FLOAT_EQ(m->audioVolume, 0.5f);
    AudioSource* s = m->PlayAudio("Spring", true, 0.6f);
    ASSERT_TRUE(s);
    // The stored factor times the volume asked for: 0.5 * 0.6.
    EXPECT_FLOAT_EQ(s->volume, 0.3f);
    EXPECT_TRUE(s->loop);
    m->PlayMusic("BGM_DuJuanYuanWuQu", true, 0.3f);
    AudioSource* music = m->musicChannel.get();
    // Music uses its own factor: 0.25 * 0.3.
    EXPECT_FLOAT_EQ(music->volume, 0.075f);
    EXPECT_TRUE(music->isPlaying());
    // Callers pass the bare name and the manager puts the folder in front.
    EXPECT_EQ(music->clipName, "Sound/BGM_DuJuanYuanWuQu");
    m->PlayMusic("Jump", false, 1);  // replaces the music
    EXPECT_EQ(music->clipName, "Sound/Jump");
    EXPECT_FALSE(music->loop);

    // The new values are set on the fields, and SaveVolume is what must bring them to the store.
    m->audioVolume = 0.8f;
    m->musicVolume = 0.9f;
    m->SaveVolume();
    EXPECT_FLOAT_EQ(Prefs::GetFloat("audioVolume", 0), 0.8f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat("musicVolume", 0), 0.9f);

    m->musicChannel = nullptr;  // without a music channel nothing happens
    m->PlayMusic("Ding", true, 1);
}

TEST_F(SoundTest, AMutedEffectIsSilentButKeepsItsChannelUntilItEnds) {
    SoundManager* m = Make();
    // Sound is off before the effect starts, so PlayAudio must still give out a channel, only a
    // muted one.
    m->StopSound();
    AudioSource* s = m->PlayAudio(SoundType::PickFlag);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->mute);
    // The muted effect still holds channel 0, so the next free one is channel 1.
    EXPECT_EQ(m->FindAudioChannel(), m->audioChannels[1].get());
    uint64_t frames = FramesUntilSilent(s);
    EXPECT_EQ(frames, FramesFor(s->clip()->length()));
    // Once the clip has run its full length, channel 0 is the first free one again.
    EXPECT_EQ(m->FindAudioChannel(), s);
    EXPECT_TRUE(s->mute) << "the channel keeps its mute state";
}

TEST_F(SoundTest, AMissingSoundPlaysSilenceWithoutAMessage) {
    SoundManager* m = Make();
    LogCapture log;
    AudioSource* s = m->PlayAudio("NoSuchSound");
    // A missing sound still returns a channel, not null, so null keeps its meaning of no free
    // channel.
    ASSERT_EQ(s, m->audioChannels[0].get());
    EXPECT_FALSE(s->clip());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(m->PlayAudio("Ding"), s) << "a silent channel is free at once";
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(SoundTest, StoredSwitchesApplyAtStart) {
    // Stored 1 means on and 2 means off. A missing key counts as on and is written as 1. Other
    // values, such as 0 and 7, leave the switch on and stay in the store as they are.
    struct Case {
        int sound, music;  // 0: nothing stored; -1 stored as 0
        bool soundOpen, musicOpen;
        int storedSound, storedMusic;  // after start; -1: key absent
    } cases[] = {
        {0, 0, true, true, 1, 1},
        {2, 0, false, true, 2, 1},
        {1, 2, true, false, 1, 2},
        {2, 2, false, false, 2, 2},
        {-1, -1, true, true, 0, 0},  // a value the game never writes changes nothing and stores nothing
        {7, 2, true, false, 7, 2},
    };
    for (auto& c : cases) {
        // Keys left by the case before would otherwise look like stored values in a case that
        // needs them absent.
        Prefs::DeleteAll();
        // In the table 0 already means that nothing is stored, so -1 stands for a stored 0.
        if (c.sound) Prefs::SetInt("SoundVesk", c.sound < 0 ? 0 : c.sound);
        if (c.music) Prefs::SetInt("MusicKey", c.music < 0 ? 0 : c.music);
        SoundManager* m = Make();
        std::string tag = std::to_string(c.sound) + "/" + std::to_string(c.music);
        EXPECT_EQ(m->SoundOpen(), c.soundOpen) << tag;
        EXPECT_EQ(m->MusicOpen(), c.musicOpen) << tag;
        for (auto& ch : m->audioChannels) EXPECT_EQ(ch->mute, !c.soundOpen) << tag;
        EXPECT_EQ(m->musicChannel->mute, !c.musicOpen) << tag;
        // The default of -1 tells a missing key from a stored 0.
        EXPECT_EQ(Prefs::GetInt("SoundVesk", -1), c.storedSound) << tag;
        EXPECT_EQ(Prefs::GetInt("MusicKey", -1), c.storedMusic) << tag;
        // The old manager has to go before the next Make, so each case starts with a new one.
        w.DestroyImmediate(m->gameObject());
    }
}

TEST_F(SoundTest, TheSettingsSwitchTurnsBothOffAndOnEachUnderItsOwnKey) {
    SoundManager* m = Make();
    // The panels' sound button: off stops effects and music, on restores both.
    auto press = [&] {
        // The effects switch alone decides the direction, and the music follows it.
        if (m->SoundOpen()) {
            m->StopSound();
            m->StopMusic();
        } else {
            m->ResumeMusic();
            m->ResumeSound();
        }
    };
    press();
    EXPECT_FALSE(m->SoundOpen());
    EXPECT_FALSE(m->MusicOpen());
    EXPECT_TRUE(m->musicChannel->mute);
    EXPECT_EQ(Prefs::GetInt("SoundVesk", 0), 2);
    EXPECT_EQ(Prefs::GetInt("MusicKey", 0), 2);
    // The next run starts muted.
    w.DestroyImmediate(m->gameObject());
    // The lambda holds m by reference, so the next press acts on this new manager and not on the
    // destroyed one. The store is left alone in between, which is how the muted state carries
    // over.
    m = Make();
    EXPECT_FALSE(m->SoundOpen());
    EXPECT_FALSE(m->MusicOpen());
    press();
    EXPECT_TRUE(m->SoundOpen());
    EXPECT_TRUE(m->MusicOpen());
    EXPECT_FALSE(m->audioChannels[9]->mute);
    EXPECT_FALSE(m->musicChannel->mute);
    EXPECT_EQ(Prefs::GetInt("SoundVesk", 0), 1);
    EXPECT_EQ(Prefs::GetInt("MusicKey", 0), 1);
}

TEST_F(SoundTest, PitchAndClipClearing) {
    SoundManager* m = Make();
    AudioSource* a = m->PlayAudio("WinApplause");
    AudioSource* b = m->audioChannels[1].get();
    m->ChangePitch();
    EXPECT_FLOAT_EQ(a->pitch, 0.7f);
    // Channel b is idle when ChangePitch runs, so it keeps 1 and the effect it plays next has
    // normal pitch.
    EXPECT_FLOAT_EQ(b->pitch, 1.0f) << "only playing channels";
    EXPECT_EQ(m->PlayAudio("Ding"), b);
    EXPECT_FLOAT_EQ(b->pitch, 1.0f);
    m->ChangePitch();
    AudioSource* c = m->PlayAudio("Ding");
    // The pitch is set, not multiplied: a second call leaves 0.7 and does not make it 0.49.
    EXPECT_FLOAT_EQ(a->pitch, 0.7f);
    EXPECT_FLOAT_EQ(b->pitch, 0.7f);
    // This effect started after the last ChangePitch, so it is not slowed.
    EXPECT_FLOAT_EQ(c->pitch, 1.0f);
    m->ResumePitch();
    for (auto& ch : m->audioChannels) EXPECT_FLOAT_EQ(ch->pitch, 1.0f);
    m->PlayMusic("BGM_DuJuanYuanWuQu", true, 0.3f);
    m->ClearAllAudioClip();
    for (auto& ch : m->audioChannels) {
        EXPECT_FALSE(ch->clip());
        EXPECT_FALSE(ch->isPlaying());
    }
    // Clearing the effect clips must not touch the music, which has a call of its own for that.
    EXPECT_TRUE(m->musicChannel->isPlaying());
    m->ClearMusicAudioClip();
    EXPECT_FALSE(m->musicChannel->clip());
}

// The mixer device (on SDL's dummy driver) keeps the same play state as the silent one.
TEST_F(AudioTest, TheMixerDeviceFollowsTheSameStateMachine) {
    // The last argument, 0, keeps a driver that the environment has already chosen.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Turned off before the device is asked for, so that the mixer device and not the silent one
    // is made. Each way out of the test, the skip included, must turn it on again for the tests
    // that follow.
    Services::Get().headless = false;
    AudioDevice& dev = Audio::Device();
    if (!dev.audible()) {
        Services::Get().headless = true;
        GTEST_SKIP() << "no SDL audio driver";
    }
    EXPECT_STREQ(dev.name(), "SDL_mixer");
    auto clip = AudioClip::Load("Sound/WinApplause");
    std::vector<AudioSource*> sources;
    for (int i = 0; i < 14; ++i) {  // more than the 11 mixing channels
        auto* s = w.CreateObject("src")->AddComponent<AudioSource>();
        s->SetClip(clip);
        // Sources 0, 3, 6, 9 and 12 get the lower pitch; the others play at normal speed.
        s->pitch = i % 3 == 0 ? 0.7f : 1.0f;
        s->Play();
        sources.push_back(s);
    }
    // Loop and mute are changed after Play, so the device has to pick them up from sources that
    // are already playing.
    sources[0]->loop = true;
    sources[1]->mute = true;
    for (int f = 0; f < 20; ++f) w.Frame();
    sources[2]->pitch = 1.5f;  // restarts the voice mid-clip
    sources[3]->volume = 0.2f;
    // Source 4 has pitch 1 and none of the changes above touch it, so it must last exactly its
    // clip's length, the 20 frames already run included.
    uint64_t frames = 20 + FramesUntilSilent(sources[4]);
    EXPECT_EQ(frames, FramesFor(clip->length()));
    EXPECT_TRUE(sources[0]->isPlaying());
    // The sources go first and a frame runs before the device is shut down.
    for (auto* s : sources) w.DestroyImmediate(s->gameObject());
    w.Frame();
    Audio::Shutdown();
    Services::Get().headless = true;
}

// Music streams through the mixer's music stream instead of being decoded whole; while the device is
// deferred it plays silently, and joins in where the state machine is once the device opens.
TEST_F(AudioTest, LongClipsStreamAndJoinInOnceTheDeviceOpens) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Services::Get().headless = false;
    // Set before the device is first asked for, so the device stays silent although headless is
    // off.
    Audio::SetDeferred(true);
    EXPECT_FALSE(Audio::Device().audible());
    auto* music = w.CreateObject("music")->AddComponent<AudioSource>();
    music->SetClip(AudioClip::Load("Sound/BGM_DuJuanYuanWuQu"));
    ASSERT_TRUE(music->clip());
    ASSERT_GT(music->clip()->length(), 10.0);
    music->loop = true;
    music->Play();
    // Half a second passes in silence while the source's time runs on.
    for (int f = 0; f < 15; ++f) w.Frame();
    Audio::SetDeferred(false);
    if (!Audio::Device().audible()) {
        Services::Get().headless = true;
        GTEST_SKIP() << "no SDL audio driver";
    }
    // Opening the device starts no music by itself; the next frame does.
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    w.Frame();
    EXPECT_NE(Mix_PlayingMusic(), 0);  // streamed, from the source's place
    // 15 silent frames and the one just run make 16, so the time went on without a jump or a
    // restart.
    EXPECT_NEAR(music->time(), 16.0 / 30.0, 1e-6);
    // A second long clip cannot share the stream: it is decoded and mixed on a channel.
    auto* other = w.CreateObject("other")->AddComponent<AudioSource>();
    other->SetClip(music->clip());
    other->Play();
    w.Frame();
    // Mix_Playing(-1) counts the playing channels and leaves out the music stream, so this can
    // only be the second source.
    EXPECT_NE(Mix_Playing(-1), 0);
    EXPECT_TRUE(other->isPlaying());
    // Stopping the streamed source must end the stream by the next frame and leave the one on a
    // channel playing.
    music->Stop();
    w.Frame();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    EXPECT_TRUE(other->isPlaying());
    w.DestroyImmediate(other->gameObject());
    w.DestroyImmediate(music->gameObject());
    w.Frame();
    Audio::Shutdown();
    Services::Get().headless = true;
}

/*
 * Tests sound playback by stepping an engine in fixed frames and checking play positions, mixer
 * channels, volumes and the state dump. AudioFixture builds the engine without an audio system and
 * writes a half-second silent clip; AudioSourceTest adds a system on SDL's dummy driver and loads
 * that clip. Sources are then made, run for a counted number of frames and compared with the frame
 * on which they should end. The mixing formula is also tested alone with a table of positions, and
 * clip lengths are read from file headers with no engine at all.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <SDL_mixer.h>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/StateDump.h"
#include "engine/core/Time.h"
#include "engine/prefs/Prefs.h"
#include "engine/startup/SystemStartup.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

// The frame counts below follow from this step: the 0.5 s clip lasts 30 frames, so it still plays
// after 29 and has ended after 30.
constexpr double kFrame = 1.0 / 60;

void PutLittleEndian(std::string& out, std::uint32_t value, int bytes) {
    // The lowest byte goes first: 22050 is 0x5622 and is written as 22 56.
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Writes a mono 16-bit PCM WAV of silence.
void WriteSilentWav(const std::filesystem::path& path, double seconds, std::uint32_t rate = 22050) {
    // The sample count is cut to a whole number before it is doubled, so the data never ends in
    // half a sample. At 22050 Hz, 0.5 s gives 11025 samples and 22050 bytes.
    const auto dataBytes = static_cast<std::uint32_t>(seconds * rate) * 2;
    std::string wav = "RIFF";
    // The RIFF size counts what follows it: 4 bytes of "WAVE", 24 of the format chunk, 8 of the
    // data chunk's head, then the data.
    PutLittleEndian(wav, 36 + dataBytes, 4);
    wav += "WAVEfmt ";
    PutLittleEndian(wav, 16, 4);        // format chunk size
    PutLittleEndian(wav, 1, 2);         // PCM
    PutLittleEndian(wav, 1, 2);         // channels
    PutLittleEndian(wav, rate, 4);
    PutLittleEndian(wav, rate * 2, 4);  // bytes per second
    PutLittleEndian(wav, 2, 2);         // bytes per frame
    PutLittleEndian(wav, 16, 2);        // bits per sample
    wav += "data";
    PutLittleEndian(wav, dataBytes, 4);
    wav.append(dataBytes, '\0');
    std::ofstream(path, std::ios::binary) << wav;
}

// Writes the two Ogg pages a length is read from: the Vorbis identification header and a
// last page whose granule position is the sample count. Not playable; enough for the header.
void WriteOggHeaders(const std::filesystem::path& path, std::uint32_t rate, std::uint32_t samples) {
    auto page = [](unsigned char type, std::uint32_t granule, const std::string& packet) {
        std::string out = "OggS";
        out.push_back('\0');
        out.push_back(static_cast<char>(type));
        PutLittleEndian(out, granule, 4);
        PutLittleEndian(out, 0, 4);  // granule, high half
        PutLittleEndian(out, 1, 4);  // stream serial
        PutLittleEndian(out, 0, 4);  // page sequence
        PutLittleEndian(out, 0, 4);  // checksum (not checked)
        // A page lists its packet sizes in single bytes. One such byte is enough for a packet
        // shorter than 255 bytes, and the identification header has 30; an empty page lists none.
        out.push_back(packet.empty() ? '\0' : '\1');
        if (!packet.empty()) out.push_back(static_cast<char>(packet.size()));
        return out + packet;
    };
    std::string identification = "\x01vorbis";
    PutLittleEndian(identification, 0, 4);  // version
    identification.push_back('\x01');       // channels
    PutLittleEndian(identification, rate, 4);
    identification.append(12, '\0');        // bit rates
    identification += "\xb8\x01";            // block sizes, framing
    // Flag 2 marks the first page of a stream and 4 the last. The reader divides the last granule
    // by the rate, so 66150 samples at 44100 Hz make 1.5 s.
    std::ofstream(path, std::ios::binary) << page(2, 0, identification) << page(4, samples, "");
}

// An engine with an empty scene and the audio types, plus a 0.5 s clip of silence in a
// temporary folder; the audio system is the test's to install.
class AudioFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetStderr(false);
        // The process id keeps test processes that run at the same time out of each other's
        // folders.
        folder_ = std::filesystem::path(testing::TempDir()) / ("zelvora_audio_" + std::to_string(getpid()));
        std::filesystem::create_directories(folder_);
        clipPath_ = (folder_ / "half.wav").string();
        WriteSilentWav(clipPath_, 0.5);
        std::ofstream(folder_ / "empty.json") << R"({"scene": "AudioTest", "objects": []})";
        SystemStartup startup;
        startup.Leave(SystemSlot::Audio);  // each test makes the audio system it checks
        StartSystems(engine_, std::move(startup));
        ASSERT_TRUE(engine_.scenes().LoadFileNow((folder_ / "empty.json").string()));
        RegisterAudioTypes(TypeRegistry::Get());
    }
    void TearDown() override {
        // Gives up the fixture's hold on the clip while the engine, a member destroyed only after
        // TearDown, still exists.
        clip_.reset();
        std::filesystem::remove_all(folder_);
        Log::SetStderr(true);
    }

    // Adds a source to a new object, set up while the object is inactive, then activates it.
    AudioSource& MakeSource(bool playOnAwake = true, bool loop = false) {
        GameObject& speaker = GameObject::Create("Speaker");
        // While the object is inactive, playOnAwake cannot act. Activation then finds the clip and
        // the loop flag already in place.
        speaker.SetActive(false);
        auto& source = speaker.AddComponent<AudioSource>();
        // In a test on the plain AudioFixture this is null until the test has loaded the clip
        // itself.
        source.clip = clip_;
        source.playOnAwake = playOnAwake;
        source.loop = loop;
        speaker.SetActive(true);
        return source;
    }
    void Frames(int count) {
        // Each call advances the engine by a fixed step, so positions do not depend on how fast
        // the test runs.
        for (int i = 0; i < count; ++i) engine_.Frame(kFrame);
    }

    Engine engine_;
    std::shared_ptr<AudioClip> clip_;
    std::filesystem::path folder_;
    std::string clipPath_;
};

// The same with a headless audio system on SDL's dummy driver.
class AudioSourceTest : public AudioFixture {
protected:
    void SetUp() override {
        AudioFixture::SetUp();
        // The driver must be chosen before the system is made, because SDL reads the variable when
        // it opens audio. The clip is loaded last, when the mixer can decode it.
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        system_ = &engine_.AddSystem(std::make_unique<AudioSystem>(true));
        clip_ = AudioClip::LoadAsset(clipPath_);
    }

    // Not owned: the engine keeps the system, and this pointer is valid as long as the engine is.
    AudioSystem* system_ = nullptr;
};

TEST_F(AudioSourceTest, HeadlessOpensTheDummyDeviceAndDecodesTheClip) {
    EXPECT_TRUE(system_->deviceOpen());
    EXPECT_NEAR(clip_->length(), 0.5f, 1e-6);
    // A second load of the same path gives the same object, not an equal copy.
    EXPECT_EQ(AudioClip::LoadAsset(clipPath_), clip_);
    EXPECT_EQ(&AudioSystem::Get(), system_);
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsTheClipWhenEnabled) {
    for (bool playOnAwake : {true, false}) {
        SCOPED_TRACE(playOnAwake);
        AudioSource& source = MakeSource(playOnAwake);
        EXPECT_EQ(source.isPlaying(), playOnAwake);
        source.SetEnabled(false);
        EXPECT_FALSE(source.isPlaying());
        source.SetEnabled(true);
        EXPECT_EQ(source.isPlaying(), playOnAwake);
    }
}

TEST_F(AudioSourceTest, ClipPlaysForItsLengthInUnscaledFrames) {
    AudioSource& source = MakeSource();
    Time::SetTimeScale(0);  // audio runs on unscaled time
    // Checks the position on each of the 29 frames the clip is heard. The 30th ends it, which also
    // sets the time back to 0 and frees the channel.
    for (int frame = 1; frame < 30; ++frame) {
        Frames(1);
        ASSERT_TRUE(source.isPlaying()) << "frame " << frame;
        ASSERT_NEAR(source.time(), frame * kFrame, 1e-5) << "frame " << frame;
        ASSERT_EQ(system_->ChannelsInUse(), 1);
    }
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);
    EXPECT_EQ(system_->ChannelsInUse(), 0);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndWraps) {
    AudioSource& source = MakeSource(true, true);
    // 40 frames are 10 past the end of the 30-frame clip, so the position is 10 frames into the
    // second round. With the loop switched off there, 20 frames remain: 19 still play and the next
    // one ends it.
    Frames(40);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 40 * kFrame - 0.5, 1e-4);
    source.loop = false;
    Frames(19);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, GlobalPauseFreezesEverySourceAndKeepsItPlaying) {
    AudioSource& source = MakeSource();
    Frames(10);
    AudioListener::SetPause(true);
    AudioSource& lateSource = MakeSource();  // started while paused: held from its start
    // Twice the length of the clip, so a source that kept running through the pause would have
    // ended.
    Frames(60);
    EXPECT_TRUE(AudioListener::pause());
    EXPECT_EQ(StateDump::Build()["audioPaused"], true);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_TRUE(lateSource.isPlaying());
    EXPECT_NEAR(source.time(), 10 * kFrame, 1e-5);
    EXPECT_EQ(lateSource.time(), 0);
    AudioListener::SetPause(false);
    EXPECT_EQ(StateDump::Build()["audioPaused"], false);
    // The first source has 20 of its 30 frames left. The late one starts from 0 at the same moment
    // and is therefore 20 frames in when the first ends.
    Frames(19);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_TRUE(lateSource.isPlaying());
    EXPECT_NEAR(lateSource.time(), 20 * kFrame, 1e-5);
}

TEST_F(AudioSourceTest, SourcePauseHoldsItsPlaceAndIsNotPlaying) {
    AudioSource& source = MakeSource();
    Frames(10);
    // Unlike the global pause, pausing the source itself makes isPlaying false, though its
    // position is kept in both cases.
    source.Pause();
    Frames(30);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_NEAR(source.time(), 10 * kFrame, 1e-5);
    AudioListener::SetPause(true);
    AudioListener::SetPause(false);  // the global resume leaves the source held
    Frames(5);
    EXPECT_NEAR(source.time(), 10 * kFrame, 1e-5);
    source.UnPause();
    Frames(19);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, StoppingDisablingOrDestroyingReleasesTheChannel) {
    struct Case {
        const char* name;
        void (*end)(AudioSource&);
    };
    const Case cases[] = {
        {"Stop", [](AudioSource& s) { s.Stop(); }},
        {"disable", [](AudioSource& s) { s.SetEnabled(false); }},
        {"deactivate", [](AudioSource& s) { s.gameObject().SetActive(false); }},
        {"destroy source", [](AudioSource& s) { Destroy(s); }},
        {"destroy object", [](AudioSource& s) { Destroy(s.gameObject()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AudioSource& source = MakeSource(true, true);
        source.PlayOneShot(clip_);
        // The handle tells whether the source still exists: two of the cases destroy it, and its
        // state may be read afterwards only if Get gives a pointer.
        Ref<AudioSource> ref(&source);
        Frames(3);
        // One channel for the looping clip and one for the one-shot. Since the clip loops, it
        // would not free its channel by running out.
        EXPECT_EQ(system_->ChannelsInUse(), 2);
        c.end(source);
        Frames(1);
        EXPECT_EQ(system_->ChannelsInUse(), 0);
        if (AudioSource* alive = ref.Get()) {
            EXPECT_FALSE(alive->isPlaying());
            EXPECT_EQ(alive->time(), 0);
        }
    }
}

TEST_F(AudioSourceTest, OneShotPlaysBesideTheClipWithoutMovingIt) {
    AudioSource& source = MakeSource(false);
    source.PlayOneShot(clip_);
    EXPECT_TRUE(source.isPlaying());
    Frames(10);
    // The source counts as playing because of the one-shot, but its own clip was never started and
    // stays at 0.
    EXPECT_EQ(source.time(), 0);
    Frames(20);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(system_->ChannelsInUse(), 0);
}

TEST_F(AudioSourceTest, PitchSetsHowFastTheClipRunsOut) {
    struct Case {
        float pitch;
        int framesPlaying;  // of the 0.5 s clip at 60 frames per second
    };
    // The clip lasts 30 frames divided by the pitch: 15 at 2 and 60 at 0.5. A pitch of 10 is
    // limited, since the clip still takes 10 frames, as it would at 3, and NaN plays like 1.
    for (const Case c : {Case{1, 29}, Case{2, 14}, Case{0.5f, 59}, Case{10, 9}, Case{std::nanf(""), 29}}) {
        SCOPED_TRACE(c.pitch);
        AudioSource& source = MakeSource(false);
        source.pitch = c.pitch;
        source.Play();
        Frames(c.framesPlaying);
        EXPECT_TRUE(source.isPlaying());
        EXPECT_EQ(system_->ChannelsInUse(), 1);
        Frames(1);
        EXPECT_FALSE(source.isPlaying());
        EXPECT_EQ(system_->ChannelsInUse(), 0);
    }
}

TEST_F(AudioSourceTest, GroupVolumesScaleTheirSourcesAndComeFromThePreferences) {
    AudioSource& effect = MakeSource(true, true);
    AudioSource& music = MakeSource(true, true);
    // Only this source is moved to another group; the other stays in the default one, which the
    // effects volume scales.
    music.SetGroupName("Music");
    effect.volume = music.volume = 0.8f;
    struct Case {
        const char* what;
        std::function<void()> set;
        float musicVolume, effectsVolume;
    };
    // The expected values are the source's 0.8 times the group's volume: a text of 0.25 gives 0.2
    // and an integer of 50, read as a percentage, gives 0.4. A value of 250 is held at full volume
    // and -3 at silence.
    const Case cases[] = {
        {"missing keys: full volume", [] {}, 0.8f, 0.8f},
        {"decimal texts", [] { Prefs::SetString("MusicVolume", "0.25"); Prefs::SetString("EffectsVolume", "0.5"); },
         0.2f, 0.4f},
        {"integer percentages", [] { Prefs::SetInt("MusicVolume", 50); Prefs::SetInt("EffectsVolume", 0); }, 0.4f, 0},
        {"out of range is clamped", [] { Prefs::SetInt("MusicVolume", 250); Prefs::SetString("EffectsVolume", "-3"); },
         0.8f, 0},
        {"unreadable text: full volume",
         [] { Prefs::SetString("MusicVolume", "loud"); Prefs::SetString("EffectsVolume", "nan"); }, 0.8f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.set();
        Frames(1);
        EXPECT_NEAR(music.EffectiveVolume(), c.musicVolume, 1e-6);
        EXPECT_NEAR(effect.EffectiveVolume(), c.effectsVolume, 1e-6);
        const Json groups = StateDump::Build()["audioGroups"];
        // The dump lists the group's own volume, so the source's 0.8 is divided out again.
        EXPECT_NEAR(groups["music"].get<float>(), c.musicVolume / 0.8f, 1e-6);
        EXPECT_NEAR(groups["effects"].get<float>(), c.effectsVolume / 0.8f, 1e-6);
    }
    Prefs::SetString("MusicVolume", "1");
    Prefs::SetString("EffectsVolume", "1");
    EXPECT_THROW(music.SetGroupName("Voice"), std::invalid_argument);
    // The refused name must leave the earlier group in place.
    EXPECT_EQ(music.groupName(), "Music");
}

TEST_F(AudioSourceTest, OneShotsPlayOnTheirOwnAndThroughThePause) {
    struct Case {
        float pitch;
        int framesPlaying;
    };
    for (const Case c : {Case{1, 29}, Case{2, 14}}) {
        SCOPED_TRACE(c.pitch);
        // The pause stays on for the whole run of the sound, so the frames counted here show that
        // these one-shots ignore it.
        system_->SetPaused(true);
        system_->PlayOneShot(clip_, 0.5f, AudioGroup::Effects, c.pitch);
        // A null clip adds nothing to the list, as the size check below confirms.
        system_->PlayOneShot(nullptr, 1);
        ASSERT_EQ(system_->oneShots().size(), 1u);
        EXPECT_EQ(system_->ChannelsInUse(), 1);
        Frames(c.framesPlaying);
        const Json listed = StateDump::Build()["audioOneShots"];
        ASSERT_EQ(listed.size(), 1u);
        EXPECT_EQ(listed[0]["clip"], clipPath_);
        EXPECT_EQ(listed[0]["volume"], 0.5);
        EXPECT_EQ(listed[0]["group"], "Effects");
        Frames(1);
        EXPECT_TRUE(system_->oneShots().empty());
        EXPECT_EQ(system_->ChannelsInUse(), 0);
        system_->SetPaused(false);
    }
}

TEST_F(AudioSourceTest, AOneShotHearsItsGroupVolumeChangeWhilePlaying) {
    system_->PlayOneShot(clip_, 0.5f);
    ASSERT_EQ(system_->oneShots().size(), 1u);
    const int channel = system_->oneShots()[0].channel;
    // SDL_mixer takes channel -1 to mean all channels, so the volume calls below would not be
    // about this sound.
    ASSERT_GE(channel, 0);
    // A volume of -1 only reads the current one. Half of the maximum becomes a quarter once the
    // group drops to 50 percent, without the sound being started again.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    Prefs::SetInt("EffectsVolume", 50);
    Frames(1);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    Prefs::SetString("EffectsVolume", "1");
}

// A world sound moves through the mix as the listener moves past it: the source stays at the
// origin and the listener, unturned (its right is +x), walks around it.
TEST_F(AudioSourceTest, AWorldSoundIsPannedAndFadedFromTheActiveListener) {
    AudioSource& source = MakeSource(true, true);
    source.spatialBlend = 1;
    source.minDistance = 2;
    source.maxDistance = 22;
    source.volume = 0.8f;
    Frames(1);
    EXPECT_EQ(source.attenuation(), 1.0f) << "no listener: heard unplaced";
    EXPECT_EQ(source.pan(), 0.0f);

    GameObject& ear = GameObject::Create("Ear");
    ear.AddComponent<AudioListener>();
    // The volume falls evenly from the near edge at 2 to the far edge at 22: at distance 12 it is
    // (22 - 12) / 20 = 0.5, at 7 it is 0.75, and at 30 nothing is left. Straight ahead or behind,
    // the pan is 0.
    struct Case {
        Vec3 listener;
        float attenuation, pan;
    };
    // Seen from x = -12 the source is on the listener's right.
    for (const Case& c : {Case{{0, 0, -1}, 1, 0}, Case{{-12, 0, 0}, 0.5f, 1}, Case{{7, 0, 0}, 0.75f, -1},
                          Case{{0, 0, 30}, 0, 0}}) {
        ear.transform().SetPosition(c.listener);
        Frames(1);
        EXPECT_NEAR(source.attenuation(), c.attenuation, 1e-5);
        EXPECT_NEAR(source.pan(), c.pan, 1e-5);
        EXPECT_NEAR(source.EffectiveVolume(), 0.8f * c.attenuation, 1e-5);
    }
    const Json dumped = StateDump::Build();
    EXPECT_NE(dumped.dump().find("\"attenuation\""), std::string::npos);
    // A second listener enabled later is the one heard from; disabling it hands back.
    GameObject& second = GameObject::Create("SecondEar");
    // The first listener was left at distance 30, where the source is silent. A pan of 1 therefore
    // comes from the second, and silence after it is disabled shows that the first is heard from
    // again.
    second.transform().SetPosition({-12, 0, 0});
    auto& secondEar = second.AddComponent<AudioListener>();
    Frames(1);
    EXPECT_NEAR(source.pan(), 1, 1e-5);
    secondEar.SetEnabled(false);
    Frames(1);
    EXPECT_NEAR(source.attenuation(), 0, 1e-5);
    // An interface sound (blend 0) is never placed.
    source.spatialBlend = 0;
    Frames(1);
    EXPECT_EQ(source.attenuation(), 1.0f);
    EXPECT_EQ(source.pan(), 0.0f);
}

struct MixCase {
    const char* name;
    Vec3 source;
    float blend, minDistance, maxDistance;
    float attenuation, pan;
};
void PrintTo(const MixCase& c, std::ostream* os) { *os << c.name; }
class SpatialMixTest : public ::testing::TestWithParam<MixCase> {};

TEST_P(SpatialMixTest, FadesWithDistanceAndPansBySide) {
    const MixCase& c = GetParam();
    // The listener stands at the origin with its right along +x, so a source at negative x pans to
    // the left.
    const SpatialMix mix = MixAt({{0, 0, 0}, {1, 0, 0}}, c.source, c.blend, c.minDistance, c.maxDistance);
    EXPECT_NEAR(mix.attenuation, c.attenuation, 1e-5);
    EXPECT_NEAR(mix.pan, c.pan, 1e-5);
}

// The table uses it in two places with different results: a blend that is not a number counts as
// unplaced and plays in full, while such a source position gives silence.
const float kNaN = std::nanf("");
// Between edges 4 and 60, distance 32 gives (60 - 32) / 56 = 0.5. A blend of 0.5 goes halfway from
// the unplaced mix of 1 and 0 to the placed one, so silence on the left becomes 0.5 and -0.5. At
// the listener itself there is no side, and the pan is 0.
INSTANTIATE_TEST_SUITE_P(
    Audio, SpatialMixTest,
    ::testing::Values(MixCase{"withinTheNearEdge", {2, 0, 0}, 1, 4, 60, 1, 1},
                      MixCase{"halfWayOut", {0, 0, 32}, 1, 4, 60, 0.5f, 0},
                      MixCase{"pastTheFarEdge", {-100, 0, 0}, 1, 4, 60, 0, -1},
                      MixCase{"halfPlaced", {-100, 0, 0}, 0.5f, 4, 60, 0.5f, -0.5f},
                      MixCase{"unplaced", {-100, 0, 0}, 0, 4, 60, 1, 0},
                      MixCase{"atTheListener", {0, 0, 0}, 1, 0, 60, 1, 0},
                      MixCase{"blendNotANumber", {-100, 0, 0}, kNaN, 4, 60, 1, 0},
                      MixCase{"edgesSwapped", {0, 0, 10}, 1, 20, 5, 1, 0},
                      MixCase{"sourceNotANumber", {kNaN, 0, 0}, 1, 4, 60, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AudioSourceTest, ASourceThatIgnoresThePausePlaysOnThroughIt) {
    AudioSource& held = MakeSource(true, true);
    AudioSource& heard = MakeSource(true, true);
    heard.ignoreListenerPause = true;
    Frames(6);
    system_->SetPaused(true);
    Frames(12);
    // The held source stops at its 6 frames while the other reaches 6 + 12 = 18. After the pause
    // the held one goes on from 6 to 12, with nothing skipped.
    EXPECT_NEAR(held.time(), 6 * kFrame, 1e-4);
    EXPECT_NEAR(heard.time(), 18 * kFrame, 1e-4);
    system_->SetPaused(false);
    Frames(6);
    EXPECT_NEAR(held.time(), 12 * kFrame, 1e-4);
}

TEST_F(AudioSourceTest, ButtonPressesClickWhenTheButtonMayBeUsed) {
    RegisterUiTypes(TypeRegistry::Get());
    GameObject& object = GameObject::Create("Button");
    auto& button = object.AddComponent<Button>();
    int clicks = 0;
    button.onClick.AddListener([&] { ++clicks; });
    struct Case {
        const char* what;
        std::shared_ptr<AudioClip> sound;
        bool interactable;
        std::size_t oneShots;
    };
    const Case cases[] = {
        {"click set", clip_, true, 1},
        {"not interactable", clip_, false, 0},
        {"no click set", nullptr, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Button::SetClickSound(c.sound);
        button.interactable = c.interactable;
        clicks = 0;
        button.Press();
        EXPECT_EQ(system_->oneShots().size(), c.oneShots);
        // The listener runs whether or not a sound is set; only a button that is not interactable
        // stops both.
        EXPECT_EQ(clicks, c.interactable ? 1 : 0);
        // One frame more than the click lasts, so the next row starts with no one-shot left over.
        Frames(31);
    }
    // The click sound is shared by all buttons, so it must not stay set for later tests.
    Button::SetClickSound(nullptr);
}

TEST_F(AudioSourceTest, DumpListsTheSourceState) {
    AudioSource& source = MakeSource(true, true);
    source.volume = 0.25f;
    source.pitch = 1.5f;
    const Json entry = StateDump::DescribeObject(source.gameObject(), "AudioTest");
    ASSERT_EQ(entry["components"].size(), 1u);
    const Json& component = entry["components"][0];
    EXPECT_EQ(component["type"], "AudioSource");
    const Json& fields = component["fields"];
    EXPECT_EQ(fields["clip"], clipPath_);
    EXPECT_EQ(fields["isPlaying"], true);
    // Exact comparison works for 0.25, as for the pitch of 1.5, because both are represented
    // exactly as float and as double.
    EXPECT_EQ(fields["volume"], 0.25);
    EXPECT_EQ(fields["loop"], true);
    EXPECT_EQ(fields["pitch"], 1.5);
    EXPECT_EQ(fields["group"], "Effects");
}

TEST_F(AudioSourceTest, MissingOrUnreadableClipIsAnErrorNamingThePath) {
    std::ofstream(folder_ / "noise.wav", std::ios::binary) << "definitely not a sound";
    // One path has no file and the other has a file that is not a sound; both errors must name the
    // path.
    for (const std::string name : {"missing.wav", "noise.wav"}) {
        SCOPED_TRACE(name);
        const std::string path = (folder_ / name).string();
        try {
            AudioClip::LoadAsset(path);
            ADD_FAILURE() << "loaded " << path;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
        }
    }
}

TEST_F(AudioSourceTest, SceneFileAuthorsSourcesAndCallsThemByName) {
    const Json scene = {
        {"scene", "Authored"},
        {"objects",
         {{{"name", "Camera"}, {"components", {{{"type", "AudioListener"}}}}},
          {{"name", "Music"},
           {"components",
            {{{"type", "AudioSource"},
              {"fields", {{"clip", clipPath_}, {"volume", 0.5}, {"loop", true}, {"mute", true}}}}}}}}}};
    std::ofstream(folder_ / "authored.json") << scene.dump();
    ASSERT_TRUE(engine_.scenes().LoadFileNow((folder_ / "authored.json").string()));
    AudioSource* music = GameObject::Find("Music")->GetComponent<AudioSource>();
    ASSERT_NE(music, nullptr);
    // The loader resolves the path to the clip the fixture already holds, so the pointers are
    // equal.
    EXPECT_EQ(music->clip, clip_);
    EXPECT_TRUE(music->isPlaying());
    // Mute silences the source without stopping it, so it is still reported as playing.
    EXPECT_EQ(music->EffectiveVolume(), 0);
    // Longer than the 30 frames of the clip, so only the loop flag from the file can keep it
    // playing.
    Frames(45);
    EXPECT_TRUE(music->isPlaying());

    const TypeInfo& type = TypeRegistry::Get().Of<AudioSource>();
    RuntimeLoadContext context;
    // The methods are looked up by name in the type's registry entry and called without an
    // argument. Play after Stop starts again from 0.
    type.FindMethod("Stop")->call(*music, nullptr, context);
    EXPECT_FALSE(music->isPlaying());
    type.FindMethod("Play")->call(*music, nullptr, context);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->time(), 0);
}

TEST_F(AudioFixture, WithoutADeviceOneInfoLineAndTheStateIsStillTracked) {
    std::vector<std::string> lines;
    const int listener = Log::AddListener([&](LogLevel level, std::string_view text) {
        lines.push_back(std::string(Log::LevelName(level)) + " " + std::string(text));
    });
    // A driver that does not exist makes opening the device fail. The variable is put back right
    // after the system is made, since it belongs to the whole process and would affect later
    // tests.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    AudioSystem& system = engine_.AddSystem(std::make_unique<AudioSystem>(false));
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The listener refers to the local list of lines, so it is removed before the test returns.
    Log::RemoveListener(listener);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].rfind("info audio: no sound device", 0), 0u) << lines[0];
    EXPECT_FALSE(system.deviceOpen());

    clip_ = AudioClip::LoadAsset(clipPath_);
    AudioSource& source = MakeSource();
    Frames(29);
    EXPECT_TRUE(source.isPlaying());
    // No channel is in use, yet the source plays for its 29 frames and ends on the 30th: its state
    // follows the clip's length, not the mixer.
    EXPECT_EQ(system.ChannelsInUse(), 0);
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
}

// Without a mixer the length comes from the file's own header.
TEST(AudioClipTest, LengthIsReadFromTheHeaderWithoutAMixer) {
    const std::filesystem::path folder =
        std::filesystem::path(testing::TempDir()) / ("zelvora_clip_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    WriteSilentWav(folder / "tone.wav", 0.75, 8000);
    WriteOggHeaders(folder / "tone.ogg", 44100, 66150);
    // Only the four bytes that open a page, with no header to read a rate or length from.
    std::ofstream(folder / "short.ogg", std::ios::binary) << "OggS";
    struct Case {
        const char* file;
        double seconds;  // < 0: an error
    };
    for (const Case c : {Case{"tone.wav", 0.75}, Case{"tone.ogg", 1.5}, Case{"short.ogg", -1}, Case{"gone.ogg", -1}}) {
        SCOPED_TRACE(c.file);
        const std::string path = (folder / c.file).string();
        if (c.seconds < 0) {
            EXPECT_THROW(AudioClip::LoadAsset(path), std::runtime_error);
        } else {
            EXPECT_NEAR(AudioClip::LoadAsset(path)->length(), c.seconds, 1e-6);
        }
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace engine

#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioSource;

// The mixing groups; each has its own volume over the volumes of its sources.
enum class AudioGroup { Effects, Music };

// Owns the mixer device and advances every playing source by unscaled time (the second
// argument of Animate), so playback state is the same with or without sound. Headless it
// opens SDL's dummy driver; when no device opens it logs one info line and plays silently.
// Mixer channels are handed out by this system alone, and one whose source is gone is halted.
class AudioSystem : public EngineSystem {
public:
    static constexpr int kChannels = 32;
    static constexpr int kDeviceBufferFrames = 1024;  // about 23 ms at 44.1 kHz
    static constexpr int kHeadlessBufferFrames = 128;

    explicit AudioSystem(bool headless);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Returns the live audio system; throws std::logic_error when there is none (systems are
    // started once, by engine::StartSystems).
    static AudioSystem& Get();
    // Returns the live audio system, or nullptr.
    static AudioSystem* Current();

    // True when a mixer device is open (sound is heard).
    bool deviceOpen() const { return deviceOpen_; }
    // Says the process ends once this system is gone. Closing then silences every channel but
    // leaves the device and SDL's audio subsystem to the end of the process: stopping them
    // waits for SDL's audio threads (the device's, and a device-watching one that sleeps in
    // tenths of a second), which the process exit ends anyway.
    void LeaveToProcessExit() { leaveToExit_ = true; }
    // True once a system has left SDL's audio subsystem running for the process exit: the
    // process then shuts SDL down without it.
    static bool LeftToProcessExit();
    // True while the global audio pause holds every source.
    bool paused() const { return paused_; }
    // Holds or releases every source's position and the mixer's channels.
    void SetPaused(bool paused);
    // Volume (0..1) of a group, multiplied into every source of it.
    float groupVolume(AudioGroup group) const { return groupVolumes_[static_cast<std::size_t>(group)]; }
    // Sets a group's volume (clamped to 0..1; not finite: 1); heard from the next frame.
    void SetGroupVolume(AudioGroup group, float volume);
    // Reads the group volumes from the preference keys "MusicVolume" and "EffectsVolume":
    // a text holding a decimal 0..1, or an integer percentage 0..100; a missing or unreadable
    // key leaves full volume. Runs every frame, so a changed key is heard at once.
    void ApplyVolumePreferences();
    // True when the mixer's channels resample for pitch (the device takes 16-bit samples).
    bool pitchResampling() const { return pitchResampling_; }
    // Number of mixer channels held by sources and one-shots (for tests).
    int ChannelsInUse() const;

    // Plays a clip once, owned by no source (interface clicks, impacts): at `volume` times the
    // group's volume and at `pitch`, heard through the global audio pause. A missing clip
    // plays nothing.
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volume, AudioGroup group = AudioGroup::Effects,
                     float pitch = 1.0f);
    // One-shot of PlayOneShot still sounding, as the state dump lists them.
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        float volume = 1;
        float pitch = 1;
        AudioGroup group = AudioGroup::Effects;
        double position = 0;
        int channel = -1;  // -1: tracked without sound
    };
    const std::vector<OneShot>& oneShots() const { return oneShots_; }

    void Animate(float deltaTime, float unscaledDeltaTime) override;

private:
    friend class AudioSource;

    void OpenDevice(bool headless);
    void CloseDevice();
    // Starts a clip on a free channel for `owner`; returns -1 when it plays silently.
    int StartChannel(AudioSource& owner, AudioClip& clip, bool loop, float volume, float rate);
    // Halts a channel if `owner` holds it.
    void HaltChannel(int channel, const AudioSource& owner);
    void PauseChannel(int channel, const AudioSource& owner, bool paused);
    void SetChannelVolume(int channel, const AudioSource& owner, float volume);
    // Sets a channel's balance: -1 left only, 0 both sides at full, 1 right only.
    void SetChannelPan(int channel, const AudioSource& owner, float pan);
    // Sets the playback rate (pitch) a channel resamples its clip at.
    void SetChannelRate(int channel, const AudioSource& owner, float rate);
    bool Holds(int channel, const AudioSource& owner) const;
    // Keeps the source advancing every frame until it falls silent.
    void Track(AudioSource& source);
    void HaltOrphanChannels();
    // True when neither a source nor a one-shot holds the channel.
    bool ChannelFree(std::size_t channel) const;
    void AdvanceOneShots(double seconds);

    // What one mixer channel's pitch effect reads: the clip's samples in the device format,
    // where it is, and the rate and looping the engine asks for (read by the audio thread).
    struct PitchChannel {
        const std::int16_t* samples = nullptr;
        std::size_t sampleCount = 0;
        int channels = 2;
        double cursor = 0;
        std::atomic<float> rate{1.0f};
        std::atomic<bool> loops{false};
    };
    static void PitchEffect(int channel, void* stream, int length, void* state);
    // Prepares a channel's pitch effect for a clip; false when the clip cannot be resampled.
    bool AttachPitch(int channel, const AudioClip& clip, bool loop, float rate);
    // Closing for the process exit: every channel halted and without effects, nothing waited for.
    void SilenceForExit();

    bool deviceOpen_ = false;
    bool pitchResampling_ = false;
    int deviceChannels_ = 2;
    std::array<float, 2> groupVolumes_{1.0f, 1.0f};
    std::unique_ptr<std::array<PitchChannel, kChannels>> pitchChannels_;
    bool audioStarted_ = false;
    bool leaveToExit_ = false;
    bool paused_ = false;
    std::vector<Ref<AudioSource>> channelOwners_;  // by channel
    std::vector<Ref<AudioSource>> sounding_;
    std::vector<OneShot> oneShots_;
    std::vector<bool> oneShotChannels_;  // by channel: held by a one-shot
};

}  // namespace engine

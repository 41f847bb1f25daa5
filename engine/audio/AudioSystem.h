#pragma once

#include <vector>

#include "engine/core/EngineSystem.h"
#include "engine/core/Object.h"

namespace engine {

class AudioClip;
class AudioSource;

// Owns the mixer device and advances every playing source by unscaled time (the second
// argument of Animate), so playback state is the same with or without sound. Headless it
// opens SDL's dummy driver; when no device opens it logs one info line and plays silently.
// Mixer channels are handed out by this system alone, and one whose source is gone is halted.
class AudioSystem : public EngineSystem {
public:
    static constexpr int kChannels = 32;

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
    // True while the global audio pause holds every source.
    bool paused() const { return paused_; }
    // Holds or releases every source's position and the mixer's channels.
    void SetPaused(bool paused);
    // Number of mixer channels held by sources (for tests).
    int ChannelsInUse() const;

    void Animate(float deltaTime, float unscaledDeltaTime) override;

private:
    friend class AudioSource;

    void OpenDevice(bool headless);
    void CloseDevice();
    // Starts a clip on a free channel for `owner`; returns -1 when it plays silently.
    int StartChannel(AudioSource& owner, AudioClip& clip, bool loop, float volume);
    // Halts a channel if `owner` holds it.
    void HaltChannel(int channel, const AudioSource& owner);
    void PauseChannel(int channel, const AudioSource& owner, bool paused);
    void SetChannelVolume(int channel, const AudioSource& owner, float volume);
    bool Holds(int channel, const AudioSource& owner) const;
    // Keeps the source advancing every frame until it falls silent.
    void Track(AudioSource& source);
    void HaltOrphanChannels();

    bool deviceOpen_ = false;
    bool audioStarted_ = false;
    bool paused_ = false;
    std::vector<Ref<AudioSource>> channelOwners_;  // by channel
    std::vector<Ref<AudioSource>> sounding_;
};

}  // namespace engine

#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/StateDump.h"

namespace engine {
namespace {

// The mixer is one per process, so is the system that owns it.
AudioSystem* current = nullptr;

int MixerVolume(float volume) { return static_cast<int>(Clamp01(volume) * MIX_MAX_VOLUME + 0.5f); }

}  // namespace

AudioSystem::AudioSystem(bool headless) {
    if (current) throw std::logic_error("an audio system is already running");
    current = this;
    OpenDevice(headless);
    StateDump::AddSection("audioPaused", [] { return Json(current && current->paused()); });
}

AudioSystem::~AudioSystem() {
    CloseDevice();
    current = nullptr;
}

AudioSystem& AudioSystem::Get() {
    if (current) return *current;
    throw std::logic_error("no audio system is running (the engine's systems were not started)");
}

AudioSystem* AudioSystem::Current() { return current; }

void AudioSystem::OpenDevice(bool headless) {
    if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Info(std::string("audio: no sound device, playing silently (") + SDL_GetError() + ")");
        return;
    }
    audioStarted_ = true;
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Info(std::string("audio: no sound device, playing silently (") + Mix_GetError() + ")");
        return;
    }
    Mix_AllocateChannels(kChannels);
    channelOwners_.assign(kChannels, Ref<AudioSource>());
    deviceOpen_ = true;
}

void AudioSystem::CloseDevice() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        // Decoded samples are in this device's format; the next device decodes afresh.
        AudioClip::ReleaseAllChunks();
        Mix_CloseAudio();
        deviceOpen_ = false;
    }
    channelOwners_.clear();
    if (audioStarted_) {
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioStarted_ = false;
    }
}

void AudioSystem::SetPaused(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!deviceOpen_) return;
    if (paused) {
        Mix_Pause(-1);
        return;
    }
    // Channels whose own source is paused stay held.
    for (int channel = 0; channel < static_cast<int>(channelOwners_.size()); ++channel) {
        AudioSource* owner = channelOwners_[static_cast<std::size_t>(channel)].Get();
        if (owner && !owner->paused_) Mix_Resume(channel);
    }
}

int AudioSystem::ChannelsInUse() const {
    return static_cast<int>(std::count_if(channelOwners_.begin(), channelOwners_.end(),
                                          [](const Ref<AudioSource>& owner) { return owner.Id().index != 0; }));
}

void AudioSystem::Animate(float /*deltaTime*/, float unscaledDeltaTime) {
    HaltOrphanChannels();
    if (paused_) return;
    // Sources that fall silent (or are gone) leave the list; sources started from here
    // join it for the next frame.
    std::vector<Ref<AudioSource>> sounding = std::move(sounding_);
    sounding_.clear();
    for (const Ref<AudioSource>& ref : sounding) {
        AudioSource* source = ref.Get();
        if (source && source->Advance(*this, unscaledDeltaTime)) Track(*source);
    }
}

int AudioSystem::StartChannel(AudioSource& owner, AudioClip& clip, bool loop, float volume) {
    if (!deviceOpen_) return -1;
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk) return -1;
    auto freeSlot = std::find_if(channelOwners_.begin(), channelOwners_.end(),
                                 [](const Ref<AudioSource>& holder) { return holder.Id().index == 0; });
    // Every channel busy: the source is tracked without sound, as a virtual voice.
    if (freeSlot == channelOwners_.end()) return -1;
    const int channel = static_cast<int>(freeSlot - channelOwners_.begin());
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) return -1;
    if (paused_ || owner.paused_) Mix_Pause(channel);
    *freeSlot = Ref<AudioSource>(&owner);
    return channel;
}

bool AudioSystem::Holds(int channel, const AudioSource& owner) const {
    return channel >= 0 && channel < static_cast<int>(channelOwners_.size()) &&
           channelOwners_[static_cast<std::size_t>(channel)].Id() == owner.Id();
}

void AudioSystem::HaltChannel(int channel, const AudioSource& owner) {
    if (!Holds(channel, owner)) return;
    Mix_HaltChannel(channel);
    channelOwners_[static_cast<std::size_t>(channel)].Reset();
}

void AudioSystem::PauseChannel(int channel, const AudioSource& owner, bool paused) {
    if (!Holds(channel, owner)) return;
    if (paused) Mix_Pause(channel);
    else if (!paused_) Mix_Resume(channel);
}

void AudioSystem::SetChannelVolume(int channel, const AudioSource& owner, float volume) {
    if (Holds(channel, owner)) Mix_Volume(channel, MixerVolume(volume));
}

void AudioSystem::Track(AudioSource& source) {
    const bool listed = std::any_of(sounding_.begin(), sounding_.end(),
                                    [&](const Ref<AudioSource>& ref) { return ref.Id() == source.Id(); });
    if (!listed) sounding_.emplace_back(&source);
}

void AudioSystem::HaltOrphanChannels() {
    for (int channel = 0; channel < static_cast<int>(channelOwners_.size()); ++channel) {
        Ref<AudioSource>& owner = channelOwners_[static_cast<std::size_t>(channel)];
        if (owner.Id().index != 0 && !owner.Get()) {
            Mix_HaltChannel(channel);
            owner.Reset();
        }
    }
}

}  // namespace engine

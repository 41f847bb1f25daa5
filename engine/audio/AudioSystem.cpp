#include "engine/audio/AudioSystem.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/ClipResampler.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/StateDump.h"
#include "engine/prefs/Prefs.h"

namespace engine {
namespace {

// The mixer is one per process, so is the system that owns it.
AudioSystem* current = nullptr;
// Set once a system has left SDL's audio running for the process exit.
bool g_leftToExit = false;

int MixerVolume(float volume) { return static_cast<int>(Clamp01(volume) * MIX_MAX_VOLUME + 0.5f); }

constexpr const char* kMusicVolumeKey = "MusicVolume";
constexpr const char* kEffectsVolumeKey = "EffectsVolume";

// A volume preference: a decimal text 0..1, or an integer percentage (what --set writes).
std::optional<float> VolumePreference(const char* key) {
    if (!Prefs::HasKey(key)) return std::nullopt;
    constexpr int kNotAnInteger = std::numeric_limits<int>::min();
    if (const int percent = Prefs::GetInt(key, kNotAnInteger); percent != kNotAnInteger) {
        return static_cast<float>(percent) / 100.0f;
    }
    const std::string text = Prefs::GetString(key);
    float value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

AudioSystem::AudioSystem(bool headless) {
    if (current) throw std::logic_error("an audio system is already running");
    current = this;
    OpenDevice(headless);
    StateDump::AddSection("audioPaused", [] { return Json(current && current->paused()); });
    StateDump::AddSection("audioOneShots", [] {
        Json list = Json::array();
        if (!current) return list;
        for (const OneShot& shot : current->oneShots()) {
            list.push_back({{"clip", shot.clip->AssetName()},
                            {"volume", shot.volume},
                            {"pitch", shot.pitch},
                            {"group", shot.group == AudioGroup::Music ? "Music" : "Effects"},
                            {"time", shot.position}});
        }
        return list;
    });
    StateDump::AddSection("audioGroups", [] {
        Json groups = Json::object();
        groups["music"] = current ? current->groupVolume(AudioGroup::Music) : 1.0f;
        groups["effects"] = current ? current->groupVolume(AudioGroup::Effects) : 1.0f;
        return groups;
    });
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
    // A headless run hears nothing: a short buffer lets the silent device's thread stop within
    // a few milliseconds when the device closes, instead of sleeping out a long buffer.
    const int bufferFrames = headless ? kHeadlessBufferFrames : kDeviceBufferFrames;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, bufferFrames) != 0) {
        Log::Info(std::string("audio: no sound device, playing silently (") + Mix_GetError() + ")");
        return;
    }
    Mix_AllocateChannels(kChannels);
    channelOwners_.assign(kChannels, Ref<AudioSource>());
    oneShotChannels_.assign(kChannels, false);
    int rate = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    deviceChannels_ = channels;
    pitchResampling_ = format == AUDIO_S16SYS && channels > 0;
    if (!pitchResampling_) Log::Info("audio: the device does not take 16-bit samples; pitch is not heard");
    pitchChannels_ = std::make_unique<std::array<PitchChannel, kChannels>>();
    deviceOpen_ = true;
}

bool AudioSystem::LeftToProcessExit() { return g_leftToExit; }

void AudioSystem::SilenceForExit() {
    // The mixer goes on calling back until the process ends: it must find no sound and no
    // effect that points into this system.
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        for (int channel = 0; channel < kChannels; ++channel) Mix_UnregisterAllEffects(channel);
        AudioClip::ReleaseAllChunks();
    }
    deviceOpen_ = false;
    channelOwners_.clear();
    oneShotChannels_.clear();
    oneShots_.clear();
    audioStarted_ = false;
    g_leftToExit = true;
}

void AudioSystem::CloseDevice() {
    if (leaveToExit_ && audioStarted_) {
        SilenceForExit();
        return;
    }
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        // Decoded samples are in this device's format; the next device decodes afresh.
        AudioClip::ReleaseAllChunks();
        Mix_CloseAudio();
        deviceOpen_ = false;
    }
    channelOwners_.clear();
    oneShotChannels_.clear();
    oneShots_.clear();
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
        // Sources that ignore the pause, and one-shots, play on.
        for (int channel = 0; channel < static_cast<int>(channelOwners_.size()); ++channel) {
            const AudioSource* owner = channelOwners_[static_cast<std::size_t>(channel)].Get();
            const bool heard = oneShotChannels_[static_cast<std::size_t>(channel)] || (owner && owner->ignoreListenerPause);
            if (!heard) Mix_Pause(channel);
        }
        return;
    }
    // Channels whose own source is paused stay held.
    for (int channel = 0; channel < static_cast<int>(channelOwners_.size()); ++channel) {
        AudioSource* owner = channelOwners_[static_cast<std::size_t>(channel)].Get();
        if (owner && !owner->paused_) Mix_Resume(channel);
    }
}

int AudioSystem::ChannelsInUse() const {
    int used = 0;
    for (std::size_t channel = 0; channel < channelOwners_.size(); ++channel) used += ChannelFree(channel) ? 0 : 1;
    return used;
}

bool AudioSystem::ChannelFree(std::size_t channel) const {
    return channelOwners_[channel].Id().index == 0 && !oneShotChannels_[channel];
}

void AudioSystem::PlayOneShot(std::shared_ptr<AudioClip> clip, float volume, AudioGroup group, float pitch) {
    if (!clip) return;
    OneShot shot;
    shot.clip = std::move(clip);
    shot.volume = std::isfinite(volume) ? Clamp01(volume) : 0.0f;
    shot.pitch = std::isfinite(pitch) ? std::clamp(pitch, 0.1f, 3.0f) : 1.0f;
    shot.group = group;
    Mix_Chunk* chunk = deviceOpen_ ? shot.clip->Chunk() : nullptr;
    for (std::size_t channel = 0; chunk && channel < channelOwners_.size(); ++channel) {
        if (!ChannelFree(channel)) continue;
        const int index = static_cast<int>(channel);
        Mix_Volume(index, MixerVolume(shot.volume * groupVolume(group)));
        const bool resampled = AttachPitch(index, *shot.clip, false, shot.pitch);
        if (Mix_PlayChannel(index, chunk, resampled ? -1 : 0) < 0) {
            Mix_UnregisterAllEffects(index);
            break;
        }
        oneShotChannels_[channel] = true;
        shot.channel = index;
        break;
    }
    oneShots_.push_back(std::move(shot));
}

void AudioSystem::AdvanceOneShots(double seconds) {
    for (OneShot& shot : oneShots_) {
        // The group's volume applies while it plays, so a changed setting is heard at once.
        if (shot.channel >= 0) Mix_Volume(shot.channel, MixerVolume(shot.volume * groupVolume(shot.group)));
        shot.position += seconds * shot.pitch;
        if (shot.position + 1e-5 < shot.clip->lengthAsDouble()) continue;
        if (shot.channel >= 0) {
            Mix_HaltChannel(shot.channel);
            oneShotChannels_[static_cast<std::size_t>(shot.channel)] = false;
        }
        shot.channel = -2;  // ended
    }
    std::erase_if(oneShots_, [](const OneShot& shot) { return shot.channel == -2; });
}

void AudioSystem::SetGroupVolume(AudioGroup group, float volume) {
    groupVolumes_[static_cast<std::size_t>(group)] = std::isfinite(volume) ? Clamp01(volume) : 1.0f;
}

void AudioSystem::ApplyVolumePreferences() {
    SetGroupVolume(AudioGroup::Music, VolumePreference(kMusicVolumeKey).value_or(1.0f));
    SetGroupVolume(AudioGroup::Effects, VolumePreference(kEffectsVolumeKey).value_or(1.0f));
}

void AudioSystem::Animate(float /*deltaTime*/, float unscaledDeltaTime) {
    HaltOrphanChannels();
    ApplyVolumePreferences();
    AdvanceOneShots(unscaledDeltaTime);
    // Sources that fall silent (or are gone) leave the list; sources started from here
    // join it for the next frame. While the pause holds only those that ignore it advance.
    std::vector<Ref<AudioSource>> sounding = std::move(sounding_);
    sounding_.clear();
    for (const Ref<AudioSource>& ref : sounding) {
        AudioSource* source = ref.Get();
        if (!source) continue;
        if (paused_ && !source->ignoreListenerPause) Track(*source);
        else if (source->Advance(*this, unscaledDeltaTime)) Track(*source);
    }
}

int AudioSystem::StartChannel(AudioSource& owner, AudioClip& clip, bool loop, float volume, float rate) {
    if (!deviceOpen_) return -1;
    Mix_Chunk* chunk = clip.Chunk();
    if (!chunk) return -1;
    std::size_t free = 0;
    while (free < channelOwners_.size() && !ChannelFree(free)) ++free;
    auto freeSlot = channelOwners_.begin() + static_cast<std::ptrdiff_t>(free);
    // Every channel busy: the source is tracked without sound, as a virtual voice.
    if (freeSlot == channelOwners_.end()) return -1;
    const int channel = static_cast<int>(freeSlot - channelOwners_.begin());
    Mix_Volume(channel, MixerVolume(volume));
    // With the pitch effect attached the channel always loops: the effect reads the clip at its
    // own rate and falls silent at the end of a clip that does not loop, and the source halts
    // the channel when its own clock says the clip is over.
    const bool resampled = AttachPitch(channel, clip, loop, rate);
    if (Mix_PlayChannel(channel, chunk, loop || resampled ? -1 : 0) < 0) {
        Mix_UnregisterAllEffects(channel);
        return -1;
    }
    if ((paused_ && !owner.ignoreListenerPause) || owner.paused_) Mix_Pause(channel);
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
    else if (!paused_ || owner.ignoreListenerPause) Mix_Resume(channel);
}

void AudioSystem::SetChannelVolume(int channel, const AudioSource& owner, float volume) {
    if (Holds(channel, owner)) Mix_Volume(channel, MixerVolume(volume));
}

void AudioSystem::SetChannelPan(int channel, const AudioSource& owner, float pan) {
    if (!Holds(channel, owner)) return;
    pan = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    const auto side = [](float level) { return static_cast<Uint8>(std::lround(Clamp01(level) * 255.0f)); };
    Mix_SetPanning(channel, side(1 - pan), side(1 + pan));
}

void AudioSystem::SetChannelRate(int channel, const AudioSource& owner, float rate) {
    if (Holds(channel, owner) && pitchChannels_) (*pitchChannels_)[static_cast<std::size_t>(channel)].rate.store(rate);
}

bool AudioSystem::AttachPitch(int channel, const AudioClip& clip, bool loop, float rate) {
    if (!pitchResampling_ || !pitchChannels_) return false;
    Mix_Chunk* chunk = const_cast<AudioClip&>(clip).Chunk();
    if (!chunk || !chunk->abuf) return false;
    // The channel is idle (halting it removed any earlier effect), so the audio thread does
    // not read this state until the effect is registered.
    PitchChannel& state = (*pitchChannels_)[static_cast<std::size_t>(channel)];
    state.samples = reinterpret_cast<const std::int16_t*>(chunk->abuf);
    state.sampleCount = chunk->alen / sizeof(std::int16_t);
    state.channels = deviceChannels_;
    state.cursor = 0;
    state.rate.store(rate);
    state.loops.store(loop);
    return Mix_RegisterEffect(channel, &AudioSystem::PitchEffect, nullptr, &state) != 0;
}

void AudioSystem::PitchEffect(int /*channel*/, void* stream, int length, void* state) {
    auto& pitch = *static_cast<PitchChannel*>(state);
    const std::span<const std::int16_t> source(pitch.samples, pitch.sampleCount);
    const std::span<std::int16_t> out(static_cast<std::int16_t*>(stream),
                                      static_cast<std::size_t>(length) / sizeof(std::int16_t));
    pitch.cursor = ClipResampler::Render(source, pitch.channels, pitch.cursor, pitch.rate.load(), pitch.loops.load(), out);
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

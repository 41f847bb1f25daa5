/*
 * Plays one main clip plus overlapping one-shots, each as a voice with its own clock and, when one
 * is free, a mixer channel. Starting a voice registers the source with the audio system, whose
 * frame update calls Advance until no voice is left. The clocks decide when a clip ends or wraps,
 * so a voice without a channel runs just as long. Pause state, group and spatial mix are shared by
 * the source's voices.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Math.h"

namespace engine {
namespace {

// Frame times are floats, so thirty steps of 1/60 can sum to a hair below 0.5; a clip this
// close to its end counts as ended.
constexpr double kEndTolerance = 1e-5;
constexpr float kMinPitch = 0.1f;
constexpr float kMaxPitch = 3.0f;

}  // namespace

void AudioSource::Describe(TypeBuilder<AudioSource>& t) {
    t.field("clip", &AudioSource::clip)
        .readonly("isPlaying", &AudioSource::isPlaying)
        .field("volume", &AudioSource::volume)
        .field("pitch", &AudioSource::pitch)
        .property("group", &AudioSource::groupName, &AudioSource::SetGroupName)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("mute", &AudioSource::mute)
        .field("ignoreListenerPause", &AudioSource::ignoreListenerPause)
        .field("spatialBlend", &AudioSource::spatialBlend)
        .field("minDistance", &AudioSource::minDistance)
        .field("maxDistance", &AudioSource::maxDistance)
        .readonly("attenuation", &AudioSource::attenuation)
        .readonly("pan", &AudioSource::pan)
        .readonly("time", &AudioSource::time)
        .method("Play", &AudioSource::Play)
        .method("Stop", &AudioSource::Stop)
        .method("Pause", &AudioSource::Pause)
        .method("UnPause", &AudioSource::UnPause);
}

AudioSource::~AudioSource() {
    // Normally OnDisable has stopped everything; this covers a source torn down without it.
    EndVoice(main_);
    for (Voice& voice : oneShots_) EndVoice(voice);
}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    // Throws when no audio system runs, before the current playback is touched.
    AudioSystem& system = AudioSystem::Get();
    EndVoice(main_);
    // One flag holds the main clip and the one-shots, so playing again also releases held
    // one-shots. It must be cleared before StartVoice, because StartChannel pauses a new channel
    // while the flag is set.
    if (paused_) {
        paused_ = false;
        HoldChannels(false);
    }
    StartVoice(system, main_, clip, loop);
}

void AudioSource::Stop() {
    EndVoice(main_);
    for (Voice& voice : oneShots_) EndVoice(voice);
    oneShots_.clear();
    paused_ = false;
}

void AudioSource::Pause() {
    // With nothing sounding the flag stays clear, so a later one-shot does not start held.
    if (paused_ || (!main_.active && oneShots_.empty())) return;
    paused_ = true;
    HoldChannels(true);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    HoldChannels(false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> oneShot) {
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioSystem& system = AudioSystem::Get();
    Voice voice;
    // On a paused source the one-shot starts held at position 0 and is heard after UnPause.
    StartVoice(system, voice, std::move(oneShot), false);
    oneShots_.push_back(std::move(voice));
}

bool AudioSource::isPlaying() const { return !paused_ && (main_.active || !oneShots_.empty()); }

float AudioSource::EffectiveVolume() const {
    if (mute) return 0.0f;
    const AudioSystem* system = AudioSystem::Current();
    // Volume 0.5 in a group at 0.8 with attenuation 0.75 gives 0.3.
    return Clamp01(volume) * (system ? system->groupVolume(group_) : 1.0f) * spatial_.attenuation;
}

float AudioSource::EffectivePitch() const { return std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f; }

std::string AudioSource::groupName() const { return group_ == AudioGroup::Music ? "Music" : "Effects"; }

void AudioSource::SetGroupName(const std::string& name) {
    if (name == "Effects") group_ = AudioGroup::Effects;
    else if (name == "Music") group_ = AudioGroup::Music;
    else throw std::invalid_argument("unknown audio group \"" + name + "\" (Effects or Music)");
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

void AudioSource::StartVoice(AudioSystem& system, Voice& voice, std::shared_ptr<AudioClip> voiceClip, bool looping) {
    voice.clip = std::move(voiceClip);
    voice.position = 0;
    voice.active = true;
    voice.channelLoops = looping;
    // Must come before StartChannel: EffectiveVolume reads the attenuation set here, and a stale
    // one would be heard until the next frame.
    UpdateSpatial();
    voice.channel = system.StartChannel(*this, *voice.clip, looping, EffectiveVolume(), EffectivePitch());
    if (voice.channel >= 0 && spatialBlend > 0) system.SetChannelPan(voice.channel, *this, spatial_.pan);
    // Tracked even when no channel was free, since the clock still has to run.
    system.Track(*this);
}

void AudioSource::EndVoice(Voice& voice) {
    if (voice.channel >= 0) {
        if (AudioSystem* system = AudioSystem::Current()) system->HaltChannel(voice.channel, *this);
    }
    // Clears the channel number, rewinds to 0 and lets go of the clip, after the channel has been
    // halted.
    voice = Voice{};
}

// Releasing does not override the global pause: PauseChannel resumes a channel only if that pause
// is off or this source ignores it.
void AudioSource::HoldChannels(bool held) {
    AudioSystem* system = AudioSystem::Current();
    if (!system) return;
    if (main_.channel >= 0) system->PauseChannel(main_.channel, *this, held);
    for (const Voice& voice : oneShots_) {
        if (voice.channel >= 0) system->PauseChannel(voice.channel, *this, held);
    }
}

bool AudioSource::Advance(AudioSystem& system, double seconds) {
    if (!paused_) {
        // The current loop flag is passed on each frame, so switching it during playback takes
        // effect at the next clip end.
        if (main_.active) AdvanceVoice(system, main_, loop, seconds);
        for (Voice& voice : oneShots_) AdvanceVoice(system, voice, false, seconds);
        std::erase_if(oneShots_, [](const Voice& voice) { return !voice.active; });
    }
    // Runs while paused too, so volume, pitch and pan changes reach held channels.
    UpdateSpatial();
    const float mixerVolume = EffectiveVolume();
    const float rate = EffectivePitch();
    const bool placed = spatialBlend > 0;
    auto update = [&](const Voice& voice) {
        if (voice.channel < 0) return;
        system.SetChannelVolume(voice.channel, *this, mixerVolume);
        system.SetChannelRate(voice.channel, *this, rate);
        if (placed) system.SetChannelPan(voice.channel, *this, spatial_.pan);
    };
    update(main_);
    for (const Voice& voice : oneShots_) update(voice);
    // A paused source still has its voices and returns true, which keeps it tracked until UnPause.
    return main_.active || !oneShots_.empty();
}

void AudioSource::UpdateSpatial() {
    const AudioListener* listener = spatialBlend > 0 ? AudioListener::Active() : nullptr;
    // Without a listener or an owner on either side, the mix falls back to full volume, centred.
    if (!listener || !OwnerOrNull() || !listener->OwnerOrNull()) {
        spatial_ = {};
        return;
    }
    const Transform& ear = listener->transform();
    spatial_ = MixAt({ear.position(), ear.right()}, transform().position(), spatialBlend, minDistance, maxDistance);
}

void AudioSource::AdvanceVoice(AudioSystem& system, Voice& voice, bool looping, double seconds) {
    const double length = voice.clip ? voice.clip->lengthAsDouble() : 0;
    // Position counts clip seconds, not elapsed ones: half a second at pitch 2 moves it by 1.
    voice.position += seconds * EffectivePitch();
    if (voice.position + kEndTolerance < length) return;
    // A clip of practically no length ends even when looping, which also keeps the division below
    // away from zero.
    if (!looping || length <= kEndTolerance) {
        EndVoice(voice);
        return;
    }
    // A long frame can cover several passes: position 5 in a 2 second clip gives 2 passes and
    // leaves 1. Ending a hair early, at 1.999995, counts as one pass and leaves a tiny negative,
    // hence the clamp to 0.
    const double passes = std::floor((voice.position + kEndTolerance) / length);
    voice.position = std::max(0.0, voice.position - passes * length);
    // A clip started without looping (loop was switched on while it played) has stopped in
    // the mixer; start it again, this time looping.
    if (!voice.channelLoops || voice.channel < 0) {
        // Halting gives the old channel back first; otherwise it would stay owned by this source
        // with no voice pointing at it.
        if (voice.channel >= 0) system.HaltChannel(voice.channel, *this);
        // A voice that had no channel tries again at each wrap, so it becomes audible once one is
        // free.
        voice.channel = system.StartChannel(*this, *voice.clip, true, EffectiveVolume(), EffectivePitch());
        voice.channelLoops = true;
    }
}

}  // namespace engine

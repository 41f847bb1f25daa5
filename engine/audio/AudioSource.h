#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

// Plays a clip. The audio system advances playback by unscaled time, so a headless run knows
// exactly when a clip ends; the mixer only makes it heard. Disabling the source stops it.
class AudioSource : public Component {
public:
    std::shared_ptr<AudioClip> clip;
    float volume = 1;  // 0..1, times the volume of the source's group
    float pitch = 1;   // playback rate: 2 plays an octave up and twice as fast (0.1..3)
    bool loop = false;
    bool playOnAwake = true;  // plays at every OnEnable
    bool mute = false;
    bool ignoreListenerPause = false;  // plays on through the global audio pause
    // World sounds: 0 is heard the same everywhere (interface, music), 1 is placed at the
    // object, panned by its side of the active listener and fading from full volume within
    // minDistance to silence at maxDistance.
    float spatialBlend = 0;
    float minDistance = 4;
    float maxDistance = 60;

    static void Describe(TypeBuilder<AudioSource>& t);
    ~AudioSource() override;

    // Plays the clip from its start (restarting it when playing).
    void Play();
    // Stops the clip and every one-shot; the position goes back to 0.
    void Stop();
    // Holds the clip and one-shots where they are; isPlaying is false until UnPause.
    void Pause();
    // Goes on after Pause.
    void UnPause();
    // Plays another clip once over whatever plays, at this source's volume.
    void PlayOneShot(std::shared_ptr<AudioClip> oneShot);

    // True while the clip or a one-shot sounds (also while the global audio pause holds it).
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const { return static_cast<float>(main_.position); }
    // Returns the volume the mixer gets: volume times its group's volume times the distance
    // attenuation (0 when muted).
    float EffectiveVolume() const;
    // How the active listener hears this source, as of the last audio frame (1 and 0 for a
    // source that is not placed or with no listener).
    float attenuation() const { return spatial_.attenuation; }
    float pan() const { return spatial_.pan; }
    // Returns the playback rate the clip runs at (pitch clamped to 0.1..3; 1 when not finite).
    float EffectivePitch() const;
    // The mixing group whose volume applies: "Effects" (the default) or "Music".
    AudioGroup group() const { return group_; }
    void SetGroup(AudioGroup group) { group_ = group; }
    std::string groupName() const;
    // Sets the group by name; throws std::invalid_argument for another name.
    void SetGroupName(const std::string& name);

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;

    struct Voice {
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        int channel = -1;  // -1: tracked without sound
        bool channelLoops = false;
        bool active = false;
    };

    void StartVoice(AudioSystem& system, Voice& voice, std::shared_ptr<AudioClip> voiceClip, bool looping);
    void EndVoice(Voice& voice);
    // Advances playback by `seconds`; returns false once nothing sounds any more.
    bool Advance(AudioSystem& system, double seconds);
    void AdvanceVoice(AudioSystem& system, Voice& voice, bool looping, double seconds);
    void HoldChannels(bool held);
    // Places the source for the active listener (attenuation and pan).
    void UpdateSpatial();

    Voice main_;
    std::vector<Voice> oneShots_;
    bool paused_ = false;
    AudioGroup group_ = AudioGroup::Effects;
    SpatialMix spatial_;
};

}  // namespace engine

/*
 * Turns a loss of window focus into a pause of the running level and of the audio system.
 * heldSound remembers that this component paused the sound, so a return of focus undoes just its
 * own hold.
 */
#include "game/level/FocusPause.h"

#include "engine/audio/AudioSystem.h"
#include "game/core/Manager.h"
#include "game/level/PG03GamePlay.h"

namespace game {

void FocusPause::Describe(engine::TypeBuilder<FocusPause>& t) { t.readonly("heldSound", &FocusPause::soundHeld); }

void FocusPause::OnApplicationFocus(bool hasFocus) {
    if (hasFocus) {
        if (!heldSound) return;
        heldSound = false;
        engine::AudioSystem::Get().SetPaused(false);
        return;
    }
    PG03GamePlay* play = PG03GamePlay::gamePlayScript.Get();
    const Manager& flags = Manager::Instance();
    if (!play || !play->levelStarted || flags.levelComplete || flags.gameOver) return;
    play->Pause();  // does nothing when the player has paused already
    engine::AudioSystem::Get().SetPaused(true);
    heldSound = true;
}

}  // namespace game

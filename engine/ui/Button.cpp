/*
 * Turns a pointer click, or a direct call of Press, into an optional sound and the onClick event.
 * One clip, held in a function-local static, serves all buttons.
 */
#include "engine/ui/Button.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"

namespace engine {
namespace {

std::shared_ptr<AudioClip>& ClickClip() {
    static std::shared_ptr<AudioClip> clip;
    return clip;
}

// Interface clicks sit under the other effects.
constexpr float kClickVolume = 0.6f;

}  // namespace

void Button::Describe(TypeBuilder<Button>& t) { t.base<Selectable>().field("onClick", &Button::onClick); }

void Button::Press() {
    // Checked ahead of the sound, so a button that may not be used stays silent as well.
    if (!MayInteract()) return;
    if (ClickClip()) AudioSystem::Get().PlayOneShot(ClickClip(), kClickVolume, AudioGroup::Effects);
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& /*event*/) { Press(); }

void Button::SetClickSound(std::shared_ptr<AudioClip> clip) { ClickClip() = std::move(clip); }

const std::shared_ptr<AudioClip>& Button::clickSound() { return ClickClip(); }

}  // namespace engine

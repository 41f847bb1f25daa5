#include "game/rewards/CounterChime.h"

#include <charconv>
#include <string>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"

namespace game {

void CounterChime::Describe(engine::TypeBuilder<CounterChime>& t) {
    t.field("clip", &CounterChime::clip)
        .field("interval", &CounterChime::interval)
        .field("volume", &CounterChime::volume)
        .readonly("chimes", &CounterChime::chimes);
}

bool CounterChime::ReadAmount(long long& amount) const {
    const engine::Text* label = GetComponent<engine::Text>();
    if (!label || label->text.empty()) return false;
    const std::string& text = label->text;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, amount);
    return error == std::errc() && stop == end;
}

void CounterChime::Update() {
    sinceChime_ += engine::Time::deltaTime();
    long long amount = 0;
    if (!ReadAmount(amount)) return;
    // The first number seen, a count down or no change is taken as it is.
    if (!known_ || amount <= shown_) {
        shown_ = amount;
        known_ = true;
        return;
    }
    // A rise within the interval waits, so it is still heard when the interval is up.
    if (sinceChime_ < interval) return;
    shown_ = amount;
    sinceChime_ = 0;
    ++chimes_;
    if (engine::AudioSystem* audio = engine::AudioSystem::Current(); audio && clip) audio->PlayOneShot(clip, volume);
}

}  // namespace game

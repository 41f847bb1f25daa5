#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"

namespace game {

// The first time level 1 is played, a strip of short hints shows the controls one after
// another (gas, brake, steering, camera, back to the start) and then where the bay is; its
// button steps on, and on the last hint closes the strip for good ("HintsSeen" = 1). The
// strip takes no taps but its button's, so it never stands between the player and the
// controls, and it goes when the level is decided.
class FirstLevelHints : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> panel;  // authored: the strip, hidden until it is needed
    engine::Ref<engine::Text> text;         // authored: the hint shown
    engine::Ref<engine::Text> buttonLabel;  // authored: NEXT, then GOT IT
    float secondsEach = 6.0f;               // a hint steps on by itself after this long

    static constexpr int kHintCount = 6;
    // The hint `index` (0 to kHintCount - 1).
    static const char* Hint(int index);

    static void Describe(engine::TypeBuilder<FirstLevelHints>& t);

    // Steps to the next hint; on the last one it closes the strip for good.
    void Next();
    // Closes the strip for good.
    void Dismiss();
    int hint() const { return hint_; }

    void Update() override;

private:
    bool Wanted() const;
    void ShowHint(int index);
    void Close();

    int hint_ = -1;  // the hint shown; -1 while the strip is hidden
    float shownFor_ = 0;
};

}  // namespace game

/*
 * Types the saved level's briefing into a label one character at a time while a typing sound
 * plays. Start turns the level number into the index n and launches Typing, which waits, checks n
 * and then appends. Briefing hands out the same sentences by level number without typing.
 */
#include "game/level/TextReading.h"

#include <climits>

#include "engine/audio/AudioSource.h"
#include "engine/core/Errors.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "game/level/LevelSupport.h"

namespace game {
namespace {

constexpr float kFirstWait = 1.0f;
constexpr float kCharacterWait = 0.07f;
constexpr const char* kTypingSound = "TypingSound";

const std::array<std::string, 10>& Briefings() {
    static const std::array<std::string, 10> briefings{
        "Drive carefully and load car into the lifter.Drive on your Side. Watch for traffic Cars don't drive harsh",
        "Use The Lifter by sliding green button up/down. Rotate lifter machine to move car to green box.",
        "Drive carefully and load car into the lifter.Drive on your Side. Watch for traffic Cars don't drive harsh",
        "Use The Lifter by sliding green button up/down. Rotate lifter machine to move car to green box.",
        "Take lifter truck to other destination.",
        "Unload Car from lifter",
        "Unload Car from lifter",
        "Unload Car and load into the truck.",
        "Drive truck to the destination.",
        "Unload Car from the truck.",
    };
    return briefings;
}

}  // namespace

TextReading::TextReading() : text(Briefings()) {}

void TextReading::Describe(engine::TypeBuilder<TextReading>& t) {
    t.field("thisText", &TextReading::thisText)
        .readonly("text", &TextReading::texts)
        .field("n", &TextReading::n)
        .method("Typing", &TextReading::Typing);
}

const std::string& TextReading::Briefing(int level) {
    // Levels count from 1, so level 10 reads index 9; the range check comes before the cast, which
    // would turn a negative index into a huge one.
    if (level < 1 || level > 10) throw engine::MissingReference("no briefing for level " + std::to_string(level));
    return Briefings()[static_cast<std::size_t>(level - 1)];
}

std::vector<std::string> TextReading::texts() const { return {text.begin(), text.end()}; }

void TextReading::Start() {
    const int level = engine::Prefs::GetInt(keys::kCurrentLevel);
    // The lowest saved value stays out of range instead of wrapping round.
    n = level == INT_MIN ? INT_MIN : level - 1;
    StartCoroutine(Typing());
}

engine::Routine TextReading::Typing() {
    co_await engine::WaitForSeconds{kFirstWait};
    // A level without a sentence ends the routine here with its error line.
    if (n < 0 || n >= static_cast<int>(text.size())) {
        throw engine::MissingReference("no briefing for level " + std::to_string(static_cast<long long>(n) + 1));
    }
    // The coroutine keeps its own copy, so a change to n during the waits cannot switch sentences
    // halfway.
    const std::string sentence = text[static_cast<std::size_t>(n)];
    level::PlaySceneAudio(kTypingSound);
    // With a wait before each character, the 22 characters of "Unload Car from lifter" need about
    // 22 * 0.07 = 1.54 s after the first wait.
    for (char character : sentence) {
        co_await engine::WaitForSeconds{kCharacterWait};
        // Appends without clearing, so text already in the label stays in front.
        thisText->text += character;
    }
    level::StopSceneAudio(kTypingSound);
}

}  // namespace game

/*
 * Counts the tries left and spaces out how they are taken. OnSpin closes the `once` gate and
 * schedules TakeTry, which reopens the gate and lowers the count, while Start and ResetTries set
 * the count back to IntialTries.
 */
#include "game/rewards/TryManager.h"

#include "engine/core/Scene.h"
#include "game/services/CustomAnalytics.h"

namespace game {

void TryManager::Describe(engine::TypeBuilder<TryManager>& t) {
    t.field("Tries", &TryManager::Tries)
        .field("IntialTries", &TryManager::IntialTries)
        .field("once", &TryManager::once)
        .method("OnSpin", &TryManager::OnSpin)
        .method("ResetTries", &TryManager::ResetTries)
        .method("TakeTry", &TryManager::TakeTry);
}

void TryManager::Start() {
    once = true;
    Tries = IntialTries;
}

void TryManager::OnSpin() {
    if (!once) return;
    once = false;
    // The method is named by text, so renaming TakeTry means changing this string too.
    Invoke("TakeTry", kTakeDelay);
}

void TryManager::TakeTry() {
    once = true;
    --Tries;
}

void TryManager::ResetTries() {
    Tries = IntialTries;
    CustomAnalytics::logLevelStarted("Spin", "GetFreeTurn");
}

TryManager& TryManager::Require() {
    TryManager* tries = engine::FindObjectOfType<TryManager>();
    if (tries == nullptr) throw engine::MissingReference("the scene has no TryManager");
    return *tries;
}

}  // namespace game

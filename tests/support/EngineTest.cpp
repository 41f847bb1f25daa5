/*
 * Runs the life of an engine under test: quiet logs and a fixture asset root first, then the
 * engine, then a leak check once it is gone. The object count taken in StartEngine is the baseline
 * that TearDown compares with, so a suite has to call StartEngine after SetUp.
 */
#include "support/EngineTest.h"

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"

namespace testsupport {

void EngineTest::SetUp() {
    engine::Log::SetStderr(false);
    listener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
        if (level == engine::LogLevel::Error) errors_.emplace_back(text);
    });
    previousAssetRoot_ = engine::Assets::Root();
    engine::Assets::SetRoot(std::string(ZELVORA_TEST_FIXTURES) + "/" + fixtures_);
}

void EngineTest::StartEngine() {
    liveObjectsBefore_ = engine::ObjectTable::LiveCount();
    CreateEngine();
}

void EngineTest::CreateEngine() {
    engine_ = std::make_unique<engine::Engine>();
    engine::SystemStartup startup;
    // Opening even the dummy sound device costs about 50 ms an engine; the engine suites run
    // silent, and one that plays sound puts an AudioSystem back in its AddSystems.
    startup.Leave(engine::SystemSlot::Audio);
    // Runs after the audio slot is given up, so a suite can fill it again.
    AddSystems(startup);
    engine::StartSystems(*engine_, std::move(startup));
}

void EngineTest::TearDown() {
    // The engine must be gone before counting, or its live scene objects would look like leaks.
    engine_.reset();
    EXPECT_EQ(engine::ObjectTable::LiveCount(), liveObjectsBefore_) << "engine objects outlived their engine";
    engine::Assets::SetRoot(previousAssetRoot_);
    engine::Log::RemoveListener(listener_);
    engine::Log::SetStderr(true);
}

void EngineTest::RestartEngine() {
    // Destroying the old engine first keeps two from existing at once, which assigning over it
    // would not. The baseline count stays, so leaks from either engine show.
    engine_.reset();
    CreateEngine();
}

void EngineTest::RunFrames(int count, double dt) {
    for (int i = 0; i < count; ++i) engine_->Frame(dt);
}

engine::GameObject& EngineTest::Object(std::string_view path) const {
    engine::GameObject* found = engine::FindByPathInLoadedScenes(path);
    if (!found) throw engine::MissingReference("test: no object at " + std::string(path));
    return *found;
}

}  // namespace testsupport

#pragma once
// The base of the in-process game fixtures: every log line captured as "<level> <text>",
// preferences in memory, a data folder of the test's own, the service stand-ins reset, the asset
// root put back afterwards, and the
// frame, lookup and call helpers the suites share. A fixture adds its types, systems and scenes:
// its SetUp calls EngineFixture::SetUp() first and then CreateEngine(); what it must undo once
// the engine is gone goes into AfterEngine().

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/GameSystems.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/startup/SystemStartup.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"

namespace testsupport {

class EngineFixture : public ::testing::Test {
protected:
    // `tag` names the data folder: <temp>/zelvora-<tag>-<pid>.
    explicit EngineFixture(std::string tag) : tag_(std::move(tag)) {}

    void SetUp() override {
        engine::Log::SetStderr(false);
        listener_ = engine::Log::AddListener([this](engine::LogLevel level, std::string_view text) {
            lines.push_back(std::string(engine::Log::LevelName(level)) + " " + std::string(text));
        });
        OpenStore(":memory:");
        folder_ = std::filesystem::temp_directory_path() / ("zelvora-" + tag_ + "-" + std::to_string(::getpid()));
        wasHeadless_ = engine::Platform::Headless();
        engine::Platform::Configure(true, folder_.string());
        previousAssetRoot_ = engine::Assets::Root();
        sdk::Ads::Reset();
        sdk::Analytics::SetFailing(false);
    }

    void TearDown() override {
        if (engine_) engine::Time::SetTimeScale(1);  // a test may have ended its engine itself
        engine_.reset();
        AfterEngine();
        sdk::Ads::Reset();
        sdk::Analytics::SetFailing(false);
        engine::Prefs::Install(nullptr);
        store_.reset();
        engine::Assets::SetRoot(previousAssetRoot_);
        engine::Platform::Configure(wasHeadless_, "");
        std::filesystem::remove_all(folder_);
        engine::Log::RemoveListener(listener_);
        engine::Log::SetStderr(true);
    }

    // Creates `engine_` with the systems the game runs with.
    void CreateEngine() {
        engine_ = std::make_unique<engine::Engine>();
        engine::SystemStartup startup;
        app::AddGameSystems(startup, *engine_);
        engine::StartSystems(*engine_, std::move(startup));
    }

    // Class-wide state a fixture resets once its engine is destroyed.
    virtual void AfterEngine() {}

    // Installs a preference store opened from `path` (":memory:" for none on disk).
    void OpenStore(const std::string& path) {
        engine::Prefs::Install(nullptr);
        store_ = engine::PreferenceStore::Open(path);
        engine::Prefs::Install(store_.get());
    }

    const std::filesystem::path& DataFolder() const { return folder_; }

    // Runs frames of `dt` seconds.
    void RunFrames(int count, double dt = 1.0 / 60.0) {
        for (int i = 0; i < count; ++i) engine_->Frame(dt);
    }
    // Runs whole frames of `dt` until `seconds` more of unscaled time have passed.
    void RunSeconds(double seconds, double dt = 1.0 / 60.0) {
        const double end = engine_->time().unscaledTime + seconds - 1e-9;
        while (engine_->time().unscaledTime < end) engine_->Frame(dt);
    }
    // Runs frames until `done` holds (checked before each frame) or `maxSeconds` have passed;
    // returns whether it holds.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 30) {
        const double end = engine_->time().unscaledTime + maxSeconds;
        while (!done()) {
            if (engine_->time().unscaledTime >= end) return false;
            engine_->Frame(1.0 / 60.0);
        }
        return true;
    }

    static engine::GameObject& Object(const std::string& path) {
        engine::GameObject* object = engine::FindByPathInLoadedScenes(path);
        if (!object) throw std::runtime_error("no object " + path);
        return *object;
    }
    static bool Active(const std::string& path) { return Object(path).activeSelf(); }
    template <class T>
    static T& Component(const std::string& path) {
        T* component = Object(path).GetComponent<T>();
        if (!component) throw std::runtime_error("no component on " + path);
        return *component;
    }

    // Calls a registered method by name, as a bound button would: failures are logged.
    static void Call(engine::Component& component, const char* method, engine::Json arg = nullptr) {
        const engine::MethodInfo* info = component.Type().FindMethod(method);
        ASSERT_NE(info, nullptr) << method;
        engine::Engine::Guard(&component, method, [&] {
            engine::RuntimeLoadContext context;
            info->call(component, arg, context);
        });
    }

    std::string ActiveSceneName() const {
        engine::Scene* scene = engine_->scenes().ActiveScene();
        return scene ? scene->name() : "";
    }

    // Lines that start with `prefix`, in order.
    std::vector<std::string> Lines(const std::string& prefix) const {
        std::vector<std::string> found;
        for (const std::string& line : lines) {
            if (line.rfind(prefix, 0) == 0) found.push_back(line);
        }
        return found;
    }
    long Count(const std::string& line) const { return std::count(lines.begin(), lines.end(), line); }
    bool Logged(const std::string& line) const { return Count(line) > 0; }
    bool LoggedStarting(const std::string& prefix) const { return !Lines(prefix).empty(); }

    std::vector<std::string> lines;
    std::unique_ptr<engine::Engine> engine_;

private:
    std::string tag_;
    std::unique_ptr<engine::PreferenceStore> store_;
    std::filesystem::path folder_;
    std::string previousAssetRoot_;
    int listener_ = 0;
    bool wasHeadless_ = true;
};

}  // namespace testsupport

/*
 * Sets up a process for fuzzing and runs the game without a display or sound device. StartOnce
 * must come first, since it creates the temporary folder and registers the types; each
 * HeadlessGame then resets the shared static state, builds an engine and advances it in fixed
 * steps. The fixed seed, clock and time zone make runs repeatable.
 */
#include "FuzzSupport.h"

#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/AllTypes.h"
#include "app/BuildTable.h"
#include "app/GameSystems.h"
#include "app/Presentation.h"
#include "engine/core/Engine.h"
#include "engine/core/EngineSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/ControlBindings.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/startup/SystemStartup.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"
#include "sdk/push/Push.h"

namespace fuzzsupport {
namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
constexpr std::uint64_t kSeed = 20261223;
const engine::LocalDateTime kClockStart{2026, 12, 23, 10, 0, 0};

std::string& TempStorage() {
    // First used in StartOnce before the exit handler is registered, so the string is destroyed
    // after that handler has read it.
    static std::string folder;
    return folder;
}

void RemoveTempFolder() {
    std::error_code ignored;
    if (!TempStorage().empty()) std::filesystem::remove_all(TempStorage(), ignored);
}

}  // namespace

void StartOnce() {
    static bool started = false;
    if (started) return;
    started = true;
    // The same zone for every run: stamps and clocks then read the same everywhere.
    setenv("TZ", "UTC", 1);
    tzset();
    // The driver names must be in the environment before SDL starts.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // The trailing slash lets file names be appended directly.
    TempStorage() = (std::filesystem::temp_directory_path() / ("zelvora-fuzz-" + std::to_string(::getpid()))).string() + "/";
    std::filesystem::create_directories(TempStorage());
    std::atexit(RemoveTempFolder);
    engine::Log::SetStderr(false);
    if (SDL_Init(SDL_INIT_EVENTS) != 0) Fail(std::string("SDL could not start: ") + SDL_GetError());
    engine::Platform::Configure(true, TempStorage() + "data");
    app::RegisterAllTypes(engine::TypeRegistry::Get());
}

const std::string& TempFolder() { return TempStorage(); }

std::string_view Text(const std::uint8_t* data, std::size_t size) {
    // The view does not copy, so the data must outlive it. With size 0 the pointer is not used.
    return size == 0 ? std::string_view() : std::string_view(reinterpret_cast<const char*>(data), size);
}

std::string WriteTemp(const std::string& name, std::string_view text) {
    std::string path = TempFolder() + name;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    if (!out) Fail("cannot write " + path);
    return path;
}

void Fail(const std::string& what) {
    std::fprintf(stderr, "fuzz: %s\n", what.c_str());
    std::fflush(stderr);
    // Abort makes a fuzzer see a crash. It skips exit handlers, so the temporary folder stays
    // behind.
    std::abort();
}

HeadlessGame::HeadlessGame(std::unique_ptr<engine::EngineSystem> inputSource) {
    engine::Platform::SetClockStart(kClockStart);
    engine::Random::Seed(kSeed);
    engine::Input::Reset();
    sdk::Ads::Reset();
    sdk::Push::Reset();
    sdk::Analytics::SetFailing(false);
    store_ = engine::PreferenceStore::Open(":memory:");
    engine::Prefs::Install(store_.get());
    // Counted before the engine exists, as the baseline for the leak check in the destructor.
    liveObjectsBefore_ = engine::ObjectTable::LiveCount();
    engine_ = std::make_unique<engine::Engine>(engine::Engine::Options{true});
    engine_->scenes().SetBuildTable(app::GameBuildTable());
    // The game's own start-up, with the fuzzed input played first.
    engine::SystemStartup startup;
    // A null source is allowed and leaves the input feed out.
    if (inputSource) startup.Add(engine::SystemSlot::InputFeed, std::move(inputSource));
    startup.Add(engine::SystemSlot::Bindings, std::make_unique<engine::ControlBindings>(app::GameControlBindings()));
    app::AddGameSystems(startup, *engine_);
    engine::StartSystems(*engine_, std::move(startup));
}

HeadlessGame::~HeadlessGame() {
    // The engine goes first, while the preferences are still installed; they are then uninstalled
    // before their store is freed. The count is compared last, when the engine's objects should be
    // gone.
    engine_.reset();
    engine::Prefs::Install(nullptr);
    store_.reset();
    if (engine::ObjectTable::LiveCount() != liveObjectsBefore_) Fail("engine objects outlived their engine");
}

bool HeadlessGame::LoadSceneFile(const std::string& path) { return engine_->scenes().LoadFileNow(path); }

void HeadlessGame::RunFrames(int count) {
    for (int i = 0; i < count; ++i) {
        // Clock and engine advance by the same step, so 60 frames are one second for both.
        engine::Platform::AdvanceClock(kFrameSeconds);
        engine::Input::BeginFrame();
        engine_->Frame(kFrameSeconds);
    }
}

}  // namespace fuzzsupport

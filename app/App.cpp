#include "app/App.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>

#include "app/AllTypes.h"
#include "app/Autoplay.h"
#include "app/BuildTable.h"
#include "app/FrameBench.h"
#include "app/GameSystems.h"
#include "app/GraphicsQualityChoice.h"
#include "app/InputScript.h"
#include "app/Options.h"
#include "app/Presentation.h"
#include "app/QuitSignals.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Asset.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneDocuments.h"
#include "engine/core/StateDump.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/ControlBindings.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiNavigation.h"
#include "engine/platform/DriverPreload.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RunLogs.h"
#include "engine/platform/WindowSystem.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/Prefs.h"
#include "engine/render/ModelPreload.h"
#include "engine/render/RenderSystem.h"
#include "engine/startup/SystemStartup.h"
#include "game/GameNavigation.h"
#include "game/core/UiScaleSetting.h"
#include "game/settings/Settings.h"
#include "sdk/push/Push.h"

namespace app {
namespace {

constexpr int kExitBadUsage = 2;
constexpr double kTimeEpsilon = 1e-9;

// Gives every button press its click; a missing clip leaves presses silent with one error line.
void LoadInterfaceSounds() {
    const std::string name = "sounds/effects/Click.wav";
    try {
        auto clip = engine::AudioClip::LoadAsset(engine::Assets::Resolve(name));
        clip->SetAssetName(name);  // as a scene names it, the same on every machine
        engine::Button::SetClickSound(std::move(clip));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("button clicks are silent: ") + e.what());
    }
}

int UsageError(const std::string& message) {
    std::fprintf(stderr, "zelvora: %s\n", message.c_str());
    return kExitBadUsage;
}

// The first scene: a build position, a name or alias from the build table, or a scene file.
struct FirstScene {
    int buildIndex = -1;
    std::string file;
    std::string error;
};

FirstScene ResolveFirstScene(const std::string& requested, const engine::SceneManager& scenes) {
    FirstScene first;
    if (requested.empty()) {
        first.buildIndex = 0;
        return first;
    }
    bool digits = requested.find_first_not_of("0123456789") == std::string::npos;
    if (digits) {
        first.buildIndex = requested.size() < 6 ? std::stoi(requested) : -1;
        if (first.buildIndex < 0 || first.buildIndex >= static_cast<int>(scenes.BuildTable().size())) {
            first.error = "unknown scene: there is no scene at build position " + requested;
        }
        return first;
    }
    if (requested.find('/') != std::string::npos || requested.ends_with(".json")) {
        if (!std::filesystem::is_regular_file(requested)) first.error = "unknown scene: no scene file " + requested;
        first.file = requested;
        return first;
    }
    first.buildIndex = scenes.BuildIndexOf(requested);
    if (first.buildIndex < 0) first.error = "unknown scene \"" + requested + "\"";
    return first;
}

// The desktop knows the game by these: the window class the desktop entry's StartupWMClass
// names, the Wayland application id the entry's file is named after, and the icon.
constexpr const char* kWindowClass = "zelvora";
constexpr const char* kApplicationId = "io.github.zelvora.zelvora";
constexpr const char* kWindowIcon = "icons/hicolor/256x256/apps/io.github.zelvora.zelvora.png";
constexpr int kRunLogsKept = 5;

// A windowed run started without --log-file keeps its log where the player can find it
// ($XDG_STATE_HOME/zelvora). Headless runs (tests, the demo driver) keep none, so that they
// leave nothing behind. Not keeping one is no reason to stop the game.
void OpenRunLog() {
    std::optional<std::filesystem::path> folder = engine::RunLogs::StateFolder("zelvora");
    if (!folder) return;
    std::string reason;
    std::optional<std::filesystem::path> path = engine::RunLogs::Rotate(*folder, "zelvora", kRunLogsKept, reason);
    if (!path) {
        std::fprintf(stderr, "zelvora: no log of this run is kept: %s\n", reason.c_str());
    } else if (!engine::Log::OpenFile(path->string())) {
        std::fprintf(stderr, "zelvora: no log of this run is kept: cannot write %s\n", path->c_str());
    }
}

void PrintPrefs() {
    for (const engine::PreferenceStore::Entry& entry : engine::Prefs::Store().All()) {
        if (entry.isText) std::printf("%s text %s\n", entry.key.c_str(), entry.textValue.c_str());
        else std::printf("%s int %d\n", entry.key.c_str(), entry.intValue);
    }
    std::fflush(stdout);
}

// Everything that lives for one run, in the order it must be torn down (last first).
class Run {
public:
    explicit Run(const Options& options) : options_(options) {}
    ~Run() {
        if (untilLogListener_) engine::Log::RemoveListener(untilLogListener_);
        engine::Prefs::Install(nullptr);
        engine::Log::CloseFile();
    }

    int Execute() {
        if (int code = Prepare(); code != 0) return code;
        engine::Engine engine(engine::Engine::Options{options_.headless});
        if (int code = StartEngine(engine); code != 0) return code;
        int exitCode = Loop(engine);
        if (!options_.dumpPath.empty()) engine::StateDump::WriteFile(options_.dumpPath);
        if (options_.printPrefs) PrintPrefs();
        // The process ends with this run: its audio need not wait for SDL's threads to stop.
        if (engine::AudioSystem* audio = engine::AudioSystem::Current()) audio->LeaveToProcessExit();
        // Nor need its window wait for the driver to take the GL context apart.
        if (window_) window_->LeaveToProcessExit();
        return exitCode;
    }

private:
    bool DrawsFrames() const { return !options_.headless || !options_.screenshots.empty() || options_.benchFrames; }

    int Prepare() {
        // A run that draws has the GL driver loaded while it opens the store and registers types.
        if (DrawsFrames()) driver_.emplace();
        if (options_.headless) {
            // A headless run never touches the desktop: dummy video and a silent audio device.
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
        }
        if (!options_.logFile.empty() && !engine::Log::OpenFile(options_.logFile)) {
            return UsageError("cannot write the log file " + options_.logFile);
        }
        if (options_.logFile.empty() && !options_.headless) OpenRunLog();
        if (!options_.untilLog.empty()) {
            untilLogListener_ = engine::Log::AddListener([this](engine::LogLevel, std::string_view text) {
                for (const std::string& wanted : options_.untilLog) {
                    if (text.find(wanted) != std::string_view::npos) untilLogSeen_ = true;
                }
            });
        }
        // SIGTERM and SIGINT are ours (QuitSignals), headless or windowed alike.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        if (SDL_Init(SDL_INIT_EVENTS) != 0) return UsageError(std::string("SDL could not start: ") + SDL_GetError());
        engine::Platform::Configure(options_.headless, options_.dataFolder);
        if (options_.clock) engine::Platform::SetClockStart(*options_.clock);
        engine::Random::Seed(options_.seed ? *options_.seed
                                           : static_cast<std::uint64_t>(engine::Platform::NowUnixNanoseconds()));
        std::string prefsPath = options_.prefsPath.empty() ? engine::Platform::DataFolder() + "prefs.sqlite" : options_.prefsPath;
        try {
            store_ = engine::PreferenceStore::Open(prefsPath);
        } catch (const std::exception& e) {
            return UsageError(e.what());
        }
        engine::Prefs::Install(store_.get());
        for (const auto& [key, value] : options_.setInts) engine::Prefs::SetInt(key, value);
        for (const auto& [key, value] : options_.setTexts) engine::Prefs::SetString(key, value);
        app::RegisterAllTypes(engine::TypeRegistry::Get());
        if (!options_.inputPath.empty()) {
            ScriptParse script = LoadInputScript(options_.inputPath);
            if (!script.error.empty()) return UsageError(script.error);
            script_ = std::move(script.events);
        }
        if (!options_.pushPath.empty()) {
            std::string error;
            push_ = sdk::Push::LoadMessageFile(options_.pushPath, error);
            if (!push_) return UsageError(error);
        }
        return 0;
    }

    int StartEngine(engine::Engine& engine) {
        engine.scenes().SetBuildTable(GameBuildTable());
        FirstScene first = ResolveFirstScene(options_.scene, engine.scenes());
        if (!first.error.empty()) return UsageError(first.error);
        // A run that draws reads the first scene's models while its GL context is made.
        std::unique_ptr<engine::ModelPreload> preload;
        if (DrawsFrames()) {
            preload = std::make_unique<engine::ModelPreload>(
                first.file.empty() ? engine::Assets::Resolve(engine.scenes().BuildTable()[first.buildIndex].file)
                                   : first.file);
        }
        using engine::SystemSlot;
        engine::SystemStartup startup;
        // The layout of the first frames follows the drawable asked for; a window reports its
        // real one (high-DPI, resized) every frame.
        engine::CanvasScaler::SetDrawableSize(options_.windowWidth, options_.windowHeight);
        game::UiScaleSetting::Apply();
        if (!options_.inputPath.empty()) player_ = &startup.Add(SystemSlot::InputFeed, std::make_unique<InputPlayer>(script_));
        engine::WindowSystem*& window = window_;
        // The player's full-screen setting, or --fullscreen for this run.
        const bool fullScreen = options_.fullscreen || game::Settings::Read(game::Settings::kFullScreen) != 0;
        engine::Platform::NoteFullScreen(fullScreen);
        if (driver_) driver_->Finish();
        if (!options_.headless) {
            // SDL reads these from the environment; a value the player set stays.
            setenv("SDL_VIDEO_X11_WMCLASS", kWindowClass, 0);
            setenv("SDL_VIDEO_WAYLAND_WMCLASS", kApplicationId, 0);
            try {
                window = &startup.Add(SystemSlot::Window, std::make_unique<engine::WindowSystem>(
                                                              options_.windowWidth, options_.windowHeight, fullScreen));
                window->SetIcon(engine::Assets::Resolve(kWindowIcon));
            } catch (const std::exception& e) {
                return UsageError(std::string(e.what()) + " (run with --headless where there is no display)");
            }
        }
        // The menu navigation reads the keys before the bindings, so a key it acts on is not also
        // a binding's (Escape closing the pause panel must not pause again).
        startup.Add(SystemSlot::Pointer, std::make_unique<engine::UiNavigation>(game::GameNavigation()));
        startup.Add(SystemSlot::Bindings, std::make_unique<engine::ControlBindings>(GameControlBindings()));
        // Frames are drawn only when someone looks at them: a window, screenshots or a bench.
        try {
            if (window) render_ = &startup.Add(SystemSlot::Drawing, std::make_unique<engine::RenderSystem>(*window));
            else if (!options_.screenshots.empty() || options_.benchFrames) {
                render_ = &startup.Add(SystemSlot::Drawing,
                                       engine::RenderSystem::CreateOffscreen(options_.windowWidth, options_.windowHeight));
            }
        } catch (const std::exception& e) {
            return UsageError(std::string("cannot draw frames: ") + e.what());
        }
        AddGameSystems(startup, engine);
        engine::StartSystems(engine, std::move(startup));
        if (render_) {
            const GraphicsQualityChoice quality = GraphicsQualityChoice::Make(options_.quality, render_->RendererName());
            quality.Apply();
            engine::Log::Info(quality.LogLine());
            render_->SetMeasureDriver(options_.benchFrames.has_value());
            ShowAdPlaceholders();
        }
        LoadInterfaceSounds();
        if (push_) sdk::Push::Queue(*push_);
        if (preload) preload->Finish();
        bool loaded = first.file.empty() ? engine.scenes().LoadNow(first.buildIndex) : engine.scenes().LoadFileNow(first.file);
        engine::SceneDocuments::Clear();  // what the read-ahead parsed and the load did not take
        if (!loaded) return UsageError("the first scene could not be loaded (see the error lines above)");
        if (!options_.autoplayLevels.empty()) {
            autoplay_ = std::make_unique<Autoplay>(options_.autoplayLevels);
            std::string error = autoplay_->LoadRoutes(engine::Assets::Resolve("prefabs/world/Routes.json"));
            if (!error.empty()) return UsageError(error);
        }
        return 0;
    }

    bool ShouldStop(const engine::Engine& engine, long frames, double unscaledTime) const {
        if (engine.QuitRequested() || untilLogSeen_) return true;
        if (int signal = QuitSignals::Requested()) {
            engine::Log::Info(std::string("quit on signal ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
            return true;
        }
        if (autoplay_ && autoplay_->Finished()) return true;
        if (options_.frames && frames >= *options_.frames) return true;
        if (options_.seconds && unscaledTime + kTimeEpsilon >= *options_.seconds) return true;
        return false;
    }

    int Loop(engine::Engine& engine) {
        std::set<std::size_t> dumpsWritten;
        std::set<std::size_t> screenshotsWritten;
        long frames = 0;
        auto last = std::chrono::steady_clock::now();
        if (options_.frames && *options_.frames == 0) return 0;
        while (true) {
            double dt = options_.dt;
            if (!options_.headless) {
                auto now = std::chrono::steady_clock::now();
                dt = std::chrono::duration<double>(now - last).count();
                last = now;
                if (frames == 0) dt = 1.0 / 60.0;
            }
            engine::Platform::AdvanceClock(dt);
            engine::Input::BeginFrame();
            if (autoplay_) autoplay_->BeforeFrame(engine);
            auto frameStart = std::chrono::steady_clock::now();
            engine.Frame(dt);
            ++frames;
            const double unscaledTime = engine.time().unscaledTime;
            if (options_.benchFrames && render_) {
                bench_.Record(std::chrono::duration<double>(std::chrono::steady_clock::now() - frameStart).count(),
                              render_->lastFrame());
                if (frames >= *options_.benchFrames) {
                    bench_.Print(options_.windowWidth, options_.windowHeight, render_->RendererName());
                    return 0;
                }
            }
            for (std::size_t i = 0; i < options_.screenshots.size(); ++i) {
                if (screenshotsWritten.count(i) || unscaledTime + kTimeEpsilon < options_.screenshots[i].first) continue;
                if (render_) render_->SaveScreenshot(options_.screenshots[i].second);
                screenshotsWritten.insert(i);
            }
            for (std::size_t i = 0; i < options_.dumpAt.size(); ++i) {
                if (dumpsWritten.count(i) || unscaledTime + kTimeEpsilon < options_.dumpAt[i].first) continue;
                engine::StateDump::WriteFile(options_.dumpAt[i].second);
                dumpsWritten.insert(i);
            }
            if (player_ && !player_->Failure().empty()) {
                std::fprintf(stderr, "zelvora: %s\n", player_->Failure().c_str());
                return kExitBadUsage;
            }
            if (ShouldStop(engine, frames, unscaledTime)) return AutoplayExitCode();
        }
    }

    // 0 unless an autoplay run lost or skipped a level.
    int AutoplayExitCode() const {
        if (!autoplay_ || !autoplay_->Finished()) return 0;
        return autoplay_->LevelsWon() == static_cast<int>(options_.autoplayLevels.size()) ? 0 : 1;
    }

    const Options& options_;
    QuitSignals quitSignals_;
    std::optional<engine::DriverPreload> driver_;
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<Autoplay> autoplay_;
    std::vector<InputEvent> script_;
    std::optional<sdk::PushMessage> push_;
    InputPlayer* player_ = nullptr;
    engine::RenderSystem* render_ = nullptr;
    engine::WindowSystem* window_ = nullptr;
    FrameBench bench_;
    int untilLogListener_ = 0;
    bool untilLogSeen_ = false;
};

}  // namespace

int Main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    ParseResult parsed = ParseOptions(args);
    if (!parsed.error.empty()) return UsageError(parsed.error);
    if (parsed.options.showHelp) {
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.showVersion) {
        std::printf("zelvora %s\n", ZELVORA_VERSION);
        return 0;
    }
    int code = Run(parsed.options).Execute();
    // Audio and video left running for the exit are not shut down: that would wait for their
    // threads (the mixer's, the GL driver's).
    Uint32 leftRunning = 0;
    if (engine::AudioSystem::LeftToProcessExit()) leftRunning |= SDL_INIT_AUDIO;
    if (engine::WindowSystem::LeftToProcessExit()) leftRunning |= SDL_INIT_VIDEO;
    if (leftRunning) SDL_QuitSubSystem(SDL_WasInit(0) & ~leftRunning);
    else SDL_Quit();
    return code;
}

}  // namespace app

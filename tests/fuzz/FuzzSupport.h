#pragma once
// What the fuzz targets share: one quiet, headless, deterministic set-up per process (logs off,
// a temporary data folder, the UTC zone, a fixed clock and seed, preferences in memory, every
// component type registered) and a headless game that loads a scene and runs frames the way
// `zelvora --headless` does. Nothing is written outside TempFolder().

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/EngineSystem.h"

namespace engine {
class Engine;
class PreferenceStore;
}  // namespace engine

namespace fuzzsupport {

// Sets everything up once; every target calls it first from LLVMFuzzerInitialize.
void StartOnce();
// This process's own temporary folder, ending in "/".
const std::string& TempFolder();
// The fuzzer's bytes as text.
std::string_view Text(const std::uint8_t* data, std::size_t size);
// Writes `text` to `name` in TempFolder() and returns the file's path.
std::string WriteTemp(const std::string& name, std::string_view text);
// Stops the process with a message: a broken promise of the code under test.
[[noreturn]] void Fail(const std::string& what);

// A fresh headless engine with the systems of a headless run, a clean preference store and
// the service stand-ins reset; on destruction it checks that every engine object was freed.
class HeadlessGame {
public:
    // `inputSource`, when given, is added before the UI event system, as the harness adds its
    // input player, so that its pointer actions are delivered the same frame.
    explicit HeadlessGame(std::unique_ptr<engine::EngineSystem> inputSource = nullptr);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    engine::Engine& engine() { return *engine_; }
    // Loads a scene file now; false when it is refused.
    bool LoadSceneFile(const std::string& path);
    // Runs `count` frames of 1/60 s, advancing the device clock as the game's loop does.
    void RunFrames(int count);

private:
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<engine::Engine> engine_;
    std::size_t liveObjectsBefore_ = 0;
};

}  // namespace fuzzsupport

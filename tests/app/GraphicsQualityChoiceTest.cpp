/*
 * Checks how the start option, the stored preferences and the renderer's name combine into a
 * quality level, a render scale and a reason, and what applying that choice does. The first test
 * resolves a table of inputs through Make, each against its own in-memory store. The second
 * follows one choice from Make through its log line and Apply into RenderQuality, whose settings
 * are global and are therefore set again at the end.
 */
#include "app/GraphicsQualityChoice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/prefs/Prefs.h"
#include "game/core/Keys.h"
#include "support/EngineFixture.h"

namespace app {
namespace {

using Level = engine::RenderQuality::Level;

class GraphicsQualityChoiceTest : public testsupport::EngineFixture {
protected:
    GraphicsQualityChoiceTest() : EngineFixture("quality") {}
    int ErrorLines() const {
        int n = 0;
        // A search backwards from position 0 can match only at the start, so a line that merely
        // contains the word is not counted.
        for (const std::string& line : lines) n += line.rfind("error ", 0) == 0 ? 1 : 0;
        return n;
    }
};

constexpr const char* kLlvmpipe = "llvmpipe (LLVM 15.0.6, 256 bits)";
constexpr const char* kSoftpipe = "softpipe";
constexpr const char* kHardware = "AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)";

TEST_F(GraphicsQualityChoiceTest, OptionThenStoredChoiceThenTheRenderersDefault) {
    struct Case {
        const char* option;
        int stored;  // GraphicsQuality; -1: not stored at all
        int scale;   // RenderScale; -1: not stored
        const char* renderer;
        Level level;
        int renderScale;
        const char* reason;
        int errors;
    };
    // Level and scale fall back separately: -5 with scale 49 gives two errors and both defaults,
    // while 2 with 101 keeps the stored High and replaces only the scale with 100.
    const std::vector<Case> cases = {
        {"", -1, -1, kLlvmpipe, Level::Low, 100, "software renderer", 0},
        {"", 0, -1, kSoftpipe, Level::Low, 100, "software renderer", 0},
        {"", -1, -1, kHardware, Level::High, 100, "hardware renderer", 0},
        {"", 2, 75, kLlvmpipe, Level::High, 75, "stored choice", 0},
        {"", 1, 50, kHardware, Level::Low, 50, "stored choice", 0},
        {"high", 1, -1, kLlvmpipe, Level::High, 100, "command line", 0},
        {"low", 2, 100, kHardware, Level::Low, 100, "command line", 0},
        // Out of range: the default, and one error line each.
        {"", 3, -1, kHardware, Level::High, 100, "hardware renderer", 1},
        {"", -5, 49, kLlvmpipe, Level::Low, 100, "software renderer", 2},
        {"", 2, 101, kHardware, Level::High, 100, "stored choice", 1},
    };
    for (const Case& c : cases) {
        // Keys must not carry over between rows: one row stores scale 50 and the next, which
        // stores none, expects 100.
        OpenStore(":memory:");
        lines.clear();
        if (c.stored != -1) engine::Prefs::SetInt(game::keys::kGraphicsQuality, c.stored);
        if (c.scale != -1) engine::Prefs::SetInt(game::keys::kRenderScale, c.scale);
        const GraphicsQualityChoice choice = GraphicsQualityChoice::Make(c.option, c.renderer);
        const std::string shown = std::string(c.option) + "/" + std::to_string(c.stored) + "/" +
                                  std::to_string(c.scale) + "/" + c.renderer;
        EXPECT_EQ(choice.level, c.level) << shown;
        EXPECT_EQ(choice.renderScale, c.renderScale) << shown;
        EXPECT_EQ(choice.reason, c.reason) << shown;
        EXPECT_EQ(ErrorLines(), c.errors) << shown;
    }
}

TEST_F(GraphicsQualityChoiceTest, TheChoiceReachesTheRendererAndItsLine) {
    engine::Prefs::SetInt(game::keys::kRenderScale, 80);
    // The option decides the level alone; the scale of 80 still comes from the store.
    const GraphicsQualityChoice choice = GraphicsQualityChoice::Make("low", kHardware);
    EXPECT_EQ(choice.LogLine(), "graphics quality: low, render scale 80 % (command line)");
    choice.Apply();
    EXPECT_EQ(engine::RenderQuality::level(), Level::Low);
    EXPECT_FALSE(engine::RenderQuality::Shadows());
    EXPECT_FALSE(engine::RenderQuality::Antialiasing());
    EXPECT_EQ(engine::RenderQuality::WorldScale(), 56);  // low draws 70 % of the chosen scale
    GraphicsQualityChoice::Make("high", kHardware).Apply();
    EXPECT_TRUE(engine::RenderQuality::Shadows());
    EXPECT_EQ(engine::RenderQuality::WorldScale(), 80);
    engine::RenderQuality::Set(Level::High, 100);
}

}  // namespace
}  // namespace app

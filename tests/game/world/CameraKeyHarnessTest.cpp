// The camera key in the real game: C (and the controller's A) works the camera-change control
// through the control bindings, one press one step of the camera cycle.
#include <gtest/gtest.h>

#include <string>

#include "support/GameDump.h"
#include "tests/game/world/WorldHarness.h"

namespace game::world_tests {
namespace {

using testsupport::DumpFields;
using testsupport::ReadDump;

class CameraKeyHarnessTest : public WorldHarnessTest {};

TEST_F(CameraKeyHarnessTest, EachPressStepsTheCycleOnce) {
    // Keys are held for 0.1 s, so a control that stepped on each held frame would run past the
    // expected view. The panel is tapped 1.5 s before the first press.
    const std::string script = Script("camera.json", R"([
        {"at": 0.5, "tap": "/Canvas/StoryPanel/Start"},
        {"at": 2.0, "key": "C", "down": true}, {"at": 2.1, "key": "C", "down": false},
        {"at": 2.5, "key": "Gamepad a", "down": true}, {"at": 2.6, "key": "Gamepad a", "down": false},
        {"at": 3.0, "key": "C", "down": true}, {"at": 3.1, "key": "C", "down": false},
        {"at": 3.5, "key": "C", "down": true}, {"at": 3.6, "key": "C", "down": false}])");
    struct Step {
        float at;
        int view;
        bool topDown;
    };
    // Samples fall 0.3 s after a release: the key let go at 2.1 is read at 2.4, before the press
    // at 2.5. The third press keeps view at 2 and turns topDown on; the fourth clears it and wraps
    // view to 0.
    const Step steps[] = {{2.4f, 1, false}, {2.9f, 2, false}, {3.4f, 2, true}, {3.9f, 0, false}};
    std::vector<std::string> args = {"--scene", "GamePlay", "--set", "CurrentLevel=1", "--input", script, "--seconds", "4"};
    for (const Step& step : steps) {
        // std::to_string turns 2.4f into 2.400000, so the reading loop below must build the file
        // name the same way.
        args.insert(args.end(), {"--dump-at", std::to_string(step.at) + "=" + Path(std::to_string(step.at) + ".json").string()});
    }
    const WorldRun run = Run(args);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const Step& step : steps) {
        SCOPED_TRACE("at " + std::to_string(step.at) + " s");
        const nlohmann::json dump = ReadDump(Path(std::to_string(step.at) + ".json").string());
        // view alone cannot tell the second press from the third, so both components are checked.
        EXPECT_EQ(DumpFields(dump, "/Cameras/MCam", "CarCameraRig")["view"], step.view);
        EXPECT_EQ(DumpFields(dump, "/Cameras/MCam", "TopDownView")["topDown"], step.topDown);
    }
}

}  // namespace
}  // namespace game::world_tests

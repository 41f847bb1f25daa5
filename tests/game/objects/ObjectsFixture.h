#pragma once

#include <string>
#include <vector>

#include "game/core/Keys.h"
#include "tests/game/level/LevelFixture.h"

namespace game::fixtures {

// The level fixture with the scenes of tests/fixtures/objects: a gameplay scene whose zones
// (water, parking zone, marker, traffic, bus, lifter target and probe) sit on one line along x,
// and small scenes for the controls and the scene behaviours. Assets load from the same folder.
class ObjectsFixture : public LevelFixture {
protected:
    static std::string ObjectsPath(const std::string& name) {
        return std::string(ZELVORA_TEST_FIXTURES) + "/objects/" + name;
    }

    void SetUp() override {
        LevelFixture::SetUp();
        engine::Assets::SetRoot(std::string(ZELVORA_TEST_FIXTURES) + "/objects");
        const std::string target = ObjectsPath("target.json");
        engine_->scenes().SetBuildTable({{"First", target, {}},
                                         {"MainMenuoz", target, {}},
                                         {"LevelSelectionoz", target, {"LevelSelection"}},
                                         {"CarSelection", target, {"VehicleSelection"}},
                                         {"GamePlay", ObjectsPath("gameplay.json"), {}}});
    }

    // Loads a scene of tests/fixtures/objects; Awake and OnEnable run now.
    void LoadObjects(const std::string& name) {
        ASSERT_TRUE(engine_->scenes().LoadFileNow(ObjectsPath(name))) << Errors();
    }

    // Stages `level` with slot cars 2 and 4, closes the briefing and runs one frame of play;
    // the log starts empty after it.
    void PlayLevel(int level) {
        engine::Prefs::SetInt(keys::kCustomCar1, 2);
        engine::Prefs::SetInt(keys::kCustomCar2, 4);
        engine::Prefs::SetInt("CurrentLevel", level);
        engine::Prefs::SetInt("CurrentCar", 1);
        LoadObjects("gameplay.json");
        RunFrames(1);
        PressStart(level);
        RunFrames(1);
        lines.clear();
    }

    // Error lines written since the log was last cleared, leaving out those of the garage's look
    // components, which want a vehicle catalogue these scenes do not carry.
    std::vector<std::string> ErrorLines() const {
        std::vector<std::string> found;
        for (const std::string& line : Lines("error ")) {
            if (line.rfind("error SpecsModel", 0) != 0) found.push_back(line);
        }
        return found;
    }
};

}  // namespace game::fixtures

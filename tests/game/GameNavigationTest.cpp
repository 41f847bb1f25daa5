#include "game/GameNavigation.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "game/core/Keys.h"
#include "game/menus/MenuNavigation.h"
#include "support/EngineFixture.h"

namespace game {
namespace {

using nlohmann::json;

// Every object path of a shipped scene file, with whether it carries a Button.
std::map<std::string, bool> ScenePaths(const std::string& scene) {
    std::ifstream in(std::string(ZELVORA_SOURCE_ASSETS) + "/scenes/" + scene + ".json");
    std::map<std::string, bool> paths;
    if (!in) return paths;
    const json document = json::parse(in);
    auto walk = [&paths](auto&& self, const json& object, const std::string& parent) -> void {
        const std::string path = parent + "/" + object.value("name", "");
        bool button = false;
        for (const json& component : object.value("components", json::array())) button = button || component.value("type", "") == "Button";
        paths[path] = button;
        for (const json& child : object.value("children", json::array())) self(self, child, path);
    };
    for (const json& root : document.at("objects")) walk(walk, root, "");
    return paths;
}

// The tables name objects of scenes another tool writes; a renamed or moved object would
// silently leave a screen without its start or its back step.
TEST(GameNavigation, EveryPathItNamesIsInItsShippedScene) {
    std::set<std::string> scenes;
    for (const engine::NavigationScreen& screen : GameNavigation()) {
        SCOPED_TRACE(screen.scene);
        EXPECT_TRUE(scenes.insert(screen.scene).second) << "named twice";
        const std::map<std::string, bool> paths = ScenePaths(screen.scene);
        ASSERT_FALSE(paths.empty()) << "no scene file";
        for (const engine::NavigationPanel& panel : screen.panels) {
            if (!panel.root.empty()) {
                EXPECT_TRUE(paths.count(panel.root)) << panel.root;
            }
            for (const std::string& first : panel.first) {
                EXPECT_TRUE(paths.count(first) && paths.at(first)) << first << " is no button of the scene";
                if (!panel.root.empty()) {
                    EXPECT_TRUE(first.starts_with(panel.root + "/")) << first << " is outside " << panel.root;
                }
            }
            if (!panel.back.empty()) {
                EXPECT_TRUE(paths.count(panel.back) && paths.at(panel.back)) << panel.back;
            }
        }
    }
}

class HighestOpenLevelTest : public testsupport::EngineFixture {
protected:
    HighestOpenLevelTest() : EngineFixture("navigation-levels") {}
};

TEST_F(HighestOpenLevelTest, IsTheLastUnlockedOrStarOpenedLevel) {
    struct Case {
        int levelLock, bonusLevels, levels, expected;
    };
    const Case cases[] = {
        {0, 0, 10, 1},  // a fresh store: level 1 opens on arrival
        {1, 0, 10, 1},
        {4, 0, 10, 4},
        {7, 0, 10, 7},
        {7, 1, 10, 8},
        {7, 3, 10, 10},
        {7, 3, 8, 8},  // a scene with fewer buttons
        {3, 2, 10, 9},  // bonus levels open by stars whatever "LevelLock" says
    };
    for (const Case& c : cases) {
        engine::Prefs::SetInt(keys::kLevelLock, c.levelLock);
        engine::Prefs::SetInt(keys::kBonusLevels, c.bonusLevels);
        EXPECT_EQ(HighestOpenLevel(c.levels), c.expected) << c.levelLock << " " << c.bonusLevels << " " << c.levels;
    }
}

}  // namespace
}  // namespace game

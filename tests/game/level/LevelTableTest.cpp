/*
 * Checks the level table that the game stages from against the world generator's JSON brief, entry
 * by entry, so that moving a place in one without the other fails. A second test pins the range of
 * the lookup: levels 1 to 10 have a row, and the sampled numbers outside it give null.
 */
#include "game/level/LevelTable.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Math.h"

namespace game {
namespace {

using Json = nlohmann::json;

// The world generator builds the ground, bays and prop trucks from its own brief; the game
// stages the levels from the level table. The two must name the same places.
Json WorldBrief() {
    std::ifstream in(std::string(ZELVORA_TEST_FIXTURES) + "/../../tools/worldgen/world.json");
    // A brief that cannot be opened gives a stream without content, on which parse throws and so
    // fails the test.
    return Json::parse(in);
}

// The ASSERT returns from this helper alone, so after a brief that is too short the calling test
// still runs its remaining checks.
void ExpectSamePlace(const Json& brief, const engine::Vec3& place, const std::string& what) {
    ASSERT_GE(brief.size(), 3u) << what;
    EXPECT_FLOAT_EQ(brief[0].get<float>(), place.x) << what;
    EXPECT_FLOAT_EQ(brief[1].get<float>(), place.y) << what;
    EXPECT_FLOAT_EQ(brief[2].get<float>(), place.z) << what;
}

TEST(LevelTableTest, TheWorldBriefPutsEveryStartBayAndTruckWhereTheTableDoes) {
    const Json levels = WorldBrief().at("levels");
    ASSERT_FALSE(levels.empty());
    for (const auto& [number, brief] : levels.items()) {
        SCOPED_TRACE("level " + number);
        const LevelEntry* row = FindLevel(std::stoi(number));
        ASSERT_NE(row, nullptr);
        ExpectSamePlace(brief.at("start"), row->start.position, "start");
        EXPECT_EQ(brief.contains("bay"), row->bay.has_value());
        if (brief.contains("bay") && row->bay) ExpectSamePlace(brief["bay"], row->bay->position, "bay");
        EXPECT_EQ(brief.contains("truck"), row->truck.has_value());
        if (brief.contains("truck") && row->truck) {
            ExpectSamePlace(brief["truck"], row->truck->position, "truck");
            EXPECT_FLOAT_EQ(brief["truck"][3].get<float>(), row->truck->yaw);
        }
    }
}

TEST(LevelTableTest, OnlyTheTenLevelsHaveARow) {
    for (int level : {0, -1, 11, 1 << 30}) EXPECT_EQ(FindLevel(level), nullptr) << level;
    for (int level = 1; level <= 10; ++level) EXPECT_EQ(FindLevel(level)->level, level);
}

}  // namespace
}  // namespace game

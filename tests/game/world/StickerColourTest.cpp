// The sticker colour chosen in the garage reaches the gameplay cars: the player's car and the
// display cars of the later levels tint their sticker sprites with their look slot's colour.
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "game/garage/VehicleData.h"
#include "tests/game/world/WorldFixture.h"

namespace game::world_tests {
namespace {

struct TintedSticker {
    std::string design;  // a sticker design of a car model, "/Cars/Car2/Chassis/Body/Stickers/Sticker3"
    int colourChoice;    // the saved sticker colour it must show (a choice number)
};

struct StickerCase {
    const char* name;
    int level;
    std::vector<std::pair<std::string, int>> keys;  // stored over the played game's keys
    std::vector<TintedSticker> stickers;
};
void PrintTo(const StickerCase& c, std::ostream* out) { *out << c.name; }

const StickerCase kCases[] = {
    // Level 1 fills look slot 1 from the chosen car 2 and dresses that car from it.
    {"SlotOneFromTheGarageOnThePlayersCar",
     1,
     {{"CurrentCar", 2}, {"CurrentSticker2", 3}, {"StickerColor2", 5}},
     {{"/Cars/Car2/Chassis/Body/Stickers/Sticker3", 5}}},
    // Level 6 drives the slot 2 car (car 4) and shows both slots' cars on the prop truck.
    {"BothSlotsOnThePlayersCarAndTheTrucksDisplayCars",
     6,
     {{"StickerModel1", 2}, {"StickerColorModel1", 5}, {"StickerModel2", 4}, {"StickerColorModel2", 3}},
     {{"/Cars/Car4/Chassis/Body/Stickers/Sticker4", 3},
      {"/DummyTruck/UpperDeck/Car4/Chassis/Body/Stickers/Sticker4", 3},
      {"/DummyTruck/LowerDeck/Car3/Chassis/Body/Stickers/Sticker2", 5}}},
    // Level 8 carries the slot 1 car on the prop truck's "Cars" group.
    {"SlotOneOnTheCarRidingThePropTruck",
     8,
     {{"StickerModel1", 6}, {"StickerColorModel1", 5}, {"StickerModel2", 1}, {"StickerColorModel2", 5}},
     {{"/DummyTruck/Cars/Car3/Chassis/Body/Stickers/Sticker6", 5},
      {"/Cars/Car4/Chassis/Body/Stickers/Sticker1", 5}}},
};

class StickerColourTest : public WorldFixture, public ::testing::WithParamInterface<StickerCase> {};

TEST_P(StickerColourTest, TheStickerSpritesShowTheSlotsColour) {
    const StickerCase& c = GetParam();
    for (const auto& [key, value] : c.keys) engine::Prefs::SetInt(key, value);
    Stage(c.level);
    RunFrames(3);  // the slot components dress their models, then the shown stickers take the colour
    ASSERT_EQ(Errors(), "");
    const engine::Array<engine::Color>& palette = VehicleData::Find().stickerColors;
    for (const TintedSticker& sticker : c.stickers) {
        SCOPED_TRACE(sticker.design);
        const engine::Color expected = palette[sticker.colourChoice - 1];
        ASSERT_NE(expected, engine::Color::White()) << "the case needs a colour that shows";
        engine::GameObject& design = Object(sticker.design);
        ASSERT_TRUE(design.activeInHierarchy());
        ASSERT_GT(design.childCount(), 0);
        for (int side = 0; side < design.childCount(); ++side) {
            auto* sprite = design.GetChild(side).GetComponent<engine::SpriteRenderer>();
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(sprite->color, expected) << design.GetChild(side).name();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, StickerColourTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<StickerCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game::world_tests

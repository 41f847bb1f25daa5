/*
 * Stages levels from saved preferences and checks what the scene holds before and after the
 * briefing closes: player, bay, props, cameras, controls, countdown and the look slots. The places
 * of player and bay and the time limits come from the level table, while the expected player and
 * mode are spelled out per case. The chosen car and both look slots pass through the preferences,
 * which outlast a staging that may overwrite a slot, so a loop that relies on them stores them
 * again. The last tests cover leftover global state, the respawn and saved values out of range.
 */
#include <climits>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/render/RenderSettings.h"
#include "game/core/Keys.h"
#include "game/level/LevelTable.h"
#include "game/level/Timer.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

using engine::Vec3;

class StagingTest : public fixtures::LevelFixture {
protected:
    static void ExpectAt(const std::string& path, Vec3 position, float yaw) {
        const engine::Transform& t = Object(path).transform();
        EXPECT_NEAR(t.position().x, position.x, 1e-3) << path;
        EXPECT_NEAR(t.position().y, position.y, 1e-3) << path;
        EXPECT_NEAR(t.position().z, position.z, 1e-3) << path;
        const float wanted = engine::WrapDegrees(yaw);
        // Measures the yaw gap across the 0/360 seam. At 359.995 with 0 wanted, 359.995 + 180 =
        // 539.995 wraps to 179.995, which is 0.005 from 180; a plain difference would report
        // 359.995.
        const float delta = std::fabs(engine::WrapDegrees(t.eulerAngles().y - wanted + 180) - 180);
        EXPECT_LT(delta, 1e-2) << path << " yaw " << t.eulerAngles().y << " wanted " << wanted;
    }
    // Presses the start control of the open briefing.
    void CloseBriefing(bool lifter) {
        Call(Play(), lifter ? "StartLevel1" : "StartLevel");
        // This frame takes a sixtieth of a second off the countdown, which the time check allows
        // for.
        RunFrames(1);
    }
};

// Who drives and in which mode; where things go and the time limit come from the level table.
struct StagingCase {
    int level;
    // With car 3 chosen and cars 2 and 4 in the slots, levels 1 to 4 use the chosen car, level 7
    // the car of slot 1 and levels 6, 8 and 10 that of slot 2; levels 5 and 9 use the truck.
    std::string player;
    bool lifterMode;
    int slotFilled;  // look slot filled from the chosen car, 0 for none
};

TEST_F(StagingTest, EveryLevelPlacesItsPlayerTargetAndPropsAndStartsInItsMode) {
    // Slots as left by level 1 with car 2 and level 2 with car 4.
    const StagingCase cases[] = {
        {1, "/Cars/Car3", false, 1}, {2, "/Cars/Car3", true, 2},  {3, "/Cars/Car3", false, 1},
        {4, "/Cars/Car3", true, 2},  {5, "/Truck", false, 0},     {6, "/Cars/Car4", false, 0},
        {7, "/Cars/Car2", false, 0}, {8, "/Cars/Car4", false, 0}, {9, "/Truck", false, 0},
        {10, "/Cars/Car4", false, 0},
    };
    for (const StagingCase& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const LevelEntry& row = *FindLevel(c.level);
        // Written again on each pass, because staging levels 1 to 4 overwrites one of the slots.
        engine::Prefs::SetInt(keys::kCustomCar1, 2);
        engine::Prefs::SetInt(keys::kCustomCar2, 4);
        Stage(c.level, 3);
        PG03GamePlay& play = Play();
        EXPECT_EQ(play.currentLevel, c.level);
        EXPECT_EQ(play.mainPlayer.Get(), &Object(c.player));
        ExpectAt(c.player, row.start.position, row.start.yaw);
        // In a lifter level the car is placed but stays inactive until the controls change to it.
        EXPECT_EQ(Active(c.player), !c.lifterMode);
        if (row.bay) {
            EXPECT_TRUE(Active("/ParkingPoint"));
            ExpectAt("/ParkingPoint", row.bay->position, row.bay->yaw);
        } else {
            EXPECT_FALSE(Active("/ParkingPoint"));
        }
        EXPECT_EQ(Active("/Canvas/StoryPanel1"), c.lifterMode);
        EXPECT_EQ(Active("/Canvas/StoryPanel"), !c.lifterMode);
        EXPECT_EQ(play.lifterControllesOn, c.lifterMode);
        EXPECT_EQ(play.carControllesOn, !c.lifterMode);
        EXPECT_EQ(Active("/Cameras/LifterCam"), c.lifterMode);
        EXPECT_EQ(Active("/Cameras/MCam"), !c.lifterMode);
        for (int hurdle = 1; hurdle <= 10; ++hurdle) {
            EXPECT_EQ(Active("/Hurdles/L" + std::to_string(hurdle)), hurdle == c.level) << hurdle;
        }
        // The lifter camera takes the prop truck's rotation, even where the truck is hidden.
        const engine::Quat truckTurn = Object("/DummyTruck").transform().rotation();
        // q and -q are the same rotation, so the absolute dot product is compared with 1.
        EXPECT_NEAR(std::fabs(glm::dot(Object("/Cameras/LifterCam").transform().rotation(), truckTurn)), 1.0f, 1e-4);
        EXPECT_EQ(Component<minimap::MiniMap>("/Canvas/Map").Player(), &Object(c.player));
        // Only levels 1 to 4 hand the chosen car (3) to a look slot.
        EXPECT_EQ(engine::Prefs::GetInt(keys::kCustomCar1), c.slotFilled == 1 ? 3 : 2);
        EXPECT_EQ(engine::Prefs::GetInt(keys::kCustomCar2), c.slotFilled == 2 ? 3 : 4);
        // The lifter levels show their mode's controls behind the open briefing; the others
        // keep every control hidden until the start.
        const engine::Vec3 shown = c.lifterMode ? engine::Vec3(1, 1, 1) : engine::Vec3(0, 0, 0);
        EXPECT_EQ(Object("/Canvas/ControlBt").transform().localScale(), shown);
        EXPECT_EQ(Object("/Canvas/Map").transform().localScale(), shown);
        EXPECT_FALSE(Active("/Canvas/LifterSlider"));
        // The countdown waits for the briefing, then loads the level's limit.
        RunFrames(30);
        EXPECT_FALSE(Active("/Canvas/Timebg"));
        CloseBriefing(c.lifterMode);
        EXPECT_TRUE(play.levelStarted);
        EXPECT_TRUE(Active("/Canvas/Timebg"));
        EXPECT_TRUE(Active("/Canvas/Pause"));
        EXPECT_TRUE(Active("/Canvas/AdIcon"));
        EXPECT_EQ(Active("/Canvas/LifterSlider"), c.lifterMode);
        EXPECT_EQ(Active("/Cameras/Caminfo"), c.lifterMode);
        EXPECT_EQ(Object("/Canvas/ControlBt").transform().localScale(), engine::Vec3(1, 1, 1));
        EXPECT_EQ(Active("/Canvas/ControlBt/Gas"), !c.lifterMode);
        EXPECT_EQ(Active("/Canvas/ControlBt/Respawn"), !c.lifterMode);
        // One frame has run since the start: a limit of 250 reads about 249.983.
        EXPECT_NEAR(Component<Timer>("/Canvas/Timebg").time, row.timeLimit - 1.0f / 60, 1e-3);
        // The label still shows the full limit although the value is already a sixtieth below it.
        EXPECT_EQ(Component<engine::Text>("/Canvas/Timebg").text, Timer::Display(row.timeLimit));
        EXPECT_TRUE(Logged("info analytics: level_started_Level_Started_" + std::to_string(c.level)));
        EXPECT_EQ(Errors(), "");
        lines.clear();
    }
}

TEST_F(StagingTest, TheTwoCarLevelsFillTheirLookSlotFromTheChosenCar) {
    struct Case {
        int level;
        int slot;
    };
    for (const Case c : {Case{1, 1}, Case{2, 2}, Case{3, 1}, Case{4, 2}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        const int other = 3 - c.slot;
        // Marks the other slot with 5 and 9, which must survive the staging. The next level in the
        // list fills that slot, so it has to replace these marks and cannot find its values
        // already there.
        engine::Prefs::SetInt(ComposedKey(keys::kCustomCar, other), 5);
        engine::Prefs::SetInt(ComposedKey(keys::kColorModel, other), 9);
        // The looks of car 4 are saved under its number, with a different value for each part, so
        // a copy that mixes up two parts is caught.
        engine::Prefs::SetInt("CarColor4", 3);
        engine::Prefs::SetInt("Tyre4", 2);
        engine::Prefs::SetInt("TyreColor4", 6);
        engine::Prefs::SetInt("CurrentSticker4", 0);
        engine::Prefs::SetInt("StickerColor4", 7);
        Stage(c.level, 4);
        const std::string n = std::to_string(c.slot);
        EXPECT_EQ(engine::Prefs::GetInt("CustomCar" + n), 4);
        EXPECT_EQ(engine::Prefs::GetInt("ColorModel" + n), 3);
        EXPECT_EQ(engine::Prefs::GetInt("TyreModel" + n), 2);
        EXPECT_EQ(engine::Prefs::GetInt("TyreColorModel" + n), 6);
        EXPECT_EQ(engine::Prefs::GetInt("StickerModel" + n), 0);
        // GetInt gives 0 for a missing key too, so only HasKey shows that sticker 0 was copied.
        EXPECT_TRUE(engine::Prefs::HasKey("StickerModel" + n));
        EXPECT_EQ(engine::Prefs::GetInt("StickerColorModel" + n), 7);
        // The other slot is left alone.
        EXPECT_EQ(engine::Prefs::GetInt(ComposedKey(keys::kCustomCar, other)), 5);
        EXPECT_EQ(engine::Prefs::GetInt(ComposedKey(keys::kColorModel, other)), 9);
        // Looked up by its registered name, since the type is either the garage's own or the
        // fixture's probe.
        EXPECT_TRUE(Object("/Cars/Car4").GetComponent(*engine::TypeRegistry::Get().Find("SpecsModel" + n))->enabled());
    }
}

TEST_F(StagingTest, PropsOfEachLevelShowTheCarsOfTheSlots) {
    struct Case {
        int level;
        // In a path such as /PropCars/G1/C2 the last number is the car, here that of slot 1.
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {1, {"/LifterPoints/P4"}, {"/PropCars/G4/C3", "/Markers/Lic1"}},
        // Level 2 stands the slot 1 car (2) on the lifter and on prop group 1 before it fills slot 2.
        {2, {"/PropCars/G4/C2", "/PropCars/G1/C2", "/Markers/Lic1", "/LifterPoints/P4", "/Cameras/LifterCam",
             "/Canvas/TouchPad"}, {"/DummyHeli", "/Clsel/A", "/Clsel/B", "/Canvas/ParkingBar"}},
        {5, {"/Rain", "/RainLight"}, {"/DummyTruck", "/NormalLight"}},
        {6, {"/PropCars/G1/C2", "/PropCars/G7/C4", "/PropCars/G0", "/PropCars/G3", "/PropCars/G6",
             "/LifterPoints/P7", "/Markers/Lic3"}, {"/Rain"}},
        {7, {"/PropCars/G1/C2", "/PropCars/G0", "/LifterPoints/P1", "/Markers/Lic3"}, {"/PropCars/G7/C4"}},
        {8, {"/DummyTruck/Cars/C2"}, {"/Rain"}},
        {9, {"/Rain", "/RainLight"}, {"/DummyTruck"}},
        {10, {"/DummyTruck/Cars/C2"}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        engine::Prefs::SetInt(keys::kCustomCar1, 2);
        engine::Prefs::SetInt(keys::kCustomCar2, 4);
        Stage(c.level, 3);
        for (const std::string& path : c.shown) EXPECT_TRUE(Active(path)) << path;
        for (const std::string& path : c.hidden) EXPECT_FALSE(Active(path)) << path;
        const bool storm = c.level == 5 || c.level == 9;
        EXPECT_EQ(engine::RenderSettings::Skybox() == Play().rainSky, storm);
        if (c.level >= 8) {
            // At a pitch of -90 yaw and roll turn about the same axis, so the yaw read back need
            // not be -41.8; the expected angle takes the same trip through a quaternion.
            ExpectAt("/DummyHeli", {1006.12f, 39, 93}, engine::EulerFromQuat(engine::QuatFromEuler({-90, -41.8f, 26.75f})).y);
        }
        if (c.level == 8) ExpectAt("/DummyTruck", {940, 9.15f, 162.9f}, -19);
        if (c.level == 6 || c.level == 7) ExpectAt("/DummyTruck", {432.41f, 8.77f, -91.029f}, 180);
        if (c.level == 10) ExpectAt("/DummyTruck", {1481.055f, 9.29f, 442.25f}, 75.8f);
        if (c.level == 1) ExpectAt("/DummyTruck", {-344.22f, 0.65f, -132.09f}, -90);
        EXPECT_EQ(Errors(), "");
    }
}

TEST_F(StagingTest, StagingResetsFlagsTimeAndSound) {
    // The flags, time scale and audio pause are set before the scene is loaded, so the staging has
    // to clear them, or the level would start frozen, silent and already lost.
    Manager::Instance().gameOver = true;
    Manager::Instance().pause = true;
    Manager::Instance().levelComplete = true;
    engine::Time::SetTimeScale(0);
    engine::AudioSystem::Get().SetPaused(true);
    Stage(1, 1);
    EXPECT_FALSE(Manager::Instance().gameOver);
    EXPECT_FALSE(Manager::Instance().pause);
    EXPECT_FALSE(Manager::Instance().levelComplete);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioSystem::Get().paused());
    EXPECT_EQ(Play().taskCounter, 0);
    EXPECT_FALSE(Play().levelStarted);
}

TEST_F(StagingTest, RespawnPutsThePlayerBackAtTheLevelStart) {
    // One level for each kind of player: the chosen car, the car of slot 2 and the truck.
    for (int level : {1, 6, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        // Level 6 shows the cars of both slots; slot 1 was filled when level 1 was staged in the
        // first pass.
        engine::Prefs::SetInt(keys::kCustomCar2, 2);
        Stage(level, 1);
        engine::GameObject& player = *Play().mainPlayer;
        const Vec3 start = player.transform().position();
        const engine::Quat turn = player.transform().rotation();
        RunFrames(20);
        player.transform().SetPosition(start + Vec3{30, 5, -7});
        player.transform().SetEulerAngles({10, 33, 0});
        Call(Play(), "Respawn");
        // No frame runs after the respawn, so physics has not moved the car and the tolerance can
        // be tight.
        EXPECT_NEAR(glm::length(player.transform().position() - start), 0, 1e-4);
        EXPECT_NEAR(std::fabs(glm::dot(player.transform().rotation(), turn)), 1, 1e-5);
        EXPECT_FALSE(player.GetComponent<engine::Rigidbody>()->isKinematic());
    }
}

// Saved values no game flow writes: the staging stops with its error line and writes no slot.
TEST_F(StagingTest, OutOfRangeSavedValuesStopTheStagingWithAnErrorAndNoSlotWrites) {
    struct Case {
        int level;
        int car;
        int slot1;
        int slot2;
    };
    // The rows cover levels outside 1 to 10, chosen cars out of range and a bad slot that the
    // level reads, such as slot 1 in level 2. INT_MIN and INT_MAX are there because arithmetic on
    // them before the range check could overflow.
    const Case cases[] = {{0, 1, 1, 1},       {11, 1, 1, 1},      {-3, 1, 1, 1},       {1, 0, 1, 1},
                          {1, 9, 1, 1},       {2, 6, 1, 1},       {2, 3, 0, 1},        {6, 1, 1, 0},
                          {7, 1, 0, 2},       {8, 1, 0, 2},       {10, 1, 2, 9},       {INT_MIN, 1, 1, 1},
                          {INT_MAX, 1, 1, 1}, {1, INT_MIN, 1, 1}, {6, 1, 1, INT_MIN}, {8, 1, INT_MIN, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " car " + std::to_string(c.car));
        engine::Prefs::SetInt(keys::kCustomCar1, c.slot1);
        engine::Prefs::SetInt(keys::kCustomCar2, c.slot2);
        // 77 marks the slot colours; level 2 with a valid car but a bad slot 1 has to fail before
        // it starts to fill slot 2.
        engine::Prefs::SetInt(keys::kColorModel1, 77);
        engine::Prefs::SetInt(keys::kColorModel2, 77);
        lines.clear();
        Stage(c.level, c.car);
        EXPECT_EQ(Lines("error PG03GamePlay.Start on /Controller").size(), 1u) << Errors();
        EXPECT_EQ(engine::Prefs::GetInt(keys::kCustomCar1), c.slot1);
        EXPECT_EQ(engine::Prefs::GetInt(keys::kCustomCar2), c.slot2);
        EXPECT_EQ(engine::Prefs::GetInt(keys::kColorModel1), 77);
        EXPECT_EQ(engine::Prefs::GetInt(keys::kColorModel2), 77);
        // The scene keeps running; the briefing close fails cleanly on a level without a limit.
        RunFrames(5);
        Call(Play(), "StartLevel");
        // Nothing is checked after this: the case passes when the frames run without a crash or an
        // exception.
        RunFrames(5);
    }
}

}  // namespace
}  // namespace game

/*
 * Drives the garage scene through whole visits: preferences are written, the scene is loaded and
 * given one frame, buttons are pressed by method name, and then preferences, active objects, texts
 * and log lines are checked. Preferences must be in place before Open, because the scene reads the
 * open cars, the current car and the time stamp as it starts. Stored car numbers count from 1,
 * while the carousel and the helpers count from 0. The unlock rule runs from a table in several
 * time zones, and the last tests follow the camera requests that menus leave in Manager for the
 * free-look rig.
 */
#include "game/garage/VehicleSelection.h"

#include <cstdint>
#include <optional>
#include <tuple>

#include "addons/tween/TweenSystem.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Asset.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/Keys.h"
#include "game/garage/FreeLookCam.h"
#include "game/garage/SavedTime.h"
#include "game/garage/VehicleData.h"
#include "tests/game/garage/GarageFixture.h"

namespace game {
namespace {

namespace st = savedtime;
using engine::Prefs;

class VehicleSelectionTest : public fixtures::GarageFixture {
protected:
    // Loads the garage fixture and runs its first frame, so Start has run.
    void Open() {
        Load("garage.json");
        RunFrames(1);
    }
    static VehicleSelection& Garage() { return Component<VehicleSelection>("/Controller"); }
    static VehicleData& Catalogue() { return *engine::FindObjectOfType<VehicleData>(); }
    static std::string Car(int index) { return "/Cars/Car" + std::to_string(index + 1); }
    // The one car shown, or -1.
    static int ShownCar() {
        int shown = -1;
        for (int i = 0; i < 5; ++i) {
            if (Active(Car(i))) {
                // A second active car gives -2, which matches neither an index nor the -1 for no
                // car, so a test fails when two cars overlap.
                if (shown != -1) return -2;
                shown = i;
            }
        }
        return shown;
    }
    static std::string IndText() { return Component<engine::Text>("/Ind/IndText").text; }
    // Stores a time stamp `hours` before the fixture's clock (2026-12-23 10:00 local).
    static void StampHoursAgo(double hours) {
        // Writes the same two keys that a first visit leaves behind. A negative value puts the
        // stamp in the future, as if the clock had been set back since: -2.99 gives about 12:59.
        // The product is cut to whole ticks.
        const std::int64_t now = st::TicksOf({2026, 12, 23, 10, 0, 0});
        Prefs::SetString(keys::kSavedTime, st::Encode(now - static_cast<std::int64_t>(hours * st::kTicksPerHour)));
        Prefs::SetInt(keys::kSaveIt, 1);
    }
};

TEST_F(VehicleSelectionTest, FirstVisitOpensCarOneAndStampsTheStartOfTheWait) {
    Open();
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentCar), 1);
    EXPECT_EQ(Prefs::GetInt(keys::kCarLock), 1);
    EXPECT_EQ(Prefs::GetInt(keys::kSaveIt), 1);
    const std::string stamp = Prefs::GetString(keys::kSavedTime);
    ASSERT_FALSE(stamp.empty());
    EXPECT_EQ(stamp[0], '-');
    EXPECT_EQ(st::Decode(stamp), st::TicksOf({2026, 12, 23, 10, 0, 0}));
    EXPECT_EQ(ShownCar(), 0);
    EXPECT_FALSE(Active("/CarLock"));
    EXPECT_TRUE(Logged("debug value is:0"));
    EXPECT_TRUE(Logged("info analytics: level_started_Player_1"));
    // The check ran for the open car: its message is written but stays hidden.
    EXPECT_EQ(IndText(), "This will be unlock after unlocking previous car.");
    EXPECT_FALSE(Active("/Ind"));
    // The camera glides to car 1's viewpoint in one second.
    RunSeconds(1.05);
    EXPECT_EQ(Object("/Camera").transform().localPosition(), engine::Vec3(0, 1, -6));
}

TEST_F(VehicleSelectionTest, TheCarouselWrapsAtBothEndsAndShowsTheLockOverLockedCars) {
    Prefs::SetInt(keys::kCarLock, 2);
    Prefs::SetInt(keys::kCurrentCar, 2);
    // One hour is too short for an unlock, so the number of open cars stays at 2 throughout.
    StampHoursAgo(1);
    Open();
    EXPECT_EQ(Garage().Counter(), 1);
    // From index 1, five steps right go round through 4 to 0 and end where they began; the five
    // steps left below do the same in reverse. With two cars open, indexes 2 to 4 are locked.
    const int rightOrder[] = {2, 3, 4, 0, 1};
    for (int expected : rightOrder) {
        Call(Garage(), "RightButton");
        EXPECT_EQ(ShownCar(), expected);
        EXPECT_EQ(Active("/CarLock"), expected >= 2) << expected;
    }
    const int leftOrder[] = {0, 4, 3, 2, 1};
    for (int expected : leftOrder) {
        Call(Garage(), "LeftButton");
        EXPECT_EQ(ShownCar(), expected);
    }
    RunSeconds(1.05);
    EXPECT_EQ(Object("/Camera").transform().localPosition(), engine::Vec3(1, 1, -6));
}

TEST_F(VehicleSelectionTest, ACurrentCarOutsideTheFiveShowsNoCarAndSkipsTheRestOfTheStart) {
    // Any 32-bit value can be stored; the extremes must not overflow on the way to an index.
    const std::pair<int, const char*> cases[] = {
        {6, "index 5 is outside"},
        {9, "index 8 is outside"},
        {-3, "index -4 is outside"},
        {INT32_MAX, "index 2147483646 is outside"},
        {INT32_MIN, "index 2147483647 is outside"},
    };
    // The index is the stored number minus one, so 6 gives 5, the first index past the end. For
    // INT32_MIN the subtraction wraps round to 2147483647 instead of overflowing a signed int.
    for (const auto& [stored, error] : cases) {
        SCOPED_TRACE(stored);
        // The fixture is torn down and set up by hand to start each case afresh. The stored number
        // goes in after that and before Open, which reads it.
        TearDown();
        SetUp();
        Prefs::SetInt(keys::kCurrentCar, stored);
        Open();
        EXPECT_EQ(ShownCar(), -1);
        EXPECT_FALSE(Active("/CarLock"));
        EXPECT_FALSE(LoggedStarting("debug value is:"));
        EXPECT_TRUE(LoggedStarting(std::string("error VehicleSelection.Start on /Controller: ") + error));
        EXPECT_EQ(Prefs::GetInt(keys::kCurrentCar), stored) << "nothing selected";
        // The buttons fail on the missing car and change nothing either.
        Call(Garage(), "RightButton");
        Call(Garage(), "PaintCar", 1);
        EXPECT_EQ(ShownCar(), -1);
    }
}

TEST_F(VehicleSelectionTest, WithoutACatalogueTheGarageRunsAndOnlyTheChoicesFail) {
    Load("garage.json");
    // The scene is in; the catalogue's prefab cannot be found from here on.
    const std::string root = engine::Assets::Root();
    engine::Assets::SetRoot(::testing::TempDir() + "/no-assets-here");
    RunFrames(1);
    engine::Assets::SetRoot(root);
    EXPECT_TRUE(engine::FindObjectsOfType<VehicleData>(true).empty());
    EXPECT_TRUE(LoggedStarting("error VehicleData: no vehicle catalogue"));
    EXPECT_TRUE(Logged("debug value is:0"));
    EXPECT_TRUE(Logged("info analytics: level_started_Player_1"));
    // The car model wrote its default keys before it needed the catalogue.
    for (const char* key : {"CarColor1", "Tyre1", "TyreColor1", "StickerColor1"}) EXPECT_EQ(Prefs::GetInt(key), 1) << key;
    lines.clear();
    Call(Garage(), "PaintCar", 2);
    EXPECT_EQ(Prefs::GetInt("CarColor1"), 1);
    EXPECT_TRUE(LoggedStarting("error VehicleSelection.PaintCar on /Controller: "));
    Call(Garage(), "RightButton");
    EXPECT_EQ(ShownCar(), 1) << "the carousel does not need it";
}

TEST_F(VehicleSelectionTest, StartRestoresTimeAndSoundThatALevelLeftStopped) {
    engine::Time::SetTimeScale(0);
    engine::AudioListener::SetPause(true);
    Open();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_FALSE(engine::AudioListener::pause());
}

TEST_F(VehicleSelectionTest, SelectingALockedCarSelectsNothingAndShowsTheWait) {
    Open();
    // Car 2 is locked on a first visit, and the wait began moments ago at the start, so the full
    // 24 hours remain.
    Call(Garage(), "RightButton");
    Call(Garage(), "SelectButton");
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentCar), 1);
    EXPECT_TRUE(Active("/Ind"));
    EXPECT_EQ(IndText(), "This will be unlock after 24 hours.");
    // Five seconds is past the 4.3 seconds by which an open car shows the loading panel, so its
    // absence means that no selection is under way.
    RunSeconds(5);
    EXPECT_FALSE(Active("/Loading"));
    // Stepping hides the indicator again.
    Call(Garage(), "RightButton");
    EXPECT_FALSE(Active("/Ind"));
}

TEST_F(VehicleSelectionTest, SelectingAnOpenCarRunsTheShowcaseTheBarAndTheLoadOnTheirTimeline) {
    Prefs::SetInt(keys::kCarLock, 3);
    StampHoursAgo(1);
    Open();
    Call(Garage(), "RightButton");
    Call(Garage(), "RightButton");
    Call(Garage(), "SelectButton");
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentCar), 3);
    EXPECT_TRUE(Active(Car(2) + "/RotateCam"));
    EXPECT_FALSE(Active("/Content/Left"));
    EXPECT_FALSE(Active("/Content/Right"));
    EXPECT_FALSE(Active("/Content"));
    RunSeconds(4.1);
    EXPECT_FALSE(Active("/Loading"));
    RunSeconds(0.2);  // 4.3 s
    EXPECT_TRUE(Active("/Loading"));
    RunSeconds(3.0);  // about 3.1 s of filling
    // The bar fills by 0.15 a second from about 4.2 s, so it is full after 1 / 0.15 = 6.7 s, at
    // about 10.9 s. That is why the text reads 100% at the 11 s mark.
    const float fill = Component<engine::Image>("/Loading/Inner").fillAmount();
    EXPECT_NEAR(fill, 0.15f * 3.1f, 0.02f);
    EXPECT_EQ(Component<engine::Text>("/Loading/LoadText").text, VehicleSelection::PercentText(fill));
    RunSeconds(3.7);  // 11 s: full
    EXPECT_EQ(Component<engine::Text>("/Loading/LoadText").text, "100%");
    EXPECT_FALSE(engine_->scenes().LoadPending());
    EXPECT_NE(engine::FindByPathInLoadedScenes("/Adicon"), nullptr);
    RunSeconds(3.25);  // 14.27 s: the load has started and the ad icon is gone
    EXPECT_EQ(engine::FindByPathInLoadedScenes("/Adicon"), nullptr);
    RunFrames(3);
    EXPECT_EQ(engine_->scenes().ActiveScene()->name(), "GamePlay");
}

TEST_F(VehicleSelectionTest, TheLoadingTextTruncatesAndStopsAtAHundred) {
    // 0.999 stays at 99% because the fraction is cut and not rounded, so 100% appears only with a
    // full bar; 1.4 is held at 100%.
    const std::pair<float, const char*> cases[] = {{0, "0%"}, {0.37f, "37%"}, {0.999f, "99%"}, {1, "100%"}, {1.4f, "100%"}};
    for (const auto& [fill, text] : cases) EXPECT_EQ(VehicleSelection::PercentText(fill), text) << fill;
}

TEST_F(VehicleSelectionTest, BackLoadsTheLevelSelectionAndReportsIt) {
    Open();
    Call(Garage(), "GotoMenu");
    RunFrames(1);
    EXPECT_EQ(engine_->scenes().ActiveScene()->name(), "LevelSelectionoz");
    EXPECT_TRUE(Logged("info analytics: level_started_Player_Back_"));
}

TEST_F(VehicleSelectionTest, TheUnlockButtonHidesOnceEveryCarIsOpen) {
    Prefs::SetInt(keys::kCarLock, 5);
    // Load alone runs no frame, so Start has not run yet: the button must already be hidden when
    // the scene is created.
    Load("garage.json");
    EXPECT_FALSE(Active("/Content/Unlock"));
}

// The unlock rule on the clock, in several zones: only car 1 is open and chosen; the garage
// opens (the check at creation), then car 2 is shown and selected (the check on select).
enum class Stamp { None, HoursAgo, Text };

// One row of the unlock table. Which of hours and text counts depends on stamp; the other is a
// filler. message is null in the rows that open a car, so a test must not read it there.
struct UnlockCase {
    const char* name;
    Stamp stamp;
    double hours;       // with Stamp::HoursAgo: how long before now the stamp was taken
    const char* text;   // with Stamp::Text: the stored text
    bool opens;         // car 2 opens at creation
    const char* message;  // otherwise: the message shown over car 2 ("" when nothing is written)
};
// Names a case in test listings instead of dumping its bytes.
void PrintTo(const UnlockCase& c, std::ostream* os) { *os << c.name; }

// The message rounds the rest of the 24-hour wait up to whole hours: 24 - 22.9 = 1.1 reads 2
// hours, 24 - 23.2 = 0.8 reads 1 hour. A stamp 2.99 hours in the future leaves 26.99, read as 27.
// Exactly 24 hours is enough to open. The last two texts fail to decode, one for its letters and
// one for its size, and lead to no message.
const UnlockCase kUnlockCases[] = {
    {"FirstVisit", Stamp::None, 0, nullptr, false, "This will be unlock after 24 hours."},
    {"HalfAnHour", Stamp::HoursAgo, 0.5, nullptr, false, "This will be unlock after 24 hours."},
    {"Hours22_9", Stamp::HoursAgo, 22.9, nullptr, false, "This will be unlock after 2 hours."},
    {"Hours23_2", Stamp::HoursAgo, 23.2, nullptr, false, "This will be unlock after 1 hour."},
    {"Exactly24Hours", Stamp::HoursAgo, 24, nullptr, true, nullptr},
    {"Hours30", Stamp::HoursAgo, 30, nullptr, true, nullptr},
    {"AWeek", Stamp::HoursAgo, 24 * 7, nullptr, true, nullptr},
    {"ClockSetBack3Hours", Stamp::HoursAgo, -2.99, nullptr, false, "This will be unlock after 27 hours."},
    {"StampThatDoesNotParse", Stamp::Text, 0, "soon", false, ""},
    {"StampPast64Bits", Stamp::Text, 0, "-9223372036854775809", false, ""},
};

using UnlockParam = std::tuple<const char*, UnlockCase>;

// Runs each row of the table in each zone, so a rule that took local time on one side and UTC on
// the other would fail away from UTC.
class UnlockTableTest : public VehicleSelectionTest, public ::testing::WithParamInterface<UnlockParam> {
protected:
    // The zone is in force before the fixture sets the device clock.
    void SetUp() override {
        zone_.emplace(std::get<0>(GetParam()));
        VehicleSelectionTest::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the fixture is taken down while its zone still holds, and the zone
        // ends last.
        VehicleSelectionTest::TearDown();
        zone_.reset();
    }

private:
    std::optional<fixtures::ScopedZone> zone_;
};

TEST_P(UnlockTableTest, TheWaitGivesItsMessageOrOpensOneCar) {
    const UnlockCase& c = std::get<1>(GetParam());
    const std::int64_t now = st::TicksOf({2026, 12, 23, 10, 0, 0});
    // Without a stamp the preferences stay unset, which makes it a first visit; the start then
    // writes the car numbers itself.
    if (c.stamp != Stamp::None) {
        Prefs::SetInt(keys::kCarLock, 1);
        Prefs::SetInt(keys::kCurrentCar, 1);
    }
    if (c.stamp == Stamp::HoursAgo) StampHoursAgo(c.hours);
    if (c.stamp == Stamp::Text) {
        Prefs::SetString(keys::kSavedTime, c.text);
        Prefs::SetInt(keys::kSaveIt, 1);
    }
    Open();
    EXPECT_TRUE(Logged("info analytics: level_started_Player_1")) << "the rest of the start goes on";
    if (c.opens) {
        // One car opens, with the congratulation panel and the sound, and a new wait from now.
        EXPECT_EQ(Prefs::GetInt(keys::kCarLock), 2);
        EXPECT_TRUE(Active("/Congrats"));
        EXPECT_TRUE(Component<engine::AudioSource>("/UnlockSound").isPlaying());
        // The old stamp is replaced by the present time, so even a stamp a week old opens one car
        // and not several.
        EXPECT_EQ(st::Decode(Prefs::GetString(keys::kSavedTime)), now);
        Call(Garage(), "RightButton");
        EXPECT_FALSE(Active("/CarLock"));
        Call(Garage(), "SelectButton");
        EXPECT_EQ(Prefs::GetInt(keys::kCurrentCar), 2);
        return;
    }
    Call(Garage(), "RightButton");
    EXPECT_TRUE(Active("/CarLock"));
    Call(Garage(), "SelectButton");
    EXPECT_EQ(Prefs::GetInt(keys::kCarLock), 1);
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentCar), 1);
    EXPECT_FALSE(Active("/Congrats"));
    EXPECT_EQ(IndText(), c.message);
    // An empty message marks the rows whose stamp cannot be decoded; the bad text is kept in the
    // preferences and named in the log.
    if (*c.message == '\0') {
        // The check stopped before anything changed, at creation and again on select.
        EXPECT_FALSE(Active("/Ind"));
        EXPECT_EQ(Prefs::GetString(keys::kSavedTime), c.text);
        EXPECT_TRUE(Logged("error VehicleSelection: SavedTime \"" + std::string(c.text) + "\" is not a time stamp"));
    } else {
        EXPECT_TRUE(Active("/Ind"));
    }
}

// Three zones times ten rows give thirty tests. The zones lie on, west of and east of UTC, one of
// them with a half-hour offset.
INSTANTIATE_TEST_SUITE_P(Zones, UnlockTableTest,
                         ::testing::Combine(::testing::Values("UTC", "America/New_York", "Asia/Kolkata"),
                                            ::testing::ValuesIn(kUnlockCases)),
                         [](const ::testing::TestParamInfo<UnlockParam>& info) {
                             std::string zone = std::get<0>(info.param);
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so America/New_York with Hours30 becomes
                             // America_New_York_Hours30.
                             for (char& ch : zone) {
                                 if (ch == '/') ch = '_';
                             }
                             return zone + "_" + std::get<1>(info.param).name;
                         });

TEST_F(VehicleSelectionTest, TheWaitRestartsAtTheUnlockAndTheNextCheckFindsItShort) {
    Prefs::SetInt(keys::kCarLock, 1);
    StampHoursAgo(30);
    Open();
    // The start opened car 2 and stamped 10:00; the rest of the test is measured from there, hence
    // the ASSERT.
    ASSERT_EQ(Prefs::GetInt(keys::kCarLock), 2);
    // Ten minutes into the new wait, 23 hours and 50 minutes remain, which round up to 24.
    SetClock({2026, 12, 23, 10, 10, 0});
    Call(Garage(), "RightButton");
    Call(Garage(), "RightButton");  // car 3, next in line
    Call(Garage(), "SelectButton");
    EXPECT_EQ(Prefs::GetInt(keys::kCarLock), 2);
    EXPECT_EQ(IndText(), "This will be unlock after 24 hours.");
    // A day later the next check opens car 3.
    SetClock({2026, 12, 24, 10, 10, 0});
    Call(Garage(), "SelectButton");
    EXPECT_EQ(Prefs::GetInt(keys::kCarLock), 3);
    EXPECT_FALSE(Active("/CarLock"));
}

TEST_F(VehicleSelectionTest, AnUnlockWhileAFurtherCarIsShownHidesItsLockThoughItStaysLocked) {
    Prefs::SetInt(keys::kCarLock, 3);
    StampHoursAgo(1);
    Open();
    Call(Garage(), "LeftButton");  // car 5
    Call(Garage(), "SelectButton");
    // Three cars are open, so car 4 is next in line. Car 5 lies beyond it and gets this text
    // instead of a number of hours.
    EXPECT_EQ(IndText(), "This will be unlock after unlocking previous car.");
    EXPECT_TRUE(Active("/Ind"));
    StampHoursAgo(25);
    Call(Garage(), "SelectButton");
    EXPECT_EQ(Prefs::GetInt(keys::kCarLock), 4);
    EXPECT_FALSE(Active("/CarLock"));
    RunFrames(1);
    Call(Garage(), "SelectButton");  // still locked: the check runs again
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentCar), 1);
    // With four cars open, car 5 is the next in line, so the text now counts hours, from the stamp
    // made at the unlock.
    EXPECT_EQ(IndText(), "This will be unlock after 24 hours.");
    EXPECT_FALSE(Active("/Ind")) << "the lock overlay is hidden, so the indicator stays hidden";
}

// ---- customisation ---------------------------------------------------------------------

TEST_F(VehicleSelectionTest, ChoicesApplyToTheShownOpenCarAndSaveTheButtonPlusOne) {
    Prefs::SetInt(keys::kCarLock, 2);
    StampHoursAgo(1);
    Open();
    VehicleData& data = Catalogue();
    Call(Garage(), "PaintCar", 2);
    EXPECT_EQ(data.carMats[0]->color(), data.carColors[2]);
    EXPECT_EQ(Prefs::GetInt("CarColor1"), 3);
    Call(Garage(), "ChangeTyres", 3);
    EXPECT_EQ(data.tyreMats[0]->mainTexture(), data.tyreTextures[3]);
    EXPECT_EQ(data.tyreMats[0]->GetTexture("_DetailAlbedoMap"), data.tyreTextures[3]);
    EXPECT_EQ(Prefs::GetInt("Tyre1"), 4);
    Call(Garage(), "TyresColor", 5);
    EXPECT_EQ(data.tyreMats[0]->color(), data.tyreColors[5]);
    EXPECT_EQ(Prefs::GetInt("TyreColor1"), 6);
    // Choices past a palette change nothing and save nothing.
    Call(Garage(), "PaintCar", 99);
    Call(Garage(), "TyresColor", -1);
    Call(Garage(), "StickerColor", 99);
    EXPECT_EQ(Prefs::GetInt("CarColor1"), 3);
    EXPECT_EQ(Prefs::GetInt("TyreColor1"), 6);
    EXPECT_EQ(Prefs::GetInt("StickerColor1"), 1);
    EXPECT_EQ(data.carMats[0]->color(), data.carColors[2]);
}

TEST_F(VehicleSelectionTest, ChoicesOnALockedCarChangeNothing) {
    Prefs::SetInt(keys::kCarLock, 2);
    StampHoursAgo(1);
    Open();
    Call(Garage(), "LeftButton");
    Call(Garage(), "LeftButton");  // car 4, index 3
    VehicleData& data = Catalogue();
    const engine::Color before = data.carMats[3]->color();
    const auto texture = data.tyreMats[3]->mainTexture();
    struct Op {
        const char* method;
        int arg;
        const char* key;
    };
    for (const Op& op : {Op{"PaintCar", 2, "CarColor4"}, Op{"ChangeTyres", 1, "Tyre4"}, Op{"TyresColor", 1, "TyreColor4"},
                         Op{"ChangeStickers", 3, "CurrentSticker4"}, Op{"StickerColor", 1, "StickerColor4"}}) {
        Call(Garage(), op.method, op.arg);
        // Asks whether the key exists, not for its value: a choice that saved anything at all for
        // car 4 would create it.
        EXPECT_FALSE(Prefs::HasKey(op.key)) << op.method;
    }
    EXPECT_EQ(data.carMats[3]->color(), before);
    EXPECT_EQ(data.tyreMats[3]->mainTexture(), texture);
    for (int k = 1; k <= 7; ++k) EXPECT_FALSE(Active(Car(3) + "/Chassis/Body/Stickers/Sticker" + std::to_string(k)));
}

TEST_F(VehicleSelectionTest, StickerSixShowsTheSeventhDesignAndSevenHidesThemAll) {
    Prefs::SetInt(keys::kCarLock, 2);
    Prefs::SetInt(keys::kCurrentCar, 2);
    StampHoursAgo(1);
    Open();
    const std::string group = Car(1) + "/Chassis/Body/Stickers/Sticker";
    // Button 6 stands for Sticker7 because the names count from 1, and 7 is what is saved. Button
    // 7 is past the last design: it hides all seven and leaves the saved 7 as it was.
    Call(Garage(), "ChangeStickers", 6);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(Active(group + std::to_string(k)), k == 7) << k;
    EXPECT_EQ(Prefs::GetInt("CurrentSticker2"), 7);
    Call(Garage(), "ChangeStickers", 7);
    for (int k = 1; k <= 7; ++k) EXPECT_FALSE(Active(group + std::to_string(k))) << k;
    EXPECT_EQ(Prefs::GetInt("CurrentSticker2"), 7);
}

TEST_F(VehicleSelectionTest, AStickerColourShowsOnTheNextFrame) {
    Prefs::SetInt("CurrentSticker1", 2);
    Prefs::SetInt("StickerColor1", 3);
    Open();
    RunFrames(3);  // the car, then its sticker shown at creation, start
    auto& sprite = Component<engine::SpriteRenderer>(Car(0) + "/Chassis/Body/Stickers/Sticker2/Left");
    VehicleData& data = Catalogue();
    EXPECT_EQ(sprite.color, data.stickerColors[2]);
    Call(Garage(), "StickerColor", 0);
    EXPECT_EQ(Prefs::GetInt("StickerColor1"), 1);
    EXPECT_EQ(sprite.color, data.stickerColors[2]) << "only saved so far";
    RunFrames(1);
    EXPECT_EQ(sprite.color, data.stickerColors[0]);
}

// ---- menus and the free-look rig -------------------------------------------------------

TEST_F(VehicleSelectionTest, EachMenuSetsItsCameraRequestsAndTheRigActsOnThemOnce) {
    Open();
    FreeLookCam& rig = Component<FreeLookCam>("/FreeLook");
    Manager& flags = Manager::Instance();
    // What each menu must ask for. tyre tells which pair of Manager flags is raised; look and tilt
    // are the rig's angles after it takes the request; shownY is the height of the opened panel,
    // while the other two rest at 682. Stickers share the paint request and its viewpoint.
    struct Case {
        const char* method;
        bool tyre;
        float look, tilt;
        const char* shown;
        float shownY;
    };
    for (const Case& c : {Case{"TyresButton", true, 12, -15, "/Content/Tyres", 252},
                          Case{"PaintButton", false, -18, 1.2f, "/Content/Paint", 245},
                          Case{"StickersButton", false, -18, 1.2f, "/Content/Stickers", 252}}) {
        SCOPED_TRACE(c.method);
        Call(Garage(), "TyresButton");  // another menu first: the last one opened wins
        Call(Garage(), c.method);
        // The rig is off once a menu opens, so the flags wait in Manager instead of being used up
        // in the next frame.
        EXPECT_FALSE(rig.enabled());
        EXPECT_EQ(flags.fromTyre, c.tyre);
        EXPECT_EQ(flags.fromTyreRot, c.tyre);
        EXPECT_EQ(flags.fromPaint, !c.tyre);
        EXPECT_EQ(flags.fromPaintRot, !c.tyre);
        RunSeconds(1.6);
        EXPECT_FLOAT_EQ(Object(c.shown).transform().localPosition().y, c.shownY);
        for (const char* panel : {"/Content/Paint", "/Content/Tyres", "/Content/Stickers"}) {
            if (std::string(panel) != c.shown) {
                EXPECT_FLOAT_EQ(Object(panel).transform().localPosition().y, 682);
            }
        }
        EXPECT_EQ(Object("/FreeLook/Pivot").transform().localPosition(), engine::Vec3(0, 1.5f, 0));
        // Disabled, the rig leaves the requests alone; the first touch enables it.
        EXPECT_TRUE(flags.fromTyre || flags.fromPaint);
        rig.SetEnabled(true);
        RunFrames(1);
        EXPECT_FLOAT_EQ(rig.lookAngle, c.look);
        EXPECT_FLOAT_EQ(rig.tiltAngle, c.tilt);
        EXPECT_FALSE(flags.fromTyre || flags.fromPaint || flags.fromTyreRot || flags.fromPaintRot);
        // Dragging turns on from the viewpoint.
        engine::Input::SetAxis("Mouse X", 2);
        RunFrames(1);
        // An axis value of 2 turns the rig by 3 degrees, so a unit is worth 1.5; it is added to
        // the angle taken from the menu.
        EXPECT_FLOAT_EQ(rig.lookAngle, c.look + 3.0f);
        engine::Input::SetAxis("Mouse X", 0);
    }
}

TEST_F(VehicleSelectionTest, TheRigClampsItsTiltAndHoldsStillWhilePaused) {
    Open();
    FreeLookCam& rig = Component<FreeLookCam>("/FreeLook");
    engine::Input::SetAxis("Mouse Y", -100);
    RunFrames(1);
    // A negative axis value raises the tilt, up to 75; the opposite one stops at -45.
    EXPECT_FLOAT_EQ(rig.tiltAngle, 75);
    engine::Input::SetAxis("Mouse Y", 100);
    RunFrames(1);
    EXPECT_FLOAT_EQ(rig.tiltAngle, -45);
    engine::Input::SetAxis("Mouse Y", 0);
    Manager::Instance().fromTyre = true;
    engine::Time::SetTimeScale(0);
    // With the time scale at 0 the rig is enabled but idle: the request stays raised and the yaw
    // does not move until time runs again.
    RunFrames(2);
    EXPECT_TRUE(Manager::Instance().fromTyre);
    EXPECT_FLOAT_EQ(rig.lookAngle, 0);
    engine::Time::SetTimeScale(1);
    RunFrames(1);
    // Only fromTyre was raised, without fromTyreRot, so the yaw jumps to 12 while the tilt keeps
    // its clamped -45.
    EXPECT_FLOAT_EQ(rig.lookAngle, 12);
    EXPECT_FALSE(Manager::Instance().fromTyre);
    // The pivot carries the tilt, the rig the yaw.
    const engine::Vec3 pivotEuler = Object("/FreeLook/Pivot").transform().localEulerAngles();
    // Euler angles come back as 0 to 360, so a tilt of -45 reads as 315.
    EXPECT_NEAR(pivotEuler.x, 360 - 45, 1e-3);
    EXPECT_NEAR(Object("/FreeLook").transform().localEulerAngles().y, 12, 1e-3);
}

}  // namespace
}  // namespace game

// The aids around a level: the stars and breakdown of a win, the quick-restart key and the
// pause when the window loses focus.
#include <gtest/gtest.h>

#include "app/InputScript.h"
#include "app/Presentation.h"
#include "engine/input/ControlBindings.h"
#include "engine/input/Input.h"
#include "engine/physics/Collision.h"
#include "engine/ui/Text.h"
#include "game/core/Keys.h"
#include "game/level/Timer.h"
#include "game/objects/CollisionScript.h"
#include "tests/game/level/LevelFixture.h"

namespace game {
namespace {

// Runs levels with the lock at 7 and feeds contacts straight to the car's CollisionScript, so a
// test decides when a bump comes and from which side without steering the car into anything.
class PlayerAidsTest : public fixtures::LevelFixture {
protected:
    void Run(int level) {
        engine::Prefs::SetInt(keys::kLevelLock, 7);
        StageAndStart(level);
        RunFrames(1);
        lines.clear();
    }
    static std::string Label(const std::string& name) {
        return Component<engine::Text>("/Canvas/LevelCompletePanel/Result/" + name).text;
    }
    // A bump of the player's car against `other`, as the physics step reports it.
    static void Bump(engine::GameObject& other, engine::Vec3 normal = {1, 0, 0}) {
        engine::Collision collision;
        collision.gameObject = &other;
        collision.normal = normal;
        Play().mainPlayer->GetComponent<CollisionScript>()->OnCollisionEnter(collision);
    }
    static bool AudioPaused() { return engine::AudioSystem::Get().paused(); }
};

TEST_F(PlayerAidsTest, AWinKeepsItsStarsAndTimeAndShowsTheBreakdown) {
    struct Case {
        int level;
        float left;       // countdown seconds left when the win comes
        int bumps;        // contacts on the way
        const char* stars;
        // The level's limit less the seconds left, in whole seconds: 360 - 301.5 = 58.5 shows as
        // 59, and 540 - 300 gives 240.
        int taken;
        // Stars and time are kept as separate bests, which may come from different wins: the third
        // win earns one star in 30 s, so the stored time drops from 59 to 30 while the three stars
        // stay.
        int storedStars;  // after this win, with the wins before it
        int storedTime;
    };
    // Level 1 (360 s) three times, then level 5 (540 s); a worse replay changes nothing.
    const Case cases[] = {
        {1, 301.5f, 0, "\u2605\u2605\u2605", 59, 3, 59},
        {1, 100, 1, "\u2605\u2606\u2606", 260, 3, 59},
        {1, 330, 3, "\u2605\u2606\u2606", 30, 3, 30},
        {5, 300, 2, "\u2605\u2605\u2606", 240, 2, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + " with " + std::to_string(c.left) + " s left");
        // The preferences carry over from pass to pass, which the stored bests rely on, so the
        // rows cannot be reordered freely.
        Run(c.level);
        engine::GameObject& wall = Object("/Water");  // any collider's object that is no traffic
        for (int i = 0; i < c.bumps; ++i) {
            RunSeconds(1.5);  // apart, so each is a contact of its own
            Bump(wall);
        }
        Bump(wall, {0, 1, 0});  // standing on it is no contact
        // Set after the bumps, because the seconds run between them also count down.
        Component<Timer>("/Canvas/Timebg").time = c.left;
        Call(Play(), "LevelComplete");
        ASSERT_TRUE(Play().result().has_value());
        EXPECT_EQ(Play().result()->contacts, c.bumps);
        EXPECT_TRUE(Logged("info level stars " + std::to_string(Play().result()->stars) + " in " +
                           std::to_string(c.taken) + " s, " + std::to_string(c.bumps) + " contacts"))
            << testing::PrintToString(lines);
        EXPECT_EQ(Label("Stars"), c.stars);
        EXPECT_EQ(Label("TimeTaken"), "TIME " + std::to_string(c.taken) + " s");
        EXPECT_EQ(Label("Contacts"), "CONTACTS " + std::to_string(c.bumps));
        EXPECT_EQ(engine::Prefs::GetInt(ComposedKey(keys::kStars, c.level)), c.storedStars);
        EXPECT_EQ(engine::Prefs::GetInt(ComposedKey(keys::kBestTime, c.level)), c.storedTime);
    }
}

TEST_F(PlayerAidsTest, NoContactCountsOutsideTheRunningLevelAndTrafficStillEndsIt) {
    Run(1);
    engine::GameObject& wall = Object("/Water");
    Call(Play(), "Pause");
    Bump(wall);
    Call(Play(), "Resume");
    // Without this gap a bump after the pause could be taken for the same contact as the one
    // before it, and the count of 1 would prove less.
    RunSeconds(1.5);
    Bump(wall);
    EXPECT_EQ(Play().result(), std::nullopt);
    Component<Timer>("/Canvas/Timebg").time = 300;
    Call(Play(), "LevelComplete");
    EXPECT_EQ(Play().result()->contacts, 1);
    // A contact after the win leaves the finished result as it was.
    Bump(wall);
    EXPECT_EQ(Play().result()->contacts, 1);
    // A loss keeps nothing.
    OpenStore(":memory:");
    Run(3);
    Call(Play(), "GameOver");
    Call(Play(), "LevelComplete");
    EXPECT_EQ(Play().result(), std::nullopt);
    EXPECT_EQ(engine::Prefs::GetInt("Stars3"), 0);
    // Run cleared the captured lines, so the stars logged by the first win do not show up here.
    EXPECT_FALSE(LoggedStarting("info level stars"));
}

TEST_F(PlayerAidsTest, TheRestartKeyWorksTheRespawnControl) {
    // Added once for all rows; it turns the keys into presses of the scene's controls, which is
    // why the key does nothing while the respawn control is hidden.
    engine_->AddSystem(std::make_unique<engine::ControlBindings>(app::GameControlBindings()));
    struct Case {
        const char* key;
        bool paused;  // the respawn control is hidden behind the pause panel
        bool backAtStart;
    };
    const Case cases[] = {{"R", false, true}, {"Gamepad y", false, true}, {"R", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + (c.paused ? " paused" : ""));
        Run(1);
        engine::GameObject& car = *Play().mainPlayer;
        const engine::Vec3 start = car.transform().position();
        // Moves the car sqrt(900 + 144), about 32.3, from its start, far beyond the limit of 1
        // that counts as back.
        level::Place(car, start + engine::Vec3{30, 0, 12}, car.transform().rotation());
        if (c.paused) Call(Play(), "Pause");
        engine::Input::SetKey(c.key, true);
        RunFrames(2);
        engine::Input::SetKey(c.key, false);
        RunFrames(2);
        const float off = glm::length(car.transform().position() - start);
        // Allows for some settling in the frames after the respawn instead of asking for the exact
        // spot.
        EXPECT_EQ(off < 1.0f, c.backAtStart) << off;
        if (c.paused) Call(Play(), "Resume");
    }
}

TEST_F(PlayerAidsTest, LosingFocusPausesARunningLevelAndComingBackKeepsThePanelOpen) {
    struct Case {
        const char* state;
        // Whether the level is paused once the focus is lost, which holds for the paused row too,
        // as it already was.
        bool pauses;
    };
    const Case cases[] = {{"running", true}, {"paused", true}, {"briefing", false}, {"won", false}, {"lost", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        const std::string state = c.state;
        if (state == "briefing") {
            Stage(1);
        } else {
            Run(1);
        }
        if (state == "paused") Call(Play(), "Pause");
        if (state == "won") Call(Play(), "LevelComplete");
        if (state == "lost") Call(Play(), "GameOver");
        // A lost level has its sound paused already, and regaining the focus must not switch it
        // back on.
        const bool audioBefore = AudioPaused();
        // Drops the pause event of the paused row, so the analytics check counts only a pause made
        // by the focus loss.
        lines.clear();
        engine_->SetApplicationFocus(false);
        RunFrames(2);
        EXPECT_EQ(Active("/Canvas/PausePanel"), c.pauses || state == "paused");
        EXPECT_EQ(Manager::Instance().pause, c.pauses);
        EXPECT_EQ(engine::Time::timeScale(), c.pauses ? 0.0f : 1.0f);
        // Unlike the pause control, which keeps the sound, losing focus silences it as well.
        EXPECT_EQ(AudioPaused(), c.pauses || audioBefore);
        // Pausing goes through the pause control's own path, analytics included.
        EXPECT_EQ(Logged("info analytics: level_started_GP_Pause_1"), state == "running");
        engine_->SetApplicationFocus(true);
        RunFrames(2);
        EXPECT_EQ(Active("/Canvas/PausePanel"), c.pauses);
        EXPECT_EQ(engine::Time::timeScale(), c.pauses ? 0.0f : 1.0f);
        // The sound returns to its earlier state with the focus, although the level stays paused
        // until Resume.
        EXPECT_EQ(AudioPaused(), audioBefore);
        if (c.pauses) {
            Call(Play(), "Resume");
            EXPECT_EQ(engine::Time::timeScale(), 1.0f);
        }
        engine_->SetApplicationFocus(true);
    }
}

TEST_F(PlayerAidsTest, AnInputScriptsFocusEventsPauseTheLevelAsAWindowWould) {
    Run(1);
    // Script times are on the unscaled clock: pausing stops scaled time, and the gained event
    // would then never fall due.
    const double now = engine_->time().unscaledTime;
    const std::string script = "[{\"at\": " + std::to_string(now + 0.05) + ", \"focus\": \"lost\"}, {\"at\": " +
                               std::to_string(now + 0.5) + ", \"focus\": \"gained\"}]";
    app::ScriptParse parsed = app::ParseInputScript(script);
    ASSERT_EQ(parsed.error, "");
    engine_->AddSystem(std::make_unique<app::InputPlayer>(parsed.events));
    RunSeconds(0.2);
    EXPECT_TRUE(Manager::Instance().pause);
    EXPECT_TRUE(AudioPaused());
    // Brings the total to 0.7 s, past the gained event at 0.5; the checks before it, at 0.2, lie
    // between the two events.
    RunSeconds(0.5);
    EXPECT_TRUE(Active("/Canvas/PausePanel"));
    EXPECT_FALSE(AudioPaused());
    // Without focus events nothing pauses a headless level.
    Call(Play(), "Resume");
    RunSeconds(2);
    EXPECT_FALSE(Manager::Instance().pause);
}

TEST(InputScriptFocusTest, AFocusEventNamesLostOrGained) {
    struct Case {
        const char* event;
        const char* error;  // empty: parses
    };
    const Case cases[] = {
        {R"({"at": 1, "focus": "lost"})", ""},
        {R"({"at": 1, "focus": "gained"})", ""},
        {R"({"at": 1, "focus": "away"})", "event 0: \"focus\" needs \"lost\" or \"gained\""},
        {R"({"at": 1, "focus": true})", "event 0: \"focus\" needs \"lost\" or \"gained\""},
        {R"({"at": 1, "focus": "lost", "key": "W", "down": true})",
         "event 0: an event needs exactly one of tap, press, release, drag, slider, invoke, key, pad, stick, focus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        // The parser takes an array, so each single event is wrapped, and errors name it by its
        // index as event 0.
        app::ScriptParse parsed = app::ParseInputScript(std::string("[") + c.event + "]");
        EXPECT_EQ(parsed.error, c.error);
        if (parsed.error.empty()) {
            ASSERT_EQ(parsed.events.size(), 1u);
            EXPECT_EQ(parsed.events[0].kind, app::InputEvent::Kind::Focus);
            // A focus event uses the down field for its direction: true for gained, false for
            // lost.
            EXPECT_EQ(parsed.events[0].down, std::string(c.event).find("gained") != std::string::npos);
        }
    }
}

}  // namespace
}  // namespace game

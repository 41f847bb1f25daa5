/*
 * Checks which scene a load request reaches, when the switch happens, and what stays when it
 * fails. SceneManagerTest installs a build table, loads its first entry and plays one frame; a
 * test then plants a request in a probe's Update, so that it is made in the middle of frame 2. The
 * order of lifecycle calls in the Trace shows whether the old scene finished its frame before the
 * new one woke. Tests that go through several cases restart the engine for each, because the
 * planted request depends on the frame number.
 */
#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/Time.h"

namespace engine::coretest {
namespace {

using Lines = std::vector<std::string>;

// Moves its object to the persistent scene as soon as it wakes up.
class CoreKeeper : public Behaviour {
public:
    static void Describe(TypeBuilder<CoreKeeper>&) {}
    // Moving the object here changes the list of scene roots while the loader is still waking
    // them, which is the situation the last test needs.
    void Awake() override { DontDestroyOnLoad(gameObject()); }
};

class SceneManagerTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        StartIntro();
    }
    // Sets the build table, loads its first scene and runs the start frame.
    void StartIntro() {
        // An entry holds a name, a file and further names, and its place in the list is its build
        // index. Menu and LevelSelection share one file, so the scene's name can be seen to come
        // from the entry and not from the file.
        engine().scenes().SetBuildTable({
            {"Intro", "scenes/intro.json", {}},
            {"Menu", "scenes/menu.json", {}},
            {"VehicleSelection", "scenes/garage.json", {"Garage"}},
            {"LevelSelection", "scenes/menu.json", {"Levels", "LevelMenu"}},
            {"Broken", "scenes/broken.json", {}},
        });
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(engine().scenes().LoadNow(0));
        RunFrames(1);
    }
    // Runs `request` from the first probe's Update in the next frame.
    void RequestDuringNextUpdate(std::function<void()> request) {
        Get<CoreProbe>("/IntroRoot").onUpdate = [request = std::move(request)](CoreProbe&) {
            // The start frame was frame 1, so this fires in the next one. Without the check a
            // scene that stays loaded would make the request again in every later frame.
            if (Time::frameCount() == 2) request();
        };
    }
    std::string ActiveName() { return engine().scenes().ActiveScene()->name(); }
};

TEST_F(SceneManagerTest, TheBuildTableFindsEntriesByNameAndAlias) {
    struct Case {
        const char* name;
        int index;
    };
    // Aliases give the index of their entry. Names are matched with their case, so "garage" is not
    // found although "Garage" is, and an unknown or empty name gives -1.
    const std::vector<Case> cases = {
        {"Intro", 0},  {"Menu", 1},      {"VehicleSelection", 2}, {"Garage", 2}, {"LevelSelection", 3},
        {"Levels", 3}, {"LevelMenu", 3}, {"garage", -1},          {"", -1},      {"Nowhere", -1},
    };
    for (const Case& c : cases) EXPECT_EQ(engine().scenes().BuildIndexOf(c.name), c.index) << c.name;
    EXPECT_EQ(ActiveName(), "Intro");
    EXPECT_EQ(engine().scenes().ActiveScene()->buildIndex(), 0);
}

TEST_F(SceneManagerTest, ALoadAppliesAtTheEndOfTheFrameWhateverNameReachesTheEntry) {
    struct Case {
        const char* what;
        std::function<void()> request;
    };
    const std::vector<Case> cases = {
        {"by name", [] { LoadScene("VehicleSelection"); }},
        {"by alias", [] { LoadScene("Garage"); }},
        {"by position", [] { LoadScene(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts the frame counter back, since the request waits for frame 2 and would not fire in a
        // later case otherwise.
        RestartEngine();
        StartIntro();
        RequestDuringNextUpdate(c.request);
        std::size_t mark = Trace::Mark();
        RunFrames(1);
        // The request comes from the first Update, yet both probes still finish Update and
        // LateUpdate. The old scene is then torn down completely before the new one wakes, all in
        // the same frame.
        EXPECT_EQ(Trace::Since(mark), (Lines{"Intro:Update", "Intro2:Update", "Intro:LateUpdate", "Intro2:LateUpdate",
                                             "Intro:OnDisable", "Intro:OnDestroy", "Intro2:OnDisable",
                                             "Intro2:OnDestroy", "Garage:Awake", "Garage:OnEnable"}));
        EXPECT_EQ(ActiveName(), "VehicleSelection");
        EXPECT_EQ(engine().scenes().ActiveScene()->buildIndex(), 2);
        EXPECT_FALSE(engine().scenes().LoadPending());

        mark = Trace::Mark();
        RunFrames(1);
        // Start waits for the first full frame of the new scene; it is not part of the frame that
        // made the switch.
        EXPECT_EQ(Trace::Since(mark), (Lines{"Garage:Start", "Garage:Update", "Garage:LateUpdate"}));
        EXPECT_TRUE(Errors().empty());
    }
}

TEST_F(SceneManagerTest, ABackgroundLoadKeepsTheOldSceneRunningForAFrame) {
    std::shared_ptr<AsyncOperation> operation;
    // The handle is kept outside the lambda because the probe that makes the request is destroyed
    // with its scene.
    RequestDuringNextUpdate([&] { operation = LoadSceneAsync("Levels"); });
    std::size_t mark = Trace::Mark();
    RunFrames(1);
    // Stops the test here if no request was made, as the lines below use the pointer.
    ASSERT_NE(operation, nullptr);
    EXPECT_EQ(ActiveName(), "Intro");
    EXPECT_FALSE(operation->isDone());
    EXPECT_LT(operation->progress(), 1.0f);
    EXPECT_EQ(Trace::Of({"Menu"}, mark), Lines{});

    mark = Trace::Mark();
    RunFrames(1);
    // Frame 3: the old scene plays one more complete frame and is replaced at its end. The direct
    // loads above switch in frame 2 already.
    EXPECT_EQ(Trace::Since(mark),
              (Lines{"Intro:Update", "Intro2:Update", "Intro:LateUpdate", "Intro2:LateUpdate", "Intro:OnDisable",
                     "Intro:OnDestroy", "Intro2:OnDisable", "Intro2:OnDestroy", "Menu:Awake", "Menu:OnEnable"}));
    EXPECT_EQ(ActiveName(), "LevelSelection");
    // The operation can still be read after the switch, when the scene that asked for it is gone.
    EXPECT_TRUE(operation->isDone());
    EXPECT_FLOAT_EQ(operation->progress(), 1.0f);
}

TEST_F(SceneManagerTest, AnUnknownOrRefusedSceneLogsAndTheSceneStays) {
    struct Case {
        const char* what;
        std::function<void()> request;
        // A file the loader refuses gives two lines, first its own reason and then the manager's
        // message. A name or position that is not in the table gives the second kind alone. The
        // table has five entries, so 5 is the first position past its end.
        Lines errors;
    };
    const std::string broken = FixturePath("scenes/broken.json");
    const std::vector<Case> cases = {
        {"unknown name",
         [] { LoadScene("Nowhere"); },
         {"scene \"Nowhere\" is not in the build; staying in the current scene"}},
        {"unknown background name",
         [] { LoadSceneAsync("Nowhere"); },
         {"scene \"Nowhere\" is not in the build; staying in the current scene"}},
        {"position past the table",
         [] { LoadScene(5); },
         {"scene at build position 5 is not in the build; staying in the current scene"}},
        {"negative position",
         [] { LoadScene(-1); },
         {"scene at build position -1 is not in the build; staying in the current scene"}},
        {"a file the loader refuses",
         [] { LoadScene("Broken"); },
         {broken + ": /Bad: unknown component type \"CoreNope\"",
          "scene \"Broken\" could not be loaded; staying in the current scene"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RestartEngine();
        ClearErrors();
        StartIntro();
        Ref<GameObject> intro(&Object("/IntroRoot"));
        RequestDuringNextUpdate(c.request);
        std::size_t mark = Trace::Mark();
        // Two frames, because a background load would switch at the end of the second. One frame
        // would not show that the unknown background name left the scene alone.
        RunFrames(2);
        EXPECT_EQ(Errors(), c.errors);
        EXPECT_EQ(ActiveName(), "Intro");
        // Shows that the root is the same object as before, not a fresh copy of the intro scene.
        EXPECT_TRUE(intro);
        EXPECT_EQ(Trace::Of({"Intro", "Bad"}, mark),
                  (Lines{"Intro:Update", "Intro:LateUpdate", "Intro:Update", "Intro:LateUpdate"}))
            << "nothing of the refused scene woke";
    }
}

TEST_F(SceneManagerTest, ARootThatKeepsItselfWhileWakingDoesNotMakeTheNextRootSleep) {
    // The fixture names this type, so it has to be known before the load.
    TypeRegistry::Get().Register<CoreKeeper>("CoreKeeper");
    std::size_t mark = Trace::Mark();
    ASSERT_TRUE(Load("keeper.json"));
    // The root after the keeper must wake too. If the keeper's move shifted the remaining roots
    // during the walk, After would be the one passed over.
    EXPECT_EQ(Trace::Of({"Before", "Keeper", "After"}, mark), (Lines{"Before:Awake", "Before:OnEnable", "Keeper:Awake", "Keeper:OnEnable",
                                                                       "After:Awake", "After:OnEnable"}));
    EXPECT_EQ(Object("/Keeper").scene()->name(), "DontDestroyOnLoad");
    mark = Trace::Mark();
    RunFrames(1);
    EXPECT_EQ(Trace::Of({"Before", "Keeper", "After"}, mark).size(), 9u);  // Start, Update, LateUpdate each
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
}  // namespace engine::coretest

/*
 * Checks how objects and components are looked up in a loaded scene, and what becomes of an object
 * that is kept across a scene load. Global lookups skip inactive objects, while lookups that start
 * from a parent see inactive children too. The first two tests run tables of queries against one
 * loaded scene. The last one moves an object out of that scene, loads another and repeats the
 * lookups, so its steps depend on their order.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/core/CoreTestSupport.h"
#include "engine/core/SceneLoader.h"

namespace engine::coretest {
namespace {

using Lines = std::vector<std::string>;

class FindTest : public CoreTest {};

TEST_F(FindTest, FindReturnsActiveObjectsOnlyByNameAndByPath) {
    ASSERT_TRUE(Load("find.json"));
    struct Case {
        const char* query;
        std::optional<std::string> found;  // the path, or nothing
    };
    // A bare name matches at any depth, while a leading slash anchors the query at a root: "Deep"
    // finds /Root/Visible/Deep, but "/Deep" finds nothing. Objects below the inactive Hidden are
    // as invisible here as Hidden itself.
    const std::vector<Case> cases = {
        {"Visible", "/Root/Visible"},
        {"Deep", "/Root/Visible/Deep"},
        {"/Root/Visible/Deep", "/Root/Visible/Deep"},
        {"/Root", "/Root"},
        {"Hidden", std::nullopt},
        {"UnderHidden", std::nullopt},
        {"/Root/Hidden", std::nullopt},
        {"/Root/Hidden/UnderHidden", std::nullopt},
        {"Other", std::nullopt},
        {"Missing", std::nullopt},
        {"/Root/Missing", std::nullopt},
        {"/Deep", std::nullopt},
        {"/Twin/Kid", "/Twin/Kid"},
        {"Kid", "/Twin/Kid"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        GameObject* found = GameObject::Find(c.query);
        if (c.found) {
            // This has to be fatal, because the next lines dereference the pointer.
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->Path(), *c.found);
            EXPECT_TRUE(found->activeInHierarchy()) << "an inactive namesake does not hide an active one";
        } else {
            EXPECT_EQ(found, nullptr);
        }
    }
}

TEST_F(FindTest, ChildLookupFindsInactiveChildrenAndThrowsForMissingOnes) {
    ASSERT_TRUE(Load("find.json"));
    GameObject& root = Object("/Root");
    struct Case {
        const char* what;
        // The lookup is wrapped in a function so that a throw happens inside EXPECT_THROW and not
        // while the table is built. The lambdas spell out their return type because they would
        // otherwise deduce a GameObject value instead of a reference.
        std::function<GameObject&()> lookup;
        const char* path;  // nullptr: throws MissingReference
    };
    // /Root has Visible at index 0 and Hidden at index 1, so 2 is the first index past the end.
    // "Deep" is missing as a child name because it is a grandchild: a lookup from a parent needs
    // the whole relative path, "Visible/Deep".
    const std::vector<Case> cases = {
        {"name of an inactive child", [&]() -> GameObject& { return root.Child("Hidden"); }, "/Root/Hidden"},
        {"path through an inactive child", [&]() -> GameObject& { return root.Child("Hidden/UnderHidden"); },
         "/Root/Hidden/UnderHidden"},
        {"index", [&]() -> GameObject& { return root.GetChild(1); }, "/Root/Hidden"},
        {"transform by path", [&]() -> GameObject& { return root.transform().Child("Visible/Deep").gameObject(); },
         "/Root/Visible/Deep"},
        {"transform by index", [&]() -> GameObject& { return root.transform().GetChild(0).gameObject(); },
         "/Root/Visible"},
        {"index past the end", [&]() -> GameObject& { return root.GetChild(2); }, nullptr},
        {"negative index", [&]() -> GameObject& { return root.GetChild(-1); }, nullptr},
        {"missing name", [&]() -> GameObject& { return root.Child("missing"); }, nullptr},
        {"missing tail of a path", [&]() -> GameObject& { return root.Child("Hidden/Nope"); }, nullptr},
        {"transform index past the end", [&]() -> GameObject& { return root.transform().GetChild(5).gameObject(); },
         nullptr},
        {"transform missing name", [&]() -> GameObject& { return root.transform().Child("Deep").gameObject(); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.path) {
            EXPECT_EQ(c.lookup().Path(), c.path);
        } else {
            EXPECT_THROW(c.lookup(), MissingReference);
        }
    }
    // The Find variants report a miss with null where Child throws, and they also walk through
    // inactive objects.
    EXPECT_EQ(root.FindChild("missing"), nullptr);
    EXPECT_EQ(root.transform().Find("Hidden/UnderHidden"), &Object("/Root/Hidden/UnderHidden").transform());
}

TEST_F(FindTest, FindObjectOfTypeTakesTheFirstActiveEnabledComponentAndPersistentOnes) {
    ASSERT_TRUE(Load("find.json"));
    ASSERT_NE(FindObjectOfType<CoreFieldBag>(), nullptr);
    EXPECT_EQ(FindObjectOfType<CoreFieldBag>()->count, 3);
    EXPECT_EQ(FindObjectOfType<CoreFieldBag>(true)->count, 1) << "includeInactive takes the very first";
    EXPECT_EQ(FindObjectsOfType<CoreFieldBag>().size(), 2u);

    // A Ref can be tested after the next load, where a plain reference could not tell whether the
    // object survived.
    Ref<GameObject> keeper(&Object("/Keeper"));
    DontDestroyOnLoad(*keeper);
    ASSERT_NE(keeper->scene(), nullptr);
    EXPECT_EQ(keeper->scene()->name(), "DontDestroyOnLoad");
    EXPECT_EQ(keeper->Path(), "/Keeper");
    // Children follow their parent into the persistent scene without a call of their own.
    EXPECT_EQ(Object("/Keeper/Cargo").scene(), keeper->scene());
    EXPECT_EQ(FindObjectOfType<CoreFieldBag>()->count, 3) << "the active scene comes first";
    // One frame gets pending Start calls out of the way, so that the last trace of this test holds
    // only Update and LateUpdate.
    RunFrames(1);

    std::size_t mark = Trace::Mark();
    ASSERT_TRUE(Load("empty.json"));
    // The old scene is torn down within the load itself, before another frame runs. Keeper and
    // Cargo are absent from the trace because they no longer belong to that scene.
    EXPECT_EQ(Trace::Since(mark), (Lines{"Local:OnDisable", "Local:OnDestroy"}));
    ASSERT_TRUE(keeper);
    EXPECT_TRUE(keeper->activeInHierarchy());
    ASSERT_NE(FindObjectOfType<CoreFieldBag>(), nullptr);
    // The component with count 3 went away with the old scene, so the search now reaches the one
    // with count 4 that was carried over.
    EXPECT_EQ(FindObjectOfType<CoreFieldBag>()->count, 4);
    EXPECT_EQ(GameObject::Find("Cargo"), &Object("/Keeper/Cargo"));
    EXPECT_EQ(GameObject::Find("/Keeper/Cargo"), &Object("/Keeper/Cargo"));

    mark = Trace::Mark();
    RunFrames(1);
    EXPECT_EQ(Trace::Since(mark), (Lines{"Keeper:Update", "Cargo:Update", "Keeper:LateUpdate", "Cargo:LateUpdate"}));
}

}  // namespace
}  // namespace engine::coretest

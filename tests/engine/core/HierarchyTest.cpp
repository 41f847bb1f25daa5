/*
 * Checks the object tree: the order of siblings, moving objects between parents, and the version
 * number that tells when a world pose may have changed. The fixture loads the same scene before
 * each test, so the tests don't see each other's moves. Inside a test the table rows do build on
 * one another: each step starts from the tree the previous one left, so rows can't be reordered or
 * removed without new expected values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

class HierarchyTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs on a scene
        // that did not load.
        ASSERT_TRUE(Load("hierarchy.json"));
    }
    // Joins the names in child order without a separator, which stays readable because the
    // children compared here have one-letter names.
    std::string ChildNames(const GameObject& object) const {
        std::string names;
        for (const auto& child : object.children()) names += child->name();
        return names;
    }
};

TEST_F(HierarchyTest, SiblingIndexReordersChildrenAndRoots) {
    GameObject& base = Object("/Base");
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* order;
    };
    // The index is the place the object has once the move is done. From ACB, moving B to -5 clamps
    // to 0 and gives BAC; from ABC, moving it to 99 clamps to 2 and gives ACB.
    const std::vector<Step> steps = {
        {"first to the end", [&] { Object("/Base/A").SetSiblingIndex(2); }, "BCA"},
        {"last to the front", [&] { Object("/Base/A").SetSiblingIndex(0); }, "ABC"},
        {"past the end clamps", [&] { Object("/Base/B").SetSiblingIndex(99); }, "ACB"},
        {"negative clamps", [&] { Object("/Base/B").SetSiblingIndex(-5); }, "BAC"},
        {"last sibling", [&] { Object("/Base/B").SetAsLastSibling(); }, "ACB"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(ChildNames(base), step.order);
    }
    EXPECT_EQ(Object("/Base/C").GetSiblingIndex(), 1);
    // Roots are siblings of each other too, ordered by the scene's root list instead of a parent's
    // children.
    Object("/Free").SetSiblingIndex(0);
    EXPECT_EQ(engine().scenes().ActiveScene()->roots().front()->name(), "Free");
}

// With no parent and no scene there is no list to reorder, so the index stays 0 and both moves do
// nothing instead of failing.
TEST_F(HierarchyTest, AnObjectOutsideEveryScenesHasNoSiblingsToMoveAmong) {
    GameObject loose("Loose");
    EXPECT_EQ(loose.GetSiblingIndex(), 0);
    loose.SetSiblingIndex(3);
    loose.SetAsLastSibling();
    EXPECT_EQ(loose.Path(), "/Loose");
}

TEST_F(HierarchyTest, ReparentingKeepsTheWorldPoseOrTheLocalOne) {
    GameObject& free = Object("/Free");
    GameObject& base = Object("/Base");
    // Position and rotation are copied before the move, to be compared with the pose afterwards.
    Vec3 position = free.transform().position();
    Quat rotation = free.transform().rotation();

    free.SetParent(&base);
    EXPECT_EQ(free.Path(), "/Base/Free");
    EXPECT_NEAR(glm::distance(free.transform().position(), position), 0.0f, 1e-4f);
    // A quaternion and its negation are the same rotation, so the dot product may come out as 1 or
    // -1; the absolute value accepts both.
    EXPECT_NEAR(std::abs(glm::dot(free.transform().rotation(), rotation)), 1.0f, 1e-5f);
    // /Base is scaled by 2, so the local scale has to become 0.5 for the world scale to stay 1.
    EXPECT_NEAR(free.transform().lossyScale().x, 1.0f, 1e-5f);

    free.SetParent(nullptr, false);
    EXPECT_EQ(free.Path(), "/Free");
    // For a root the local pose is the world pose. The local values computed under /Base are now
    // read without /Base, which is why the object ends up somewhere else.
    EXPECT_NEAR(glm::distance(free.transform().position(), free.transform().localPosition()), 0.0f, 1e-6f);
    EXPECT_NE(free.transform().position(), position) << "the local pose under Base is kept as it is";

    // Leaf hangs below Base, so this parent would close a cycle. The call must throw before it
    // changes anything, as the two unchanged paths show.
    EXPECT_THROW(base.SetParent(&Object("/Base/C/Leaf")), std::invalid_argument);
    EXPECT_EQ(base.Path(), "/Base");
    EXPECT_EQ(Object("/Base/C/Leaf").Path(), "/Base/C/Leaf");
}

// Systems that mirror world poses skip a transform whose world version stayed: every change
// that moves an object in the world must give it (and what hangs below it) a new version, and
// writing the values it already has must not.
TEST_F(HierarchyTest, WorldVersionChangesExactlyWhenTheWorldPoseMay) {
    struct Step {
        const char* what;
        std::function<void()> act;
        bool leafMoves;  // /Base/C/Leaf
        bool freeMoves;  // /Free
    };
    // The first two rows write the values the scene already holds. Reparenting counts as a change
    // even when the pose is kept, but gaining or losing a child does not touch the parent's own
    // version, so /Free stays the same in the last two rows.
    const std::vector<Step> steps = {
        {"same position again", [&] { Object("/Base").transform().SetLocalPosition({10, 0, 0}); }, false, false},
        {"same scale again", [&] { Object("/Base").transform().SetLocalScale({2, 2, 2}); }, false, false},
        {"root moved", [&] { Object("/Base").transform().SetLocalPosition({11, 0, 0}); }, true, false},
        {"parent turned", [&] { Object("/Base/C").transform().SetLocalEulerAngles({0, 45, 0}); }, true, false},
        {"parent scaled", [&] { Object("/Base/C").transform().SetLocalScale({1, 3, 1}); }, true, false},
        {"sibling moved", [&] { Object("/Base/A").transform().SetLocalPosition({0, 1, 0}); }, false, false},
        {"other root moved", [&] { Object("/Free").transform().Translate({0, 1, 0}); }, false, true},
        {"reparented, pose kept", [&] { Object("/Base/C").SetParent(&Object("/Free"), true); }, true, false},
        {"reparented, local kept", [&] { Object("/Free/C").SetParent(&Object("/Base"), false); }, true, false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // C moves from /Base to /Free and back during the table, so Leaf is looked for in both
        // places. FindChild is used for the first try because it returns null on a miss. The
        // reference is taken before the step and stays with the object when its path changes.
        GameObject* underBase = Object("/Base").FindChild("C/Leaf");
        GameObject& leaf = underBase ? *underBase : Object("/Free/C/Leaf");
        const std::uint64_t leafBefore = leaf.transform().worldVersion();
        const std::uint64_t freeBefore = Object("/Free").transform().worldVersion();
        step.act();
        EXPECT_EQ(leaf.transform().worldVersion() != leafBefore, step.leafMoves);
        EXPECT_EQ(Object("/Free").transform().worldVersion() != freeBefore, step.freeMoves);
    }
}

}  // namespace
}  // namespace engine::coretest

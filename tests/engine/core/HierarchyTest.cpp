#include <gtest/gtest.h>

#include "engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

class HierarchyTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        ASSERT_TRUE(Load("hierarchy.json"));
    }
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
    Object("/Free").SetSiblingIndex(0);
    EXPECT_EQ(engine().scenes().ActiveScene()->roots().front()->name(), "Free");
}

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
    Vec3 position = free.transform().position();
    Quat rotation = free.transform().rotation();

    free.SetParent(&base);
    EXPECT_EQ(free.Path(), "/Base/Free");
    EXPECT_NEAR(glm::distance(free.transform().position(), position), 0.0f, 1e-4f);
    EXPECT_NEAR(std::abs(glm::dot(free.transform().rotation(), rotation)), 1.0f, 1e-5f);
    EXPECT_NEAR(free.transform().lossyScale().x, 1.0f, 1e-5f);

    free.SetParent(nullptr, false);
    EXPECT_EQ(free.Path(), "/Free");
    EXPECT_NEAR(glm::distance(free.transform().position(), free.transform().localPosition()), 0.0f, 1e-6f);
    EXPECT_NE(free.transform().position(), position) << "the local pose under Base is kept as it is";

    EXPECT_THROW(base.SetParent(&Object("/Base/C/Leaf")), std::invalid_argument);
    EXPECT_EQ(base.Path(), "/Base");
    EXPECT_EQ(Object("/Base/C/Leaf").Path(), "/Base/C/Leaf");
}

}  // namespace
}  // namespace engine::coretest

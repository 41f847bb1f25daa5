/*
 * Checks how the engine passes application focus changes on to components. Probes on a small
 * object tree append what they hear to one static list, so the test can compare both the receivers
 * and their order. The fixture registers the probe type and empties that list before each test,
 * since the list outlives a single engine.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "tests/engine/core/CoreTestSupport.h"

namespace engine::coretest {
namespace {

// Records the focus changes it hears as "<label>:<0|1>"; one may throw.
class FocusProbe : public Behaviour {
public:
    std::string label;
    bool throws = false;
    static std::vector<std::string>& Heard() {
        static std::vector<std::string> heard;
        return heard;
    }
    static void Describe(TypeBuilder<FocusProbe>& /*t*/) {}
    void OnApplicationFocus(bool hasFocus) override {
        // Recorded before the throw, so a failing probe still shows that it was called.
        Heard().push_back(label + ":" + (hasFocus ? "1" : "0"));
        if (throws) throw std::runtime_error("no focus today");
    }
};

class ApplicationFocusTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        TypeRegistry::Get().Register<FocusProbe>("FocusProbe");
        FocusProbe::Heard().clear();
    }
    static FocusProbe& Probe(GameObject& on, const char* label, bool throws = false) {
        FocusProbe& probe = on.AddComponent<FocusProbe>();
        probe.label = label;
        probe.throws = throws;
        return probe;
    }
};

TEST_F(ApplicationFocusTest, EveryActiveEnabledComponentHearsEachChangeOnce) {
    ASSERT_TRUE(Load("empty.json"));
    GameObject& root = GameObject::Create("Root");
    GameObject& child = GameObject::Create("Child", &root);
    GameObject& hidden = GameObject::Create("Hidden");
    Probe(root, "Root", true);  // a failing handler stops no one else
    Probe(child, "Child");
    Probe(child, "Off").SetEnabled(false);
    Probe(hidden, "Hidden");
    hidden.SetActive(false);
    EXPECT_TRUE(engine().applicationFocused());

    engine().SetApplicationFocus(true);  // no change, nothing heard
    engine().SetApplicationFocus(false);
    engine().SetApplicationFocus(false);
    RunFrames(1);
    engine().SetApplicationFocus(true);
    // Off and Hidden are absent because one is disabled and the other sits on an inactive object.
    // The repeated false adds nothing, which leaves one entry per probe for each of the two real
    // changes.
    EXPECT_EQ(FocusProbe::Heard(), (std::vector<std::string>{"Root:0", "Child:0", "Root:1", "Child:1"}));
    // Root throws once on losing focus and once on regaining it.
    EXPECT_EQ(Errors().size(), 2u);
    EXPECT_NE(Errors().front().find("OnApplicationFocus"), std::string::npos) << Errors().front();
    ClearErrors();
}

}  // namespace
}  // namespace engine::coretest

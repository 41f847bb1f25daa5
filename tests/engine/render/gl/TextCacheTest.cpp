/*
 * Counts the text labels a renderer keeps while a label's text changes or its object is hidden.
 * Each test starts an offscreen renderer on a fixture scene, draws one frame for a base count,
 * then alters the object named Title and draws on. Many texts may add no more than
 * GlRenderer::kIdleTextLabels to the count, and a short absence must not change it.
 */
#include <functional>
#include <ostream>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/gl/GlRenderer.h"
#include "engine/ui/Text.h"
#include "engine/render/RenderTestSupport.h"

namespace engine::rendertest {
namespace {

// Must stay above kIdleTextLabels, or a cache that drops nothing would still pass.
constexpr int kFrames = 200;

// A label whose text is set anew every frame, drawn offscreen.
struct ChangingLabel {
    const char* name;
    std::function<std::string(int frame)> textAt;
    friend void PrintTo(const ChangingLabel& label, std::ostream* os) { *os << label.name; }
};

class TextCacheTest : public RenderTest, public ::testing::WithParamInterface<ChangingLabel> {
public:
    // A renderer that can't be created is reported as a test failure and yields null, so callers
    // must assert on the result before they use it.
    RenderSystem* Start() {
        EXPECT_TRUE(engine.scenes().LoadFileNow(Fixture("ui.json")));
        try {
            return &engine.AddSystem(RenderSystem::CreateOffscreen(320, 180));
        } catch (const std::exception& e) {
            ADD_FAILURE() << "no offscreen rendering: " << e.what();
            return nullptr;
        }
    }
    Text& Title() { return *GameObject::Find("Title")->GetComponent<Text>(); }
};

// Each state of a changing label is a picture of its own; the ones it left behind must go,
// or a level's typed briefing and running clocks pile up textures while it is played.
TEST_P(TextCacheTest, LabelsOfAChangingTextStayFew) {
    RenderSystem* render = Start();
    ASSERT_NE(render, nullptr);
    engine.Frame(1.0 / 60);
    // The one taken off is Title's own label.
    const int others = render->textLabelCount() - 1;
    for (int frame = 0; frame < kFrames; ++frame) {
        Title().text = GetParam().textAt(frame);
        engine.Frame(1.0 / 60);
    }
    EXPECT_LE(render->textLabelCount(), others + 1 + GlRenderer::kIdleTextLabels);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextCacheTest,
    ::testing::Values(ChangingLabel{"TypedOut",
                                    [](int frame) {
                                        const std::string line = "Drive carefully and park the car in the bay. ";
                                        std::string typed;
                                        // The 45-character line repeats, so frame 45 starts it
                                        // again as character 46. The length grows every frame, so
                                        // no text comes twice.
                                        for (int i = 0; i <= frame; ++i) typed += line[i % line.size()];
                                        return typed;
                                    }},
                      ChangingLabel{"Counter", [](int frame) { return std::to_string(frame); }}),
    [](const auto& info) { return std::string(info.param.name); });

// Shares the parameterised fixture but has no parameter, so GetParam must not be called here.
TEST_F(TextCacheTest, LabelHiddenForAFewFramesKeepsItsPicture) {
    RenderSystem* render = Start();
    ASSERT_NE(render, nullptr);
    engine.Frame(1.0 / 60);
    const int shown = render->textLabelCount();
    GameObject::Find("Title")->SetActive(false);
    for (int frame = 0; frame < 10; ++frame) engine.Frame(1.0 / 60);
    EXPECT_EQ(render->textLabelCount(), shown);
}

}  // namespace
}  // namespace engine::rendertest

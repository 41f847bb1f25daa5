#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/startup/SystemStartup.h"
#include "engine/ui/UiTypes.h"

namespace engine::uitest {

// Records the pointer hooks it receives; throws from OnPointerDown when told to.
class PointerProbe : public Component {
public:
    bool throwOnDown = false;
    std::vector<std::string> calls;

    static void Describe(TypeBuilder<PointerProbe>& t) { t.field("throwOnDown", &PointerProbe::throwOnDown); }

    void OnPointerDown(PointerEventData& /*event*/) override {
        calls.push_back("down");
        if (throwOnDown) throw std::runtime_error("probe refuses the press");
    }
    void OnPointerUp(PointerEventData& /*event*/) override { calls.push_back("up"); }
    void OnPointerClick(PointerEventData& /*event*/) override { calls.push_back("click"); }
    void OnBeginDrag(PointerEventData& /*event*/) override { calls.push_back("begin"); }
    void OnDrag(PointerEventData& /*event*/) override { calls.push_back("drag"); }
    void OnEndDrag(PointerEventData& /*event*/) override { calls.push_back("end"); }
};

// A component of a UI element in a scene file.
inline Json Comp(const std::string& type, Json fields = Json::object()) {
    return {{"type", type}, {"fields", std::move(fields)}};
}

// A UI element of a scene file: a RectTransform with `rect` fields plus other components.
inline Json Element(const std::string& name, Json rect, Json components = Json::array(),
                    Json children = Json::array()) {
    Json all = Json::array({Comp("RectTransform", std::move(rect))});
    for (auto& component : components) all.push_back(std::move(component));
    return {{"name", name}, {"components", std::move(all)}, {"children", std::move(children)}};
}

// A root canvas of a scene file.
inline Json CanvasRoot(const std::string& name, int sortingOrder, Json children) {
    return {{"name", name},
            {"components", Json::array({Comp("Canvas", {{"sortingOrder", sortingOrder}})})},
            {"children", std::move(children)}};
}

// RectTransform fields of a fixed-size element anchored at its parent's centre.
inline Json Centered(float x, float y, float width, float height) {
    return {{"anchoredPosition", {x, y}}, {"sizeDelta", {width, height}}};
}

// An engine with the UI types and an event system, and helpers to load fixture scenes.
class UiTest : public ::testing::Test {
public:
    UiTest() {
        Log::SetStderr(false);
        RegisterCoreTypes(TypeRegistry::Get());
        RegisterUiTypes(TypeRegistry::Get());
        TypeRegistry::Get().Register<PointerProbe>("UiTestPointerProbe");
        SystemStartup startup;
        startup.Leave(SystemSlot::Audio);  // silent: a sound device costs about 50 ms an engine
        StartSystems(engine, std::move(startup));
        events = engine.GetSystem<EventSystem>();
        errorListener_ = Log::AddListener([this](LogLevel level, std::string_view text) {
            if (level == LogLevel::Error) errors.emplace_back(text);
        });
    }
    ~UiTest() override {
        Log::RemoveListener(errorListener_);
        Log::SetStderr(true);
        std::error_code ignored;
        std::filesystem::remove(ScenePath(), ignored);
    }

    // Loads a scene made of the given root objects as the active scene.
    void LoadObjects(Json objects) {
        {
            std::ofstream out(ScenePath());
            out << Json{{"scene", "UiTest"}, {"objects", std::move(objects)}}.dump(1);
        }
        ASSERT_TRUE(engine.scenes().LoadFileNow(ScenePath())) << (errors.empty() ? "" : errors.back());
    }

    // Returns the object at a scene path; fails the test when there is none.
    GameObject& At(const std::string& path) {
        GameObject* found = engine.scenes().ActiveScene()->FindByPath(path);
        if (!found) throw std::runtime_error("no object at " + path);
        return *found;
    }

    // Returns the path of the topmost object hit at a point, or "" for none.
    std::string HitPath(Vec2 point) const {
        GameObject* hit = events->Raycast(point);
        return hit ? hit->Path() : "";
    }

    Vec2 CenterOf(const std::string& path) { return RectTransform::CanvasRect(At(path)).Center(); }

    void Down(int finger, Vec2 at) { events->Deliver({PointerAction::Kind::Down, finger, at}); }
    void MoveTo(int finger, Vec2 at) { events->Deliver({PointerAction::Kind::Move, finger, at}); }
    void Up(int finger, Vec2 at) { events->Deliver({PointerAction::Kind::Up, finger, at}); }

    engine::Engine engine;
    EventSystem* events = nullptr;
    std::vector<std::string> errors;

private:
    static std::string ScenePath() {
        return (std::filesystem::temp_directory_path() / ("zelvora_ui_test_" + std::to_string(getpid()) + ".json"))
            .string();
    }
    int errorListener_ = 0;
};

}  // namespace engine::uitest

/*
 * Implements the shared trace, the probe's recording and the fixture for the core tests. Probes
 * append lines to one static list, and tests take a mark, run frames and read back what was added
 * after it.
 */
#include "engine/core/CoreTestSupport.h"

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/StateDump.h"

namespace engine::coretest {

std::string FixturePath(const std::string& name) { return std::string(ZELVORA_TEST_FIXTURES) + "/core/" + name; }

std::vector<std::string>& Trace::Lines() {
    static std::vector<std::string> lines;
    return lines;
}

void Trace::Add(std::string line) { Lines().push_back(std::move(line)); }
void Trace::Clear() { Lines().clear(); }

std::vector<std::string> Trace::Since(std::size_t mark) {
    const auto& lines = Lines();
    // A mark can lie past the end if the trace was cleared after it was taken.
    if (mark >= lines.size()) return {};
    return {lines.begin() + static_cast<std::ptrdiff_t>(mark), lines.end()};
}

std::vector<std::string> Trace::Of(const std::vector<std::string_view>& labels, std::size_t mark) {
    std::vector<std::string> kept;
    for (const std::string& line : Since(mark)) {
        std::string_view label = std::string_view(line).substr(0, line.find(':'));
        for (std::string_view wanted : labels) {
            // A label listed twice in the request would keep its line twice.
            if (label == wanted) kept.push_back(line);
        }
    }
    return kept;
}

void CoreProbe::Record(std::string_view what) const {
    std::string name = label.empty() && OwnerOrNull() ? OwnerOrNull()->name() : label;
    Trace::Add(name + ":" + std::string(what));
}

void RegisterCoreTestTypes(TypeRegistry& registry) {
    registry.Register<CoreProbe>("CoreProbe");
    registry.Register<CoreFieldBag>("CoreFieldBag");
}

void CoreTest::SetUp() {
    EngineTest::SetUp();
    // Types are registered and the trace emptied before the engine starts, so its first frame
    // finds both ready.
    RegisterCoreTestTypes(TypeRegistry::Get());
    Trace::Clear();
    StartEngine();
}

void CoreTest::TearDown() {
    EngineTest::TearDown();
    // Cleared last, so lines recorded during the base teardown do not linger.
    Trace::Clear();
}

bool CoreTest::Load(const std::string& name) { return engine().scenes().LoadFileNow(FixturePath(name)); }

}  // namespace engine::coretest

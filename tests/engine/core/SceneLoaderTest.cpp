/*
 * Checks how scene and prefab files become objects, and that a refused file leaves the running
 * scene untouched. Most tests load fixtures through the scene manager, where a failure returns
 * false and leaves lines in the error log; others call SceneLoader directly, where the same kind
 * of failure arrives as a SceneLoadError. Outcomes are read from object paths, component fields
 * and the Trace of lifecycle calls, so both what was built and what woke up are compared.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/Asset.h"
#include "engine/core/CoreTestSupport.h"
#include "engine/core/SceneDocuments.h"
#include "engine/core/SceneLoader.h"

namespace engine::coretest {
namespace {

using Lines = std::vector<std::string>;

class SceneLoaderTest : public CoreTest {};

// A scene or prefab file that was read ahead is built from the document handed over, under any
// spelling of its path, and only once: the next load reads the file again, and one never taken
// is forgotten by Clear.
TEST_F(SceneLoaderTest, AFileReadAheadIsBuiltFromItsDocumentOnce) {
    // Parses a fixture the way a file read ahead would be. A parse failure is recorded and yields
    // an empty Json, so the test goes on to its other checks.
    auto read = [](const std::string& name) {
        std::ifstream in(FixturePath(name));
        std::string error;
        std::optional<Json> document =
            SceneDocuments::Parse(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), error);
        EXPECT_TRUE(document) << error;
        return document.value_or(Json());
    };
    Json crate = read("prefabs/crate.json");
    // The extra child exists in the handed document and not in the file, so finding it proves
    // which of the two was used.
    crate["object"]["children"].push_back(Json{{"name", "Handle"}});
    struct Case {
        const char* handedAs;  // the path the document is handed over under
        Json document;
        const char* scene;
        const char* handedOnly;  // an object only the handed document has
        const char* fileOnly;    // an object only the file has, if any
        bool cleared = false;    // Clear runs before the load
    };
    const Case cases[] = {
        {"scenes/menu.json", Json::parse(R"({"objects": [{"name": "HandedRoot"}]})"), "scenes/menu.json",
         "/HandedRoot", "/MenuRoot"},
        {"prefabs/../prefabs/crate.json", crate, "prefab.json", "/Yard/CrateB/Handle", nullptr},
        {"scenes/menu.json", Json::parse(R"({"objects": [{"name": "HandedRoot"}]})"), "scenes/menu.json",
         "/HandedRoot", "/MenuRoot", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handedAs);
        SceneDocuments::Add(FixturePath(c.handedAs), c.document);
        if (c.cleared) SceneDocuments::Clear();
        // Two loads in a row: the first must use the handed document unless it was cleared, and
        // the second must read the file. For the cleared case both passes expect the file.
        for (bool handed : {!c.cleared, false}) {
            ASSERT_TRUE(Load(c.scene));
            ASSERT_TRUE(Errors().empty()) << Errors().front();
            EXPECT_EQ(FindByPathInLoadedScenes(c.handedOnly) != nullptr, handed);
            if (c.fileOnly) {
                // The file's own root must be there exactly when the handed one is not, which
                // rules out a mix of both.
                EXPECT_EQ(FindByPathInLoadedScenes(c.fileOnly) != nullptr, !handed);
            }
        }
    }
}

TEST_F(SceneLoaderTest, EachKindOfBadFileIsRefusedWithItsOwnLine) {
    struct Case {
        const char* file;
        std::string line;  // the whole error line, or its start when `prefixOnly`
        bool prefixOnly = false;
    };
    // Error lines begin with the full path of the file at fault. For a prefab that contains itself
    // this is the prefab's path and not that of the scene which uses it.
    auto bad = [](const char* file) { return FixturePath(std::string("bad/") + file); };
    const std::vector<Case> cases = {
        {"not_json.json", bad("not_json.json") + ": not valid JSON: ", true},
        {"no_objects.json", bad("no_objects.json") + ": a scene file needs an \"objects\" list"},
        {"unknown_type.json", bad("unknown_type.json") + ": /Crate/Lid: unknown component type \"CoreNope\""},
        {"unknown_field.json", bad("unknown_field.json") + ": /Crate: unknown field \"colour\" of CoreFieldBag"},
        {"wrong_value_type.json", bad("wrong_value_type.json") + ": /Crate: CoreFieldBag.speed: expected a number"},
        {"bad_reference.json",
         bad("bad_reference.json") + ": /Crate: CoreFieldBag.target: no object at path \"/Nowhere\""},
        {"wrong_component.json", bad("wrong_component.json") + ": /Crate: CoreFieldBag.probe: /Crate has no CoreProbe"},
        {"unknown_method.json", bad("unknown_method.json") +
                                    ": /Button: CoreFieldBag.onClick: binding names unknown method \"Explode\" of "
                                    "CoreFieldBag"},
        {"unknown_key.json", bad("unknown_key.json") + ": /Crate/Lid: unknown key \"colour\""},
        {"overrides_without_prefab.json",
         bad("overrides_without_prefab.json") + ": /Crate: \"overrides\" needs a \"prefab\" to apply to"},
        {"missing_prefab.json", bad("missing_prefab.json") + ": /Yard/Ghost: prefab \"prefabs/missing.json\": " +
                                    FixturePath("prefabs/missing.json") + ": cannot be read"},
        {"self_prefab.json",
         FixturePath("prefabs/loop.json") + ": /Yard/Loop: prefab \"prefabs/loop.json\" contains itself"},
        {"self_prefab_spelled.json", FixturePath("prefabs/loop_spelled.json") +
                                         ": /Yard/Spelled: prefab \"prefabs/../prefabs/loop_spelled.json\" contains "
                                         "itself"},
        {"number_overflow.json", bad("number_overflow.json") + ": not valid JSON: ", true},
        {"float_overflow.json", bad("float_overflow.json") + ": /Crate: CoreFieldBag.speed: number out of range"},
        {"position_overflow.json",
         bad("position_overflow.json") + ": /Crate: \"position\" must be [x, y, z] of numbers a float holds"},
        {"prefab_outside.json", bad("prefab_outside.json") +
                                    ": /Yard/Outside: prefab \"prefabs/../../app/harness.json\" lies outside the "
                                    "asset folder"},
    };
    // A running scene is needed first, since the test is also about what survives a refusal. The
    // frame played here uses up its Start calls.
    ASSERT_TRUE(Load("scenes/menu.json"));
    RunFrames(1);
    Ref<GameObject> menu(&Object("/MenuRoot"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ClearErrors();
        // Marked just before the load, so that a single Awake from a half-built scene would show
        // up below.
        std::size_t mark = Trace::Mark();
        EXPECT_FALSE(Load(std::string("bad/") + c.file));
        // The streamed message is built when the check fails, and the log may then be empty, so
        // front() is guarded.
        ASSERT_EQ(Errors().size(), 1u) << (Errors().empty() ? "" : Errors().front());
        if (c.prefixOnly) {
            EXPECT_EQ(Errors().front().substr(0, c.line.size()), c.line);
        } else {
            EXPECT_EQ(Errors().front(), c.line);
        }
        EXPECT_EQ(Trace::Since(mark), Lines{}) << "no creation step of the refused scene ran";
        EXPECT_EQ(engine().scenes().ActiveScene()->name(), "menu");
        // The Ref follows the object created before the loop, so this tells the surviving root
        // from one that was rebuilt under the same path.
        EXPECT_TRUE(menu);
        EXPECT_TRUE(menu->activeInHierarchy());
    }
    std::size_t mark = Trace::Mark();
    RunFrames(1);
    // There is no Menu:Start here: after all the refusals the old scene goes on where it was and
    // does not start afresh.
    EXPECT_EQ(Trace::Since(mark), (Lines{"Menu:Update", "Menu:LateUpdate"}));
}

TEST_F(SceneLoaderTest, AFileWithSeveralProblemsReportsEveryOne) {
    Json document = Json::parse(R"({ "objects": [
        { "name": "A", "colour": 1, "components": [{ "type": "CoreNope" }, { "type": "CoreFieldBag",
            "fields": { "speed": true, "target": "/Nowhere", "oops": 2 } }] } ] })");
    try {
        // Called directly because the exception carries every problem in one text, a line for
        // each, where the tests above look at a single logged line.
        SceneLoader::LoadJson(document, "several.json", "", -1);
        FAIL() << "the scene was not refused";
    } catch (const SceneLoadError& e) {
        // The order is part of the check: the object's own key, then the unknown type, then the
        // problems of the second component. "oops" is expected ahead of "speed" although it stands
        // last in the text.
        EXPECT_EQ(std::string(e.what()),
                  "several.json: /A: unknown key \"colour\"\n"
                  "several.json: /A: unknown component type \"CoreNope\"\n"
                  "several.json: /A: unknown field \"oops\" of CoreFieldBag\n"
                  "several.json: /A: CoreFieldBag.speed: expected a number\n"
                  "several.json: /A: CoreFieldBag.target: no object at path \"/Nowhere\"");
    }
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeTheirOverridesAndResolveDotPathsInsideThemselves) {
    ASSERT_TRUE(Load("prefab.json"));
    ASSERT_TRUE(Errors().empty()) << Errors().front();
    GameObject& a = Object("/Yard/CrateA");
    GameObject& b = Object("/Yard/CrateB");
    CoreFieldBag& bagA = Get<CoreFieldBag>("/Yard/CrateA");
    CoreFieldBag& bagB = Get<CoreFieldBag>("/Yard/CrateB");
    CoreFieldBag& lidA = Get<CoreFieldBag>("/Yard/CrateA/Lid");
    CoreFieldBag& lidB = Get<CoreFieldBag>("/Yard/CrateB/Lid");

    // CrateA overrides its position while CrateB keeps the prefab's, so comparing the two shows
    // that an override does not leak into the other instance.
    EXPECT_EQ(a.transform().localPosition(), Vec3(1, 2, 3));
    EXPECT_EQ(b.transform().localPosition(), Vec3(0, 0, 0));
    EXPECT_FLOAT_EQ(bagA.speed, 5);
    EXPECT_EQ(bagA.label, "plain") << "fields not overridden keep the prefab's values";
    // An override can also reach a child of the prefab: CrateA's lid gets a new speed and is
    // switched off, while CrateB's lid keeps speed 2 and stays active.
    EXPECT_FLOAT_EQ(lidA.speed, 7);
    EXPECT_FALSE(Object("/Yard/CrateA/Lid").activeSelf());
    EXPECT_FLOAT_EQ(bagB.speed, 1);
    EXPECT_FLOAT_EQ(lidB.speed, 2);
    EXPECT_TRUE(Object("/Yard/CrateB/Lid").activeSelf());

    EXPECT_EQ(bagA.target.Get(), &Object("/Yard/CrateA/Lid")) << "\"./\" stays inside its own instance";
    EXPECT_EQ(bagB.target.Get(), &Object("/Yard/CrateB/Lid"));
    EXPECT_EQ(lidA.target.Get(), &a) << "\".\" is the instance root";
    EXPECT_EQ(lidB.target.Get(), &b);
    // A component reference must find the latch of its own instance, even under CrateA's inactive
    // lid.
    EXPECT_EQ(lidA.probe.Get(), Object("/Yard/CrateA/Lid/Latch").GetComponent<CoreProbe>());
    EXPECT_EQ(lidB.probe.Get(), Object("/Yard/CrateB/Lid/Latch").GetComponent<CoreProbe>());

    // The override gives four entries where the prefab has one, as bagB shows. A size of five
    // would mean the lists had been joined.
    ASSERT_EQ(bagA.targets.size(), 4u) << "an override replaces a list";
    EXPECT_EQ(bagA.targets[0].Get(), &Object("/Yard"));
    EXPECT_EQ(bagA.targets[1].Get(), &Object("/Yard/CrateA/Lid"));
    EXPECT_EQ(bagA.targets[2].Get(), &b) << "a reference may name an object later in the file";
    EXPECT_EQ(bagA.targets[3].Get(), &Object("/Yard/CrateB/Lid"));
    ASSERT_EQ(bagB.targets.size(), 1u);
    EXPECT_EQ(bagB.targets[0].Get(), &Object("/Yard/CrateB/Lid"));

    // Counts from the start of the trace, so it covers the whole load. Both crates have a latch,
    // but CrateA's sits under a lid that is switched off, so the wake-up lines for Latch appear
    // once.
    EXPECT_EQ(Trace::Since(0), (Lines{"Extra:Awake", "Extra:OnEnable", "Latch:Awake", "Latch:OnEnable"}))
        << "an instance may add components; only the active latch woke";
}

// Writes a scene whose objects nest `depth` levels below the scene root, one object a level.
std::string NestedScene(std::size_t depth) {
    std::string text = R"({ "objects": [)";
    // Each level opens one object and one array, so the text nests 2 * depth + 2 brackets deep: a
    // depth of 2 gives 6. The second loop closes them in the same number.
    for (std::size_t i = 0; i < depth; ++i) text += R"({ "name": "N", "children": [)";
    for (std::size_t i = 0; i < depth; ++i) text += "] }";
    return text + "] }";
}

TEST_F(SceneLoaderTest, ObjectsNestUpToTheLimitAndDeeperFilesAreRefusedWithOneLine) {
    struct Case {
        std::size_t depth;
        std::string error;  // the end of the one error line; empty when the scene loads
    };
    // The cases follow the loader's constant. One level too many gives 2 * limit + 4 brackets,
    // which stays within the 4 * limit allowed for the text, so the object limit is the one
    // reported. At 200000 levels the 400002 brackets run into the text limit first.
    const int limit = SceneLoader::kMaxObjectDepth;
    const std::vector<Case> cases = {
        {static_cast<std::size_t>(limit), ""},
        {static_cast<std::size_t>(limit) + 1, "objects nest deeper than " + std::to_string(limit) + " levels"},
        // Far past the limit: refused while the text is read, before any object is built.
        {200000, "arrays and objects nest deeper than " + std::to_string(4 * limit) + " levels"},
    };
    // The process id keeps test processes that run at the same time from writing to the same file.
    const std::string file = (std::filesystem::temp_directory_path() /
                              ("zelvora_nested_" + std::to_string(::getpid()) + ".json")).string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        ClearErrors();
        // The stream is a temporary that closes at the end of this statement, so the text is fully
        // written before the load reads it.
        std::ofstream(file) << NestedScene(c.depth);
        const bool loaded = engine().scenes().LoadFileNow(file);
        EXPECT_EQ(loaded, c.error.empty());
        if (c.error.empty()) {
            EXPECT_TRUE(Errors().empty()) << Errors().front();
            continue;
        }
        // One line even for the deepest file: the error must not be repeated for the levels around
        // it.
        ASSERT_EQ(Errors().size(), 1u);
        EXPECT_TRUE(Errors().front().starts_with(file + ": ")) << Errors().front();
        // Matches the end of the line because the part between the file name and the reason is not
        // fixed here. The printed text is cut to 200 characters, as it could be very long.
        EXPECT_TRUE(Errors().front().ends_with(c.error)) << Errors().front().substr(0, 200);
    }
    std::filesystem::remove(file);
}

TEST_F(SceneLoaderTest, PrefabPathsMustLeadIntoTheAssetFolderOnceTheirDotsAreTakenOut) {
    struct Case {
        std::string prefab;
        // What counts is where the path ends up, not how it is spelled. Leaving the folder and
        // coming back through "../core" is accepted, and so is an absolute path into it.
        // "../core-copy" is refused although its name begins like the asset folder's, so comparing
        // plain text prefixes would not do.
        bool inside;
    };
    const std::vector<Case> cases = {
        {"prefabs/crate.json", true},
        {"prefabs/../../core/prefabs/crate.json", true},
        {"./prefabs/./crate.json", true},
        {FixturePath("prefabs/crate.json"), true},
        {"../core-copy/prefabs/crate.json", false},
        {"prefabs/../../app/harness.json", false},
        {"/etc/hostname", false},
        {FixturePath("../app/harness.json"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        // One root, Yard, with a single child that has a prefab and no name. That is why the error
        // line below can give no longer path than /Yard.
        Json document = {{"objects", Json::array({{{"name", "Yard"}, {"children", Json::array({{{"prefab", c.prefab}}})}}})}};
        try {
            SceneLoader::LoadJson(document, "paths.json", "", -1);
            // Reached when the load succeeded, which is right for the inside cases alone; the
            // handler below checks the opposite.
            EXPECT_TRUE(c.inside) << "the scene was not refused";
        } catch (const SceneLoadError& e) {
            EXPECT_FALSE(c.inside) << e.what();
            EXPECT_EQ(std::string(e.what()), "paths.json: /Yard: prefab \"" + c.prefab + "\" lies outside the asset folder");
        }
    }
}

TEST_F(SceneLoaderTest, InstantiateBuildsAPrefabIntoTheRunningScene) {
    ASSERT_TRUE(Load("scenes/menu.json"));
    GameObject& menu = Object("/MenuRoot");
    GameObject& crate = SceneLoader::Instantiate("prefabs/crate.json", &menu);
    EXPECT_EQ(crate.Path(), "/MenuRoot/Crate");
    // The prefab's relative reference resolves under the new parent, to the lid of this very
    // instance.
    EXPECT_EQ(Get<CoreFieldBag>("/MenuRoot/Crate").target.Get(), &Object("/MenuRoot/Crate/Lid"));
    // No frame has been played since the call, so the new objects must wake during Instantiate
    // itself.
    EXPECT_EQ(Trace::Of({"Latch"}), (Lines{"Latch:Awake", "Latch:OnEnable"}));
    // A prefab that cannot be read throws here; the call does not turn it into a logged line and a
    // null result.
    EXPECT_THROW(SceneLoader::Instantiate("prefabs/missing.json"), SceneLoadError);
    EXPECT_EQ(menu.childCount(), 1);
}

}  // namespace
}  // namespace engine::coretest

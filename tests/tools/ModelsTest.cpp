// The models the prefabs and scenes name (tools/models/make_models.py writes them): every
// "file.glb#Node" of a mesh field is a node with a mesh, every "file.glb#Name" of a material
// field is a material of that file. A renamed node would otherwise only show as an error line
// and a part that is not drawn.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/render/Model.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

struct Reference {
    std::string where;  // the file that names it
    std::string value;
    bool mesh;          // a mesh field, else a material
};

// Collects the model references of every MeshFilter and MeshRenderer in a scene or prefab.
void Collect(const Json& node, const std::string& where, std::vector<Reference>& out) {
    if (node.is_object()) {
        if (node.contains("type") && node.contains("fields") && node["fields"].is_object()) {
            const Json& fields = node["fields"];
            std::string file, part;
            if (node["type"] == "MeshFilter" && fields.contains("mesh") && fields["mesh"].is_string() &&
                engine::SplitModelReference(fields["mesh"].get<std::string>(), file, part)) {
                out.push_back({where, fields["mesh"].get<std::string>(), true});
            }
            if (fields.contains("materials") && fields["materials"].is_array()) {
                for (const Json& m : fields["materials"]) {
                    if (m.is_string() && engine::SplitModelReference(m.get<std::string>(), file, part)) {
                        out.push_back({where, m.get<std::string>(), false});
                    }
                }
            }
        }
        for (const auto& [key, value] : node.items()) Collect(value, where, out);
    } else if (node.is_array()) {
        for (const Json& value : node) Collect(value, where, out);
    }
}

TEST(ModelsTest, EveryModelReferenceOfTheShippedFilesFindsItsNodeOrMaterial) {
    const fs::path assets = ZELVORA_SOURCE_ASSETS;
    std::vector<Reference> references;
    for (const char* folder : {"prefabs", "scenes"}) {
        for (const auto& entry : fs::recursive_directory_iterator(assets / folder)) {
            if (entry.path().extension() != ".json") continue;
            std::ifstream in(entry.path());
            Json document = Json::parse(in, nullptr, false);
            ASSERT_FALSE(document.is_discarded()) << entry.path();
            Collect(document, fs::relative(entry.path(), assets).string(), references);
        }
    }
    ASSERT_FALSE(references.empty()) << "no prefab names a model";
    std::set<std::string> files;
    for (const Reference& r : references) {
        std::string file, part;
        ASSERT_TRUE(engine::SplitModelReference(r.value, file, part));
        files.insert(file);
        std::shared_ptr<engine::Model> model;
        ASSERT_NO_THROW(model = engine::Model::LoadAsset((assets / file).string())) << r.value << " in " << r.where;
        if (r.mesh) {
            if (part.empty()) continue;
            const engine::Model::Node* node = model->FindNode(part);
            ASSERT_NE(node, nullptr) << r.value << " in " << r.where;
            EXPECT_NE(node->mesh, nullptr) << r.value << " in " << r.where;
        } else {
            EXPECT_NE(model->FindMaterial(part), nullptr) << r.value << " in " << r.where;
        }
    }
    // Every model the tool makes is used by some prefab or scene.
    for (const auto& entry : fs::recursive_directory_iterator(assets / "models")) {
        if (entry.path().extension() != ".glb") continue;
        EXPECT_TRUE(files.count(fs::relative(entry.path(), assets).string())) << entry.path() << " is not used";
    }
}

}  // namespace

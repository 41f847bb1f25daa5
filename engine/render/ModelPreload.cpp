#include "engine/render/ModelPreload.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "engine/core/Asset.h"
#include "engine/core/JsonReader.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kPrefabSuffix = ".json";

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// Walks a scene or prefab document for the model files and prefab files its strings name.
class SceneFiles {
public:
    explicit SceneFiles(bool readMeshes) : readMeshes_(readMeshes) {}

    void Scan(const std::string& file) {
        if (!scanned_.insert(file).second) return;
        std::optional<std::string> text = ReadText(file);
        if (!text) return;
        // Read as Mesh::LoadAsset reads a mesh file, so what is read ahead is what it would read.
        Json strict = Json::parse(*text, nullptr, false);
        if (!strict.is_discarded() && Mesh::IsMeshDocument(strict)) {
            if (!readMeshes_) return;
            try {
                meshes.emplace_back(file, Mesh::FromJson(strict));
            } catch (const std::exception&) {
                // Left to the scene load, which reports it.
            }
            return;
        }
        std::string error;
        std::optional<Json> document = JsonReader::Parse(*text, error, {.comments = true});
        if (document) Walk(*document);
    }
    std::vector<ModelPreload::ModelFile> models;
    std::vector<std::pair<std::string, std::shared_ptr<Mesh>>> meshes;

private:
    void Walk(const Json& value) {
        if (value.is_object()) {
            for (const auto& [key, member] : value.items()) Walk(member);
        } else if (value.is_array()) {
            for (const Json& member : value) Walk(member);
        } else if (value.is_string()) {
            Named(value.get_ref<const std::string&>());
        }
    }
    void Named(const std::string& text) {
        std::string file, part;
        if (SplitModelReference(text, file, part)) {
            std::string path = Assets::Resolve(file);
            auto [at, added] = seenModels_.emplace(path, models.size());
            if (added) models.push_back({std::move(path), false});
            if (part.empty()) models[at->second].whole = true;
            return;
        }
        if (text.size() > kPrefabSuffix.size() && text.ends_with(kPrefabSuffix)) {
            std::string path = Assets::Resolve(text);
            std::error_code error;
            if (std::filesystem::is_regular_file(path, error)) Scan(path);
        }
    }
    bool readMeshes_;
    std::set<std::string> scanned_;
    std::map<std::string, std::size_t> seenModels_;
};

}  // namespace

ModelPreload::ModelPreload(std::string sceneFile) {
    Assets::Root();  // the asset root is found here, on the main thread, before the thread reads it
    thread_ = std::thread([this, file = std::move(sceneFile)] { Read(file); });
}

ModelPreload::~ModelPreload() {
    if (thread_.joinable()) thread_.join();
}

std::vector<ModelPreload::ModelFile> ModelPreload::ModelFilesOf(const std::string& sceneFile) {
    SceneFiles files(false);
    files.Scan(sceneFile);
    return std::move(files.models);
}

void ModelPreload::Read(const std::string& sceneFile) {
    SceneFiles files(true);
    files.Scan(sceneFile);
    meshes_ = std::move(files.meshes);
    for (const auto& [path, whole] : files.models) {
        std::ifstream in(path, std::ios::binary);
        if (!in) continue;
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        try {
            std::shared_ptr<Model> model = Model::FromBytes(bytes);
            if (whole) model->Merged();  // what a reference to the whole model draws
            read_.emplace_back(path, std::move(model));
        } catch (const std::exception&) {
            // Left to the scene load, which reports it.
        }
    }
}

void ModelPreload::Finish() {
    if (!thread_.joinable()) return;
    thread_.join();
    for (auto& [path, model] : read_) Model::AddToCache(path, std::move(model));
    for (auto& [path, mesh] : meshes_) Mesh::AddToCache(path, std::move(mesh));
    read_.clear();
    meshes_.clear();
}

}  // namespace engine

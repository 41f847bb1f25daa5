#pragma once

#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

class Mesh;
class Model;

// Reads and parses a scene file, the prefab files it names (at any depth) and the models and
// mesh files they name, on threads of its own, so the work runs beside what the main thread
// cannot hand off, such as making the window's GL context. Finish hands the models and meshes
// to the caches of Model::LoadAsset and Mesh::LoadAsset and the parsed scene and prefab files
// to SceneDocuments, so the scene load finds them read. The threads log nothing: a file they
// cannot read or parse is left to the scene load, which reports it as it always has, so a run
// logs the same lines in the same order with or without a preload.
class ModelPreload {
public:
    // Starts reading; `sceneFile` is an absolute path.
    explicit ModelPreload(std::string sceneFile);
    ~ModelPreload();
    ModelPreload(const ModelPreload&) = delete;
    ModelPreload& operator=(const ModelPreload&) = delete;

    // Waits for the thread and hands what it read to the caches. Later calls do nothing.
    void Finish();

    struct ModelFile {
        std::string path;    // absolute
        bool whole = false;  // named as a whole, not only by its parts
        friend bool operator==(const ModelFile&, const ModelFile&) = default;
    };
    // The model files `sceneFile` names, directly or through prefab files, each once, by path.
    // Documents that do not read are skipped.
    static std::vector<ModelFile> ModelFilesOf(const std::string& sceneFile);

private:
    void Read(const std::string& sceneFile);

    std::vector<std::pair<std::string, std::shared_ptr<Model>>> models_;
    std::vector<std::pair<std::string, std::shared_ptr<Mesh>>> meshes_;
    std::vector<std::pair<std::string, nlohmann::json>> documents_;
    std::thread thread_;
};

}  // namespace engine

#include "engine/render/ModelPreload.h"

#include <filesystem>
#include <fstream>
#include <condition_variable>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

#include "engine/core/Asset.h"
#include "engine/core/JsonReader.h"
#include "engine/core/SceneDocuments.h"
#include "engine/core/SceneLoader.h"
#include "engine/render/Mesh.h"
#include "engine/render/Model.h"

namespace engine {
namespace {

using Json = nlohmann::json;

constexpr std::string_view kPrefabSuffix = ".json";
// Threads reading a scene's files: the first scans the scene, the others join in as it names
// files. A few are enough for the files of a level; more would only crowd the GL driver's own.
constexpr int kThreads = 3;

std::optional<std::string> ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return std::move(text).str();
}

// Reads a scene's files with a few threads: each scene or prefab document is walked for the
// model files and further documents its strings name, each mesh document and model file is
// parsed. What is found is the same whichever thread reads what: results go by path.
class SceneFiles {
public:
    SceneFiles(bool parse, int threads) : parse_(parse), threads_(threads) {}

    void Read(const std::string& sceneFile) {
        {
            std::lock_guard lock(mutex_);
            QueueDocument(sceneFile);
        }
        std::vector<std::thread> helpers;
        for (int i = 1; i < threads_; ++i) helpers.emplace_back([this] { Work(); });
        Work();
        for (std::thread& helper : helpers) helper.join();
        for (auto& [path, model] : models_) {
            if (model && wholeModels_.count(path)) model->Merged();  // what a reference to the whole model draws
        }
    }

    // The model files named, by path.
    std::vector<ModelPreload::ModelFile> ModelFiles() const {
        std::vector<ModelPreload::ModelFile> files;
        for (const auto& [path, model] : models_) files.push_back({path, wholeModels_.count(path) > 0});
        return files;
    }
    std::map<std::string, std::shared_ptr<Model>> TakeModels() { return std::move(models_); }
    std::map<std::string, std::shared_ptr<Mesh>> TakeMeshes() { return std::move(meshes_); }
    std::map<std::string, Json> TakeDocuments() { return std::move(parsed_); }

private:
    struct Job {
        std::string path;
        bool model = false;
    };

    void Work() {
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return !jobs_.empty() || busy_ == 0; });
            if (jobs_.empty()) return;
            Job job = std::move(jobs_.back());
            jobs_.pop_back();
            ++busy_;
            lock.unlock();
            std::vector<std::string> named;
            if (job.model) ReadModel(job.path);
            else ReadDocument(job.path, named);
            lock.lock();
            for (const std::string& text : named) Named(text);
            --busy_;
            changed_.notify_all();
        }
    }

    void ReadModel(const std::string& path) {
        if (!parse_) return;
        std::ifstream in(path, std::ios::binary);
        if (!in) return;
        std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::shared_ptr<Model> model;
        try {
            model = Model::FromBytes(bytes);
        } catch (const std::exception&) {
            return;  // left to the scene load, which reports it
        }
        std::lock_guard lock(mutex_);
        models_[path] = std::move(model);
    }

    void ReadDocument(const std::string& path, std::vector<std::string>& named) {
        std::optional<std::string> text = ReadText(path);
        if (!text) return;
        // Files seldom hold comments, so one strict parse reads most: a mesh file as
        // Mesh::LoadAsset reads it, and a scene or prefab file as the scene loader would (without
        // comments the two parses agree).
        std::string error;
        std::optional<Json> document = JsonReader::Parse(*text, error, {.maxDepth = SceneLoader::kMaxFileJsonDepth});
        if (document && Mesh::IsMeshDocument(*document)) {
            if (!parse_) return;
            std::shared_ptr<Mesh> mesh;
            try {
                mesh = Mesh::FromJson(*document);
            } catch (const std::exception&) {
                return;  // left to the scene load, which reports it
            }
            std::lock_guard lock(mutex_);
            meshes_[path] = std::move(mesh);
            return;
        }
        if (!document) document = SceneDocuments::Parse(*text, error);
        if (!document) return;  // left to the scene load, which reports it
        Walk(*document, named);
        if (!parse_ || !IsSceneOrPrefab(*document)) return;
        std::lock_guard lock(mutex_);
        parsed_[path] = std::move(*document);
    }

    // What the scene loader reads: a scene's "objects" or a prefab's "object". Other files
    // (materials, routes) are read by their own loaders and are not kept.
    static bool IsSceneOrPrefab(const Json& document) {
        return document.is_object() && (document.contains("objects") || document.contains("object"));
    }

    static void Walk(const Json& value, std::vector<std::string>& named) {
        if (value.is_object()) {
            for (const auto& [key, member] : value.items()) Walk(member, named);
        } else if (value.is_array()) {
            for (const Json& member : value) Walk(member, named);
        } else if (value.is_string()) {
            const std::string& text = value.get_ref<const std::string&>();
            if (text.ends_with(kPrefabSuffix) || text.find(".glb") != std::string::npos) named.push_back(text);
        }
    }

    // With the lock held.
    void Named(const std::string& text) {
        std::string file, part;
        if (SplitModelReference(text, file, part)) {
            std::string path = Assets::Resolve(file);
            if (part.empty()) wholeModels_.insert(path);
            if (models_.emplace(path, nullptr).second) {
                jobs_.push_back({std::move(path), true});
                changed_.notify_one();
            }
            return;
        }
        if (text.size() > kPrefabSuffix.size() && text.ends_with(kPrefabSuffix)) QueueDocument(Assets::Resolve(text));
    }

    // With the lock held.
    void QueueDocument(const std::string& path) {
        if (!documents_.insert(path).second) return;
        std::error_code error;
        if (!std::filesystem::is_regular_file(path, error)) return;
        jobs_.push_back({path, false});
        changed_.notify_one();
    }

    const bool parse_;
    const int threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Job> jobs_;
    int busy_ = 0;
    std::set<std::string> documents_, wholeModels_;
    std::map<std::string, std::shared_ptr<Model>> models_;  // null: named, not (yet) read
    std::map<std::string, std::shared_ptr<Mesh>> meshes_;
    std::map<std::string, Json> parsed_;  // the scene and prefab files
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
    SceneFiles files(false, 1);
    files.Read(sceneFile);
    return files.ModelFiles();
}

void ModelPreload::Read(const std::string& sceneFile) {
    SceneFiles files(true, kThreads);
    files.Read(sceneFile);
    for (auto& [path, model] : files.TakeModels()) {
        if (model) models_.emplace_back(path, std::move(model));
    }
    for (auto& [path, mesh] : files.TakeMeshes()) meshes_.emplace_back(path, std::move(mesh));
    for (auto& [path, document] : files.TakeDocuments()) documents_.emplace_back(path, std::move(document));
}

void ModelPreload::Finish() {
    if (!thread_.joinable()) return;
    thread_.join();
    for (auto& [path, model] : models_) Model::AddToCache(path, std::move(model));
    for (auto& [path, mesh] : meshes_) Mesh::AddToCache(path, std::move(mesh));
    for (auto& [path, document] : documents_) SceneDocuments::Add(path, std::move(document));
    models_.clear();
    meshes_.clear();
    documents_.clear();
}

}  // namespace engine

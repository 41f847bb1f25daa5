/*
 * Gives the garage scripts one shared catalogue. Find searches the scenes first and builds the
 * prefab only when that fails; Lookup wraps it for callers that can start without one. Awake
 * decides which instance survives: the first to run is remembered, and a later one disables and
 * destroys itself.
 */
#include "game/garage/VehicleData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneLoader.h"

namespace game {

void VehicleData::Describe(engine::TypeBuilder<VehicleData>& t) {
    t.field("carMats", &VehicleData::carMats)
        .field("carMats2", &VehicleData::carMats2)
        .field("carMats3", &VehicleData::carMats3)
        .field("tyreMats", &VehicleData::tyreMats)
        .field("tyreMats2", &VehicleData::tyreMats2)
        .field("tyreMats3", &VehicleData::tyreMats3)
        .field("carColors", &VehicleData::carColors)
        .field("tyreColors", &VehicleData::tyreColors)
        .field("stickerColors", &VehicleData::stickerColors)
        .field("tyreTextures", &VehicleData::tyreTextures);
}

VehicleData& VehicleData::Find() {
    if (VehicleData* found = engine::FindObjectOfType<VehicleData>()) return *found;
    try {
        engine::GameObject& made = engine::SceneLoader::Instantiate(kPrefab);
        if (VehicleData* data = made.GetComponent<VehicleData>()) return *data;
    } catch (const std::exception& e) {
        // Turning a build failure into MissingReference lets Lookup handle it with a single catch.
        // A prefab that builds but carries no VehicleData reaches the throw after this block.
        throw engine::MissingReference(std::string("no vehicle catalogue: ") + e.what());
    }
    throw engine::MissingReference(std::string("no vehicle catalogue in ") + kPrefab);
}

engine::Ref<VehicleData> VehicleData::Lookup() {
    try {
        return &Find();
    } catch (const engine::MissingReference& e) {
        engine::Log::Error(std::string("VehicleData: ") + e.what());
        return {};
    }
}

void VehicleData::Awake() {
    static engine::Ref<VehicleData> kept;
    if (kept && kept.Get() != this) {
        // Disabled at once, so that no reader finds the copy before it goes.
        SetEnabled(false);
        engine::Destroy(gameObject());
        return;
    }
    kept = this;
    // The topmost ancestor is kept, so the parents the catalogue hangs under survive with it.
    engine::GameObject* root = &gameObject();
    while (root->parent()) root = root->parent();
    engine::DontDestroyOnLoad(*root);
}

}  // namespace game

/*
 * Checks how saved car, paint, tyre and sticker choices end up on the models, both in the garage
 * and on the cars dressed from look slots. A test writes preferences, loads a scene and runs
 * frames so that the components start, then compares the catalogue's materials, the active sticker
 * objects and the keys. Preferences have to be written before the load, because the components
 * read them as they start. Saved choices count from one and the catalogue's arrays from zero, so a
 * saved 4 is entry 3.
 */
#include <cstdint>
#include <utility>

#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/Keys.h"
#include "game/garage/CarSpecs.h"
#include "game/garage/GetStickerColor.h"
#include "game/garage/VehicleData.h"
#include "tests/game/garage/GarageFixture.h"

namespace game {
namespace {

using engine::Prefs;

class LooksTest : public fixtures::GarageFixture {
protected:
    // The search result is dereferenced unchecked, so a scene with a catalogue must be loaded
    // first. The reference must not be kept across TearDown, which ends the engine that owns the
    // object.
    static VehicleData& Catalogue() { return *engine::FindObjectOfType<VehicleData>(); }
    // Designs count from one in the object names as well: design 3 of /Cars/Car1 is
    // /Cars/Car1/Chassis/Body/Stickers/Sticker3, with nothing subtracted.
    static std::string Sticker(const std::string& car, int design) {
        return car + "/Chassis/Body/Stickers/Sticker" + std::to_string(design);
    }
    // Fills look slot `slot` as the level start does.
    static void FillSlot(int slot, int car, int color, int tyre, int tyreColor, int sticker, int stickerColor) {
        Prefs::SetInt(ComposedKey(keys::kCustomCar, slot), car);
        Prefs::SetInt(ComposedKey(keys::kColorModel, slot), color);
        Prefs::SetInt(ComposedKey(keys::kTyreModel, slot), tyre);
        Prefs::SetInt(ComposedKey(keys::kTyreColorModel, slot), tyreColor);
        Prefs::SetInt(ComposedKey(keys::kStickerModel, slot), sticker);
        Prefs::SetInt(ComposedKey(keys::kStickerColorModel, slot), stickerColor);
    }
};

TEST_F(LooksTest, AGarageCarSeenForTheFirstTimeGetsChoiceOneAndNoSticker) {
    Load("garage.json");
    RunFrames(2);
    for (const char* key : {"CarColor1", "Tyre1", "TyreColor1", "StickerColor1"}) EXPECT_EQ(Prefs::GetInt(key), 1) << key;
    EXPECT_FALSE(Prefs::HasKey("CurrentSticker1"));
    // Cars not shown have not started.
    EXPECT_FALSE(Prefs::HasKey("CarColor2"));
    for (int k = 1; k <= 7; ++k) EXPECT_FALSE(Active(Sticker("/Cars/Car1", k)));
    VehicleData& data = Catalogue();
    EXPECT_EQ(data.carMats[0]->color(), data.carColors[0]);
    EXPECT_EQ(data.tyreMats[0]->mainTexture(), data.tyreTextures[0]);
    // The tyre texture goes into two places, the main texture and the detail map, so a change of
    // tyre has to update both.
    EXPECT_EQ(data.tyreMats[0]->GetTexture("_DetailAlbedoMap"), data.tyreTextures[0]);
    EXPECT_EQ(data.tyreMats[0]->color(), data.tyreColors[0]);
    EXPECT_TRUE(data.tyreMats[0]->IsKeywordEnabled("_DetailAlbedoMap"));
    // The garage model draws with the catalogue's own material objects.
    auto& shell = Component<engine::MeshRenderer>("/Cars/Car1/Chassis/Body/Shell");
    EXPECT_EQ(shell.sharedMaterial(), data.carMats[0]);
    auto& tyre = Component<engine::MeshRenderer>("/Cars/Car1/Chassis/Wheels/WheelFL/Tyre");
    EXPECT_EQ(tyre.sharedMaterial(), data.tyreMats[0]);
}

TEST_F(LooksTest, SavedLooksShowFromTheFirstFrameOfTheModel) {
    Prefs::SetInt("CarColor1", 4);
    Prefs::SetInt("Tyre1", 6);
    Prefs::SetInt("TyreColor1", 2);
    Prefs::SetInt("CurrentSticker1", 3);
    Prefs::SetInt("StickerColor1", 2);
    Load("garage.json");
    RunFrames(3);
    VehicleData& data = Catalogue();
    EXPECT_EQ(data.carMats[0]->color(), data.carColors[3]);
    EXPECT_EQ(data.tyreMats[0]->mainTexture(), data.tyreTextures[5]);
    EXPECT_EQ(data.tyreMats[0]->color(), data.tyreColors[1]);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(Active(Sticker("/Cars/Car1", k)), k == 3) << k;
    EXPECT_EQ(Component<engine::SpriteRenderer>(Sticker("/Cars/Car1", 3) + "/Left").color, data.stickerColors[1]);
}

// Only a missing key gets the default. A stored value that is out of range is kept as it is, and
// the lookup fails with an error that names the index.
TEST_F(LooksTest, AChoiceOutsideThePaletteStopsTheModelAfterTheDefaults) {
    // The index is the stored value less one. For INT32_MIN that gives -2147483649, which does not
    // fit in 32 bits, so the subtraction has to be done in a wider type.
    const std::pair<int, const char*> cases[] = {
        {40, "index 39"}, {-2, "index -3"}, {INT32_MIN, "index -2147483649"}};
    for (const auto& [stored, index] : cases) {
        SCOPED_TRACE(stored);
        // Each row needs a new engine and freshly loaded materials, since the row before has
        // already changed the cached ones.
        TearDown();
        SetUp();
        Prefs::SetInt("CarColor1", stored);
        Load("garage.json");
        RunFrames(2);
        EXPECT_EQ(Prefs::GetInt("CarColor1"), stored);
        EXPECT_EQ(Prefs::GetInt("StickerColor1"), 1) << "defaults come before the lookups";
        // The keyword is on although the start stopped at the body colour, so it is switched on
        // before that lookup.
        EXPECT_TRUE(Catalogue().tyreMats[0]->IsKeywordEnabled("_DetailAlbedoMap"));
        EXPECT_EQ(Catalogue().tyreMats[0]->mainTexture(), Catalogue().tyreTextures[0]) << "authored, untouched";
        EXPECT_TRUE(LoggedStarting(std::string("error CarSpecs.Start on /Cars/Car1: ") + index));
    }
}

// There are seven designs, so 8 names no child. The checks fix the order of the start: the tyre
// colour default is written, then the sticker is looked up and fails, and neither the sticker
// colour default nor the keyword is reached.
TEST_F(LooksTest, ASavedStickerPastTheDesignsStopsTheModelAtTheStickerStep) {
    for (int stored : {8, -1, INT32_MIN}) {
        SCOPED_TRACE(stored);
        TearDown();
        SetUp();
        Prefs::SetInt("CurrentSticker1", stored);
        Load("garage.json");
        RunFrames(2);
        EXPECT_EQ(Prefs::GetInt("TyreColor1"), 1);
        EXPECT_FALSE(Prefs::HasKey("StickerColor1")) << "the sticker step comes before this default";
        EXPECT_FALSE(Catalogue().tyreMats[0]->IsKeywordEnabled("_DetailAlbedoMap"));
        EXPECT_TRUE(LoggedStarting("error CarSpecs.Start on /Cars/Car1: child "));
    }
}

TEST_F(LooksTest, SlotComponentsDressTheirModelFromTheSlotThroughTheirMaterialSet) {
    // Both slots hold car 4 on purpose, with different looks. Only the separate material sets keep
    // slot 2 from repainting slot 1's car. In slot 1, colour 3 is entry 2, tyre 2 is entry 1, tyre
    // colour 4 is entry 3 and sticker colour 5 is entry 4.
    FillSlot(1, 4, 3, 2, 4, 3, 5);
    FillSlot(2, 4, 7, 5, 6, 1, 2);
    Load("looks.json");
    RunFrames(2);
    VehicleData& data = Catalogue();
    // SpecsModel1: set 1, slot 1, the same material the garage's car 4 uses.
    EXPECT_EQ(data.carMats[3]->color(), data.carColors[2]);
    EXPECT_EQ(data.tyreMats[3]->mainTexture(), data.tyreTextures[1]);
    EXPECT_EQ(data.tyreMats[3]->GetTexture("_DetailAlbedoMap"), data.tyreTextures[1]);
    EXPECT_EQ(data.tyreMats[3]->color(), data.tyreColors[3]);
    EXPECT_TRUE(data.tyreMats[3]->IsKeywordEnabled("_DetailAlbedoMap"));
    EXPECT_EQ(Component<GetStickerColor>("/Slot1Car").stickerColor, data.stickerColors[4]);
    for (int k = 1; k <= 7; ++k) EXPECT_EQ(Active(Sticker("/Slot1Car", k)), k == 3) << k;
    // The sticker shown by the slot takes the slot's colour once it starts.
    EXPECT_EQ(Component<engine::SpriteRenderer>(Sticker("/Slot1Car", 3) + "/Left").color, data.stickerColors[4]);
    // DummyModels2 and DummyModels3 show slot 2 through sets 2 and 3.
    for (auto* set : {&data.carMats2, &data.carMats3}) EXPECT_EQ((*set)[3]->color(), data.carColors[6]);
    for (auto* set : {&data.tyreMats2, &data.tyreMats3}) {
        EXPECT_EQ((*set)[3]->mainTexture(), data.tyreTextures[4]);
        EXPECT_EQ((*set)[3]->color(), data.tyreColors[5]);
    }
    // Sets 2 and 3 show equal colours here, so the pointers are compared to prove that they are
    // distinct materials.
    EXPECT_NE(data.carMats2[3], data.carMats3[3]);
    EXPECT_EQ(Component<GetStickerColor>("/Display3").stickerColor, data.stickerColors[1]);
    EXPECT_TRUE(Active(Sticker("/Display2", 1)));
    // Slot components write no keys.
    EXPECT_FALSE(Prefs::HasKey("CarColor4"));
}

TEST_F(LooksTest, AnUnfilledSlotLeavesTheMaterialsWithOnlyTheKeyword) {
    FillSlot(2, 4, 7, 5, 6, 0, 2);
    Load("looks.json");
    RunFrames(2);
    VehicleData& data = Catalogue();
    EXPECT_TRUE(data.tyreMats[3]->IsKeywordEnabled("_DetailAlbedoMap"));
    // The expected colour is built through FromJson, so it goes through the same conversion as a
    // material read from JSON.
    EXPECT_EQ(data.carMats[3]->color(), engine::Material::FromJson({{"color", {0.78, 0.08, 0.08, 1}}})->color());
    EXPECT_EQ(data.tyreMats[3]->mainTexture(), data.tyreTextures[0]) << "as authored";
    for (int k = 1; k <= 7; ++k) EXPECT_FALSE(Active(Sticker("/Display2", k))) << "sticker 0 shows none";
    bool logged = false;
    // Searching backwards from position 0 can match only at the start of the line, which makes
    // this a prefix test.
    for (const std::string& line : lines) logged |= line.rfind("error SpecsModel1.Start on /Slot1Car", 0) == 0;
    EXPECT_TRUE(logged);
}

TEST_F(LooksTest, OnCustomCar1ShowsTheChildOfTheSlotsCar) {
    Prefs::SetInt("CustomCar1", 2);
    Load("looks.json");
    RunFrames(1);
    // Model5 is expected to be active next to the slot's Model2, so showing the slot's car does
    // not mean that every other child is hidden.
    for (int n = 1; n <= 5; ++n) EXPECT_EQ(Active("/Holder/Model" + std::to_string(n)), n == 2 || n == 5) << n;
}

TEST_F(LooksTest, AssignCarColorPaintsOnlyItsOwnCopyWithTheFlagsColour) {
    Load("looks.json");
    RunFrames(1);
    auto& renderer = Component<engine::MeshRenderer>("/Painted");
    EXPECT_TRUE(renderer.sharedMaterial()->isInstance());
    // This test sets no colour in the flags, so the copy takes their zero colour, which is clear.
    // The asset keeping its own colour shows that the paint did not reach the shared material.
    EXPECT_EQ(renderer.sharedMaterial()->color(), engine::Color::Clear());
    const auto shared = engine::Material::LoadAsset(engine::Assets::Resolve("materials/cars/Car2Body.json"));
    EXPECT_NE(shared->color(), engine::Color::Clear());
}

// The catalogue from the first visit outlives the scene, so each return to the garage must still
// end with one catalogue. The second visit uses the scene's other name, and going to the level
// selection in between makes each visit a real reload.
TEST_F(LooksTest, OneCatalogueServesTheWholeRunAcrossGarageVisits) {
    for (int visit = 0; visit < 3; ++visit) {
        engine_->scenes().LoadScene(visit == 1 ? "VehicleSelection" : "CarSelection");
        RunFrames(3);
        EXPECT_EQ(engine_->scenes().ActiveScene()->name(), "CarSelection");
        std::vector<VehicleData*> all = engine::FindObjectsOfType<VehicleData>(true);
        ASSERT_EQ(all.size(), 1u) << "visit " << visit;
        EXPECT_EQ(all[0]->gameObject().scene(), &engine_->scenes().PersistentScene());
        engine_->scenes().LoadScene("LevelSelection");
        RunFrames(1);
    }
}

}  // namespace
}  // namespace game

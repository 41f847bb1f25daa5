/*
 * Copies the fields of Manager into a JSON object and hooks that up as a section of the state
 * dump.
 */
#include "game/core/FlagsDump.h"

#include "engine/core/StateDump.h"
#include "game/core/Manager.h"

namespace game {

// The list is kept by hand: a field added to Manager shows up only once it has a line here.
engine::Json DescribeFlags(const Manager& flags) {
    using ColorCodec = engine::FieldCodec<engine::Color>;
    engine::Json out = engine::Json::object();
    out["levelComplete"] = flags.levelComplete;
    out["pause"] = flags.pause;
    out["gameOver"] = flags.gameOver;
    out["fromTyre"] = flags.fromTyre;
    out["fromPaint"] = flags.fromPaint;
    out["fromTyreRot"] = flags.fromTyreRot;
    out["fromPaintRot"] = flags.fromPaintRot;
    out["adLoaded"] = flags.adLoaded;
    out["stickerMainColor"] = ColorCodec::Encode(flags.stickerMainColor);
    out["bodyMainColor"] = ColorCodec::Encode(flags.bodyMainColor);
    // The texture type is only forward-declared here, and no component ever sets the field.
    out["tyreTexture"] = flags.tyreTexture ? engine::Json("texture") : engine::Json(nullptr);
    return out;
}

void InstallCoreDumpSections() {
    // Asks for the instance whenever it runs, so the values are those of that moment, not of the
    // installation.
    engine::StateDump::AddSection("flags", [] { return DescribeFlags(Manager::Instance()); });
}

}  // namespace game

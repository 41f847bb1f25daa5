/*
 * Defines the two banner positions and lets the engine's field codec write and read them through
 * one table of names.
 */
#pragma once

#include <array>

#include "engine/ui/NamedEnum.h"

namespace game {

// Which big-banner operation a loading screen or panel uses.
enum class BannerPostion : int { TopLeft = 0, TopRight = 1 };

// Encode and Decode both use this table, so a new enumerator needs a row here and a larger array
// size.
inline constexpr std::array<engine::EnumName<BannerPostion>, 2> kBannerPostionNames{{
    {BannerPostion::TopLeft, "TopLeft"},
    {BannerPostion::TopRight, "TopRight"},
}};

}  // namespace game

template <>
struct engine::FieldCodec<game::BannerPostion> {
    static Json Encode(game::BannerPostion v) {
        return NamedEnumCodec<game::BannerPostion>::Encode(v, game::kBannerPostionNames);
    }
    static void Decode(game::BannerPostion& v, const Json& j, LoadContext& ctx) {
        NamedEnumCodec<game::BannerPostion>::Decode(v, j, ctx, game::kBannerPostionNames);
    }
};

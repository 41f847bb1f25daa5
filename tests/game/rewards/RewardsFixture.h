#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "addons/minigames/MinigamesTypes.h"
#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/platform/Platform.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/UiTypes.h"
#include "game/GameTypes.h"
#include "game/rewards/Coins_manager.h"
#include "game/rewards/ExchangeCoins.h"
#include "game/rewards/GetFreeTurn.h"
#include "game/services/PlayerPrefManager.h"
#include "game/services/RewardedVideo.h"
#include "game/services/VarloAds.h"
#include "sdk/ads/Ads.h"
#include "sdk/analytics/Analytics.h"
#include "support/EngineFixture.h"

namespace game::fixtures {

// An engine with the game's types, preferences in memory (or in a file a test names), the
// service stand-ins reset, a fixed random seed and every log line captured as
// "<level> <text>". Frames are a sixtieth of a second unless a test says otherwise.
class RewardsFixture : public testsupport::EngineFixture {
protected:
    RewardsFixture() : EngineFixture("rewards") {}

    static std::string FixturePath(const std::string& name) {
        return std::string(ZELVORA_TEST_FIXTURES) + "/rewards/" + name;
    }

    void SetUp() override {
        EngineFixture::SetUp();
        engine::Random::Seed(7);
        engine::TypeRegistry& registry = engine::TypeRegistry::Get();
        engine::RegisterUiTypes(registry);
        engine::RegisterAudioTypes(registry);
        minigames::RegisterMinigamesTypes(registry);
        RegisterGameTypes(registry);
        ResetClassState();
        CreateEngine();
        const std::string target = FixturePath("target.json");
        engine_->scenes().SetBuildTable({{"First", target, {}}, {"MainMenuoz", target, {}}});
    }

    void AfterEngine() override { ResetClassState(); }

    static void ResetClassState() {
        VarloAds::_instance.Reset();
        PlayerPrefManager::_instance.Reset();
        Coins_manager::instance.Reset();
        Coins_manager::MiniGamesIndex = -1;
        RewardedVideo::IsExchangeCoins = false;
        RewardedVideo::IsGetFreeTurn = false;
        RewardedVideo::RewardNo = 0;
    }

    // Loads a fixture scene of tests/fixtures/rewards; Awake and OnEnable run now.
    void Load(const std::string& name) { ASSERT_TRUE(engine_->scenes().LoadFileNow(FixturePath(name))); }
};

}  // namespace game::fixtures

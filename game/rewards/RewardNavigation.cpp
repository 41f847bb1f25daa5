#include "game/rewards/RewardNavigation.h"

#include <string>

namespace game {
namespace {

// The mini-games the wheel scene holds, each under /MiniGames/Game<n> with a canvas of its own;
// when the turn button cannot take the focus, the first mini-game shown can.
constexpr int kMiniGames = 8;
constexpr int kTreasureHunt = 3;

}  // namespace

std::vector<engine::NavigationScreen> RewardNavigation() {
    engine::NavigationScreen wheel{"RewardWheel", {
        {"/Canvas/IntroPanel", {"/Canvas/IntroPanel/Card/Go"}, {}, "/Canvas/IntroPanel/Card/Go"},
        {"/Canvas/NotEnoughCoinsPanel", {"/Canvas/NotEnoughCoinsPanel/Card/Exchange"}, {},
         "/Canvas/NotEnoughCoinsPanel/Card/Close"},
        {"/Canvas/NotEnoughTriesPanel", {"/Canvas/NotEnoughTriesPanel/Card/FreeTurn"}, {},
         "/Canvas/NotEnoughTriesPanel/Card/Close"},
        {"/Canvas/ExchangePanel", {"/Canvas/ExchangePanel/Card/ExchangeButton"}, {}, "/Canvas/ExchangePanel/Card/Close"},
        {"/Canvas/FreeTurnPanel", {"/Canvas/FreeTurnPanel/Card/FreeTurnButton"}, {}, "/Canvas/FreeTurnPanel/Card/Close"},
        {"/AdsCanvas/LoadingPanel", {}, {}, ""},
    }};
    // The wheel screen: its own buttons and those of the mini-games shown beside it, each on a
    // canvas of its own, so the whole scene is one panel.
    engine::NavigationPanel screen{"", {"/Canvas/TurnButton"}, {}, "/Canvas/Back"};
    for (int i = 0; i < kMiniGames; ++i) {
        const std::string ui = "/MiniGames/Game" + std::to_string(i) + "/UI";
        screen.first.push_back(i == kTreasureHunt ? ui + "/Slots/Slot0" : ui + "/SpinButton");
    }
    wheel.panels.push_back(std::move(screen));
    return {wheel};
}

}  // namespace game

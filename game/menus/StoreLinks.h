#pragma once

#include <string>
#include <string_view>

namespace game {

// The store pages the menus open and the share message names. Each is a setting: the
// environment variable ZELVORA_GAME_STORE_URL (the game's page) or ZELVORA_DEVELOPER_STORE_URL
// (the developer's page, listing its other games) when it holds an http, https or market
// address, else the default below.
class StoreLinks {
public:
    static constexpr std::string_view kDefaultGamePage = "https://play.google.com/store/apps/details?id=com.zelvora.parking";
    static constexpr std::string_view kDefaultDeveloperPage = "https://play.google.com/store/apps/developer?id=Zelvora+Games";

    // Returns the address of the game's store page.
    static std::string GamePage();
    // Returns the address of the developer's store page.
    static std::string DeveloperPage();
    // True for an address the store opener may be handed: http, https or market, no spaces
    // or control characters.
    static bool Acceptable(std::string_view address);
};

}  // namespace game

#pragma once

#include <string>
#include <string_view>

// The names of every saved preference, written once. Integer keys unless noted.
namespace game::keys {

// Level progress.
inline constexpr std::string_view kCurrentLevel = "CurrentLevel";
inline constexpr std::string_view kLevelLock = "LevelLock";
// Best result of each won level: prefixes completed by the level number (ComposedKey).
inline constexpr std::string_view kStars = "Stars";        // 1 to 3, 0 while never won
inline constexpr std::string_view kBestTime = "BestTime";  // whole seconds taken, 0 while never won
// How many of the bonus levels 8, 9 and 10 the stars won so far have opened, 0 to 3.
inline constexpr std::string_view kBonusLevels = "BonusLevels";

// Garage state.
inline constexpr std::string_view kCurrentCar = "CurrentCar";
inline constexpr std::string_view kCarLock = "CarLock";
inline constexpr std::string_view kSaveIt = "SaveIt";
inline constexpr std::string_view kSavedTime = "SavedTime";  // text

// Per-car looks: prefixes completed by the car number (ComposedKey).
inline constexpr std::string_view kCarColor = "CarColor";
inline constexpr std::string_view kTyre = "Tyre";
inline constexpr std::string_view kTyreColor = "TyreColor";
inline constexpr std::string_view kCurrentSticker = "CurrentSticker";
inline constexpr std::string_view kStickerColor = "StickerColor";

// Look slots: prefixes completed by the slot number 1 or 2 (ComposedKey), then every key in full.
inline constexpr std::string_view kCustomCar = "CustomCar";
inline constexpr std::string_view kColorModel = "ColorModel";
inline constexpr std::string_view kTyreModel = "TyreModel";
inline constexpr std::string_view kTyreColorModel = "TyreColorModel";
inline constexpr std::string_view kStickerModel = "StickerModel";
inline constexpr std::string_view kStickerColorModel = "StickerColorModel";
inline constexpr std::string_view kCustomCar1 = "CustomCar1";
inline constexpr std::string_view kCustomCar2 = "CustomCar2";
inline constexpr std::string_view kColorModel1 = "ColorModel1";
inline constexpr std::string_view kColorModel2 = "ColorModel2";
inline constexpr std::string_view kTyreModel1 = "TyreModel1";
inline constexpr std::string_view kTyreModel2 = "TyreModel2";
inline constexpr std::string_view kTyreColorModel1 = "TyreColorModel1";
inline constexpr std::string_view kTyreColorModel2 = "TyreColorModel2";
inline constexpr std::string_view kStickerModel1 = "StickerModel1";
inline constexpr std::string_view kStickerModel2 = "StickerModel2";
inline constexpr std::string_view kStickerColorModel1 = "StickerColorModel1";
inline constexpr std::string_view kStickerColorModel2 = "StickerColorModel2";

// Services.
inline constexpr std::string_view kConsentAd = "ConsentAd";
inline constexpr std::string_view kConsentValue = "ConsentValue";
inline constexpr std::string_view kGameId = "GameId";  // text
inline constexpr std::string_view kRemoveAds = "RemoveAds";

// Reward wheel and currencies.
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kDiamonds = "Diamonds";
inline constexpr std::string_view kGems = "Gems";
inline constexpr std::string_view kFirstTime = "first_time";

// Player settings (integers; ranges and defaults in game/settings/Settings.h).
inline constexpr std::string_view kMusicVolume = "MusicVolume";      // 0 to 100 %, also read by the audio system
inline constexpr std::string_view kEffectsVolume = "EffectsVolume";  // 0 to 100 %, also read by the audio system
inline constexpr std::string_view kSteeringSensitivity = "SteeringSensitivity";
inline constexpr std::string_view kCameraDistance = "CameraDistance";
inline constexpr std::string_view kGuidance = "Guidance";
inline constexpr std::string_view kGraphicsQuality = "GraphicsQuality";  // 0 not chosen, 1 low, 2 high
inline constexpr std::string_view kRenderScale = "RenderScale";          // 50 to 100 (%), 100 when missing
inline constexpr std::string_view kFullScreen = "FullScreen";
inline constexpr std::string_view kUiScale = "UiScale";
// The key chosen for a driving control: a prefix completed by the control's name ("KeyGas",
// "KeyBrake", "KeyLeft", "KeyRight"); 0 or missing is the control's own key (KeyBindings).
inline constexpr std::string_view kKey = "Key";
// 1 once the player has closed the first level's control hints.
inline constexpr std::string_view kHintsSeen = "HintsSeen";

}  // namespace game::keys

namespace game {

// Returns the prefix followed by the number in decimal, without leading zeros or separator:
// ("CarColor", 3) gives "CarColor3". A negative number keeps its sign: ("Tyre", -3) gives
// "Tyre-3", a key no reader uses.
std::string ComposedKey(std::string_view prefix, int carNumber);

}  // namespace game

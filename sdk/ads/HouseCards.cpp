#include "sdk/ads/HouseCards.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>

#include "engine/core/Asset.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Sprite.h"
#include "sdk/ads/Ads.h"

namespace sdk {
namespace {

using engine::Color;
using engine::OverlayItem;
using engine::UiRect;

const std::array<HouseCards::Card, 5> kCards{{
    {"Spin the reward wheel", "Coins, diamonds and gems wait on the wheel.", "Wheel"},
    {"A new car unlocks in the garage", "Every day a new car: paint it your way.", "Garage"},
    {"Try level 5: the storm", "Take the lifter truck through the rain.", "Play"},
    {"Three stars on every level?", "Park with time to spare and touch nothing.", "Star"},
    {"Collect the gems", "Win gems in the mini-games of the reward wheel.", "Gem"},
}};

const Color kInk{0.1f, 0.14f, 0.26f, 1};
const Color kSoftInk{0.33f, 0.38f, 0.5f, 1};
const Color kAccent{1, 0.54f, 0.12f, 1};
const Color kVeil{0.02f, 0.03f, 0.07f, 0.88f};
constexpr const char* kTitleFont = "Comfortaa-Bold";
constexpr const char* kTextFont = "Lato-Bold";
constexpr const char* kBodyFont = "Lato-Regular";

// The skin's sprites, read once; a missing one draws as a plain rectangle, with one error line.
std::shared_ptr<engine::Sprite> SkinSprite(const std::string& relative) {
    static std::map<std::string, std::shared_ptr<engine::Sprite>> known;
    if (auto it = known.find(relative); it != known.end()) return it->second;
    std::shared_ptr<engine::Sprite> sprite;
    try {
        sprite = engine::Sprite::LoadAsset(engine::Assets::Resolve(relative));
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("ads: house card picture missing: ") + e.what());
    }
    return known[relative] = sprite;
}

OverlayItem Card(const UiRect& rect) {
    OverlayItem item;
    item.rect = rect;
    item.fill = Color::White();
    item.sprite = SkinSprite("ui/Card.png");
    item.border = {56, 56, 56, 56};
    item.borderScale = std::min(0.5f, std::min(rect.width, rect.height) / 224.0f);
    return item;
}

OverlayItem Icon(const std::string& name, const UiRect& rect, Color tint) {
    OverlayItem item;
    item.rect = rect;
    item.fill = tint;
    item.sprite = SkinSprite("ui/icons/" + name + ".png");
    return item;
}

OverlayItem Label(const UiRect& rect, std::string text, int size, Color color, const char* font, int alignment = 3) {
    OverlayItem item;
    item.rect = rect;
    item.text = std::move(text);
    item.fontSize = size;
    item.textColor = color;
    item.font = font;
    item.alignment = alignment;
    return item;
}

// The small "AD" mark every card carries, so a house card is never taken for the game's own UI.
OverlayItem AdMark(const UiRect& card, float size) {
    UiRect mark{card.x + card.width - size * 1.9f, card.y + card.height - size * 1.25f, size * 1.6f, size};
    OverlayItem item = Label(mark, "AD", std::max(12, static_cast<int>(size * 0.6f)), Color::White(), kTextFont, 4);
    item.fill = kSoftInk;
    return item;
}

// A strip: icon on the left, title and line beside it (banners and wide natives).
void Strip(std::vector<OverlayItem>& items, const UiRect& r, const HouseCards::Card& card) {
    items.push_back(Card(r));
    float pad = std::min(r.height * 0.15f, 14.0f);
    float side = r.height - 2 * pad;
    items.push_back(Icon(card.icon, {r.x + pad * 1.5f, r.y + pad, side, side}, kAccent));
    float textX = r.x + pad * 2.5f + side;
    float textW = std::max(0.0f, r.x + r.width - textX - r.height * 0.6f);
    items.push_back(Label({textX, r.y + r.height * 0.48f, textW, r.height * 0.42f}, card.title,
                          static_cast<int>(std::clamp(r.height * 0.3f, 12.0f, 26.0f)), kInk, kTitleFont));
    items.push_back(Label({textX, r.y + pad * 0.6f, textW, r.height * 0.4f}, card.line,
                          static_cast<int>(std::clamp(r.height * 0.22f, 12.0f, 20.0f)), kSoftInk, kBodyFont));
    items.push_back(AdMark(r, std::clamp(r.height * 0.22f, 18.0f, 22.0f)));
}

// A tile: the icon filling a square card (icon ads).
void Tile(std::vector<OverlayItem>& items, const UiRect& r, const HouseCards::Card& card) {
    items.push_back(Card(r));
    float side = std::min(r.width, r.height) * 0.62f;
    items.push_back(
        Icon(card.icon, {r.x + (r.width - side) * 0.5f, r.y + (r.height - side) * 0.42f, side, side}, kAccent));
    items.push_back(AdMark(r, std::clamp(std::min(r.width, r.height) * 0.22f, 18.0f, 22.0f)));
}

// A panel: icon on top, then title and line (tall natives).
void Panel(std::vector<OverlayItem>& items, const UiRect& r, const HouseCards::Card& card) {
    items.push_back(Card(r));
    float side = std::min(r.width * 0.4f, r.height * 0.38f);
    items.push_back(
        Icon(card.icon, {r.x + (r.width - side) * 0.5f, r.y + r.height - side - r.height * 0.1f, side, side}, kAccent));
    float pad = r.width * 0.08f;
    items.push_back(Label({r.x + pad, r.y + r.height * 0.3f, r.width - 2 * pad, r.height * 0.18f}, card.title,
                          static_cast<int>(std::clamp(r.height * 0.08f, 12.0f, 30.0f)), kInk, kTitleFont, 4));
    items.push_back(Label({r.x + pad, r.y + r.height * 0.08f, r.width - 2 * pad, r.height * 0.2f}, card.line,
                          static_cast<int>(std::clamp(r.height * 0.06f, 12.0f, 22.0f)), kSoftInk, kBodyFont, 4));
    items.push_back(AdMark(r, 20));
}

void FullScreen(std::vector<OverlayItem>& items, const HouseCards::Card& card, bool closable, const std::string& note) {
    const engine::Vec2 screen = engine::CanvasScaler::ScreenSize();
    OverlayItem veil;
    veil.rect = {0, 0, screen.x, screen.y};
    veil.fill = kVeil;
    items.push_back(veil);
    UiRect r{(screen.x - 760) * 0.5f, (screen.y - 440) * 0.5f, 760, 440};
    Panel(items, r, card);
    items.push_back(Label({r.x, r.y - 50, r.width, 36}, note, 20, {0.8f, 0.85f, 0.95f, 1}, kBodyFont, 4));
    if (closable) {
        UiRect close{r.x + r.width - 40, r.y + r.height - 40, 72, 72};
        OverlayItem button = Icon("Close", close, Color::White());
        button.sprite = SkinSprite("ui/Round.png");
        button.fill = {0.88f, 0.28f, 0.3f, 1};
        button.onClick = [] { Ads::CloseInterstitial(); };
        items.push_back(button);
        items.push_back(Icon("Close", {close.x + 18, close.y + 20, 36, 36}, Color::White()));
    }
}

}  // namespace

const HouseCards::Card& HouseCards::CardFor(int placement) {
    const int n = static_cast<int>(kCards.size());
    return kCards[static_cast<std::size_t>(((placement % n) + n) % n)];
}

void HouseCards::AddItems(std::vector<OverlayItem>& items) {
    const Ads::Screen& screen = Ads::OnScreen();
    for (const auto& icon : screen.icons) Tile(items, icon.rect, CardFor(icon.placement + 1));
    for (const auto& native : screen.natives) {
        if (native.rect.width > native.rect.height * 1.6f) Strip(items, native.rect, CardFor(native.placement + 2));
        else Panel(items, native.rect, CardFor(native.placement + 2));
    }
    if (screen.banner) Strip(items, Ads::BannerRect(), CardFor(*screen.banner));
    if (screen.interstitial) {
        FullScreen(items, CardFor(*screen.interstitial + 3), true, "Tap the cross, or press Esc or B, to go on");
    } else if (screen.rewarded) {
        FullScreen(items, CardFor(0), false, "Your reward arrives when the video ends");
    }
}

void HouseCards::Show() {
    engine::Overlay::SetProvider([](std::vector<OverlayItem>& items) { AddItems(items); });
}

}  // namespace sdk

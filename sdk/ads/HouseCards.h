#pragma once

#include <string>
#include <vector>

#include "engine/render/Overlay.h"

namespace sdk {

// What the desktop stand-in shows where an ad network would: the game's own house cards, drawn
// exactly inside each placement's rectangle (the banner strip, an icon's or a native panel's
// rectangle, the whole screen for an interstitial or a rewarded video), so they cover nothing
// a screen keeps clear of its ads. The interstitial has a close button in its corner; Escape
// or the controller's B closes it as well (AdsClock).
class HouseCards {
public:
    struct Card {
        std::string title;
        std::string line;
        std::string icon;  // a skin icon's name (assets/ui/icons/<icon>.png)
    };

    // The card a placement shows: the same placement always shows the same card.
    static const Card& CardFor(int placement);
    // Adds the overlay items of everything Ads::OnScreen() shows.
    static void AddItems(std::vector<engine::OverlayItem>& items);
    // Makes the overlay draw the cards whenever frames are drawn.
    static void Show();
};

}  // namespace sdk

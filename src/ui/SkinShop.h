// The skin shop: the four skins side by side, each with the hero wearing it
// (walking while it is the one looked at), its price or its state, and one
// button that buys it (with a confirmation and the coins), wears it, or does
// nothing when it is worn already.
#pragma once

#include <array>

#include "ui/MessageDialog.h"

namespace pw {

class SkinShop : public MessageDialog {
public:
    static constexpr const char* kLayoutFile = "ui/skin.csb";
    static constexpr int kSkinCount = 4;
    static constexpr const char* kFigureName = "skin";
    static constexpr const char* kArmature = "hero";
    static constexpr float kFigureScale = 1.8f;

    static SkinShop* create();

    // The layout's item of skin i ("1" to "4"), or null.
    Node* getItem(int skin) const;
    // What pressing the item's button does.
    void choose(int skin);
    // The skin whose figure walks.
    void preview(int skin);
    // The item's looks and text for its ownership and whether it is worn.
    void refresh(int skin, bool selected);

protected:
    SkinShop() = default;
    bool init() override;

private:
    void playFigure(int skin, const char* movement);
};

} // namespace pw

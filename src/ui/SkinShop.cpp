/*
 * Fills each skin's item with its name, coin price, animated figure and button, then turns presses
 * and touches into previews, purchases and changes of skin. A press goes to choose, which wears an
 * owned skin at once or first passes through a confirmation and a payment. Both ways end in two
 * refresh calls, the old skin as not selected and then the new one as selected. The selected
 * refresh also stores the skin index, updates the hero's view and starts the preview. The
 * previewed skin is kept in UIManager, not in the shop, so init has to clear it before the first
 * refresh.
 */
#include "ui/SkinShop.h"

#include "data/DataManager.h"
#include "data/LocalizationManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouch.h"
#include "engine/events/Touch.h"
#include "engine/platform/FileUtils.h"
#include "input/ButtonController.h"
#include "persistence/UserDataManager.h"
#include "ui/SelectionController.h"
#include "ui/UIManager.h"

namespace pw {
namespace {

// The hero's resting and walking movements; a skin adds its name to each.
constexpr const char* kIdle = "idle";
constexpr const char* kMove = "move";
constexpr const char* kArmatureFile = "animation/hero2/hero.ExportJson";

// Skin 2 gives "skin_shop2". The same key finds the price shown on the item, the one in the
// confirmation and the one handed to showPay.
std::string priceKey(int skin)
{
    return "skin_shop" + std::to_string(skin);
}

// A bounding box is in the coordinates of the child's parent, so the world point is converted to
// that space before the test.
bool hitsChild(Node* parent, const char* name, const Vec2& worldPoint)
{
    Node* child = parent ? parent->getChildByName(name) : nullptr;
    if (!child || !child->getParent()) return false;
    return child->getBoundingBox().containsPoint(child->getParent()->convertToNodeSpace(worldPoint));
}

} // namespace

SkinShop* SkinShop::create()
{
    auto* shop = new SkinShop();
    if (shop->init()) {
        shop->autorelease();
        return shop;
    }
    delete shop;
    return nullptr;
}

// Skins count from 0 and layout items from 1: skin 0 is item "1", skin 3 is item "4". Anything
// outside the range gives null, which lets callers pass a preview index of -1.
Node* SkinShop::getItem(int skin) const
{
    if (skin < 0 || skin >= kSkinCount) return nullptr;
    return get(std::to_string(skin + 1));
}

bool SkinShop::init()
{
    if (!MessageDialog::init()) return false;
    if (!loadCsbFrame(kLayoutFile, "back", "enter", "cancel")) logWarning(std::string(kLayoutFile) + " is missing");
    // Left over from an earlier shop, the index could equal the worn skin; preview would then
    // return early and the figure would never start walking.
    UIManager::setPreviewIndex(-1);
    ArmatureDataManager& armatures = ArmatureDataManager::getInstance();
    // The armature data is registered by name, so a shop opened later finds it and does not load
    // the file again.
    if (!armatures.getArmatureData(kArmature) && FileUtils::getInstance().isFileExist(kArmatureFile)) {
        armatures.addArmatureFileInfo(kArmatureFile);
    }
    const bool haveFigure = armatures.getArmatureData(kArmature) != nullptr;
    if (!haveFigure) logWarning(std::string("skin shop: no armature \"") + kArmature + "\"; the figures are left out");

    const LocalizationManager& strings = LocalizationManager::getInstance();
    UIManager::setTextStringFast(get("title"), strings.getString("shop_title"));
    if (Node* coins = get("coins")) UIManager::getInstance().setAsCoinsView(coins->getChildByName("count"));
    const int selected = UserDataManager::getInstance().getSkinIndex();
    for (int i = 0; i < kSkinCount; ++i) {
        Node* item = getItem(i);
        if (!item) continue;
        UIManager::setTextStringFast(item->getChildByName("name"), strings.getString("skin_" + std::to_string(i)));
        UIManager::setTextStringFast(item->getChildByName("6"),
                                     std::to_string(DataManager::getInstance()->getCoinPrice(priceKey(i))));
        if (haveFigure) {
            if (Armature* figure = Armature::create(kArmature)) {
                figure->setScale(kFigureScale);
                const Size size = item->getContentSize();
                // The height works out at 0.3 of the item: in an item of 200 by 300 the figure
                // stands at (100, 90).
                figure->setPosition(Vec2{size.width * 0.5f, -0.2f * size.height + size.height * 0.5f});
                item->addChild(figure, 1, std::string(kFigureName));
            }
        }
        playFigure(i, kIdle);
        if (Node* buy = item->getChildByName("3")) {
            // Touch button and focus entry share choose, so both follow the same purchase path.
            // The focus entry is given preview as well.
            if (ButtonController* button = ButtonController::create(buy, true)) {
                button->setPressedCallback([this, i](Node*) { choose(i); });
            }
            addFocusButton(buy, [this, i] { choose(i); }, [this, i] { preview(i); });
        }
        if (Node* card = item->getChildByName("2")) {
            auto* touches = EventListenerTouchOneByOne::create();
            touches->onTouchBegan = [this, item, i](Touch* touch, Event*) {
                const Vec2 at = touch->getLocation();
                // The button lies within the card's touch handling, so its area is left out here
                // and a press on it does not also count as a look at the card.
                if (hitsChild(item, "2", at) && !hitsChild(item, "3", at)) preview(i);
                return false; // only looked at, never claimed
            };
            card->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, card);
        }
        // Has to follow the idle start above: for the worn skin refresh leads to preview, which
        // switches the figure to walking, and a later idle would undo that.
        refresh(i, i == selected);
    }
    // The focus starts on the skin worn.
    if (SelectionController* focus = getFocus()) {
        // Entries are matched by their button node, not by number, because an item without a
        // button adds no entry.
        for (int n = 0; n < focus->getSelectionCount(); ++n) {
            Node* item = getItem(selected);
            if (item && focus->getSelection(n)->getTarget() == item->getChildByName("3")) focus->changeCurrentTo(n);
        }
    }
    return true;
}

// The movement's name is the prefix joined to the skin's name. An index without an item, or an
// item without a figure, is quietly skipped.
void SkinShop::playFigure(int skin, const char* movement)
{
    Node* item = getItem(skin);
    auto* figure = item ? dynamic_cast<Armature*>(item->getChildByName(kFigureName)) : nullptr;
    if (!figure) return;
    figure->getAnimation()->play(movement + UserDataManager::getInstance().getSkinName(skin), 0, 1);
}

// Does nothing for the skin already worn. An owned skin is swapped at once; the others go through
// showEnter and then showPay, and nothing is bought before the payment callback runs.
void SkinShop::choose(int skin)
{
    UserDataManager& user = UserDataManager::getInstance();
    const int current = user.getSkinIndex();
    if (skin == current || !getItem(skin)) return;
    if (user.hasSkin(skin)) {
        refresh(current, false);
        refresh(skin, true);
        return;
    }
    const int price = DataManager::getInstance()->getCoinPrice(priceKey(skin));
    // Captured by both callbacks, so the shop still exists when the payment completes, even if it
    // has left the scene by then.
    RefPtr<SkinShop> shop(this);
    UIManager::getInstance().showEnter("skin", [shop, skin, current] {
        UIManager::getInstance().showPay(priceKey(skin), [shop, skin, current] {
            // The purchase comes before the refresh, which asks hasSkin to decide whether the
            // price is hidden.
            UserDataManager::getInstance().buySkin(skin);
            shop->refresh(current, false);
            shop->refresh(skin, true);
        });
        return true;
    }, price);
}

// Keeps one figure walking: the previous one goes back to idle before the new one starts. Asking
// for the same skin again returns early, so its walk does not restart.
void SkinShop::preview(int skin)
{
    const int previous = UIManager::getPreviewIndex();
    if (skin == previous) return;
    if (previous >= 0) playFigure(previous, kIdle);
    playFigure(skin, kMove);
    UIManager::setPreviewIndex(skin);
}

// With `selected` true this changes more than looks: it also stores the skin as the one worn.
// Callers therefore refresh the old skin with false and pass true for a single skin.
void SkinShop::refresh(int skin, bool selected)
{
    Node* item = getItem(skin);
    if (!item) return;
    UserDataManager& user = UserDataManager::getInstance();
    if (Node* plain = item->getChildByName("1")) plain->setVisible(!selected);
    if (Node* worn = item->getChildByName("4")) worn->setVisible(selected);
    if (Node* buy = item->getChildByName("3")) {
        if (ButtonController* button = ButtonController::getButtonControllerAtNode(buy)) button->setEnable(!selected);
        // The worn skin's button is greyed: there is nothing to press.
        buy->setColor(selected ? Color3B{150, 150, 156} : Color3B{255, 255, 255});
    }
    std::string state = "none";
    if (user.hasSkin(skin)) {
        state = "use";
        for (const char* price : {"5", "6"}) {
            if (Node* node = item->getChildByName(price)) node->setVisible(false);
        }
    }
    // Worn takes precedence over owned. The text key ends up as "shop_none", "shop_use" or
    // "shop_selected".
    if (selected) state = "selected";
    UIManager::setNodeStringFast(item, LocalizationManager::getInstance().getString("shop_" + state));
    if (!selected) return;
    user.setSkinIndex(skin);
    UIManager::getInstance().getGameSeam().updateHerosSkinView();
    preview(skin);
}

} // namespace pw

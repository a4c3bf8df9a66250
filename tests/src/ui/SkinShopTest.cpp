// The skin shop: the worn skin's button does nothing, an owned skin is worn at
// once, one not owned is bought after a confirmation with its price and then
// worn, and one the coins do not cover is refused with the coins untouched.
// The keys reach every item.
#include "ui/SkinShop.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Text.h"
#include "input/ButtonController.h"
#include "src/ui/UITestFixture.h"
#include "ui/MessageDialogOne.h"
#include "ui/SelectionController.h"

namespace pw {
namespace {

// Drives the shop through UserDataManager and the dialogs: open() brings it on screen, choose() or
// the pad picks a skin, and the answer to the confirmation decides whether coins and ownership
// change. The helpers find an item's parts by node name, so renaming those nodes breaks the tests.
class SkinShopTest : public test::UITestFixture {
protected:
    UserDataManager& user = UserDataManager::getInstance();

    SkinShop* open()
    {
        UIManager::getInstance().showSkinShop();
        step();
        auto shops = onScene<SkinShop>();
        return shops.empty() ? nullptr : shops.back();
    }

    static std::string stateOf(SkinShop* shop, int skin)
    {
        // A child that is missing or is no Text gives an empty string, so a comparison fails
        // instead of the test crashing.
        auto* text = dynamic_cast<Text*>(shop->getItem(skin)->getChildByName("text"));
        return text ? text->getString() : std::string();
    }

    static bool buttonOn(SkinShop* shop, int skin)
    {
        return ButtonController::getButtonControllerAtNode(shop->getItem(skin)->getChildByName("3"))->getEnable();
    }

    // The confirmation that a choice of a skin not owned asks.
    MessageDialogOne* confirmation() const
    {
        // The shop's refusal notice has the same type, so this finds it too; the title tells the
        // two apart.
        auto asked = onScene<MessageDialogOne>();
        return asked.empty() ? nullptr : asked.back();
    }
};

TEST_F(SkinShopTest, TheWornSkinWaitsOwnedOnesAreWornAndOthersAreBoughtFirst)
{
    user.buySkin(2);
    user.setSkinIndex(2);
    // The coin guide counts as already shown, so a payment does not wait for it. The balance is
    // set after buySkin, so the 600 stands whatever that call did to it.
    user.setGuideCoins(true);
    user.setCoins(600);
    SkinShop* shop = open();
    ASSERT_NE(shop, nullptr);
    EXPECT_FALSE(buttonOn(shop, 2));
    EXPECT_EQ(stateOf(shop, 2), "Worn");
    EXPECT_EQ(stateOf(shop, 0), "Wear");
    EXPECT_EQ(stateOf(shop, 1), "Buy");

    shop->choose(2);
    step();
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_EQ(user.getSkinIndex(), 2);

    shop->choose(0);
    EXPECT_EQ(user.getSkinIndex(), 0);
    EXPECT_EQ(stateOf(shop, 0), "Worn");
    EXPECT_EQ(stateOf(shop, 2), "Wear");

    shop->choose(1);
    step();
    MessageDialogOne* asked = confirmation();
    ASSERT_NE(asked, nullptr);
    auto* price = dynamic_cast<Text*>(asked->get("price")->getChildByName("text"));
    EXPECT_EQ(price->getString(), "500");
    EXPECT_FALSE(user.hasSkin(1)) << "nothing bought before the answer";
    // Emptied after the earlier change of skin, so a "skins" entry found below comes from this
    // purchase.
    game.asked.clear();
    asked->onReact(ModalNode::ReactCode::Enter);
    step(2);
    EXPECT_TRUE(user.hasSkin(1));
    EXPECT_EQ(user.getSkinIndex(), 1);
    // 600 less the price of 500.
    EXPECT_EQ(user.getCoins(), 100);
    EXPECT_EQ(stateOf(shop, 1), "Worn");
    EXPECT_NE(std::find(game.asked.begin(), game.asked.end(), "skins"), game.asked.end())
        << "the heroes on screen were not told";
}

TEST_F(SkinShopTest, ASkinTheCoinsDoNotCoverIsRefusedAndNothingIsTaken)
{
    user.setGuideCoins(true);
    user.setCoins(100);
    SkinShop* shop = open();
    ASSERT_NE(shop, nullptr);
    shop->choose(3);
    step();
    ASSERT_NE(confirmation(), nullptr);
    // The balance is checked on the answer, not on the choice: the confirmation still comes with
    // too few coins.
    confirmation()->onReact(ModalNode::ReactCode::Enter);
    step(2);
    EXPECT_FALSE(user.hasSkin(3));
    EXPECT_EQ(user.getSkinIndex(), 0);
    EXPECT_EQ(user.getCoins(), 100);
    EXPECT_EQ(stateOf(shop, 3), "Buy");
    // The refusal is said, not kept quiet.
    ASSERT_NE(confirmation(), nullptr);
    EXPECT_EQ(dynamic_cast<Text*>(confirmation()->get("title"))->getString(), "Not enough coins");
}

TEST_F(SkinShopTest, TheKeysGoFromSkinToSkinAndBuyTheFocusedOne)
{
    user.setGuideCoins(true);
    user.setCoins(800);
    SkinShop* shop = open();
    ASSERT_NE(shop, nullptr);
    SelectionController* focus = shop->getFocus();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->getSelectionCount(), SkinShop::kSkinCount);
    EXPECT_EQ(focus->getCurrentIndex(), 0) << "the focus starts on the skin worn";
    pad(ControllerKey::Right);
    pad(ControllerKey::Right);
    EXPECT_EQ(UIManager::getPreviewIndex(), 2) << "the focused skin walks";
    // The first A asks for skin 2 and the second is taken by the confirmation. The purchase uses
    // up all 800 coins, so a balance equal to the price is enough.
    pad(ControllerKey::A);
    step();
    ASSERT_NE(confirmation(), nullptr);
    pad(ControllerKey::A);
    step(2);
    EXPECT_EQ(user.getSkinIndex(), 2);
    EXPECT_EQ(user.getCoins(), 0);
}

} // namespace
} // namespace pw

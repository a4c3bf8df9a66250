// After a death: which offer comes (skip at the tenth defeat, recovery past a
// check point or a first section, else a plain restart), what each button of
// the recovery offer does, and the coins: the first payment's guide, a paid
// choice, and one refused for want of coins that takes nothing.
#include <gtest/gtest.h>

#include "src/ui/UITestFixture.h"
#include "engine/ui/Text.h"
#include "ui/FocusFrame.h"
#include "ui/MessageDialogOne.h"
#include "ui/MessageDialogTwo.h"
#include "ui/SelectionController.h"
#include "ui/WidgetText.h"

namespace pw {
namespace {

// Puts offers and confirmations on the scene through UIManager, answers them by onReact or the
// pad, and reads what was asked of the game from game.asked. The steps between matter: a dialog is
// looked up after one step, and its closing is checked after two or more.
class UIManagerDialogsTest : public test::UITestFixture {
protected:
    UserDataManager& user = UserDataManager::getInstance();
    UIManager& ui = UIManager::getInstance();

    MessageDialogTwo* offer()
    {
        auto dialogs = onScene<MessageDialogTwo>();
        return dialogs.empty() ? nullptr : dialogs.back();
    }

    static std::string textOf(Node* view)
    {
        // Gives an empty string for a null view, a missing text or a hidden view, so a price that
        // is not shown cannot pass for one that is.
        auto* text = view ? dynamic_cast<Text*>(view->getChildByName("text")) : nullptr;
        return text && view->isVisible() ? text->getString() : std::string();
    }
};

TEST_F(UIManagerDialogsTest, TheTenthDefeatOffersTheSkipAndACheckPointTheRecovery)
{
    struct Case {
        int defeats;
        int section;
        bool saved;
        const char* expected; // the offer's title, or "" for a plain restart
    };
    // The skip comes at exactly ten defeats and goes before the recovery, as the last case shows.
    // Off that number, a saved check point or a second section brings the recovery, and without
    // either there is no offer.
    const Case cases[] = {
        {10, 1, false, "Skip level"}, {9, 1, false, ""}, {11, 1, false, ""}, {11, 1, true, "Try again"},
        {9, 2, false, "Try again"},   {10, 2, true, "Skip level"},
    };
    for (const Case& c : cases) {
        user.setCurrentDefeatedTimes(c.defeats);
        user.setCurrentSection(c.section);
        game.recoverable = c.saved;
        // canReplay both decides and acts: true means a plain restart with nothing shown, false
        // means that it has put up an offer.
        const bool replay = ui.canReplay();
        step();
        MessageDialogTwo* shown = offer();
        const std::string title = shown ? dynamic_cast<Text*>(shown->get("title"))->getString() : std::string();
        EXPECT_EQ(title, c.expected) << c.defeats << " defeats, section " << c.section;
        EXPECT_EQ(replay, std::string(c.expected).empty());
        // An offer left over would be found by offer() in the next case.
        for (MessageDialogTwo* dialog : onScene<MessageDialogTwo>()) dialog->removeFromParent();
    }
}

TEST_F(UIManagerDialogsTest, TheRecoveryOfferGoesOnRestartsOrLeaves)
{
    struct Case {
        const char* press;
        int reaction;
        const char* asked;
    };
    // press just names the button in a failure message; the reaction is what is sent, and asked is
    // the single entry the game must record.
    const Case cases[] = {{"continue", ModalNode::ReactCode::Enter, "recover"},
                          {"restart", ModalNode::ReactCode::Cancel, "reset"},
                          {"close", ModalNode::ReactCode::Close, "exit game"}};
    for (const Case& c : cases) {
        game.asked.clear();
        ui.showRecover();
        step();
        ASSERT_NE(offer(), nullptr);
        offer()->onReact(c.reaction);
        step(2);
        EXPECT_EQ(game.asked, std::vector<std::string>{c.asked}) << c.press;
        EXPECT_TRUE(onScene<MessageDialogTwo>().empty()) << c.press << ": the offer stays";
    }
}

TEST_F(UIManagerDialogsTest, ThePadMovesTheOffersFocusAndPressesTheFocusedButton)
{
    ui.showRecover();
    step();
    ASSERT_NE(offer(), nullptr);
    // Continue is focused first: A goes on from the check point.
    EXPECT_EQ(offer()->getFocusedName(), "enter");
    ASSERT_NE(offer()->getFocus()->getFocusFrame(), nullptr);
    EXPECT_TRUE(offer()->getFocus()->getFocusFrame()->isVisible());
    // Right moves the focus from enter to cancel, so A now does what the restart button does.
    pad(ControllerKey::Right);
    EXPECT_EQ(offer()->getFocusedName(), "cancel");
    pad(ControllerKey::A);
    step(2);
    EXPECT_EQ(game.asked, std::vector<std::string>{"reset"});
}

TEST_F(UIManagerDialogsTest, TheFirstPaymentShowsTheGuideThenPaysAndClosesTheOffer)
{
    user.setCoins(500);
    user.setCurrentDefeatedTimes(UIManager::kSkipDefeats);
    ui.showSkip();
    step();
    MessageDialogTwo* skip = offer();
    ASSERT_NE(skip, nullptr);
    // The left price is the tip video's, the right one the skip's.
    EXPECT_EQ(textOf(skip->get("price1")), "100");
    EXPECT_EQ(textOf(skip->get("price2")), "300");
    // The offer is taken off the scene once it is paid; this reference keeps it alive so that
    // getParent can still be asked afterwards.
    RefPtr<MessageDialogTwo> held(skip);

    // Enter stands for the right-hand price: 500 - 300 will leave 200, but the payment is held
    // back until the guide is done.
    skip->onReact(ModalNode::ReactCode::Enter);
    step();
    EXPECT_EQ(user.getCoins(), 500) << "the guide comes before any payment";
    EXPECT_TRUE(user.getGuideCoins());
    ASSERT_EQ(onScene<MessageDialogOne>().size(), 1u);
    EXPECT_TRUE(game.asked.empty());

    // Any key sends the guide off to the coin counter; then the skip is paid.
    pad(ControllerKey::B);
    // Ten seconds at 60 steps a second, long enough for the guide to leave and the held payment to
    // go through.
    step(600);
    EXPECT_EQ(user.getCoins(), 200);
    EXPECT_EQ(game.asked, std::vector<std::string>{"skip"});
    EXPECT_EQ(held->getParent(), nullptr) << "a paid offer closes";
    EXPECT_TRUE(onScene<MessageDialogOne>().empty());
}

TEST_F(UIManagerDialogsTest, TooFewCoinsTakeNothingAndKeepTheOfferOpen)
{
    // With the guide already shown, the answer goes straight to the balance, where 5 coins do not
    // cover the 300.
    user.setGuideCoins(true);
    user.setCoins(5);
    ui.showSkip();
    step();
    MessageDialogTwo* skip = offer();
    ASSERT_NE(skip, nullptr);
    skip->onReact(ModalNode::ReactCode::Enter);
    step(2);
    EXPECT_EQ(user.getCoins(), 5);
    EXPECT_TRUE(game.asked.empty());
    EXPECT_EQ(offer(), skip);
    // The player is told why: a notice, not silence.
    auto notices = onScene<MessageDialogOne>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(dynamic_cast<Text*>(notices[0]->get("title"))->getString(), "Not enough coins");
    // showPay tells by false that nothing was paid, and the continuation it was given must not
    // run.
    EXPECT_FALSE(ui.showPay("skip", [] { ADD_FAILURE() << "an unpaid continuation ran"; }));
}

TEST_F(UIManagerDialogsTest, ConfirmationsAskBeforeTheyAct)
{
    const std::pair<std::function<void()>, const char*> cases[] = {
        {[this] { ui.checkReplay(); }, "reset"},
        {[this] { ui.checkExitGame(); }, "exit game"},
        {[this] { ui.checkExit(); }, "exit"},
    };
    for (const auto& [ask, action] : cases) {
        game.asked.clear();
        ask();
        step();
        EXPECT_TRUE(game.asked.empty()) << action << " before any answer";
        auto dialogs = onScene<MessageDialogOne>();
        ASSERT_EQ(dialogs.size(), 1u);
        // Back closes without acting; asked again, enter acts.
        dialogs[0]->onReact(ModalNode::ReactCode::Close);
        step(2);
        EXPECT_TRUE(game.asked.empty()) << action;
        ask();
        step();
        // The dialog closed above must be gone by now: index 0 could otherwise name it instead of
        // the one just asked for.
        onScene<MessageDialogOne>()[0]->onReact(ModalNode::ReactCode::Enter);
        step(2);
        EXPECT_EQ(game.asked, std::vector<std::string>{action});
    }
}

TEST_F(UIManagerDialogsTest, TheInvitationToRateComesOnceAndLaterOnlyCloses)
{
    user.setGuideToRate(true);
    // 6 and 7 stand on either side of the limit: the invitation is first due at 7.
    user.setCheckPoint(6);
    ui.checkAndShowGuideToRate();
    step();
    EXPECT_TRUE(onScene<MessageDialogTwo>().empty()) << "not before level 1-7 is reached";
    user.setCheckPoint(7);
    ui.checkAndShowGuideToRate();
    step();
    ASSERT_EQ(onScene<MessageDialogTwo>().size(), 1u);
    onScene<MessageDialogTwo>()[0]->onReact(ModalNode::ReactCode::Cancel);
    step(2);
    EXPECT_TRUE(opened.empty()) << "Later opened the store";
    EXPECT_FALSE(user.getGuideToRate());
    // The check point still allows the invitation here; the lowered guide-to-rate flag is what
    // holds it back.
    ui.checkAndShowGuideToRate();
    step();
    EXPECT_TRUE(onScene<MessageDialogTwo>().empty()) << "asked twice";
}

} // namespace
} // namespace pw

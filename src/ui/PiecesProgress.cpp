// Loading the overlay's layout, the piece count and total it shows, and the
// flash (fade in, hold, fade out) that shows them.
#include "ui/PiecesProgress.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/actions/Actions.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutReader.h"
#include "persistence/UserDataManager.h"
#include "ui/UIManager.h"
#include "ui/WidgetText.h"
#include "world/Universe.h"

namespace pw {

namespace {

constexpr int kNumberCount = 3;
constexpr float kDebugFontSize = 24.0f;

} // namespace

PiecesProgress* PiecesProgress::create()
{
    auto* overlay = new PiecesProgress();
    if (overlay->init()) {
        overlay->autorelease();
        return overlay;
    }
    delete overlay;
    return nullptr;
}

bool PiecesProgress::init()
{
    if (!Node::init()) return false;
    // The layout reader logs a missing or broken file; the level runs without the overlay.
    _csbNode = LayoutReader::createNode(kLayoutFile);
    if (!_csbNode) _csbNode = Node::create();
    _csbNode->setCascadeOpacityEnabled(true);
    addChild(_csbNode, 0, std::string(kLayoutName));
    setCascadeOpacityEnabled(true);
    setOpacity(0);

    if (Node* coin = _csbNode->getChildByName("coin")) {
        coin->setVisible(true);
        // Counts while it is on screen, and shows the balance at once.
        Node* count = coin->getChildByName("2");
        WidgetText::setTextStringFast(count, std::to_string(UserDataManager::getInstance().getCoins()));
        UIManager::getInstance().setAsCoinsView(count);
    }
    if (Node* energy = _csbNode->getChildByName("energy")) energy->setVisible(false);

    _total = kDefaultTotal;
    // Every level holds two pieces, the first one too (its counter shows like
    // any other's); outside a level there is nothing to count.
    if (!Universe::getInstance()->getIsInit()) {
        if (Node* piece = getPieceNode()) piece->setVisible(false);
        setTotal(1);
    }
    return true;
}

Node* PiecesProgress::getPieceNode() const
{
    return _csbNode ? _csbNode->getChildByName("piece") : nullptr;
}

void PiecesProgress::setTotal(int total)
{
    if (total == _total) return;
    if (Node* piece = getPieceNode()) {
        if (Node* old = piece->getChildByName("sum" + std::to_string(_total))) old->setVisible(false);
        if (Node* now = piece->getChildByName("sum" + std::to_string(total))) now->setVisible(true);
    }
    _total = total;
    updateView();
}

void PiecesProgress::setNumber(int number)
{
    Node* piece = getPieceNode();
    if (!piece) return;
    for (int i = 0; i < kNumberCount; ++i) {
        if (Node* num = piece->getChildByName("num" + std::to_string(i))) num->setVisible(i == number);
    }
}

void PiecesProgress::updateView()
{
    const UserDataManager& user = UserDataManager::getInstance();
    const int collected = (user.getFirstPiecePicked() ? 1 : 0) + (user.getSecondPiecePicked() ? 1 : 0);
    setNumber(std::min(_total, collected));
    if (_debugLabel) {
        char text[32];
        std::snprintf(text, sizeof text, " %d / %d", collected, _total);
        _debugLabel->setString(text);
    }
    stopAllActions();
    runAction(Sequence::create(FadeIn::create(kFadeInDuration), DelayTime::create(kShowDuration),
                               FadeOut::create(kFadeOutDuration)));
}

void PiecesProgress::pickPieces(int /*mask*/)
{
    // Which piece it was is already in the user data; the overlay only shows the count.
    if (Node* piece = getPieceNode()) piece->setVisible(true);
    updateView();
}

void PiecesProgress::initDebug()
{
    if (_debugLabel) return;
    _debugLabel = Label::createWithSystemFont("", "", kDebugFontSize);
    _debugLabel->setAnchorPoint(Vec2{0.0f, 1.0f});
    _debugLabel->setPosition(Vec2{24.0f, -110.0f});
    addChild(_debugLabel, 1);
}

} // namespace pw

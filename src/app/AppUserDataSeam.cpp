#include "app/AppUserDataSeam.h"

#include "data/LocalizationManager.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"
#include "engine/ui/Label.h"

namespace pw {

namespace {
// Above every layer a level or a menu puts on its scene.
constexpr int kNoticeZOrder = 100000;
constexpr float kNoticeFontSize = 28.0f;
} // namespace

void AppUserDataSeam::tellSavesFailing(const std::string& /*path*/)
{
    Director* director = Director::getInstance();
    Scene* scene = director->getRunningScene();
    if (!scene || scene->getChildByName(kNoticeName)) return;
    std::string text = LocalizationManager::getInstance().getString("save_failed");
    // String tables of an older build lack the line; the player must still read it.
    if (text.empty()) text = "Your progress cannot be saved: the disk is full or read-only.";
    // White on a dark band: the sky of either world may be light or dark.
    const Size size = director->getWinSize();
    const float bandHeight = 2.5f * kNoticeFontSize;
    LayerColor* notice = LayerColor::create(Color4B{0, 0, 0, 190}, size.width, bandHeight);
    Label* line = Label::createWithSystemFont(text, "", kNoticeFontSize);
    if (!notice || !line) return;
    notice->setCascadeOpacityEnabled(true);
    notice->setPosition(Vec2{0.0f, size.height - bandHeight});
    line->setAlignment(TextHAlignment::CENTER);
    line->setPosition(Vec2{size.width / 2.0f, bandHeight / 2.0f});
    notice->addChild(line);
    scene->addChild(notice, kNoticeZOrder, kNoticeName);
    notice->runAction(Sequence::create(DelayTime::create(kNoticeSeconds), FadeOut::create(0.5f), RemoveSelf::create()));
}

} // namespace pw

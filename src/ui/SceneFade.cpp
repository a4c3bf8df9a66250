/*
 * Runs both fades on one black cover per scene, found again by its name, so a new fade takes over
 * the cover an earlier one left. Each fade sets the cover's starting opacity and then runs a
 * sequence that ends in the caller's callback or, after a fade in, in the cover's removal. A null
 * scene skips the fade and calls back at once.
 */
#include "ui/SceneFade.h"

#include "engine/actions/ColorActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Sequence.h"
#include "engine/core/Director.h"
#include "engine/core/Layer.h"
#include "engine/core/Scene.h"

namespace pw {

namespace {

LayerColor* coverOf(Scene* scene)
{
    if (auto* cover = scene->getChildByName<LayerColor>(SceneFade::kCoverName)) {
        // Stopping a fade that is still running also drops its callback, if that has not run yet.
        cover->stopAllActions();
        return cover;
    }
    const Director* director = Director::getInstance();
    const Size visible = director->getVisibleSize();
    LayerColor* cover = LayerColor::create(Color4B{0, 0, 0, 255}, visible.width, visible.height);
    cover->setPosition(director->getVisibleOrigin());
    scene->addChild(cover, SceneFade::kCoverZOrder, std::string(SceneFade::kCoverName));
    return cover;
}

} // namespace

void SceneFade::fadeIn(Scene* scene, float duration, std::function<void()> done)
{
    if (!scene) {
        if (done) done();
        return;
    }
    LayerColor* cover = coverOf(scene);
    cover->setVisible(true);
    cover->setOpacity(255);
    // The callback runs while the now transparent cover is still in the scene; the removal comes
    // last.
    cover->runAction(Sequence::create(FadeOut::create(duration), CallFunc::create([done] {
                                          if (done) done();
                                      }),
                                      RemoveSelf::create()));
}

void SceneFade::fadeOut(Scene* scene, float duration, std::function<void()> done)
{
    if (!scene) {
        if (done) done();
        return;
    }
    LayerColor* cover = coverOf(scene);
    cover->setVisible(true);
    cover->setOpacity(0);
    cover->runAction(Sequence::create(FadeIn::create(duration), CallFunc::create([done] {
                                          if (done) done();
                                      })));
}

} // namespace pw

// A story prop: it gives a relay step its content (a skeletal animation, a
// full-screen picture guide, or a camera zoom) and finishes the step when the
// content is over. Props play only when a level is entered fresh. Any key
// pressed while the story runs skips it: the step running ends now and the
// steps still to come end as they begin.
#pragma once

#include <cstdint>

#include "engine/base/RefPtr.h"
#include "framework/Comp.h"
#include "world/Unit.h"

namespace pw {

class ArmatureCarrierComp;
class EventListenerTouchOneByOne;
class ControllerManager;
class SequenceComp;
struct GameMessage;

class AuxComp : public Comp<Unit> {
    PW_COMP_RTTI(Comp<Unit>)

public:
    enum AuxType { Delay = -1, Armature = 0, Guide = 1, Zoom = 2 };
    static constexpr float kGuideFade = 0.4f;

    static AuxComp* create();
    bool init() { return true; }
    ~AuxComp() override;

    // Not a fresh entry: the prop leaves at once. Otherwise "auxType" (0)
    // picks the content.
    void onCompEnter() override;
    void onCompExit() override;

    void loadArmature();
    void loadGuide();
    void loadZoom();
    void loadDelay();
    void showGuide();
    void hideGuide();
    // False while the third picture of the guide is still fading in.
    bool canHide() const;
    void skip();

    int getAuxType() const { return _auxType; }
    bool getSkipped() const { return _skipped; }

private:
    AuxComp() = default;
    SequenceComp* getSequence() const;
    void finishStep();
    void closeGuide(bool fade);
    void onControlEvent(GameMessage* message);
    void dropSubscriptions();

    int _auxType = Armature;
    bool _skipped = false;
    bool _guideShown = false;
    // The pad the guide hid comes back; one the player never had stays away.
    bool _mobileWasShown = false;
    std::uint8_t _mobileOpacity = 255;
    bool _armatureRunning = false;
    Unit* _subscribedUnit = nullptr;
    RefPtr<ControllerManager> _controls;
    RefPtr<EventListenerTouchOneByOne> _touchListener;
    ArmatureCarrierComp* _carrier = nullptr;
};

} // namespace pw

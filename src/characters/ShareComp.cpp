// The share component: a twin's counted hold on its cross-world pair.
#include "characters/ShareComp.h"

#include "characters/Character.h"
#include "characters/ShareController.h"

namespace pw {

ShareComp* ShareComp::create(ShareController* controller)
{
    if (!controller) return nullptr;
    return new ShareComp(controller);
}

ShareComp::ShareComp(ShareController* controller) : _controller(controller)
{
    _controller->retain();
}

ShareComp::~ShareComp()
{
    if (_controller) _controller->release();
}

void ShareComp::onCompExit()
{
    // The pair must not point at a twin that is leaving (its pin goes too,
    // while the twin's body still exists).
    if (auto* character = dynamic_cast<Character*>(getOwner())) _controller->forgetEntity(character);
    Comp<Unit>::onCompExit();
}

} // namespace pw

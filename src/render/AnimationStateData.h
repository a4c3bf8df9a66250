// The payload of AnimationStateChanged, posted by a render component on its own
// entity when a named animation starts or ends. It lives on the poster's stack
// and is valid only while the message is delivered.
#pragma once

#include <string>

namespace pw {

struct AnimationStateData {
    // RenderComp::Started or RenderComp::Finished.
    int state = 0;
    std::string name;
};

} // namespace pw

// The root of a screen. A scene covers the design size; the director keeps a
// stack of them and only the top one runs.
#pragma once

#include "engine/core/Node.h"

namespace pw {

class Scene : public Node {
public:
    static Scene* create();

protected:
    Scene() = default;
    bool init() override;
};

} // namespace pw

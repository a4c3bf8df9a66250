// The keyboard and pad focus made visible: a light frame round the focused
// node with a dark rim outside it, so that it shows on pale and dark screens
// alike. It holds still (no blinking): the focus must never flash.
#pragma once

#include <array>

#include "engine/core/Node.h"

namespace pw {

class LayerColor;

class FocusFrame : public Node {
public:
    static constexpr float kPadding = 6.0f;
    static constexpr float kThickness = 4.0f;
    static constexpr float kRim = 2.0f;

    static FocusFrame* create();

    // Fits the frame round `target` as it is drawn, in this frame's parent's
    // space, `kPadding` points out from its content. Nothing without a parent
    // or a target with a size.
    void fitAround(const Node* target);

protected:
    FocusFrame() = default;
    bool init() override;

private:
    // Top, bottom, left and right: the rim first, the light bar over it.
    std::array<LayerColor*, 4> _rims{};
    std::array<LayerColor*, 4> _bars{};
};

} // namespace pw

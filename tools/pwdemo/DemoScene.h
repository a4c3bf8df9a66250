// The demo screen: twelve exhibits in a 4 x 3 grid, each with a caption.
#pragma once

#include "engine/core/Director.h"
#include "engine/core/Scene.h"

namespace pw::demo {

class DemoScene final : public Scene {
public:
    static DemoScene* create();

private:
    DemoScene() = default;
    bool init() override;
    // The centre of grid cell (column, row), row 0 at the top.
    static Vec2 cell(int column, int row);
    void caption(int column, int row, const std::string& text);

    void addSprites();
    void addLayersAndPolygon();
    void addText();
    void addShader();
    void addClip(bool inverted);
    void addRenderTarget();
    void addParticles();
    void addFrameAnimation();
    void addArmature();
    void addLayout();
    void addMap();

    Node* _snapshotSource = nullptr;
};

} // namespace pw::demo

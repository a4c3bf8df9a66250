// The chapter and level selection screen, for now its stand-in: it names the
// level the player would enter; Enter (or a touch) starts it, Escape leaves.
#pragma once

#include "engine/core/Scene.h"

namespace pw {

class SelectScene : public Scene {
public:
    static SelectScene* create(bool fromMain);
    // The level buttons' pictures, loaded on the preload thread once they exist.
    static void preloadButtons();

protected:
    SelectScene() = default;
    bool initWithEntry(bool fromMain);
    void onEnter() override;

private:
    void refresh();
    Node* _text = nullptr;
};

} // namespace pw

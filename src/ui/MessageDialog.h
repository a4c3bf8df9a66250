// A modal node with a layout loaded from a ".csb" file: close, enter and cancel
// buttons wired to the reactions, localized texts, and the leave animation in
// which the guide figure flies from the dialog to a target. Keys and pads move
// a visible focus over its buttons (enter first) and press the focused one.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Vec2.h"
#include "ui/ModalNode.h"

namespace pw {

class SelectionController;

class MessageDialog : public ModalNode {
public:
    using Continuation = std::function<void()>;

    static constexpr const char* kLayoutName = "csb";
    static constexpr float kCloseSizeFactor = 1.2f;
    // The guide figure is drawn from this armature; a game without it skips the figure.
    static constexpr const char* kGuideArmature = "hero";
    static constexpr const char* kGuideMovement = "gravity_butterfly_2";

    static MessageDialog* create();
    ~MessageDialog() override;

    // False (and nothing changes) when the file is missing or not a layout.
    virtual bool loadCsbFrame(const std::string& file, const std::string& closeName, const std::string& enterName,
                              const std::string& cancelName);
    virtual void loadStrings(const std::string& key);
    virtual void removeSelfWithGuide(float duration, const Vec2& target, Continuation then, bool immediate);
    virtual void removeSelfWithGuide(float duration, Node* target, Continuation then, bool immediate);
    virtual Node* getCsbNode() const { return _csbNode; }
    // The layout node's direct child of that name, or null.
    virtual Node* get(const std::string& name) const;
    // The same, but a missing child is made as an empty node under that name.
    virtual Node* getNotNull(const std::string& name);

    // The focus over the dialog's buttons, made with the layout (null before).
    SelectionController* getFocus() const { return _focus; }
    // One more button the focus reaches, after those it has; A or Enter on it
    // runs `onPick`, and `onFocus` runs when the focus comes to it.
    void addFocusButton(Node* target, std::function<void()> onPick, std::function<void()> onFocus = {});
    // The focused button's name in the layout, or "".
    std::string getFocusedName() const;
    // Directions move the focus, A and Enter press the focused button, B closes;
    // with nothing to focus, as any modal node.
    bool onControl(ControllerEventData* data) override;

protected:
    MessageDialog() = default;
    bool init() override;

private:
    void wireButton(const std::string& name, int code, bool enlarged);

    // A child of this dialog (owned through the tree); never null after init.
    Node* _csbNode = nullptr;
    // A child of the layout, fed from onControl: the dialog takes the keys first.
    SelectionController* _focus = nullptr;
};

} // namespace pw

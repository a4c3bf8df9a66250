// A modal node with a layout loaded from a ".csb" file: close, enter and cancel
// buttons wired to the reactions, localized texts, and the leave animation in
// which the guide figure flies from the dialog to a target.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Vec2.h"
#include "ui/ModalNode.h"

namespace pw {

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

protected:
    MessageDialog() = default;
    bool init() override;

private:
    void wireButton(const std::string& name, int code, bool enlarged);

    // A child of this dialog (owned through the tree); never null after init.
    Node* _csbNode = nullptr;
};

} // namespace pw

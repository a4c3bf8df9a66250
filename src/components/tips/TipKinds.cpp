/*
 * Turns a lesson number into the words and the small view that tell a desktop player which key to
 * press. A fixed table links each lesson to a controller key and a string-table key; the current
 * bindings then give the name of the button or key, which is shortened to a readable label. The
 * view sets that label in a drawn key cap with the lesson's word beside it. An empty label means
 * there is nothing to name, and no view is made, so callers must be ready for null. The text is
 * read once, when the view is built, so a later change of bindings does not alter a view already
 * made.
 */
#include "components/tips/TipKinds.h"

#include <array>

#include "app/AppController.h"
#include "data/LocalizationManager.h"
#include "engine/core/Layer.h"
#include "engine/ui/Label.h"
#include "input/ControllerEventData.h"
#include "input/ControllerManagerDesktop.h"

namespace pw {

namespace {

// Rows are found by their first number, not by position, so their order is free but each number
// must appear once.
constexpr std::array<TipKind, 6> kTipKinds = {{
    {1, ControllerKey::A, "tips_jump"},
    {2, ControllerKey::B, "tips_flip"},
    {3, ControllerKey::Y, "tips_clone"},
    {4, ControllerKey::X, "tips_blur"},
    {5, ControllerKey::Left, "tips_left"},
    {6, ControllerKey::Right, "tips_right"},
}};

constexpr float kKeyFontSize = 44.0f;
constexpr float kLessonFontSize = 40.0f;
constexpr float kPadding = 12.0f;
constexpr float kGap = 16.0f;
constexpr float kBorder = 4.0f;

// The bindings file's names, as a player reads them on the key.
std::string keyLabel(const std::string& name)
{
    if (name == "LEFT") return "\xE2\x86\x90";
    if (name == "RIGHT") return "\xE2\x86\x92";
    if (name == "UP") return "\xE2\x86\x91";
    if (name == "DOWN") return "\xE2\x86\x93";
    // Left and right modifiers share one label, so the tip does not say which side is bound.
    if (name == "LSHIFT" || name == "RSHIFT") return "Shift";
    if (name == "LCTRL" || name == "RCTRL") return "Ctrl";
    if (name == "LALT" || name == "RALT") return "Alt";
    if (name == "ENTER" || name == "KP_ENTER") return "Enter";
    if (name == "ESCAPE") return "Esc";
    if (name == "PAGEUP") return "Page Up";
    if (name == "PAGEDOWN") return "Page Down";
    // Short names such as "K" or "F12" stay as they are; the lowering below would turn "F12" into
    // nonsense.
    if (name.size() <= 3) return name;
    // SPACE -> Space, BACKSPACE -> Backspace.
    std::string label = name.substr(0, 1);
    // The shift holds for the capitals A to Z only, so a long name with other characters in it
    // needs its own line above.
    for (std::size_t i = 1; i < name.size(); ++i) label += static_cast<char>(name[i] - 'A' + 'a');
    return label;
}

// Names without a line here, such as "A", are returned unchanged; describeBoundKey puts "Pad " in
// front of the result.
std::string buttonLabel(const std::string& name)
{
    if (name == "DPAD_LEFT") return "D-pad \xE2\x86\x90";
    if (name == "DPAD_RIGHT") return "D-pad \xE2\x86\x92";
    if (name == "DPAD_UP") return "D-pad \xE2\x86\x91";
    if (name == "DPAD_DOWN") return "D-pad \xE2\x86\x93";
    if (name == "LEFT_SHOULDER") return "LB";
    if (name == "RIGHT_SHOULDER") return "RB";
    if (name == "LEFT_TRIGGER") return "LT";
    if (name == "RIGHT_TRIGGER") return "RT";
    if (name == "START") return "Start";
    if (name == "BACK") return "Back";
    return name;
}

} // namespace

// The result points into the constant table: it stays valid for the whole run and must not be
// deleted.
const TipKind* findTipKind(int tipsId)
{
    for (const TipKind& kind : kTipKinds) {
        if (kind.tipsId == tipsId) return &kind;
    }
    return nullptr;
}

std::string describeBoundKey(int key)
{
    AppController* app = AppController::getInstance();
    auto* desktop = app ? dynamic_cast<ControllerManagerDesktop*>(app->getControllerManager()) : nullptr;
    if (!desktop) return "";
    const InputBindings& bindings = desktop->getBindings();
    if (desktop->hasConnectedController()) {
        const std::string button = InputBindings::getButtonName(bindings.findButtonFor(key));
        // A connected controller with no button bound to this key falls through to the keyboard's
        // name instead of leaving the tip empty.
        if (!button.empty()) return "Pad " + buttonLabel(button);
    }
    const std::string name = InputBindings::getKeyName(bindings.findKeyFor(key));
    return name.empty() ? "" : keyLabel(name);
}

Node* createKeyTipView(int key, const std::string& lessonKey, bool whiteWorld)
{
    const std::string keyText = describeBoundKey(key);
    if (keyText.empty()) return nullptr;
    // The ink of the world's ground on the paper of its sky.
    const Color4B ink = whiteWorld ? Color4B{234, 234, 230, 255} : Color4B{22, 22, 28, 255};
    const Color4B paper = whiteWorld ? Color4B{20, 20, 26, 255} : Color4B{250, 250, 246, 255};
    const Color4B mid = whiteWorld ? Color4B{170, 170, 176, 255} : Color4B{70, 70, 80, 255};

    Node* view = Node::create();
    view->setCascadeOpacityEnabled(true);
    Label* keyLabel = Label::createWithSystemFont(keyText, "", kKeyFontSize);
    keyLabel->setTextColor(paper);
    const Size keySize = keyLabel->getContentSize();
    // The sides get 12 each, but top and bottom share one 12, 6 each. Text of 26 by 50 gives a cap
    // of 50 by 62, and a border of 58 by 70 around it.
    const Size cap{keySize.width + 2.0f * kPadding, keySize.height + kPadding};
    LayerColor* border = LayerColor::create(ink, cap.width + 2.0f * kBorder, cap.height + 2.0f * kBorder);
    LayerColor* face = LayerColor::create(mid, cap.width, cap.height);
    // The face is smaller than the border by 4 on each side; this offset centres it, so the border
    // shows as an even frame.
    face->setPosition(Vec2{kBorder, kBorder});
    keyLabel->setAnchorPoint(Vec2{0.5f, 0.5f});
    keyLabel->setPosition(Vec2{cap.width / 2.0f, cap.height / 2.0f});
    face->addChild(keyLabel);
    border->addChild(face);
    // Fades reach every piece of the label.
    border->setCascadeOpacityEnabled(true);
    face->setCascadeOpacityEnabled(true);
    view->addChild(border);

    Label* lesson = Label::createWithSystemFont(LocalizationManager::getInstance().getString(lessonKey), "",
                                                kLessonFontSize);
    lesson->setTextColor(ink);
    lesson->setAnchorPoint(Vec2{0.0f, 0.5f});
    const float capHeight = cap.height + 2.0f * kBorder;
    // The word starts one gap after the border, at x = 74 for a border 58 wide, and is centred on
    // the cap's height.
    lesson->setPosition(Vec2{cap.width + 2.0f * kBorder + kGap, capHeight / 2.0f});
    view->addChild(lesson);

    // Centred on its place, like the picture it stands for.
    const float width = cap.width + 2.0f * kBorder + kGap + lesson->getContentSize().width;
    // A plain node does not grow with its children, so the size is set by hand; without it the
    // centred anchor would have no effect.
    view->setContentSize(Size{width, capHeight});
    view->setAnchorPoint(Vec2{0.5f, 0.5f});
    return view;
}

} // namespace pw

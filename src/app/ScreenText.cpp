/*
 * Creates one new label per call and adds it to the parent, which must not be null.
 */
#include "app/ScreenText.h"

#include "engine/ui/Label.h"

namespace pw {

void addScreenText(Node* parent, const std::string& text, float size, const Vec2& position)
{
    Label* label = Label::createWithSystemFont(text, "", size);
    label->setAlignment(TextHAlignment::CENTER);
    label->setPosition(position);
    parent->addChild(label);
}

} // namespace pw

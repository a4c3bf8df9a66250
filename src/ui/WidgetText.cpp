// Text setters shared by the dialogs and the UI manager.
#include "ui/WidgetText.h"

#include "data/LocalizationManager.h"
#include "engine/core/Node.h"
#include "engine/ui/Text.h"

namespace pw::WidgetText {

void setTextStringFast(Node* node, const std::string& text)
{
    auto* widget = dynamic_cast<Text*>(node);
    if (!widget) return;
    const std::string& font = LocalizationManager::getInstance().getLocalizedFontName();
    // No font in the string table: the layout's own font stays.
    if (!font.empty()) widget->setFontName(font);
    widget->setString(text);
}

void setNodeStringFast(Node* node, const std::string& text)
{
    if (!node) return;
    setTextStringFast(node->getChildByName("text"), text);
}

void setViewStringFast(Node* node, const std::string& text)
{
    if (!node) return;
    node->setVisible(!text.empty());
    setNodeStringFast(node, text);
}

} // namespace pw::WidgetText

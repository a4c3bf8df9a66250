// The one-button dialog and the price text both standard dialogs share.
#include "ui/MessageDialogOne.h"

#include "ui/WidgetText.h"

namespace pw {

std::string priceText(int price)
{
    return price < 0 ? std::string() : std::to_string(price);
}

MessageDialogOne* MessageDialogOne::create()
{
    auto* dialog = new MessageDialogOne();
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool MessageDialogOne::init()
{
    if (!MessageDialog::init()) return false;
    // A missing layout still leaves a usable dialog: the placeholders take the texts.
    loadCsbFrame(kLayoutFile, "back", "enter", "cancel");
    setPriceMiddle(-1);
    return true;
}

void MessageDialogOne::setPriceMiddle(int price)
{
    WidgetText::setViewStringFast(getNotNull("price"), priceText(price));
}

} // namespace pw

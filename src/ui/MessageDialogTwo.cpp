// The two-button dialog.
#include "ui/MessageDialogTwo.h"

#include "ui/MessageDialogOne.h"
#include "ui/WidgetText.h"

namespace pw {

MessageDialogTwo* MessageDialogTwo::create()
{
    auto* dialog = new MessageDialogTwo();
    if (dialog->init()) {
        dialog->autorelease();
        return dialog;
    }
    delete dialog;
    return nullptr;
}

bool MessageDialogTwo::init()
{
    if (!MessageDialog::init()) return false;
    // The result may be ignored: without the layout, getNotNull() creates the price nodes on the
    // empty one.
    loadCsbFrame(kLayoutFile, "back", "enter", "cancel");
    // Prices are set after loading, since a text set earlier would stay on the replaced layout.
    setPriceLeft(-1);
    setPriceRight(-1);
    WidgetText::setViewStringFast(getNotNull("price3"), std::string());
    WidgetText::setViewStringFast(getNotNull("price4"), std::string());
    return true;
}

void MessageDialogTwo::setPriceLeft(int price)
{
    // Zero is shown as "0"; only a negative price gives an empty text.
    WidgetText::setViewStringFast(getNotNull("price1"), priceText(price));
}

void MessageDialogTwo::setPriceRight(int price)
{
    WidgetText::setViewStringFast(getNotNull("price2"), priceText(price));
}

} // namespace pw

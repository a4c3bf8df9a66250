// The standard one-button dialog: layout "ui/one.csb" with a price in the middle.
#pragma once

#include <string>

#include "ui/MessageDialog.h"

namespace pw {

class MessageDialogOne : public MessageDialog {
public:
    static constexpr const char* kLayoutFile = "ui/one.csb";

    static MessageDialogOne* create();

    // A negative price hides the "price" view; otherwise it shows the number.
    void setPriceMiddle(int price);

protected:
    MessageDialogOne() = default;
    bool init() override;
};

// The text a price view shows: "" (hidden) for a negative price.
std::string priceText(int price);

} // namespace pw

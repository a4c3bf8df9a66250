// The standard two-button dialog: layout "ui/defeat.csb" with a price beside
// each button ("price1" left, "price2" right; "price3" and "price4" start hidden).
#pragma once

#include "ui/MessageDialog.h"

namespace pw {

class MessageDialogTwo : public MessageDialog {
public:
    static constexpr const char* kLayoutFile = "ui/defeat.csb";

    static MessageDialogTwo* create();

    void setPriceLeft(int price);
    void setPriceRight(int price);

protected:
    MessageDialogTwo() = default;
    bool init() override;
};

} // namespace pw

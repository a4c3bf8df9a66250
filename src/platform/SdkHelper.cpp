/*
 * Puts a board's text in its own handler argument and leaves the others empty; unknown board
 * numbers are ignored.
 */
#include "platform/SdkHelper.h"

namespace pw::platform {

void SdkHelper::passBoard(int board, const std::string& text, const BoardHandler& handler)
{
    if (!handler) return;
    switch (board) {
    case 0: handler(text, "", ""); break;
    case 1: handler("", text, ""); break;
    case 2: handler("", "", text); break;
    default: break;
    }
}

} // namespace pw::platform

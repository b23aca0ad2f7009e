#pragma once

namespace brelvo {

// Which gesture sent a command: the usage reports name it ("_BYTOOLBAR", "_BYF10" ...).
enum class CommandSource : int {
    OTHER,        // a program's own call, the status bar
    TOOLBAR,      // a tool-bar button (plain or the button part of a split button)
    MENU_CLICK,   // an item of a menu, chosen in the open menu
    ACCELERATOR,  // an item's key pressed in the window
    KEY_LISTENER, // the program-wide key handler
};

} // namespace brelvo

// The menu strip of a top-level window: a row (or rows, when the window is
// narrow) of the menu's top-level items, drawn above the client area. A
// click or a mnemonic opens the item's popup through the popup machinery,
// so the owner gets WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT and
// WM_COMMAND as from a classic menu bar. Items are drawn as the desktop
// style draws menu-bar items; its default styles underline mnemonics at all
// times, as the classic desktop the programs were written for did.
#pragma once

#include "win/WinTypes.h"

#include <memory>
#include <vector>

class QWidget;

namespace win {

// Wraps items of the given widths into rows of the given width; a width of
// 0 or less puts everything in one row. breaks[i] forces item i onto a new
// row (MF_MENUBREAK). Returns each item's rectangle, rows itemHeight high.
std::vector<RECT> layoutMenuStrip(const std::vector<int>& itemWidths, const std::vector<bool>& breaks,
                                  int itemHeight, int width);

class MenuStrip {
public:
    MenuStrip(HWND owner, QWidget* parentWidget);
    ~MenuStrip();
    MenuStrip(const MenuStrip&) = delete;
    MenuStrip& operator=(const MenuStrip&) = delete;

    void setMenu(HMENU menu);
    HMENU menu() const;
    // Height the strip needs at this width (more rows when narrow).
    int heightForWidth(int width) const;
    QWidget* widget();
    // Re-reads the menu's items (DrawMenuBar) and repaints.
    void refresh();
    // Opens the top-level item with this mnemonic (Alt+letter); false when
    // no enabled item has it.
    bool openByMnemonic(char ch);
    // Alt or F10 alone: highlight the first item and take the keyboard
    // until Esc, a click elsewhere or a command.
    void activateKeyboard();
    bool isKeyboardActive() const;

    // Item rectangles in strip coordinates, for the core's hit tests and for tests.
    int itemCount() const;
    RECT itemRect(int index) const;
    // Opens the popup of item index as a click does; runs until the menu loop ends.
    void openItem(int index);

    class Private;

private:
    std::unique_ptr<Private> d;
};

}  // namespace win

// The "ComboBox" control, backed by a QComboBox: editable for CBS_DROPDOWN
// and CBS_SIMPLE, a fixed choice for CBS_DROPDOWNLIST. The class procedure
// answers the CB_ messages on the widget and its model, keeps the window
// one field high while remembering the height of its dropped list, and
// turns the widget's signals into CBN_ notifications for the parent.
#pragma once

#include "win/WinTypes.h"

namespace win {

class ComboBox {
public:
    static constexpr const char* className = "ComboBox";
    static void registerClass();

    struct State;

private:
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static State* stateOf(HWND hwnd);
};

}  // namespace win

// The "ComboBox" control, backed by a QComboBox: editable for CBS_DROPDOWN
// and CBS_SIMPLE, a fixed choice for CBS_DROPDOWNLIST. The class procedure
// answers the CB_ messages on the widget and its model, keeps the window
// one field high while remembering the height of its dropped list, and
// turns the widget's signals into CBN_ notifications for the parent.
#pragma once

#include "win/WinTypes.h"

#include <memory>

namespace win {

class ComboBox {
public:
    static constexpr const char* className = "ComboBox";
    static void registerClass();
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The control behind a window of this class; null for any other window.
    static ComboBox* fromHandle(HWND hwnd);

    ComboBox(HWND hwnd, const CREATESTRUCT& cs);
    ~ComboBox();
    ComboBox(const ComboBox&) = delete;
    ComboBox& operator=(const ComboBox&) = delete;

    struct State;

private:
    std::unique_ptr<State> m;
};

}  // namespace win

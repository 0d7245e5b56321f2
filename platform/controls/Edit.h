// The "Edit" control, backed by a Qt text widget: a QLineEdit for one line,
// a QPlainTextEdit for ES_MULTILINE. Qt does the typing, selection and
// clipboard; the class procedure answers the EM_ messages on the widget,
// keeps the window text equal to the widget's, and turns the widget's
// changes into EN_ notifications for the parent.
#pragma once

#include "win/WinTypes.h"

namespace win {

class Edit {
public:
    static constexpr const char* className = "Edit";
    static void registerClass();

    struct State;

private:
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static State* stateOf(HWND hwnd);
};

}  // namespace win

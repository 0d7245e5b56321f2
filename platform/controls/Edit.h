// The "Edit" control, backed by a Qt text widget: a QLineEdit for one line,
// a QPlainTextEdit for ES_MULTILINE. Qt does the typing, selection and
// clipboard; the class procedure answers the EM_ messages on the widget,
// keeps the window text equal to the widget's, and turns the widget's
// changes into EN_ notifications for the parent.
#pragma once

#include "win/WinTypes.h"

#include <memory>

namespace win {

class Edit {
public:
    static constexpr const char* className = "Edit";
    static void registerClass();
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The control behind a window of this class; null for any other window.
    static Edit* fromHandle(HWND hwnd);

    Edit(HWND hwnd, const CREATESTRUCT& cs);
    ~Edit();
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;

    struct State;

private:
    std::unique_ptr<State> m;
};

}  // namespace win

// The application-wide event filter: each input event for one of our
// windows becomes a MSG that passes pre-translation and the window's
// procedure chain; only when the chain ends in a Qt-backed class's default
// processing does the event go on to Qt.
#pragma once

#include "win/WinTypes.h"

#include <QObject>

class QKeyEvent;
class QMouseEvent;
class QWheelEvent;
class QWidget;

namespace win {

class InputFilter : public QObject {
public:
    static void install();

    // The window that mouse messages of this widget's events go to, and
    // the window under the mouse for SetCursor.
    static HWND mouseWindow();

    // Qt key to virtual key (0 when none).
    static UINT virtualKey(const QKeyEvent& event);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool translate(HWND hwnd, QWidget& receiver, QEvent* event);
    bool keyEvent(HWND hwnd, QKeyEvent& event, bool press);
    bool mouseEvent(HWND hwnd, QWidget& receiver, QMouseEvent& event);
    bool wheelEvent(HWND hwnd, QWidget& receiver, QWheelEvent& event);
    // What became of an input message: consumed by pre-translation,
    // dispatched to the window, or handed on to the window's native widget.
    enum class Delivery { Consumed, Dispatched, PassedToQt };
    Delivery dispatchInput(MSG& msg);
};

}  // namespace win

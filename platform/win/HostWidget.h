// The generic host widget of a window: it covers the window rectangle and
// turns Qt's paint, resize, move, close and activation events into the
// window's messages. Input events reach windows through the input filter.
#pragma once

#include "win/WinTypes.h"

#include <QWidget>

namespace win {

class HostWidget : public QWidget {
public:
    HostWidget(HWND hwnd, QWidget* parent, Qt::WindowFlags flags);

    HWND hwnd() const { return m_hwnd; }
    // Cuts the link to the window before the widget is deleted later.
    void detach() { m_hwnd = nullptr; }
    // While set, resize and move events come from our own geometry changes.
    void setApplyingGeometry(bool on) { m_applyingGeometry = on; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void takeGeometryFromWindowManager();

    HWND m_hwnd;
    bool m_applyingGeometry = false;
};

}  // namespace win

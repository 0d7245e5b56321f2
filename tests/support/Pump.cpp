/*
 * Drives the emulated message queue and Qt's event loop by hand, either until the queue is empty
 * or against a clock.
 */
#include "support/Pump.h"

#include "win/Win32.h"

#include <QApplication>
#include <QElapsedTimer>

namespace testing_support {

void pumpPosted()
{
    QCoreApplication::processEvents();
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
}

void pumpMessages()
{
    MSG msg;
    // WM_QUIT is already taken off the queue when it ends the loop, and it isn't dispatched.
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

bool pumpUntil(const std::function<bool()>& done, int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    // Asked once more, so a condition met by the last events still counts.
    return done();
}

void pumpFor(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

}  // namespace testing_support

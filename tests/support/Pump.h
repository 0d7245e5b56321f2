// Runs the message queue and Qt's events for tests that need what was
// posted, or what a timer brings, to have happened.
#pragma once

#include <functional>

namespace testing_support {

// Runs Qt's pending events, then dispatches every posted message (and what
// those post in turn), untranslated.
void pumpPosted();
// The classic loop's body until the queue is empty or WM_QUIT comes:
// each message translated (keys give characters) and dispatched.
void pumpMessages();
// Runs Qt's events until done() holds or the time is up; done()'s answer.
bool pumpUntil(const std::function<bool()>& done, int milliseconds = 3000);
// Lets that much time pass with Qt's events running.
void pumpFor(int milliseconds);

}  // namespace testing_support

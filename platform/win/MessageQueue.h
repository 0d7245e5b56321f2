// The thread's message machinery below the classic calls: delivery of input
// and posted messages through pre-translation, the loops, and idle time.
#pragma once

#include "win/WinTypes.h"

namespace win {

// Gives a message to the pre-translation hook, then dispatches it unless the
// hook consumed it. Returns true when the message was consumed.
bool deliverMessage(MSG& msg);

// The message being delivered from an input event (for GetMessageTime, the
// native-default decision and GetMessagePos).
const MSG& currentMessage();
void setCurrentMessage(const MSG& msg);

// True while a message other than idle traffic was delivered since the
// last idle processing.
void noteActivity();

}  // namespace win

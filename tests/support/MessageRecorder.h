// A window class for tests that records every message its windows receive,
// in order, and passes each on to default processing unless a handler set
// by the test answers it.
#pragma once

#include "win/Win32.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

namespace testing_support {

struct RecordedMessage {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// A message a test expects, with its parameters.
struct ExpectedMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Checks that the messages are exactly these, in order, each with its
// parameters; a mismatch names the message's place.
void expectMessages(const std::vector<RecordedMessage>& got, std::span<const ExpectedMessage> expected);

class MessageRecorder {
public:
    static constexpr const char* className = "TestRecorder";

    MessageRecorder();
    ~MessageRecorder();

    // Creates a recorded window of the recorder class.
    HWND create(DWORD style, int x, int y, int cx, int cy, HWND parent = nullptr, UINT_PTR id = 0,
                DWORD exStyle = 0, const char* text = "");

    // Answers a message instead of default processing; return true from the
    // handler to use result.
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& result)>;
    void setHandler(Handler handler) { m_handler = std::move(handler); }

    const std::vector<RecordedMessage>& messages() const { return m_messages; }
    void clear() { m_messages.clear(); }
    // The messages of one kind, or to one window, in order.
    std::vector<RecordedMessage> of(UINT message) const;
    std::vector<UINT> sequenceFor(HWND hwnd) const;
    // The messages of any of these kinds, in order.
    std::vector<RecordedMessage> of(std::span<const UINT> kinds) const;
    // The windows a message reached, in order.
    std::vector<HWND> windowsOf(UINT message) const;
    // The WM_COMMAND wParams (id and code) that window got from the control.
    std::vector<WPARAM> commandsFrom(HWND control, HWND to) const;
    int count(UINT message, HWND hwnd = nullptr) const;

private:
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    std::vector<RecordedMessage> m_messages;
    Handler m_handler;
    MessageRecorder* m_previous;
};

}  // namespace testing_support

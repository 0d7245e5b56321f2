/*
 * Collects what windows of one shared class receive and lets tests query it afterwards. The static
 * window procedure reaches its recorder through g_current, which the constructor sets and the
 * destructor hands back, so recorders stack and the newest gets the messages of all these windows.
 * The queries copy from one list in order of arrival, and expectMessages compares such a copy with
 * what a test expects.
 */
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace testing_support {
namespace {

MessageRecorder* g_current = nullptr;

void registerOnce(WNDPROC proc)
{
    // Set only when registration succeeds, so after a failure the next recorder tries again.
    static bool registered = false;
    if (registered)
        return;
    WNDCLASS wc{};
    // Without this style a double click would arrive as a second plain button press.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = proc;
    wc.lpszClassName = MessageRecorder::className;
    // A class brush can be a system colour number plus one, cast to a handle.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(std::uintptr_t(COLOR_BTNFACE + 1));
    registered = RegisterClass(&wc) != 0;
}

}  // namespace

MessageRecorder::MessageRecorder() : m_previous(g_current)
{
    registerOnce(&MessageRecorder::procedure);
    g_current = this;
}

// Recorders must go in reverse order of creation, or g_current would point to a dead one.
MessageRecorder::~MessageRecorder() { g_current = m_previous; }

HWND MessageRecorder::create(DWORD style, int x, int y, int cx, int cy, HWND parent, UINT_PTR id, DWORD exStyle,
                             const char* text)
{
    // For a child window the menu parameter carries the control id. Messages sent during creation
    // are recorded already.
    return CreateWindowEx(exStyle, className, text, style, x, y, cx, cy, parent,
                          reinterpret_cast<HMENU>(id), nullptr, nullptr);
}

std::vector<RecordedMessage> MessageRecorder::of(UINT message) const
{
    std::vector<RecordedMessage> out;
    for (const RecordedMessage& m : m_messages)
        if (m.message == message)
            out.push_back(m);
    return out;
}

std::vector<UINT> MessageRecorder::sequenceFor(HWND hwnd) const
{
    std::vector<UINT> out;
    for (const RecordedMessage& m : m_messages)
        if (m.hwnd == hwnd)
            out.push_back(m.message);
    return out;
}

std::vector<RecordedMessage> MessageRecorder::of(std::span<const UINT> kinds) const
{
    std::vector<RecordedMessage> out;
    // Messages form the outer loop to keep their order; a kind listed twice gives its messages
    // twice.
    for (const RecordedMessage& m : m_messages)
        for (UINT kind : kinds)
            if (m.message == kind)
                out.push_back(m);
    return out;
}

std::vector<HWND> MessageRecorder::windowsOf(UINT message) const
{
    std::vector<HWND> out;
    for (const RecordedMessage& m : m_messages)
        if (m.message == message)
            out.push_back(m.hwnd);
    return out;
}

std::vector<WPARAM> MessageRecorder::commandsFrom(HWND control, HWND to) const
{
    std::vector<WPARAM> out;
    // Menu and accelerator commands carry no control in lParam, so they don't match a real one.
    for (const RecordedMessage& m : m_messages)
        if (m.message == WM_COMMAND && m.hwnd == to && reinterpret_cast<HWND>(m.lParam) == control)
            out.push_back(m.wParam);
    return out;
}

int MessageRecorder::count(UINT message, HWND hwnd) const
{
    int n = 0;
    for (const RecordedMessage& m : m_messages)
        if (m.message == message && (!hwnd || m.hwnd == hwnd))
            ++n;
    return n;
}

LRESULT MessageRecorder::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    MessageRecorder* recorder = g_current;
    if (recorder) {
        // Recorded before the handler runs, so answered messages are listed too. A pointer in
        // lParam is kept as it came and may be dead when the test reads it.
        recorder->m_messages.push_back(RecordedMessage{hwnd, message, wParam, lParam});
        LRESULT result = 0;
        if (recorder->m_handler && recorder->m_handler(hwnd, message, wParam, lParam, result))
            return result;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

void expectMessages(const std::vector<RecordedMessage>& got, std::span<const ExpectedMessage> expected)
{
    // Guards the indexing below; it leaves only this function, and the calling test goes on.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].message, expected[i].message) << "message " << i;
        EXPECT_EQ(got[i].wParam, expected[i].wParam) << "message " << i;
        EXPECT_EQ(got[i].lParam, expected[i].lParam) << "message " << i;
    }
}

}  // namespace testing_support

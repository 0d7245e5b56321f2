// Accelerator tables: the resource format, table handles and which keyboard
// messages TranslateAccelerator turns into which commands.
#include "support/MessageRecorder.h"

#include "win/Accelerator.h"
#include "win/Input.h"
#include "win/Win32.h"

#include <gtest/gtest.h>

#include <vector>

using testing_support::MessageRecorder;

namespace {

// 57600 is 0xE100, which the resource bytes below hold low byte first as 00 E1.
constexpr WORD ID_FILE_NEW = 57600;
constexpr WORD ID_FILE_OPEN = 57601;
constexpr WORD ID_EDIT_UNDO = 57643;
constexpr WORD ID_EDIT_CUT = 57635;
constexpr WORD ID_EDIT_COPY = 57634;
constexpr WORD ID_EDIT_PASTE = 57637;
constexpr WORD ID_NEXT_PANE = 57680;
constexpr WORD ID_PREV_PANE = 57681;
constexpr WORD ID_NEW_WINDOW = 41000;  // Ctrl+Shift+N: tells Ctrl+N apart from it

// The main frame's table, plus Ctrl+Shift+N and two character entries.
const std::vector<ACCEL> kTable = {
    {FVIRTKEY | FCONTROL, 'N', ID_FILE_NEW},
    {FVIRTKEY | FCONTROL | FSHIFT, 'N', ID_NEW_WINDOW},
    {FVIRTKEY | FCONTROL, 'O', ID_FILE_OPEN},
    {FVIRTKEY | FCONTROL, 'Z', ID_EDIT_UNDO},
    {FVIRTKEY | FALT, VK_BACK, ID_EDIT_UNDO},
    {FVIRTKEY | FSHIFT, VK_DELETE, ID_EDIT_CUT},
    {FVIRTKEY | FCONTROL, VK_INSERT, ID_EDIT_COPY},
    {FVIRTKEY | FSHIFT, VK_INSERT, ID_EDIT_PASTE},
    {FVIRTKEY, VK_F6, ID_NEXT_PANE},
    {FVIRTKEY | FSHIFT, VK_F6, ID_PREV_PANE},
    {0, 'q', 500},
    {FALT, 'q', 501},
};

// Holds modifier keys down for the life of the object.
class Modifiers {
public:
    // Sets all three keys, so a false argument also releases a key that was down.
    Modifiers(bool shift, bool ctrl, bool alt)
    {
        win::KeyboardState::setDown(VK_SHIFT, shift);
        win::KeyboardState::setDown(VK_CONTROL, ctrl);
        win::KeyboardState::setDown(VK_MENU, alt);
    }
    ~Modifiers()
    {
        // Releases the keys instead of restoring their earlier state, so two of these objects
        // should not overlap in time.
        for (UINT vk : {VK_SHIFT, VK_CONTROL, VK_MENU})
            win::KeyboardState::setDown(vk, false);
    }
};

TEST(Accelerator, ResourceEntriesEndAtTheLastMark)
{
    // fFlags, key, id, padding; 0x80 marks the last entry. Trailing bytes are ignored.
    const unsigned char data[] = {
        0x09, 0x00, 'N', 0x00, 0x00, 0xE1, 0x00, 0x00,  // FVIRTKEY|FCONTROL 'N' 57600
        0x91, 0x00, 0x08, 0x00, 0x3B, 0xE1, 0x00, 0x00,  // FVIRTKEY|FALT|last VK_BACK 57659
        0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
    };
    // Each entry takes 8 bytes. In the second, 0x91 is the end mark 0x80 plus FVIRTKEY 0x01 and
    // FALT 0x10, and the bytes 3B E1 give the id 0xE13B, which is 57659.
    std::vector<ACCEL> entries = win::parseAcceleratorResource(data, sizeof data);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL);
    EXPECT_EQ(entries[0].key, 'N');
    EXPECT_EQ(entries[0].cmd, 57600);
    EXPECT_EQ(entries[1].fVirt, FVIRTKEY | FALT) << "the end mark is not a flag of the entry";
    EXPECT_EQ(entries[1].key, VK_BACK);
    EXPECT_EQ(entries[1].cmd, 57659);

    // Fifteen bytes leave the second entry one byte short. The complete first entry is not
    // returned either: a table without a readable end mark counts as no table.
    EXPECT_TRUE(win::parseAcceleratorResource(data, 15).empty()) << "cut before the end mark";
    EXPECT_TRUE(win::parseAcceleratorResource(data, 8).empty()) << "no end mark";
    EXPECT_TRUE(win::parseAcceleratorResource(nullptr, 16).empty());
}

TEST(Accelerator, LoadsTheCompiledResource)
{
    // Table 500 of the test resources, as the resource compiler wrote it.
    HACCEL table = LoadAccelerators(GetModuleHandle(nullptr), MAKEINTRESOURCE(500));
    ASSERT_NE(table, nullptr);
    ACCEL entries[4];
    // The buffer has room for 4 but the answer is 3, the number of entries actually copied.
    ASSERT_EQ(CopyAcceleratorTable(table, entries, 4), 3);
    // FNOINVERT is part of the stored flags and survives loading. Only the end mark is removed.
    EXPECT_EQ(entries[0].fVirt, FVIRTKEY | FCONTROL | FNOINVERT);
    EXPECT_EQ(entries[0].key, 'N');
    EXPECT_EQ(entries[0].cmd, ID_FILE_NEW);
    EXPECT_EQ(entries[1].fVirt, FVIRTKEY | FALT | FNOINVERT);
    EXPECT_EQ(entries[1].key, VK_BACK);
    EXPECT_EQ(entries[2].fVirt, FVIRTKEY | FSHIFT | FNOINVERT) << "the end mark is not kept";
    EXPECT_EQ(entries[2].cmd, ID_PREV_PANE);
    DestroyAcceleratorTable(table);
    EXPECT_EQ(LoadAccelerators(GetModuleHandle(nullptr), MAKEINTRESOURCE(501)), nullptr);
}

TEST(Accelerator, TablesCopyAndDie)
{
    HACCEL table = CreateAcceleratorTable(kTable.data(), int(kTable.size()));
    ASSERT_NE(table, nullptr);
    // With no buffer the call copies nothing and answers how many entries the table has.
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), int(kTable.size()));
    ACCEL two[2];
    EXPECT_EQ(CopyAcceleratorTable(table, two, 2), 2);
    // A buffer smaller than the table gets the first entries in table order, and the second one is
    // Ctrl+Shift+N.
    EXPECT_EQ(two[1].cmd, ID_NEW_WINDOW);
    EXPECT_EQ(CreateAcceleratorTable(kTable.data(), 0), nullptr);
    EXPECT_EQ(CreateAcceleratorTable(nullptr, 3), nullptr);

    ASSERT_TRUE(DestroyAcceleratorTable(table));
    // The first call ended the handle, so destroying it again fails, and the calls that follow
    // find no entries in it.
    EXPECT_FALSE(DestroyAcceleratorTable(table));
    EXPECT_EQ(CopyAcceleratorTable(table, nullptr, 0), 0);
    MSG msg{nullptr, WM_KEYDOWN, 'N', 1, 0, {}};
    EXPECT_EQ(TranslateAccelerator(nullptr, table, &msg), 0);
}

TEST(Accelerator, MatchesKeyAndExactModifierSet)
{
    // One keyboard message with the state around it. The three booleans are the keys held down,
    // while lParam carries the message's own Alt bit, so the two sources can be made to disagree.
    struct Case {
        const char* keys;
        UINT message;
        WPARAM key;
        bool shift, ctrl, alt;
        LPARAM lParam;
        WORD expected;  // 0: no match
    };
    // The Alt-down bit together with a repeat count of 1, as a message carries it while Alt is
    // held.
    constexpr LPARAM alt = KF_ALTDOWN_LPARAM | 1;
    const Case cases[] = {
        {"Ctrl+N", WM_KEYDOWN, 'N', false, true, false, 1, ID_FILE_NEW},
        {"Ctrl+Shift+N", WM_KEYDOWN, 'N', true, true, false, 1, ID_NEW_WINDOW},
        {"N alone", WM_KEYDOWN, 'N', false, false, false, 1, 0},
        {"Ctrl+Alt+N", WM_SYSKEYDOWN, 'N', false, true, true, alt, 0},
        {"Shift+Insert", WM_KEYDOWN, VK_INSERT, true, false, false, 1, ID_EDIT_PASTE},
        {"Ctrl+Insert", WM_KEYDOWN, VK_INSERT, false, true, false, 1, ID_EDIT_COPY},
        {"Insert alone", WM_KEYDOWN, VK_INSERT, false, false, false, 1, 0},
        {"F6", WM_KEYDOWN, VK_F6, false, false, false, 1, ID_NEXT_PANE},
        {"Shift+F6", WM_KEYDOWN, VK_F6, true, false, false, 1, ID_PREV_PANE},
        {"Ctrl+F6", WM_KEYDOWN, VK_F6, false, true, false, 1, 0},
        {"Alt+Backspace, Alt held", WM_SYSKEYDOWN, VK_BACK, false, false, true, alt, ID_EDIT_UNDO},
        {"Alt+Backspace, Alt bit only", WM_SYSKEYDOWN, VK_BACK, false, false, false, alt, ID_EDIT_UNDO},
        {"Backspace alone", WM_KEYDOWN, VK_BACK, false, false, false, 1, 0},
        {"Shift+Delete", WM_KEYDOWN, VK_DELETE, true, false, false, 1, ID_EDIT_CUT},
        {"key up never matches", WM_KEYUP, 'N', false, true, false, 1, 0},
        {"character q", WM_CHAR, 'q', false, false, false, 1, 500},
        {"Alt+q as a character", WM_SYSCHAR, 'q', false, false, true, alt, 501},
        {"character Q is another character", WM_CHAR, 'Q', true, false, false, 1, 0},
        {"a character message never matches a key entry", WM_CHAR, 'N', false, true, false, 1, 0},
    };
    for (const Case& c : cases) {
        // Lives for one pass of the loop, so the keys of one case are up again before the next
        // begins.
        Modifiers held(c.shift, c.ctrl, c.alt);
        MSG msg{nullptr, c.message, c.key, c.lParam, 0, {}};
        // Matching needs neither a window nor a table handle, so the rule can be checked without
        // sending any command.
        const ACCEL* entry = win::matchAccelerator(kTable, msg);
        // Zero can stand for no match because no entry in the table has the id 0.
        EXPECT_EQ(entry ? entry->cmd : 0, c.expected) << c.keys;
    }
}

TEST(Accelerator, TranslationSendsTheCommandToTheWindow)
{
    MessageRecorder recorder;
    HWND hwnd = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 200, 150);
    ASSERT_TRUE(IsWindow(hwnd));
    HACCEL table = CreateAcceleratorTable(kTable.data(), int(kTable.size()));

    // Drops the messages that came with creating the window, so that only those caused by the
    // translation are counted.
    recorder.clear();
    {
        // The inner block ends the hold on Ctrl before the second half of the test presses Alt.
        Modifiers held(false, true, false);
        MSG msg{hwnd, WM_KEYDOWN, 'O', 1, 0, {}};
        EXPECT_EQ(TranslateAccelerator(hwnd, table, &msg), 1);
        // X has no entry, so the call answers 0 and must send nothing. That is why exactly one
        // command is expected below.
        MSG plain{hwnd, WM_KEYDOWN, 'X', 1, 0, {}};
        EXPECT_EQ(TranslateAccelerator(hwnd, table, &plain), 0);
    }
    std::vector<testing_support::RecordedMessage> commands = recorder.of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    // The id 57601 is in the low word and the source code in the high word. The lParam is 0
    // because no control sent the command.
    EXPECT_EQ(commands[0].wParam, MAKEWPARAM(ID_FILE_OPEN, 1)) << "code 1 marks an accelerator";
    EXPECT_EQ(commands[0].lParam, 0);

    // An id that the window's system menu carries goes out as a system command.
    ACCEL closeEntry{FVIRTKEY | FALT, VK_F4, WORD(SC_CLOSE)};
    HACCEL closeTable = CreateAcceleratorTable(&closeEntry, 1);
    // Returning true only for WM_SYSCOMMAND claims that message with result 0 and leaves the
    // others alone. It is set before the translation, since the default handling of SC_CLOSE would
    // close the window before the checks are done.
    recorder.setHandler([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        result = 0;
        return message == WM_SYSCOMMAND;  // keep the window alive
    });
    // The choice between WM_SYSCOMMAND and WM_COMMAND depends on this menu carrying the id, so the
    // test first makes sure that the window has one.
    ASSERT_NE(GetSystemMenu(hwnd, FALSE), nullptr);
    // Removes the WM_COMMAND recorded in the first half, without which the final count could not
    // be 0.
    recorder.clear();
    {
        Modifiers held(false, false, true);
        MSG msg{hwnd, WM_SYSKEYDOWN, VK_F4, KF_ALTDOWN_LPARAM | 1, 0, {}};
        EXPECT_EQ(TranslateAccelerator(hwnd, closeTable, &msg), 1);
    }
    ASSERT_EQ(recorder.of(WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(recorder.of(WM_SYSCOMMAND)[0].wParam, SC_CLOSE);
    EXPECT_EQ(recorder.count(WM_COMMAND), 0);

    // The tables belong to the test and not to the window, so each is destroyed on its own.
    DestroyAcceleratorTable(table);
    DestroyAcceleratorTable(closeTable);
    DestroyWindow(hwnd);
}

}  // namespace

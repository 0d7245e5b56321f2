// The toolbar control through its messages, mouse messages and pictures:
// buttons, strings and states round trips, sizes with labels and arrows,
// clicks and drop-downs reported to the notify window, hot tracking with
// hot images, check groups, placement in the parent, tooltips and the dump.
#include "controls/CommCtrl.h"
#include "support/MessageRecorder.h"
#include "support/NoticeLog.h"
#include "support/TooltipText.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"
#include "support/Pump.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using testing_support::MessageRecorder;
using testing_support::pumpUntil;
using testing_support::toolTipText;

// Passed as the child id in createToolbar. The toolbar's own notifications carry it back in
// idFrom, while the tooltip's TTN_GETDISPINFO carries the button's command id there instead.
constexpr int kToolbarId = 77;
// The command ids lie far from the button indexes 0 to 3, so a message that answered an index
// where an id is wanted, or the other way round, would fail its test.
constexpr int kBack = 32790;
constexpr int kForward = 32789;
constexpr int kUp = 32788;
constexpr int kViews = 32785;

// A notification as the parent saw it, copied while it was alive.
struct Notice {
    // A notification that doesn't fill a field leaves its default here, so item 0 on a
    // TTN_GETDISPINFO means "not filled in" and not a button.
    UINT code = 0;
    HWND from = nullptr;
    int item = 0;        // NMTOOLBAR::iItem, NMMOUSE::dwItemSpec, NMTBHOTITEM::idNew
    int old = 0;         // NMTBHOTITEM::idOld
    // For NM_CUSTOMDRAW this holds the draw stage instead, and item holds dwItemSpec.
    DWORD flags = 0;     // NMTBHOTITEM::dwFlags
    RECT rect{};         // NMTOOLBAR::rcButton
    UINT_PTR idFrom = 0;
};

// Packs client coordinates the way mouse messages expect them, x in the low word and y in the high
// one: pt(390, 5) is 0x00050186.
LPARAM pt(int x, int y) { return MAKELPARAM(WORD(x), WORD(y)); }

// The string may be a pool index or a text pointer cast to INT_PTR, and -1 stands for no text. The
// state defaults to enabled because a zeroed fsState would make a disabled button.
TBBUTTON makeButton(int image, int id, BYTE style = BTNS_BUTTON, INT_PTR string = -1, BYTE state = TBSTATE_ENABLED)
{
    TBBUTTON b{};
    b.iBitmap = image;
    b.idCommand = id;
    b.fsState = state;
    b.fsStyle = style;
    b.iString = string;
    return b;
}

// A separator keeps its width in iBitmap, the field where a button has its image index. Its
// command id stays 0, so tests address separators by index.
TBBUTTON makeSeparator(int width = 0)
{
    TBBUTTON b{};
    b.iBitmap = width;
    b.fsStyle = BTNS_SEP;
    b.fsState = TBSTATE_ENABLED;
    return b;
}

// Takes the button's index, not its command id, and answers client coordinates of the toolbar. A
// hidden button has no rectangle, so asking for one here fails the test; the test that hides a
// button sends TB_GETITEMRECT itself.
RECT itemRect(HWND toolbar, int index)
{
    RECT r{};
    EXPECT_TRUE(SendMessage(toolbar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)));
    return r;
}

// TB_SETBUTTONINFO giving the button with this command id a text of its own.
LRESULT setButtonText(HWND toolbar, int id, const char* text)
{
    TBBUTTONINFO info{};
    // The size must match exactly: a structure with any other cbSize is refused and changes
    // nothing, as UnknownButtonsAndWrongStructuresAreRefused checks.
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT;
    // The field is not const because TB_GETBUTTONINFO writes through the same pointer. When
    // setting, it is only the source of the text, so literals may be passed.
    info.pszText = const_cast<LPSTR>(text);
    return SendMessage(toolbar, TB_SETBUTTONINFO, WPARAM(id), reinterpret_cast<LPARAM>(&info));
}

// Integer halves round towards zero: the first plain button {0, 2, 23, 24} gives (11, 13), well
// inside it.
POINT centerOf(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

// Press and release at the same point. SendMessage returns only after the toolbar has handled each
// one, so tests can look at the recorded commands and notices straight afterwards.
void click(HWND hwnd, POINT p)
{
    SendMessage(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, pt(p.x, p.y));
    SendMessage(hwnd, WM_LBUTTONUP, 0, pt(p.x, p.y));
}

// A solid 16 x 15 image per colour, in one strip.
HIMAGELIST solidImages(std::vector<COLORREF> colors)
{
    // The caller owns the returned list; tests hand it to keep() so that TearDown destroys it.
    const int w = 16;
    const int h = 15;
    // Rows run across the whole strip, not image by image. With three colours a row is 48 pixels,
    // so pixel x = 2, y = 1 of the second image is at 1 * 48 + 16 + 2 = 66.
    std::vector<DWORD> bits(std::size_t(w) * colors.size() * h);
    for (int y = 0; y < h; ++y)
        for (std::size_t i = 0; i < colors.size(); ++i)
            for (int x = 0; x < w; ++x) {
                COLORREF c = colors[i];
                // A COLORREF keeps red in its lowest byte, but a 32-bit bitmap pixel keeps blue
                // there, so the channels are put together again one by one with full alpha:
                // RGB(200, 0, 0) becomes 0xFFC80000.
                bits[std::size_t(y) * w * colors.size() + i * w + std::size_t(x)] =
                    0xFF000000u | (DWORD(GetRValue(c)) << 16) | (DWORD(GetGValue(c)) << 8) | GetBValue(c);
            }
    HBITMAP strip = CreateBitmap(w * int(colors.size()), h, 1, 32, bits.data());
    // Created without a mask, which is why ImageList_Add gets none.
    HIMAGELIST list = ImageList_Create(w, h, ILC_COLOR24, 4, 4);
    ImageList_Add(list, strip, nullptr);
    // The list has copied the pixels by now, so the strip can go.
    DeleteObject(strip);
    return list;
}

// Fixture around a recording parent window. Each WM_NOTIFY the parent gets is copied into log and
// answered from the answer members below, while WM_COMMAND is left to the recorder and read
// through commands(). A test sets the answer members before the action that triggers the question,
// since the answer is given during the SendMessage, paint or timer that asks.
class ToolbarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Registers the toolbar and tooltip classes, which must exist before createToolbar names
        // one.
        InitCommonControls();
        // Anything but WM_NOTIFY returns false with result and log untouched. For a WM_NOTIFY
        // every branch sets result before the handler returns true, so no notification goes back
        // with a leftover answer.
        recorder.setHandler([this](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            if (message != WM_NOTIFY)
                return false;
            // All the notification structures begin with an NMHDR, so the code can be read first
            // and then decides which larger structure lParam really points to.
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            Notice n;
            n.code = hdr->code;
            n.from = hdr->hwndFrom;
            n.idFrom = hdr->idFrom;
            if (hdr->code == TBN_DROPDOWN) {
                auto* nm = reinterpret_cast<NMTOOLBAR*>(lParam);
                n.item = nm->iItem;
                n.rect = nm->rcButton;
                result = dropDownAnswer;
            } else if (hdr->code == TBN_HOTITEMCHANGE) {
                auto* nm = reinterpret_cast<NMTBHOTITEM*>(lParam);
                n.item = nm->idNew;
                n.old = nm->idOld;
                n.flags = nm->dwFlags;
                result = hotAnswer;
            } else if (hdr->code == NM_CLICK || hdr->code == NM_RCLICK) {
                // Off every button the item is all ones. Going through the signed LONG_PTR turns
                // that into -1, which the right-click test relies on.
                n.item = int(LONG_PTR(reinterpret_cast<NMMOUSE*>(lParam)->dwItemSpec));
                result = 0;
            } else if (hdr->code == NM_CUSTOMDRAW) {
                auto* nm = reinterpret_cast<NMTBCUSTOMDRAW*>(lParam);
                n.item = int(LONG_PTR(nm->nmcd.dwItemSpec));
                n.flags = nm->nmcd.dwDrawStage;
                // Runs inside the toolbar's painting, so the callback may draw into nmcd.hdc or
                // change the colours in the structure before the toolbar goes on.
                result = customDrawAnswer ? customDrawAnswer(nm) : CDRF_DODEFAULT;
            } else if (hdr->code == TBN_GETINFOTIP) {
                auto* nm = reinterpret_cast<NMTBGETINFOTIP*>(lParam);
                n.item = nm->iItem;
                // With infoTipText empty the buffer stays empty, which makes the tooltip go on to
                // ask TTN_GETDISPINFO.
                std::strncpy(nm->pszText, infoTipText.c_str(), std::size_t(nm->cchTextMax) - 1);
                result = 0;
            } else if (hdr->code == TTN_GETDISPINFO) {
                auto* nm = reinterpret_cast<NMTTDISPINFO*>(lParam);
                std::strcpy(nm->szText, tipText.c_str());
                result = 0;
            } else {
                // Other codes are answered 0 and logged too, with only the header fields filled.
                result = 0;
            }
            log.notices.push_back(n);
            return true;
        });
        parent = recorder.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 600, 300);
        // A failure here skips the test body, but TearDown still runs, with a null parent.
        ASSERT_NE(parent, nullptr);
    }

    void TearDown() override
    {
        // Covers both a parent that was never created and one a test has already destroyed.
        // Destroying the parent takes its child toolbars along.
        if (IsWindow(parent))
            DestroyWindow(parent);
        // After the parent, because a toolbar uses the lists it was given without owning them and
        // must not outlive them.
        for (HIMAGELIST list : lists)
            ImageList_Destroy(list);
        // Widgets released with deleteLater wait for an event loop that a test doesn't return to.
        // Sending the deferred deletions now keeps them from reaching into the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    HWND createToolbar(DWORD style, DWORD exStyle = 0)
    {
        // For a child window the HMENU argument carries the control id, not a menu.
        HWND tb = CreateWindowEx(0, TOOLBARCLASSNAME, "", WS_CHILD | WS_VISIBLE | style, 0, 0, 400, 60, parent,
                                 reinterpret_cast<HMENU>(UINT_PTR(kToolbarId)), nullptr, nullptr);
        // An EXPECT, since the ASSERT macros return without a value and can't be used in a
        // function that answers a handle.
        EXPECT_NE(tb, nullptr);
        // Must come before any button is added: it tells the toolbar how large the caller's
        // TBBUTTON is.
        SendMessage(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        // The zero mask in wParam means the whole of exStyle is applied, not selected bits.
        if (exStyle)
            SendMessage(tb, TB_SETEXTENDEDSTYLE, 0, LPARAM(exStyle));
        return tb;
    }

    // Back, Forward, a separator, Up: the first buttons of the browser bar.
    HWND browserBar(DWORD style, DWORD exStyle = 0)
    {
        HWND tb = createToolbar(style, exStyle);
        // Tests use the resulting indexes as plain numbers: 0 Back, 1 Forward, 2 the separator, 3
        // Up. Back and Forward are drop-down buttons, but they have a separate arrow part only
        // when exStyle holds TBSTYLE_EX_DRAWDDARROWS. No button has a text.
        TBBUTTON buttons[] = {makeButton(0, kBack, BTNS_DROPDOWN), makeButton(1, kForward, BTNS_DROPDOWN),
                              makeSeparator(), makeButton(2, kUp)};
        SendMessage(tb, TB_ADDBUTTONS, 4, reinterpret_cast<LPARAM>(buttons));
        return tb;
    }

    // Takes over the list until TearDown and answers the same handle, so it can wrap the call that
    // creates the list.
    HIMAGELIST keep(HIMAGELIST list)
    {
        lists.push_back(list);
        return list;
    }

    std::vector<testing_support::RecordedMessage> commands() const { return recorder.of(WM_COMMAND); }

    MessageRecorder recorder;
    HWND parent = nullptr;
    // Separate from the recorder: recorder.clear() drops recorded messages but leaves these
    // notices, so a test that wants a fresh start here clears log.notices as well.
    testing_support::NoticeLog<Notice> log;
    std::vector<HIMAGELIST> lists;
    // TBDDRET_DEFAULT means the parent has dealt with the drop-down and no command follows;
    // TBDDRET_TREATPRESSED lets the press go on as an ordinary click.
    LRESULT dropDownAnswer = TBDDRET_DEFAULT;
    // Anything but 0 refuses the hot item change, and the toolbar keeps its old hot item.
    LRESULT hotAnswer = 0;
    std::string tipText;
    // Asked for before tipText; tipText comes into play only when this is empty.
    std::string infoTipText;
    // Left empty, custom draw is answered with CDRF_DODEFAULT and the toolbar draws itself.
    std::function<LRESULT(NMTBCUSTOMDRAW*)> customDrawAnswer;
};

// --- Buttons, strings and states ---

TEST_F(ToolbarTest, ButtonsRoundTrip)
{
    HWND tb = createToolbar(CCS_NORESIZE);
    // TB_ADDSTRING reads zero-ended strings up to an empty one. The last written zero and the one
    // the compiler adds to the literal form that double end.
    const char pool[] = "Back\0Forward\0Up\0";
    // The answer is the index of the first string added, so the three become 0, 1 and 2, the
    // numbers used in iString below.
    EXPECT_EQ(SendMessage(tb, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>(pool)), 0);
    TBBUTTON buttons[] = {makeButton(0, kBack, BTNS_BUTTON, 0), makeButton(1, kForward, BTNS_BUTTON, 1),
                          makeSeparator(6), makeButton(2, kUp, BTNS_BUTTON, 2)};
    ASSERT_TRUE(SendMessage(tb, TB_ADDBUTTONS, 4, reinterpret_cast<LPARAM>(buttons)));
    EXPECT_EQ(SendMessage(tb, TB_BUTTONCOUNT, 0, 0), 4);
    EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, kBack, 0), 0);
    EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, kUp, 0), 3);
    // An unknown command id gives -1, since 0 is a valid index.
    EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, 12345, 0), -1);

    TBBUTTON out{};
    ASSERT_TRUE(SendMessage(tb, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&out)));
    EXPECT_EQ(out.idCommand, kForward);
    EXPECT_EQ(out.iBitmap, 1);
    EXPECT_EQ(out.iString, 1);
    ASSERT_TRUE(SendMessage(tb, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&out)));
    EXPECT_EQ(out.fsStyle, BTNS_SEP);
    // The separator's width comes back in iBitmap as it was given.
    EXPECT_EQ(out.iBitmap, 6);
    // Index 4 is just past the last of four buttons.
    EXPECT_FALSE(SendMessage(tb, TB_GETBUTTON, 4, reinterpret_cast<LPARAM>(&out)));

    char text[64] = {};
    // The length without the ending zero. This message takes the command id, unlike TB_GETBUTTON
    // just above, which takes an index.
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONTEXT, kForward, reinterpret_cast<LPARAM>(text)), 7);
    EXPECT_STREQ(text, "Forward");

    // A text of its own replaces the pool's.
    ASSERT_TRUE(setButtonText(tb, kUp, "Go &Up"));
    TBBUTTONINFO back{};
    back.cbSize = sizeof back;
    back.dwMask = TBIF_TEXT | TBIF_COMMAND | TBIF_IMAGE;
    back.pszText = text;
    // Bounds what TB_GETBUTTONINFO may write into text.
    back.cchText = sizeof text;
    // Success answers the button's index, here 3, and not TRUE. An index of 0 is therefore also a
    // success, and failure has to be told by -1.
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONINFO, kUp, reinterpret_cast<LPARAM>(&back)), 3);
    EXPECT_STREQ(text, "Go &Up");
    EXPECT_EQ(back.idCommand, kUp);
    EXPECT_EQ(back.iImage, 2);

    // By index, and a deletion moves the later buttons down.
    back.dwMask = TBIF_BYINDEX | TBIF_COMMAND;
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONINFO, 0, reinterpret_cast<LPARAM>(&back)), 0);
    EXPECT_EQ(back.idCommand, kBack);
    ASSERT_TRUE(SendMessage(tb, TB_DELETEBUTTON, 0, 0));
    EXPECT_EQ(SendMessage(tb, TB_BUTTONCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, kUp, 0), 2);
    EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, kBack, 0), -1);
    EXPECT_FALSE(SendMessage(tb, TB_DELETEBUTTON, 7, 0));

    // A string pointer in iString is the text itself.
    TBBUTTON named = makeButton(3, 500, BTNS_BUTTON, reinterpret_cast<INT_PTR>("Named"));
    ASSERT_TRUE(SendMessage(tb, TB_INSERTBUTTON, 0, reinterpret_cast<LPARAM>(&named)));
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONTEXT, 500, reinterpret_cast<LPARAM>(text)), 5);
    EXPECT_STREQ(text, "Named");
    // Forward was at index 1, moved to 0 when Back was deleted, and is back at 1 after the
    // insertion in front of it.
    EXPECT_EQ(SendMessage(tb, TB_COMMANDTOINDEX, kForward, 0), 1);
}

// With a module in wParam, lParam is a string resource id instead of a pointer. Resource 300 adds
// two strings, indexes 0 and 1, so 301 starts at 2; an id that can't be loaded answers -1 and adds
// nothing. The two buttons then read indexes 1 and 2 back, which shows where the strings were
// split.
TEST_F(ToolbarTest, StringsFromResources)
{
    HWND tb = createToolbar(CCS_NORESIZE);
    HINSTANCE module = GetModuleHandle(nullptr);
    // A leading separator character splits the resource string.
    EXPECT_EQ(SendMessage(tb, TB_ADDSTRING, reinterpret_cast<WPARAM>(module), 300), 0);
    EXPECT_EQ(SendMessage(tb, TB_ADDSTRING, reinterpret_cast<WPARAM>(module), 301), 2);
    EXPECT_EQ(SendMessage(tb, TB_ADDSTRING, reinterpret_cast<WPARAM>(module), 399), -1);
    TBBUTTON buttons[] = {makeButton(0, 1, BTNS_BUTTON, 1), makeButton(1, 2, BTNS_BUTTON, 2)};
    SendMessage(tb, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));
    char text[32] = {};
    SendMessage(tb, TB_GETBUTTONTEXT, 1, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Forward");
    SendMessage(tb, TB_GETBUTTONTEXT, 2, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Single");
}

// One button state bit with the message that sets it and the message that asks for it, so that a
// single test body can cover them all.
struct StateCase {
    const char* name;
    UINT setMessage;
    UINT isMessage;
    BYTE bit;
};

// GoogleTest finds this by the argument's namespace and prints the case name in failures; without
// it the raw bytes of the structure would appear.
void PrintTo(const StateCase& c, std::ostream* os) { *os << c.name; }

class ToolbarStateTest : public ToolbarTest, public ::testing::WithParamInterface<StateCase> {};

// Flips one bit of Up and checks that TB_GETSTATE and the bit's own query agree on it, that the
// other bits and another button keep theirs, and that an unknown id is refused.
TEST_P(ToolbarStateTest, SetAndQuery)
{
    const StateCase& c = GetParam();
    HWND tb = browserBar(CCS_NORESIZE);
    // Only fit for a known button: the -1 for an unknown id would turn into 0xFF here and look
    // like every bit set.
    BYTE before = BYTE(SendMessage(tb, TB_GETSTATE, kUp, 0));
    bool on = (before & c.bit) == 0;  // flip the bit whatever it starts as
    ASSERT_TRUE(SendMessage(tb, c.setMessage, kUp, MAKELPARAM(on, 0)));
    BYTE after = BYTE(SendMessage(tb, TB_GETSTATE, kUp, 0));
    // Compares the whole state byte, so a message that disturbed another bit would fail. Hiding
    // the enabled button goes from 0x04 to 0x0C; the enable case goes from 0x04 to 0.
    EXPECT_EQ(after, on ? (before | c.bit) : (before & ~c.bit));
    EXPECT_EQ(SendMessage(tb, c.isMessage, kUp, 0) != 0, on);
    // Other buttons keep their states.
    EXPECT_EQ(SendMessage(tb, TB_GETSTATE, kBack, 0), TBSTATE_ENABLED);
    EXPECT_FALSE(SendMessage(tb, c.setMessage, 9999, MAKELPARAM(TRUE, 0)));
    EXPECT_EQ(SendMessage(tb, TB_GETSTATE, 9999, 0), -1);
}

// Up starts with only the enabled bit, so the enable case turns its bit off and the other four
// turn theirs on. The case names become part of the test names, so they must be unique and hold
// only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Bits, ToolbarStateTest,
    ::testing::Values(StateCase{"enable", TB_ENABLEBUTTON, TB_ISBUTTONENABLED, TBSTATE_ENABLED},
                      StateCase{"check", TB_CHECKBUTTON, TB_ISBUTTONCHECKED, TBSTATE_CHECKED},
                      StateCase{"press", TB_PRESSBUTTON, TB_ISBUTTONPRESSED, TBSTATE_PRESSED},
                      StateCase{"hide", TB_HIDEBUTTON, TB_ISBUTTONHIDDEN, TBSTATE_HIDDEN},
                      StateCase{"indeterminate", TB_INDETERMINATE, TB_ISBUTTONINDETERMINATE, TBSTATE_INDETERMINATE}),
    [](const ::testing::TestParamInfo<StateCase>& testCase) { return std::string(testCase.param.name); });

// The buttons behind a hidden one move left by exactly its width, and the hidden one answers no
// rectangle. The message is sent directly for it because itemRect would count the refusal as a
// failure.
TEST_F(ToolbarTest, HidingAButtonClosesTheGap)
{
    HWND tb = browserBar(CCS_NORESIZE);
    RECT up = itemRect(tb, 3);
    RECT forward = itemRect(tb, 1);
    SendMessage(tb, TB_HIDEBUTTON, kForward, MAKELPARAM(TRUE, 0));
    RECT hidden{};
    EXPECT_FALSE(SendMessage(tb, TB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&hidden)));
    EXPECT_EQ(itemRect(tb, 3).left, up.left - (forward.right - forward.left));
}

// --- Sizes ---

TEST_F(ToolbarTest, LabelsAndArrowsWidenTheButtons)
{
    HWND tb = createToolbar(CCS_NORESIZE | TBSTYLE_FLAT, TBSTYLE_EX_DRAWDDARROWS);
    // Set before the button size and the buttons, so that everything is laid out for 22 x 20
    // pictures from the start.
    SendMessage(tb, TB_SETBITMAPSIZE, 0, MAKELONG(22, 20));
    SendMessage(tb, TB_SETBUTTONSIZE, 0, MAKELONG(29, 27));
    TBBUTTON buttons[] = {makeButton(0, kBack, BTNS_DROPDOWN), makeButton(1, kUp)};
    SendMessage(tb, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));
    // The answered size leaves out the arrow part: it stays 29 wide while the Back item itself
    // measures 29 + 14 = 43.
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONSIZE, 0, 0), MAKELONG(29, 27));
    RECT back = itemRect(tb, 0);
    EXPECT_EQ(back.right - back.left, 29 + 14);  // the arrow part
    EXPECT_EQ(back.bottom - back.top, 27);

    // A long label makes every standard button wider and adds a text row.
    int index = int(SendMessage(tb, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Properties and more\0")));
    TBBUTTON labelled = makeButton(2, kViews, BTNS_BUTTON, index);
    SendMessage(tb, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&labelled));
    LRESULT size = SendMessage(tb, TB_GETBUTTONSIZE, 0, 0);
    EXPECT_GT(LOWORD(size), 29);
    EXPECT_GT(HIWORD(size), 27);
    RECT up = itemRect(tb, 1);
    EXPECT_EQ(up.right - up.left, LOWORD(size));
    // The arrow part keeps its 14 pixels when the label widens the button, so the drop-down button
    // is still wider than the plain ones by just that much.
    EXPECT_EQ(itemRect(tb, 0).right - itemRect(tb, 0).left, LOWORD(size) + 14);

    // A bigger font makes the labelled buttons bigger still.
    LOGFONT lf{};
    // Negative, so it asks for a character height of 30 rather than a cell height.
    lf.lfHeight = -30;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT big = CreateFontIndirect(&lf);
    SendMessage(tb, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(tb, WM_GETFONT, 0, 0)), big);
    LRESULT bigger = SendMessage(tb, TB_GETBUTTONSIZE, 0, 0);
    EXPECT_GT(LOWORD(bigger), LOWORD(size));
    EXPECT_GT(HIWORD(bigger), HIWORD(size));
    // The toolbar goes first because it still uses the font, which stays the test's to delete.
    DestroyWindow(tb);
    DeleteObject(big);
}

// Strings in the pool size nothing; only a button that shows one does, by
// pool index or by pointer, and the size goes back once no button has a
// text. TB_AUTOSIZE then fits the bar to the buttons.
TEST_F(ToolbarTest, OnlyButtonsThatUseAStringGrowTheButtonSize)
{
    // Without CCS_NORESIZE the bar sets its own height, which is what the test measures.
    HWND tb = createToolbar(0);
    // Width in the low word and height in the high one, as TB_GETBUTTONSIZE answers.
    const LRESULT plain = MAKELONG(23, 22);
    // Measures the whole window, so the two pixels of the divider count, which a client rectangle
    // would leave out.
    auto windowHeight = [tb] {
        RECT r{};
        GetWindowRect(tb, &r);
        return int(r.bottom - r.top);
    };
    TBBUTTON bare[] = {makeButton(0, 1), makeButton(1, 2)};
    SendMessage(tb, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(bare));
    const int plainHeight = windowHeight();
    EXPECT_EQ(plainHeight, 22 + 4 + 2) << "the rows, their margins and the divider";

    EXPECT_EQ(SendMessage(tb, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Unused label\0Another\0")), 0);
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONSIZE, 0, 0), plain) << "a pool string no button uses";

    struct Case {
        const char* name;
        INT_PTR string;
    };
    // The same label reached in both ways iString allows: index 0 in the pool filled above, and a
    // direct pointer.
    const Case cases[] = {{"pool index", 0}, {"pointer", reinterpret_cast<INT_PTR>("Unused label")}};
    for (const Case& c : cases) {
        TBBUTTON texted = makeButton(2, 3, BTNS_BUTTON, c.string);
        SendMessage(tb, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&texted));
        const LRESULT grown = SendMessage(tb, TB_GETBUTTONSIZE, 0, 0);
        EXPECT_GT(LOWORD(grown), 23) << c.name;
        EXPECT_GT(HIWORD(grown), 22) << c.name;
        // Button 0 has no text of its own and still grows, as all buttons share one size.
        EXPECT_EQ(itemRect(tb, 0).right - itemRect(tb, 0).left, LOWORD(grown)) << c.name << ": every button grows";
        // Adding a button changes the button size but the window height is checked only after this
        // message, which fits the bar to the new rows.
        SendMessage(tb, TB_AUTOSIZE, 0, 0);
        EXPECT_EQ(windowHeight(), HIWORD(grown) + 4 + 2) << c.name;

        // Index 2 is the texted button behind the two bare ones. Removing it also brings the
        // second case back to the state the first one started from.
        EXPECT_TRUE(SendMessage(tb, TB_DELETEBUTTON, 2, 0));
        EXPECT_EQ(SendMessage(tb, TB_GETBUTTONSIZE, 0, 0), plain) << c.name << ": the last texted button went";
        SendMessage(tb, TB_AUTOSIZE, 0, 0);
        EXPECT_EQ(windowHeight(), plainHeight) << c.name;
    }
}

// The first button starts at the left edge, so the right edge of the last one is the full width,
// with separator and arrow parts included. The height is the button's bottom edge, so it includes
// the top margin of a toolbar that is not flat.
TEST_F(ToolbarTest, MaxSizeCoversOneRowOfEverything)
{
    HWND tb = browserBar(CCS_NORESIZE, TBSTYLE_EX_DRAWDDARROWS);
    SIZE size{};
    ASSERT_TRUE(SendMessage(tb, TB_GETMAXSIZE, 0, reinterpret_cast<LPARAM>(&size)));
    EXPECT_EQ(size.cx, itemRect(tb, 3).right);
    EXPECT_EQ(size.cy, itemRect(tb, 3).bottom);
    EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 1);
}

TEST_F(ToolbarTest, WrapableToolbarWrapsAndSetRowsBreaksRows)
{
    HWND tb = createToolbar(CCS_NORESIZE | TBSTYLE_WRAPABLE);
    std::vector<TBBUTTON> buttons;
    for (int i = 0; i < 6; ++i)
        buttons.push_back(makeButton(i, 100 + i));
    SendMessage(tb, TB_ADDBUTTONS, 6, reinterpret_cast<LPARAM>(buttons.data()));
    EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 1);  // 400 wide holds six buttons of 23
    // 60 pixels hold two buttons of 23 (46) but not three (69), so six buttons take three rows and
    // index 2 starts the second.
    MoveWindow(tb, 0, 0, 60, 80, TRUE);
    EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 3);
    EXPECT_EQ(itemRect(tb, 2).left, 0);
    EXPECT_EQ(itemRect(tb, 2).top, itemRect(tb, 0).bottom);

    // Taking the style away joins the rows again even though the window is still too narrow, so
    // the break found next can only come from TB_SETROWS.
    SetWindowLong(tb, GWL_STYLE, GetWindowLong(tb, GWL_STYLE) & ~LONG(TBSTYLE_WRAPABLE));
    EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 1);
    RECT bounds{};
    // FALSE in the high word means that no more rows than asked for are wanted. bounds receives
    // the rectangle around all the buttons.
    SendMessage(tb, TB_SETROWS, MAKEWPARAM(2, FALSE), reinterpret_cast<LPARAM>(&bounds));
    EXPECT_EQ(SendMessage(tb, TB_GETROWS, 0, 0), 2);
    // Two rows of three: id 102, at index 2, ends the first row and carries the wrap bit.
    EXPECT_TRUE(SendMessage(tb, TB_GETSTATE, 102, 0) & TBSTATE_WRAP);
    EXPECT_EQ(bounds.right, 3 * 23);
    EXPECT_EQ(bounds.bottom, 2 + 2 * 22);  // under the top margin of a toolbar that is not flat
}

TEST_F(ToolbarTest, AlignsToTheParentTopUnlessNoResize)
{
    HWND tb = browserBar(0);
    RECT client{};
    GetClientRect(parent, &client);
    RECT window{};
    GetWindowRect(tb, &window);
    // A null source window means screen coordinates. The RECT is passed as two points, its top
    // left and bottom right corners, so both are turned into the parent's client coordinates.
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
    EXPECT_EQ(window.left, 0);
    EXPECT_EQ(window.top, 0);
    EXPECT_EQ(window.right, client.right);
    // One row of buttons with two-pixel margins above and below (the
    // toolbar is not flat), under the two-pixel divider.
    EXPECT_EQ(window.bottom - window.top, HIWORD(SendMessage(tb, TB_GETBUTTONSIZE, 0, 0)) + 4 + 2);
    RECT inside{};
    GetClientRect(tb, &inside);
    // The divider is no part of the client area: with buttons of 22 the client is 26 high and the
    // window 28.
    EXPECT_EQ(inside.bottom, HIWORD(SendMessage(tb, TB_GETBUTTONSIZE, 0, 0)) + 4);

    HWND fixed = browserBar(CCS_NORESIZE | CCS_NODIVIDER);
    MoveWindow(fixed, 10, 100, 150, 40, TRUE);
    // TB_AUTOSIZE must leave a CCS_NORESIZE toolbar where its owner put it, so all four edges are
    // compared with the MoveWindow above.
    SendMessage(fixed, TB_AUTOSIZE, 0, 0);
    GetWindowRect(fixed, &window);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&window), 2);
    EXPECT_EQ(window.left, 10);
    EXPECT_EQ(window.top, 100);
    EXPECT_EQ(window.right - window.left, 150);
    EXPECT_EQ(window.bottom - window.top, 40);
}

// --- Clicks and drop-downs ---

TEST_F(ToolbarTest, ClickSendsCommandToTheParent)
{
    HWND tb = browserBar(CCS_NORESIZE | TBSTYLE_FLAT);
    // Drops what creating the toolbar recorded, so that only the click counts.
    recorder.clear();
    click(tb, centerOf(itemRect(tb, 3)));
    auto cmds = commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].hwnd, parent);
    // The command id is in the low word and the notification code in the high one; lParam names
    // the toolbar that sent it.
    EXPECT_EQ(cmds[0].wParam, MAKEWPARAM(kUp, BN_CLICKED));
    EXPECT_EQ(cmds[0].lParam, reinterpret_cast<LPARAM>(tb));
    ASSERT_EQ(log.withCode(NM_CLICK).size(), 1u);
    EXPECT_EQ(log.withCode(NM_CLICK)[0].item, kUp);
    // The press takes the mouse capture, so the release has to give it back.
    EXPECT_EQ(GetCapture(), nullptr);
}

// Three ways to miss go by without a command: release away from the pressed button, a click on a
// separator and a click on a disabled button. The single check at the end covers them all, so
// nothing clears the recorder in between.
TEST_F(ToolbarTest, NoCommandWithoutAWholeClickOnAnEnabledButton)
{
    HWND tb = browserBar(CCS_NORESIZE);
    POINT up = centerOf(itemRect(tb, 3));
    recorder.clear();
    // Pressed on the button, released elsewhere.
    SendMessage(tb, WM_LBUTTONDOWN, MK_LBUTTON, pt(up.x, up.y));
    // While captured, the toolbar also gets the release when the mouse has left the button, and
    // can cancel the press.
    EXPECT_EQ(GetCapture(), tb);
    EXPECT_TRUE(SendMessage(tb, TB_ISBUTTONENABLED, kUp, 0));
    // Still within the 400 pixel wide toolbar but to the right of the last button.
    SendMessage(tb, WM_MOUSEMOVE, MK_LBUTTON, pt(390, 5));
    SendMessage(tb, WM_LBUTTONUP, 0, pt(390, 5));
    // On a separator, and on a disabled button.
    click(tb, centerOf(itemRect(tb, 2)));
    SendMessage(tb, TB_ENABLEBUTTON, kUp, MAKELPARAM(FALSE, 0));
    click(tb, up);
    EXPECT_TRUE(commands().empty());
}

TEST_F(ToolbarTest, ArrowClickDropsDownInsteadOfCommand)
{
    HWND tb = browserBar(CCS_NORESIZE | TBSTYLE_FLAT, TBSTYLE_EX_DRAWDDARROWS);
    RECT back = itemRect(tb, 0);
    recorder.clear();
    // Four pixels from the right edge is within the 14 pixel arrow part.
    click(tb, POINT{back.right - 4, (back.top + back.bottom) / 2});
    auto drops = log.withCode(TBN_DROPDOWN);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].item, kBack);
    EXPECT_EQ(drops[0].from, tb);
    EXPECT_EQ(drops[0].idFrom, UINT_PTR(kToolbarId));
    // The notification carries the whole item, arrow part included, in the toolbar's client
    // coordinates.
    EXPECT_TRUE(EqualRect(&drops[0].rect, &back));
    EXPECT_TRUE(commands().empty());

    // The button part still sends its own command.
    click(tb, POINT{back.left + 4, (back.top + back.bottom) / 2});
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(LOWORD(commands()[0].wParam), kBack);
    // The log was not cleared, so a count still at 1 means the second click raised no drop-down.
    EXPECT_EQ(log.withCode(TBN_DROPDOWN).size(), 1u);
}

// Without TBSTYLE_EX_DRAWDDARROWS there is no arrow part, so a press near the left edge, where an
// arrow would never be, already raises TBN_DROPDOWN. Whether a command follows depends on what the
// parent answers.
TEST_F(ToolbarTest, DropDownWithoutArrowStyleDropsFromTheWholeButton)
{
    HWND tb = browserBar(CCS_NORESIZE);
    RECT forward = itemRect(tb, 1);
    recorder.clear();
    click(tb, POINT{forward.left + 3, forward.top + 3});
    ASSERT_EQ(log.withCode(TBN_DROPDOWN).size(), 1u);
    EXPECT_EQ(log.withCode(TBN_DROPDOWN)[0].item, kForward);
    EXPECT_TRUE(commands().empty());

    // Treated as pressed, the drop-down goes on as a click.
    dropDownAnswer = TBDDRET_TREATPRESSED;
    click(tb, POINT{forward.left + 3, forward.top + 3});
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(LOWORD(commands()[0].wParam), kForward);
}

TEST_F(ToolbarTest, NotificationsGoToTheSetParent)
{
    MessageRecorder other;
    HWND elsewhere = other.create(WS_OVERLAPPEDWINDOW, 0, 0, 100, 100);
    HWND tb = browserBar(CCS_NORESIZE);
    // The answer is the previous notify window, which starts out as the parent. The toolbar stays
    // a child of that parent; only its messages go elsewhere.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(tb, TB_SETPARENT, reinterpret_cast<WPARAM>(elsewhere), 0)), parent);
    click(tb, centerOf(itemRect(tb, 3)));
    EXPECT_EQ(other.count(WM_COMMAND, elsewhere), 1);
    EXPECT_EQ(other.count(WM_COMMAND, parent), 0);
    // The toolbar goes before the window it notifies, and both before the recorder behind that
    // window leaves scope.
    DestroyWindow(tb);
    DestroyWindow(elsewhere);
}

// A BTNS_CHECK button toggles by itself, while a BTNS_CHECKGROUP button unchecks its neighbours
// and can't be clicked off. The separator at index 1 keeps the two kinds apart.
TEST_F(ToolbarTest, CheckButtonsAndGroups)
{
    HWND tb = createToolbar(CCS_NORESIZE);
    TBBUTTON buttons[] = {makeButton(0, 1, BTNS_CHECK), makeSeparator(), makeButton(1, 2, BTNS_CHECKGROUP),
                          makeButton(2, 3, BTNS_CHECKGROUP), makeButton(3, 4, BTNS_CHECKGROUP)};
    SendMessage(tb, TB_ADDBUTTONS, 5, reinterpret_cast<LPARAM>(buttons));
    auto checked = [tb](int id) { return SendMessage(tb, TB_ISBUTTONCHECKED, id, 0) != 0; };
    click(tb, centerOf(itemRect(tb, 0)));
    EXPECT_TRUE(checked(1));
    click(tb, centerOf(itemRect(tb, 0)));
    EXPECT_FALSE(checked(1));

    click(tb, centerOf(itemRect(tb, 2)));
    click(tb, centerOf(itemRect(tb, 4)));
    EXPECT_FALSE(checked(2));
    EXPECT_FALSE(checked(3));
    EXPECT_TRUE(checked(4));
    click(tb, centerOf(itemRect(tb, 4)));  // the checked one of a group stays checked
    EXPECT_TRUE(checked(4));
    // Two clicks on the check button and three in the group. The last one changes no state and
    // still sends its command.
    EXPECT_EQ(commands().size(), 5u);
}

// The release alone raises NM_RCLICK, with no press sent before it. Past the last button it is
// still reported, with item -1.
TEST_F(ToolbarTest, RightClickReportsTheButton)
{
    HWND tb = browserBar(CCS_NORESIZE);
    POINT up = centerOf(itemRect(tb, 3));
    SendMessage(tb, WM_RBUTTONUP, 0, pt(up.x, up.y));
    SendMessage(tb, WM_RBUTTONUP, 0, pt(395, 5));
    auto clicks = log.withCode(NM_RCLICK);
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].item, kUp);
    EXPECT_EQ(clicks[1].item, -1);
}

// Goes in as Qt events on the widget behind the toolbar, not as window messages, so it also covers
// the step that turns the one into the other.
TEST_F(ToolbarTest, RealMouseInputClicksAButton)
{
    HWND tb = browserBar(CCS_NORESIZE | CCS_NODIVIDER);
    QWidget* host = win::hostWidget(tb);
    ASSERT_NE(host, nullptr);
    RECT up = itemRect(tb, 3);
    // Without a divider the client area starts at the widget's own corner, so client coordinates
    // serve as widget coordinates.
    QPoint at((up.left + up.right) / 2, (up.top + up.bottom) / 2);
    recorder.clear();
    QMouseEvent press(QEvent::MouseButtonPress, at, host->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(host, &press);
    // The buttons argument tells what is held after the event, so it is NoButton here though the
    // left button caused it.
    QMouseEvent release(QEvent::MouseButtonRelease, at, host->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(host, &release);
    ASSERT_EQ(commands().size(), 1u);
    EXPECT_EQ(LOWORD(commands()[0].wParam), kUp);
}

// --- Hot tracking and pictures ---

TEST_F(ToolbarTest, LeavingTheWindowEndsHotTracking)
{
    HWND tb = browserBar(CCS_NORESIZE | TBSTYLE_FLAT);
    POINT up = centerOf(itemRect(tb, 3));
    SendMessage(tb, WM_MOUSEMOVE, 0, pt(up.x, up.y));
    ASSERT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), 3);
    // Qt's own leave event must have the same effect as the WM_MOUSELEAVE sent in
    // HotItemFollowsTheMouse.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(win::hostWidget(tb), &leave);
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), -1);
}

TEST_F(ToolbarTest, HotItemFollowsTheMouse)
{
    HWND tb = browserBar(CCS_NORESIZE | TBSTYLE_FLAT);
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), -1);
    POINT up = centerOf(itemRect(tb, 3));
    SendMessage(tb, WM_MOUSEMOVE, 0, pt(up.x, up.y));
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), 3);
    auto changes = log.withCode(TBN_HOTITEMCHANGE);
    ASSERT_EQ(changes.size(), 1u);
    // With HICF_ENTERING there was no hot item before, so idOld has nothing to name and is 0.
    EXPECT_EQ(changes[0].old, 0);
    EXPECT_EQ(changes[0].item, kUp);
    EXPECT_EQ(changes[0].flags, HICF_MOUSE | HICF_ENTERING);

    // Separators and disabled buttons are never hot.
    POINT separator = centerOf(itemRect(tb, 2));
    SendMessage(tb, WM_MOUSEMOVE, 0, pt(separator.x, separator.y));
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), -1);
    SendMessage(tb, TB_ENABLEBUTTON, kUp, MAKELPARAM(FALSE, 0));
    SendMessage(tb, WM_MOUSEMOVE, 0, pt(up.x, up.y));
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), -1);

    POINT back = centerOf(itemRect(tb, 0));
    SendMessage(tb, WM_MOUSEMOVE, 0, pt(back.x - 5, back.y));
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), 0);
    SendMessage(tb, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), -1);
    // The last change logged so far is the leave from Back; HICF_LEAVING says that no item
    // follows.
    EXPECT_EQ(log.withCode(TBN_HOTITEMCHANGE).back().flags, HICF_MOUSE | HICF_LEAVING);

    // The notify window may refuse a change.
    hotAnswer = 1;
    SendMessage(tb, WM_MOUSEMOVE, 0, pt(back.x - 5, back.y));
    // Refused with a nonzero answer, the change does not happen and the hot item stays at none.
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), -1);
    hotAnswer = 0;
    // Takes an index and answers the previous hot item's index, here -1 for none.
    EXPECT_EQ(SendMessage(tb, TB_SETHOTITEM, 1, 0), -1);
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), 1);
}

TEST_F(ToolbarTest, HotImagesShowUnderTheMouse)
{
    HWND tb = browserBar(CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_FLAT);
    // Up uses image 2, so each list needs three images. They all share one colour, so the sampled
    // pixel tells which list was used.
    HIMAGELIST normal = keep(solidImages({RGB(200, 0, 0), RGB(200, 0, 0), RGB(200, 0, 0)}));
    HIMAGELIST hot = keep(solidImages({RGB(0, 200, 0), RGB(0, 200, 0), RGB(0, 200, 0)}));
    // The answer is the previous list, and there was none.
    EXPECT_EQ(SendMessage(tb, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(normal)), 0);
    SendMessage(tb, TB_SETHOTIMAGELIST, 0, reinterpret_cast<LPARAM>(hot));
    EXPECT_EQ(reinterpret_cast<HIMAGELIST>(SendMessage(tb, TB_GETHOTIMAGELIST, 0, 0)), hot);
    QWidget* host = win::hostWidget(tb);
    RECT up = itemRect(tb, 3);
    // The image's centre: centred across, padding/2 from the top.
    QPoint image((up.left + up.right) / 2, up.top + 3 + 7);
    EXPECT_EQ(host->grab().toImage().pixel(image), qRgb(200, 0, 0));
    // The sampled point is also where the mouse goes, so it is sure to be over Up.
    SendMessage(tb, WM_MOUSEMOVE, 0, pt(image.x(), image.y()));
    EXPECT_EQ(host->grab().toImage().pixel(image), qRgb(0, 200, 0));
    // Disabled without a disabled list: neither the normal nor the hot colour.
    SendMessage(tb, TB_ENABLEBUTTON, kUp, MAKELPARAM(FALSE, 0));
    QRgb disabled = host->grab().toImage().pixel(image);
    EXPECT_NE(disabled, qRgb(200, 0, 0));
    EXPECT_NE(disabled, qRgb(0, 200, 0));
    HIMAGELIST grey = keep(solidImages({RGB(90, 90, 90), RGB(90, 90, 90), RGB(90, 90, 90)}));
    SendMessage(tb, TB_SETDISABLEDIMAGELIST, 0, reinterpret_cast<LPARAM>(grey));
    EXPECT_EQ(host->grab().toImage().pixel(image), qRgb(90, 90, 90));
}

TEST_F(ToolbarTest, AddBitmapImagesAreDrawn)
{
    HWND tb = createToolbar(CCS_NORESIZE | CCS_NODIVIDER);
    std::vector<DWORD> bits(32 * 15, 0xFF0000C8u);  // two 16 x 15 blue images
    HBITMAP first = CreateBitmap(32, 15, 1, 32, bits.data());
    HBITMAP strip = CreateBitmap(32, 15, 1, 32, bits.data());
    // With a null module, nID is a bitmap handle instead of a resource id.
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(first)};
    EXPECT_EQ(SendMessage(tb, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&add)), 0);
    add.nID = reinterpret_cast<UINT_PTR>(strip);
    // Answers the index of the first new image, which is 2 behind the two of the first bitmap. A
    // second bitmap object is used because adding the same handle again adds nothing.
    EXPECT_EQ(SendMessage(tb, TB_ADDBITMAP, 2, reinterpret_cast<LPARAM>(&add)), 2);
    TBADDBITMAP standard{HINST_COMMCTRL, IDB_STD_SMALL_COLOR};
    // The built-in standard bitmaps are refused, and the count checked below shows that no image
    // came from this attempt.
    EXPECT_EQ(SendMessage(tb, TB_ADDBITMAP, 15, reinterpret_cast<LPARAM>(&standard)), -1);
    DeleteObject(first);
    DeleteObject(strip);
    HIMAGELIST own = reinterpret_cast<HIMAGELIST>(SendMessage(tb, TB_GETIMAGELIST, 0, 0));
    EXPECT_EQ(ImageList_GetImageCount(own), 4);
    // Image 3 is the second picture of the second bitmap, so drawing it shows that images are
    // numbered on across bitmaps.
    TBBUTTON button = makeButton(3, 1);
    SendMessage(tb, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(&button));
    RECT r = itemRect(tb, 0);
    QPoint image((r.left + r.right) / 2, r.top + 3 + 7);
    EXPECT_EQ(win::hostWidget(tb)->grab().toImage().pixel(image), qRgb(0, 0, 200));

    // Replacing the second bitmap's images changes what the button shows.
    std::vector<DWORD> greens(32 * 15, 0xFF00C800u);
    HBITMAP green = CreateBitmap(32, 15, 1, 32, greens.data());
    // The old images are found by the handle they were added with. Both of strip's images, 2 and
    // 3, are replaced, and the button shows 3.
    TBREPLACEBITMAP replace{nullptr, reinterpret_cast<UINT_PTR>(strip), nullptr, reinterpret_cast<UINT_PTR>(green), 2};
    EXPECT_TRUE(SendMessage(tb, TB_REPLACEBITMAP, 0, reinterpret_cast<LPARAM>(&replace)));
    DeleteObject(green);
    EXPECT_EQ(win::hostWidget(tb)->grab().toImage().pixel(image), qRgb(0, 200, 0));
    // Replaced in place: the count and the list handle fetched earlier still hold.
    EXPECT_EQ(ImageList_GetImageCount(own), 4);
}

// --- Tooltips ---

TEST_F(ToolbarTest, TooltipTextComesFromTheParent)
{
    HWND tb = browserBar(CCS_NORESIZE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS);
    HWND tip = reinterpret_cast<HWND>(SendMessage(tb, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(SendMessage(tip, TTM_GETTOOLCOUNT, 0, 0), 3);  // the separator is no tool
    // Cuts the wait before the tip appears to 10 milliseconds; the default would only slow the
    // test.
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    tipText = "Go up one level";
    POINT up = centerOf(itemRect(tb, 3));
    SendMessage(tb, WM_MOUSEMOVE, 0, pt(up.x, up.y));
    // The tip appears from a timer, so events have to be pumped until it fires instead of checking
    // right after the mouse move.
    ASSERT_TRUE(pumpUntil([tip] { return IsWindowVisible(tip) != FALSE; }));
    auto asks = log.withCode(TTN_GETDISPINFO);
    ASSERT_FALSE(asks.empty());
    EXPECT_EQ(asks.back().idFrom, UINT_PTR(kUp));  // the command id names the tool
    EXPECT_EQ(asks.back().from, tip);
    EXPECT_TRUE(SendMessage(tip, TTM_GETCURRENTTOOL, 0, 0));
    EXPECT_EQ(toolTipText(tip, tb, kUp), "Go up one level");

    // A click hides the tip.
    SendMessage(tb, WM_LBUTTONDOWN, MK_LBUTTON, pt(up.x, up.y));
    SendMessage(tb, WM_LBUTTONUP, 0, pt(up.x, up.y));
    EXPECT_FALSE(IsWindowVisible(tip));
    DestroyWindow(tb);
    // The toolbar created the tip for TBSTYLE_TOOLTIPS and takes it along when it goes.
    EXPECT_FALSE(IsWindow(tip));
}

TEST_F(ToolbarTest, NoTooltipWhenTheParentHasNoText)
{
    HWND tb = browserBar(CCS_NORESIZE | TBSTYLE_TOOLTIPS);
    HWND tip = reinterpret_cast<HWND>(SendMessage(tb, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    tipText.clear();
    POINT back = centerOf(itemRect(tb, 0));
    SendMessage(tb, WM_MOUSEMOVE, 0, pt(back.x, back.y));
    // Waits for the question, since the expected outcome is a tip that doesn't appear and can't be
    // waited for.
    ASSERT_TRUE(pumpUntil([this] { return !log.withCode(TTN_GETDISPINFO).empty(); }));
    // One more round of events, so that a tip wrongly shown after the empty answer would be
    // visible by now.
    QApplication::processEvents();
    EXPECT_FALSE(IsWindowVisible(tip));
}

// --- Classic answers ---

TEST_F(ToolbarTest, NewToolbarHasTheClassicStyleAndSizes)
{
    // Created directly and without an id or any toolbar style, so the style read back shows what
    // the control adds by itself.
    HWND tb = CreateWindowEx(0, TOOLBARCLASSNAME, "", WS_CHILD | WS_VISIBLE, 0, 0, 400, 60, parent, nullptr,
                             nullptr, nullptr);
    ASSERT_NE(tb, nullptr);
    // WS_CHILD 0x40000000, WS_VISIBLE 0x10000000 and CCS_TOP 0x00000001 together.
    EXPECT_EQ(DWORD(GetWindowLong(tb, GWL_STYLE)), 0x50000001u) << "CCS_TOP is added";
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONSIZE, 0, 0), MAKELONG(23, 22));
    SendMessage(tb, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    TBBUTTON buttons[] = {makeButton(0, 1), makeButton(1, 2)};
    SendMessage(tb, TB_ADDBUTTONS, 2, reinterpret_cast<LPARAM>(buttons));
    // Buttons without texts keep the size; the first sits under the
    // two-pixel top margin.
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONSIZE, 0, 0), MAKELONG(23, 22));
    const RECT first = itemRect(tb, 0);
    // Compared as vectors so that a failure prints all four edges at once.
    EXPECT_EQ((std::vector<LONG>{first.left, first.top, first.right, first.bottom}),
              (std::vector<LONG>{0, 2, 23, 24}));
    EXPECT_EQ(itemRect(tb, 1).left, 23);

    // A flat toolbar has no top margin.
    HWND flat = createToolbar(TBSTYLE_FLAT | CCS_NORESIZE);
    SendMessage(flat, TB_ADDBUTTONS, 1, reinterpret_cast<LPARAM>(buttons));
    EXPECT_EQ(itemRect(flat, 0).top, 0);

    HFONT font = CreateFont(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Sans");
    EXPECT_EQ(SendMessage(tb, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE), 1);
    EXPECT_EQ(SendMessage(tb, CCM_GETUNICODEFORMAT, 0, 0), FALSE);
    // Answers the previous setting, so the first call gives FALSE and only the query after it
    // gives TRUE.
    EXPECT_EQ(SendMessage(tb, CCM_SETUNICODEFORMAT, TRUE, 0), FALSE);
    EXPECT_EQ(SendMessage(tb, CCM_GETUNICODEFORMAT, 0, 0), TRUE);
    DestroyWindow(tb);
    DeleteObject(font);
}

TEST_F(ToolbarTest, UnknownButtonsAndWrongStructuresAreRefused)
{
    HWND tb = browserBar(CCS_NORESIZE);
    for (UINT message : {TB_ISBUTTONENABLED, TB_ISBUTTONCHECKED, TB_ISBUTTONPRESSED, TB_ISBUTTONHIDDEN,
                         TB_ISBUTTONINDETERMINATE, TB_ISBUTTONHIGHLIGHTED}) {
        // An unknown id must be told apart from a plain no: -1 here, against 0 or 1 for a button
        // that exists.
        EXPECT_EQ(SendMessage(tb, message, 4242, 0), -1) << std::hex << message;
        EXPECT_NE(SendMessage(tb, message, kUp, 0), -1) << std::hex << message;
    }
    TBBUTTONINFO info{};
    info.cbSize = sizeof info;
    info.dwMask = TBIF_COMMAND;
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONINFO, kUp, reinterpret_cast<LPARAM>(&info)), 3);
    // Both a smaller and a larger size are refused, so the check is for the exact size and not for
    // a minimum.
    info.cbSize = sizeof info - 4;
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONINFO, kUp, reinterpret_cast<LPARAM>(&info)), -1);
    info.cbSize = sizeof info + 4;
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONINFO, kUp, reinterpret_cast<LPARAM>(&info)), -1);
    info.dwMask = TBIF_STATE;
    // cbSize is still four bytes too large here. Had the message been obeyed, this state would
    // have disabled Up, which the last check would notice.
    info.fsState = 0;
    EXPECT_FALSE(SendMessage(tb, TB_SETBUTTONINFO, kUp, reinterpret_cast<LPARAM>(&info)));
    EXPECT_EQ(SendMessage(tb, TB_ISBUTTONENABLED, kUp, 0), TRUE) << "the refused structure changed nothing";
}

TEST_F(ToolbarTest, AddedBitmapsAreCutAtTheBitmapSize)
{
    HWND tb = createToolbar(CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_FLAT);
    std::vector<DWORD> bits(48 * 16, 0xFF0000C8u);
    HBITMAP strip = CreateBitmap(48, 16, 1, 32, bits.data());
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(strip)};
    EXPECT_EQ(SendMessage(tb, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&add)), 0);
    HIMAGELIST own = reinterpret_cast<HIMAGELIST>(SendMessage(tb, TB_GETIMAGELIST, 0, 0));
    int cx = 0;
    int cy = 0;
    ASSERT_TRUE(ImageList_GetIconSize(own, &cx, &cy));
    EXPECT_EQ((std::vector<int>{cx, cy}), (std::vector<int>{16, 16}));
    // The same bitmap again adds nothing and answers its first index.
    EXPECT_EQ(SendMessage(tb, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&add)), 0);
    EXPECT_EQ(ImageList_GetImageCount(own), 3);

    // A new bitmap size still works once images exist: they are cut again.
    EXPECT_TRUE(SendMessage(tb, TB_SETBITMAPSIZE, 0, MAKELONG(24, 16)));
    // Fetched again, because cutting the images anew may have put them in another list.
    own = reinterpret_cast<HIMAGELIST>(SendMessage(tb, TB_GETIMAGELIST, 0, 0));
    ASSERT_TRUE(ImageList_GetIconSize(own, &cx, &cy));
    EXPECT_EQ((std::vector<int>{cx, cy}), (std::vector<int>{24, 16}));
    // The same 48 pixels now make 48 / 24 = 2 images instead of three.
    EXPECT_EQ(ImageList_GetImageCount(own), 2);
    // The button follows the picture with 7 pixels more in width and 6 in height, here 31 x 22; a
    // 16 x 16 picture gives the usual 23 x 22.
    EXPECT_EQ(SendMessage(tb, TB_GETBUTTONSIZE, 0, 0), MAKELONG(24 + 7, 16 + 6));
    DeleteObject(strip);
}

TEST_F(ToolbarTest, CheckingAGroupButtonUnchecksOnlyItsGroup)
{
    HWND tb = createToolbar(CCS_NORESIZE);
    // Two groups: 1-2 (ended by the separator), 3 (ended by a plain check
    // button), and 5-6.
    TBBUTTON buttons[] = {makeButton(0, 1, BTNS_CHECKGROUP), makeButton(1, 2, BTNS_CHECKGROUP), makeSeparator(),
                          makeButton(2, 3, BTNS_CHECKGROUP), makeButton(3, 4, BTNS_CHECK),
                          makeButton(4, 5, BTNS_CHECKGROUP), makeButton(5, 6, BTNS_CHECKGROUP)};
    SendMessage(tb, TB_ADDBUTTONS, 7, reinterpret_cast<LPARAM>(buttons));
    // Collects the checked command ids in order, so each step compares the whole bar and also
    // notices a button changed by mistake.
    auto checked = [tb] {
        std::vector<int> ids;
        for (int id = 1; id <= 6; ++id)
            if (SendMessage(tb, TB_ISBUTTONCHECKED, id, 0) == TRUE)
                ids.push_back(id);
        return ids;
    };
    // None of these unchecks another, as each lies in a different group or, like 4, in none.
    for (int id : {1, 3, 4, 5})
        SendMessage(tb, TB_CHECKBUTTON, id, TRUE);
    EXPECT_EQ(checked(), (std::vector<int>{1, 3, 4, 5}));
    SendMessage(tb, TB_CHECKBUTTON, 2, TRUE);
    EXPECT_EQ(checked(), (std::vector<int>{2, 3, 4, 5}));
    SendMessage(tb, TB_CHECKBUTTON, 6, TRUE);
    EXPECT_EQ(checked(), (std::vector<int>{2, 3, 4, 6}));
    // The separator takes index 2, so from there on index and id are equal: index 5 is id 5, which
    // takes over from 6.
    click(tb, centerOf(itemRect(tb, 5)));
    EXPECT_EQ(checked(), (std::vector<int>{2, 3, 4, 5}));
    // By message a group can be left with nothing checked, which a click on its checked button
    // can't do.
    SendMessage(tb, TB_CHECKBUTTON, 2, FALSE);
    EXPECT_EQ(checked(), (std::vector<int>{3, 4, 5}));
}

// TB_SETHOTITEM takes and answers indexes, while the TBN_HOTITEMCHANGE it raises names command
// ids. Unlike the mouse, the message can make a disabled button hot.
TEST_F(ToolbarTest, SetHotItemAnswersThePreviousAndReportsRealChanges)
{
    HWND tb = browserBar(CCS_NORESIZE | TBSTYLE_FLAT);
    SendMessage(tb, TB_ENABLEBUTTON, kForward, FALSE);
    EXPECT_EQ(SendMessage(tb, TB_SETHOTITEM, 0, 0), -1);
    EXPECT_EQ(SendMessage(tb, TB_SETHOTITEM, 0, 0), 0);
    EXPECT_EQ(log.withCode(TBN_HOTITEMCHANGE).size(), 1u) << "the same item again is no change";
    EXPECT_EQ(SendMessage(tb, TB_SETHOTITEM, 1, 0), 0);
    auto changes = log.withCode(TBN_HOTITEMCHANGE);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[1].old, kBack);
    EXPECT_EQ(changes[1].item, kForward) << "a disabled button's id all the same";
    EXPECT_EQ(SendMessage(tb, TB_GETHOTITEM, 0, 0), 1);
    // An index of -1 clears the hot item and is logged once; clearing it again is no change, so
    // the total stays at three.
    EXPECT_EQ(SendMessage(tb, TB_SETHOTITEM, WPARAM(-1), 0), 1);
    EXPECT_EQ(SendMessage(tb, TB_SETHOTITEM, WPARAM(-1), 0), -1);
    EXPECT_EQ(log.withCode(TBN_HOTITEMCHANGE).size(), 3u);
}

TEST_F(ToolbarTest, InfoTipIsAskedBeforeTheTooltipsOwnQuestion)
{
    HWND tb = browserBar(CCS_NORESIZE | TBSTYLE_FLAT | TBSTYLE_TOOLTIPS);
    HWND tip = reinterpret_cast<HWND>(SendMessage(tb, TB_GETTOOLTIPS, 0, 0));
    ASSERT_NE(tip, nullptr);
    SendMessage(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 10);
    infoTipText = "Up one level, from the info tip";
    tipText = "Up";
    POINT up = centerOf(itemRect(tb, 3));
    SendMessage(tb, WM_MOUSEMOVE, 0, pt(up.x, up.y));
    ASSERT_TRUE(pumpUntil([tip] { return IsWindowVisible(tip) != FALSE; }));
    auto infoTips = log.withCode(TBN_GETINFOTIP);
    ASSERT_EQ(infoTips.size(), 1u);
    EXPECT_EQ(infoTips[0].item, kUp);
    // A non-empty info tip ends the search, so tipText is never asked for although it is set.
    EXPECT_TRUE(log.withCode(TTN_GETDISPINFO).empty()) << "the info tip answered";
    EXPECT_EQ(toolTipText(tip, tb, kUp), "Up one level, from the info tip");

    // Left empty, the tooltip's own question follows it.
    infoTipText.clear();
    // Starts the log afresh so that the order checked below belongs to the second button alone.
    log.notices.clear();
    POINT back = centerOf(itemRect(tb, 0));
    SendMessage(tb, WM_MOUSEMOVE, 0, pt(back.x, back.y));
    ASSERT_TRUE(pumpUntil([this] { return !log.withCode(TTN_GETDISPINFO).empty(); }));
    EXPECT_EQ(log.codesAmong({TBN_GETINFOTIP, TTN_GETDISPINFO}), (std::vector<UINT>{TBN_GETINFOTIP, TTN_GETDISPINFO}));
}

// --- Custom draw ---

TEST_F(ToolbarTest, CustomDrawLetsTheOwnerColourOrDrawEachButton)
{
    HWND tb = browserBar(CCS_NORESIZE | CCS_NODIVIDER | TBSTYLE_FLAT);
    SendMessage(tb, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Up\0"));
    setButtonText(tb, kUp, "Up");
    HBRUSH green = CreateSolidBrush(RGB(0, 200, 0));
    // Each answer decides what comes next. The first one asks for a notice per button and one at
    // the end. For Back the owner paints and skips the toolbar's drawing, for Up it changes the
    // text colour and asks for a notice after the item, and Forward is drawn as usual.
    customDrawAnswer = [green](NMTBCUSTOMDRAW* cd) -> LRESULT {
        switch (cd->nmcd.dwDrawStage) {
        case CDDS_PREPAINT: return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        case CDDS_ITEMPREPAINT:
            if (cd->nmcd.dwItemSpec == DWORD_PTR(kBack)) {
                FillRect(cd->nmcd.hdc, &cd->nmcd.rc, green);
                return CDRF_SKIPDEFAULT;
            }
            if (cd->nmcd.dwItemSpec == DWORD_PTR(kUp)) {
                cd->clrText = RGB(255, 0, 0);
                return CDRF_NOTIFYPOSTPAINT;
            }
            return CDRF_DODEFAULT;
        default: return CDRF_DODEFAULT;
        }
    };
    SendMessage(tb, TB_ENABLEBUTTON, kForward, FALSE);
    // Leaves only the notices of the one paint that grab() runs before it returns.
    log.notices.clear();
    QImage image = win::hostWidget(tb)->grab().toImage();

    std::vector<std::pair<DWORD, int>> stages;
    // Only item stages have an item to name, so the whole-bar stages are recorded with 0. The
    // separator has no stage of its own in the expected list, and neither Back nor Forward has an
    // ITEMPOSTPAINT, since only Up asked for one.
    for (const Notice& n : log.withCode(NM_CUSTOMDRAW))
        stages.emplace_back(n.flags, n.flags & CDDS_ITEM ? n.item : 0);
    const std::vector<std::pair<DWORD, int>> expected{{CDDS_PREPAINT, 0},       {CDDS_ITEMPREPAINT, kBack},
                                                      {CDDS_ITEMPREPAINT, kForward}, {CDDS_ITEMPREPAINT, kUp},
                                                      {CDDS_ITEMPOSTPAINT, kUp},  {CDDS_POSTPAINT, 0}};
    EXPECT_EQ(stages, expected);

    // The skipped button is the owner's green; the Up label is red.
    const RECT back = itemRect(tb, 0);
    EXPECT_EQ(image.pixel(back.left + 3, back.top + 3), qRgb(0, 200, 0));
    const RECT up = itemRect(tb, 3);
    int red = 0;
    for (int y = up.top; y < up.bottom; ++y)
        for (int x = up.left; x < up.right; ++x) {
            QRgb p = image.pixel(x, y);
            // Adds 1 for each clearly red pixel. The wide limits also accept the softened edges of
            // the letters, and the check below needs only a few hits, so it doesn't depend on the
            // font.
            red += qRed(p) > 200 && qGreen(p) < 80 && qBlue(p) < 80;
        }
    EXPECT_GT(red, 3);

    // The item state tells the owner how the button stands.
    UINT forwardState = 0;
    // This answer replaces the one above, and the next paint reports through it. forwardState
    // starts at 0, so a Forward that was never announced would fail the check too.
    customDrawAnswer = [&forwardState](NMTBCUSTOMDRAW* cd) -> LRESULT {
        if (cd->nmcd.dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW;
        if (cd->nmcd.dwItemSpec == DWORD_PTR(kForward))
            forwardState = cd->nmcd.uItemState;
        return CDRF_DODEFAULT;
    };
    win::hostWidget(tb)->grab();
    EXPECT_TRUE(forwardState & CDIS_DISABLED);
    DeleteObject(green);
}

// --- Dump ---

TEST_F(ToolbarTest, DumpListsButtons)
{
    HWND tb = browserBar(CCS_NORESIZE);
    SendMessage(tb, TB_ADDSTRING, 0, reinterpret_cast<LPARAM>("Up\0"));
    setButtonText(tb, kBack, "Back");
    SendMessage(tb, TB_CHECKBUTTON, kUp, MAKELPARAM(TRUE, 0));
    SendMessage(tb, TB_ENABLEBUTTON, kForward, MAKELPARAM(FALSE, 0));
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(win::dumpWindowTree()));
    QJsonObject toolbar;
    // The toolbar is a child of a top-level window, so one level below the dumped windows is
    // searched. If none is found, toolbar stays empty, the button list has size 0 and the ASSERT
    // stops before any element is read.
    for (const QJsonValue& w : doc.object()["windows"].toArray())
        for (const QJsonValue& c : w.toObject()["children"].toArray())
            if (c.toObject()["class"].toString() == TOOLBARCLASSNAME)
                toolbar = c.toObject();
    QJsonArray buttons = toolbar["contents"].toObject()["buttons"].toArray();
    // The separator is listed as a button of its own, so positions in the dump are the toolbar's
    // button indexes.
    ASSERT_EQ(buttons.size(), 4);
    EXPECT_EQ(buttons[0].toObject()["id"].toInt(), kBack);
    EXPECT_EQ(buttons[0].toObject()["text"].toString(), "Back");
    EXPECT_FALSE(buttons[1].toObject()["enabled"].toBool());
    EXPECT_TRUE(buttons[2].toObject()["separator"].toBool());
    EXPECT_TRUE(buttons[3].toObject()["checked"].toBool());
    RECT up = itemRect(tb, 3);
    // The dump gives left, top, right and bottom, the same client coordinates as TB_GETITEMRECT,
    // and not a width and height.
    EXPECT_EQ(buttons[3].toObject()["rect"].toArray(), (QJsonArray{int(up.left), int(up.top), int(up.right), int(up.bottom)}));
}

}  // namespace

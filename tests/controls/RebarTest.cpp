// The rebar control through its messages, mouse messages and pictures: the
// browser's three bands on rows of their own, children adopted and placed,
// the bar's height and its notification, refused bands, band info round
// trips, showing, hiding and deleting bands, width changes, dragging and
// toggling bands with the mouse, hit testing, fonts, colours and labels on
// screen, relayed commands, the dump and bars standing on their side.
#include "controls/CommCtrl.h"
#include "support/MessageRecorder.h"
#include "win/GdiObjects.h"
#include "win/Win32.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::MessageRecorder;

// This is the child window id, handed to CreateWindowEx through its menu argument, which is where
// Win32 takes the id of a child window.
constexpr int kRebarId = 59392;
// Many expected numbers below rest on these bits. WS_BORDER makes the window two pixels larger
// than its client area each way, RBS_BANDBORDERS puts two pixels between rows, and RBS_VARHEIGHT
// lets each row keep a height of its own. Changing the style here shifts the sums in the tests.
constexpr DWORD kBrowserStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_BORDER | RBS_TOOLTIPS
    | RBS_VARHEIGHT | RBS_BANDBORDERS;

// Packs a client position as mouse messages carry it, x in the low word and y in the high word.
// The casts cut each value to 16 bits.
LPARAM pt(int x, int y) { return MAKELPARAM(WORD(x), WORD(y)); }

// Turns a rectangle into text so that one EXPECT_EQ compares all four edges and a failure prints
// both rectangles in full.
std::string show(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + "}";
}

// A band description for RB_INSERTBAND, as the library fills one.
REBARBANDINFO bandInfo(HWND child, UINT minWidth, UINT minHeight, UINT width, const char* label, bool newRow,
                       UINT id = 0)
{
    REBARBANDINFO info{};
    info.cbSize = sizeof info;
    // RBBIM_CHILD is set even when the child is null, so a test that wants a band without a child
    // has to clear that bit itself. The text bit depends on the label, so a null label leaves the
    // band without text instead of passing a null string.
    info.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_ID | (label ? RBBIM_TEXT : 0);
    info.fStyle = newRow ? RBBS_BREAK : 0;
    info.hwndChild = child;
    info.cxMinChild = minWidth;
    info.cyMinChild = minHeight;
    // This is the width the band asks for, not its minimum. Zero is common in these tests and
    // leaves the band to its minimum or to whatever stretching gives it.
    info.cx = width;
    // The field is a writable pointer because the same structure also receives text in
    // RB_GETBANDINFO, hence the cast for a constant label.
    info.lpText = const_cast<LPSTR>(label);
    info.wID = id;
    return info;
}

// The rectangle of a window in its parent's client coordinates.
RECT rectInParent(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    // A null source window means screen coordinates. The count of 2 makes the call treat the RECT
    // as two points, top left and bottom right, and move both.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// A failure is recorded with EXPECT_TRUE and not ASSERT_TRUE, because googletest's fatal
// assertions need a function returning void. The test therefore goes on with whatever rectangle it
// has, which starts as all zeros.
RECT bandRect(HWND rebar, int index)
{
    RECT r{};
    EXPECT_TRUE(SendMessage(rebar, RB_GETRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)));
    return r;
}

// A list of one cx x cy image in a single colour (0xAARRGGBB), set as the
// bar's image list; false when the bar refused it.
bool setSolidBarImage(HWND rebar, int cx, int cy, DWORD argb, HIMAGELIST& images)
{
    // One DWORD per pixel matches the 32 bits per pixel given to CreateBitmap, so the rows need no
    // padding.
    std::vector<DWORD> bits(std::size_t(cx * cy), argb);
    HBITMAP strip = CreateBitmap(cx, cy, 1, 32, bits.data());
    // The list is handed out through the reference even if the bar refuses it. The caller owns it
    // and must destroy it, which the tests do after destroying the bar.
    images = ImageList_Create(cx, cy, ILC_COLOR24, 1, 1);
    ImageList_Add(images, strip, nullptr);
    // ImageList_Add copies the pixels into the list, so the strip can be deleted straight away.
    DeleteObject(strip);
    REBARINFO bar{};
    bar.cbSize = sizeof bar;
    bar.fMask = RBIM_IMAGELIST;
    bar.himl = images;
    return SendMessage(rebar, RB_SETBARINFO, 0, reinterpret_cast<LPARAM>(&bar)) != 0;
}

// The gripper of a band with a gripper: a few pixels in from its left edge.
POINT gripperOf(HWND rebar, int index)
{
    RECT r = bandRect(rebar, index);
    // Four pixels in lies within the gripper, which follows a two-pixel edge and is five pixels
    // wide. This holds for horizontal bars only; the tests of vertical bars measure from the
    // band's top instead.
    return POINT{r.left + 4, (r.top + r.bottom) / 2};
}

// The parent window belongs to the recorder, and the handler set in SetUp logs every notification
// that reaches it. The log is never cleared by the fixture during a test, so a test that counts
// notifications either clears codes after its setup or compares with a count taken before.
class RebarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        // The handler captures the fixture and reads its fields on each call, so a test can change
        // refuseDrag at any time and the next notification sees the new value.
        recorder.setHandler([this](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            // While the parent is being created its field is still null, so notifications at that
            // stage do not match and are left alone.
            if (message != WM_NOTIFY || hwnd != parent)
                return false;
            auto* hdr = reinterpret_cast<NMHDR*>(lParam);
            codes.push_back(hdr->code);
            // Both heights are sampled inside the notification, while the sender is still waiting
            // for its answer. That is what shows whether the bar had already resized when it told
            // the parent; a look after the message returned could not tell the two orders apart.
            if (hdr->code == RBN_HEIGHTCHANGE) {
                RECT r{};
                GetWindowRect(hdr->hwndFrom, &r);
                heightsSeen.push_back(int(SendMessage(hdr->hwndFrom, RB_GETBARHEIGHT, 0, 0)));
                windowHeightsSeen.push_back(r.bottom - r.top);
            }
            // A nonzero answer to RBN_BEGINDRAG refuses the drag. The other codes get 0, so
            // refuseDrag cannot disturb them.
            result = hdr->code == RBN_BEGINDRAG ? refuseDrag : 0;
            return true;
        });
        parent = recorder.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 640, 400);
        ASSERT_NE(parent, nullptr);
    }

    void TearDown() override
    {
        // TearDown also runs when the assertion in SetUp failed, and then there is no window to
        // destroy. Destroying the parent takes its child windows with it, including bars a test
        // left behind.
        if (IsWindow(parent))
            DestroyWindow(parent);
        // Qt carries out deleteLater only when its deferred delete events are delivered. Sending
        // them here keeps widgets of one test from living on into the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The bar starts with no size at all. It takes its place and size from the parent and its
    // bands, unless a style such as CCS_NOPARENTALIGN or CCS_NORESIZE holds that back, in which
    // case the test sizes it with SetWindowPos.
    HWND createRebar(DWORD style = kBrowserStyle)
    {
        HWND rb = CreateWindowEx(0, REBARCLASSNAME, nullptr, style, 0, 0, 0, 0, parent,
                                 reinterpret_cast<HMENU>(UINT_PTR(kRebarId)), nullptr, nullptr);
        EXPECT_NE(rb, nullptr);
        return rb;
    }

    // A child made by the caller outside the rebar, as the library makes the
    // menu bar, the toolbar and the address box.
    HWND createChild(int id)
    {
        // The child begins under the test's parent at 10 x 10 pixels. Neither the parent nor the
        // size survives insertion, so a test that finds another height knows that the band set it.
        return recorder.create(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, UINT_PTR(id));
    }

    // The description is taken by value so that its address can go into the message even when the
    // caller passes a temporary. Position -1 appends the band. The child handle is returned to let
    // callers create and insert in one expression and still keep the window.
    HWND insert(HWND rebar, REBARBANDINFO info, int position = -1)
    {
        EXPECT_TRUE(SendMessage(rebar, RB_INSERTBAND, WPARAM(position), reinterpret_cast<LPARAM>(&info)));
        return info.hwndChild;
    }

    // The three bands of the browser: the menu bar, the toolbar and the
    // address box, each starting a row.
    void browserBands(HWND rebar)
    {
        // The minimum heights 22, 36 and 24 are the base of most height sums in the tests. The
        // menu band needs no break because the first band starts a row anyway, and the widths
        // asked for, 2047 and 32767, are far more than the parent has.
        menu = insert(rebar, bandInfo(createChild(1), 300, 22, 2047, nullptr, false, 1));
        tools = insert(rebar, bandInfo(createChild(2), 420, 36, 32767, nullptr, true, 2));
        address = insert(rebar, bandInfo(createChild(3), 150, 24, 0, "Address", true, 3));
    }

    // Counts since the start of the test or since codes was last cleared, whichever is later.
    int count(UINT code) const { return int(std::count(codes.begin(), codes.end(), code)); }

    MessageRecorder recorder;
    HWND parent = nullptr;
    HWND menu = nullptr;
    HWND tools = nullptr;
    HWND address = nullptr;
    // The codes stay in the order of arrival, which the drag test relies on to check the sequence
    // and not just the numbers.
    std::vector<UINT> codes;
    // Grows together with windowHeightsSeen, one entry in each per RBN_HEIGHTCHANGE, so the two
    // last entries belong to the same notification.
    std::vector<int> heightsSeen;
    std::vector<int> windowHeightsSeen;
    // The answer the parent gives to RBN_BEGINDRAG; zero lets the drag go ahead.
    LRESULT refuseDrag = 0;
};

// --- The browser's bands ---

TEST_F(RebarTest, ThreeBrokenBandsStackInInsertionOrder)
{
    HWND rb = createRebar();
    browserBands(rb);
    EXPECT_EQ(SendMessage(rb, RB_GETBANDCOUNT, 0, 0), 3);
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 3);

    // Each child is the rebar's now, in its own row from the top, at its
    // minimum height and at least its minimum width.
    const HWND children[] = {menu, tools, address};
    const int heights[] = {22, 36, 24};
    const int widths[] = {300, 420, 150};
    // Starting at -1 lets the first band, at top 0, pass the strict comparison below. For later
    // bands the strict comparison also demands a gap, which the etched borders provide: the rows
    // run 0 to 22, 24 to 60 and 62 to 86.
    int previousBottom = -1;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GetParent(children[i]), rb);
        EXPECT_TRUE(IsWindowVisible(children[i]));
        RECT band = bandRect(rb, i);
        RECT child = rectInParent(children[i]);
        EXPECT_GT(band.top, previousBottom);
        EXPECT_EQ(child.bottom - child.top, heights[i]);
        EXPECT_GE(child.right - child.left, widths[i]);
        EXPECT_GE(child.top, band.top);
        EXPECT_LE(child.bottom, band.bottom);
        // RB_GETROWHEIGHT takes a band index. Here band and row numbers coincide because each band
        // has a row to itself.
        EXPECT_EQ(SendMessage(rb, RB_GETROWHEIGHT, WPARAM(i), 0), band.bottom - band.top);
        previousBottom = band.bottom;
    }
    // The label stands before the address box, so the box starts further right.
    EXPECT_GT(rectInParent(address).left, rectInParent(menu).left + 20);

    // The bar's height is the three rows and the two etched borders between
    // them; the window adds its one-pixel border on each side and spans the
    // parent's top.
    const int bar = int(SendMessage(rb, RB_GETBARHEIGHT, 0, 0));
    EXPECT_EQ(bar, 22 + 36 + 24 + 2 * 2);
    RECT client{};
    GetClientRect(rb, &client);
    EXPECT_EQ(client.bottom, bar);
    RECT parentClient{};
    GetClientRect(parent, &parentClient);
    // In numbers, 22 + 36 + 24 is 82, the two borders make it 86, and the window's own border
    // makes 88.
    EXPECT_EQ(show(rectInParent(rb)), show(RECT{0, 0, parentClient.right, bar + 2}));
}

TEST_F(RebarTest, HeightChangesAreReportedAfterTheBarResized)
{
    HWND rb = createRebar();
    insert(rb, bandInfo(createChild(1), 100, 20, 0, nullptr, false));
    ASSERT_EQ(count(RBN_HEIGHTCHANGE), 1);
    EXPECT_EQ(heightsSeen.back(), 20);
    // The window is two pixels taller than the rows because of its one-pixel border at top and
    // bottom.
    EXPECT_EQ(windowHeightsSeen.back(), 22);

    // A band that grows makes the bar taller; the parent hears of it once
    // the window already has its new height.
    REBARBANDINFO grow{};
    grow.cbSize = sizeof grow;
    // Only the minimum size is named in the mask, so the band keeps its child, its style and the
    // width it asked for.
    grow.fMask = RBBIM_CHILDSIZE;
    grow.cxMinChild = 100;
    grow.cyMinChild = 30;
    ASSERT_TRUE(SendMessage(rb, RB_SETBANDINFO, 0, reinterpret_cast<LPARAM>(&grow)));
    ASSERT_EQ(count(RBN_HEIGHTCHANGE), 2);
    EXPECT_EQ(heightsSeen.back(), 30);
    EXPECT_EQ(windowHeightsSeen.back(), 32);

    // The same values again change nothing and tell nobody.
    ASSERT_TRUE(SendMessage(rb, RB_SETBANDINFO, 0, reinterpret_cast<LPARAM>(&grow)));
    EXPECT_EQ(count(RBN_HEIGHTCHANGE), 2);

    // A second band beside the first (no break, room enough) keeps the height.
    insert(rb, bandInfo(createChild(2), 100, 24, 0, nullptr, false));
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 1);
    // The new band needs 24 pixels and the row already has 30, so the row height is the larger of
    // the two and there is nothing to report.
    EXPECT_EQ(count(RBN_HEIGHTCHANGE), 2);
}

TEST_F(RebarTest, BadBandsAreRefused)
{
    HWND rb = createRebar();
    // The handle is made real and then destroyed, so the case tests a window that has gone and not
    // a made-up value.
    HWND gone = createChild(9);
    DestroyWindow(gone);
    struct Case {
        const char* name;
        REBARBANDINFO info;
        bool passNull;
    };
    REBARBANDINFO shortSize = bandInfo(createChild(1), 10, 10, 0, nullptr, false);
    // Everything else in this structure is valid, so the size field alone can cause the refusal.
    // Four bytes below the older layout is just under the smallest size accepted further down.
    shortSize.cbSize = REBARBANDINFO_V3_SIZE - 4;
    const Case cases[] = {
        {"no structure", {}, true},
        {"size too small", shortSize, false},
        {"destroyed child", bandInfo(gone, 10, 10, 0, nullptr, false), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case is constant and the message takes a writable pointer, so each round sends a
        // copy.
        REBARBANDINFO info = c.info;
        EXPECT_FALSE(SendMessage(rb, RB_INSERTBAND, WPARAM(-1), c.passNull ? 0 : reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(SendMessage(rb, RB_GETBANDCOUNT, 0, 0), 0);
    }
    EXPECT_FALSE(SendMessage(rb, RB_SETBANDINFO, 0, reinterpret_cast<LPARAM>(&shortSize)));

    // The older, shorter layout is accepted; the fields past it are not read.
    REBARBANDINFO older = bandInfo(createChild(2), 40, 18, 0, "Old", false, 7);
    older.cbSize = REBARBANDINFO_V3_SIZE;
    // The mask names lParam although the size given does not reach that far, so the bar has to go
    // by the size and not by the mask.
    older.fMask |= RBBIM_LPARAM;
    older.lParam = 1234;
    EXPECT_TRUE(SendMessage(rb, RB_INSERTBAND, WPARAM(-1), reinterpret_cast<LPARAM>(&older)));
    REBARBANDINFO back{};
    back.cbSize = sizeof back;
    back.fMask = RBBIM_LPARAM | RBBIM_ID;
    ASSERT_TRUE(SendMessage(rb, RB_GETBANDINFO, 0, reinterpret_cast<LPARAM>(&back)));
    EXPECT_EQ(back.wID, 7u);
    // In the older layout wID is the last field and lParam lies beyond it. The id 7 is therefore
    // taken over, while 1234 is ignored and the band's value stays 0.
    EXPECT_EQ(back.lParam, 0);
}

// --- Band info, showing, hiding, deleting ---

TEST_F(RebarTest, BandInfoRoundTripsAndLooksUp)
{
    HWND rb = createRebar();
    browserBands(rb);
    char text[32] = {};
    REBARBANDINFO info{};
    info.cbSize = sizeof info;
    info.fMask = RBBIM_TEXT | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_SIZE | RBBIM_STYLE | RBBIM_ID | RBBIM_HEADERSIZE;
    info.lpText = text;
    // The count includes the terminating zero, so five leaves room for four characters of the
    // label.
    info.cch = 5;
    ASSERT_TRUE(SendMessage(rb, RB_GETBANDINFO, 2, reinterpret_cast<LPARAM>(&info)));
    EXPECT_STREQ(text, "Addr");  // cut to the buffer
    EXPECT_EQ(info.hwndChild, address);
    EXPECT_EQ(info.cxMinChild, 150u);
    EXPECT_EQ(info.cyMinChild, 24u);
    // This is the width the band asked for, 0, and not the width it has on screen, where it fills
    // its row.
    EXPECT_EQ(info.cx, 0u);
    EXPECT_EQ(info.fStyle, RBBS_BREAK);
    EXPECT_EQ(info.wID, 3u);
    // The header size is the distance from the band's left edge to its child, covering the gripper
    // and the label, so it can be checked against the real windows.
    EXPECT_EQ(LONG(info.cxHeader), rectInParent(address).left - bandRect(rb, 2).left);
    EXPECT_FALSE(SendMessage(rb, RB_GETBANDINFO, 3, reinterpret_cast<LPARAM>(&info)));

    EXPECT_EQ(SendMessage(rb, RB_IDTOINDEX, 2, 0), 1);
    EXPECT_EQ(SendMessage(rb, RB_IDTOINDEX, 99, 0), -1);

    // RB_MOVEBAND reorders: the address band first, then the others.
    ASSERT_TRUE(SendMessage(rb, RB_MOVEBAND, 2, 0));
    // The ids now run 3, 1, 2. Looking bands up by id shows the move, since the indexes themselves
    // have changed owners.
    EXPECT_EQ(SendMessage(rb, RB_IDTOINDEX, 3, 0), 0);
    EXPECT_LT(rectInParent(address).top, rectInParent(menu).top);
    // Only indexes 0 to 2 exist, so a move to 5 is refused.
    EXPECT_FALSE(SendMessage(rb, RB_MOVEBAND, 0, 5));
}

TEST_F(RebarTest, ShowHideAndDeleteBands)
{
    HWND rb = createRebar();
    browserBands(rb);
    const int full = int(SendMessage(rb, RB_GETBARHEIGHT, 0, 0));

    // A hidden band hides its child and gives up its row.
    ASSERT_TRUE(SendMessage(rb, RB_SHOWBAND, 1, FALSE));
    EXPECT_FALSE(IsWindowVisible(tools));
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 2);
    // The hidden band takes its 36 pixels and one two-pixel border with it, so 86 becomes 48.
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), full - 36 - 2);
    EXPECT_EQ(rectInParent(address).top, 22 + 2);
    ASSERT_TRUE(SendMessage(rb, RB_SHOWBAND, 1, TRUE));
    EXPECT_TRUE(IsWindowVisible(tools));
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), full);

    // RBBS_HIDDEN through RB_SETBANDINFO works the same way.
    REBARBANDINFO hide{};
    hide.cbSize = sizeof hide;
    hide.fMask = RBBIM_STYLE;
    // RBBIM_STYLE replaces the band's style as a whole. RBBS_BREAK has to be repeated, or the band
    // would lose its row start as well as being hidden.
    hide.fStyle = RBBS_BREAK | RBBS_HIDDEN;
    ASSERT_TRUE(SendMessage(rb, RB_SETBANDINFO, 2, reinterpret_cast<LPARAM>(&hide)));
    EXPECT_FALSE(IsWindowVisible(address));
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 2);

    // Deleting a band leaves its child alive; the rows close up.
    ASSERT_TRUE(SendMessage(rb, RB_DELETEBAND, 0, 0));
    EXPECT_TRUE(IsWindow(menu));
    EXPECT_EQ(SendMessage(rb, RB_GETBANDCOUNT, 0, 0), 2);
    EXPECT_EQ(bandRect(rb, 0).top, 0);
    EXPECT_EQ(rectInParent(tools).top, 0);
    // The refused deletion must not notify either, which is why both counts below are still 1.
    EXPECT_FALSE(SendMessage(rb, RB_DELETEBAND, 5, 0));
    EXPECT_EQ(count(RBN_DELETINGBAND), 1);
    EXPECT_EQ(count(RBN_DELETEDBAND), 1);
}

TEST_F(RebarTest, ReplacedChildIsHiddenAndTheNewOneAdopted)
{
    HWND rb = createRebar();
    HWND first = insert(rb, bandInfo(createChild(1), 100, 20, 0, nullptr, false));
    HWND second = createChild(2);
    REBARBANDINFO info{};
    info.cbSize = sizeof info;
    // Only the child is replaced. The band keeps its minimum height of 20, which the new child,
    // created 10 pixels high, then receives.
    info.fMask = RBBIM_CHILD;
    info.hwndChild = second;
    ASSERT_TRUE(SendMessage(rb, RB_SETBANDINFO, 0, reinterpret_cast<LPARAM>(&info)));
    EXPECT_FALSE(IsWindowVisible(first));
    EXPECT_EQ(GetParent(second), rb);
    EXPECT_TRUE(IsWindowVisible(second));
    EXPECT_EQ(rectInParent(second).bottom - rectInParent(second).top, 20);
}

// --- Width, sizing styles ---

TEST_F(RebarTest, NarrowerWindowWrapsBandsIntoMoreRows)
{
    // Without CCS_NOPARENTALIGN the bar would stretch back to the parent's width, and the widths
    // set below would not hold.
    HWND rb = createRebar(kBrowserStyle | CCS_NOPARENTALIGN);
    insert(rb, bandInfo(createChild(1), 200, 20, 0, nullptr, false));
    HWND second = insert(rb, bandInfo(createChild(2), 200, 30, 0, nullptr, false));
    SetWindowPos(rb, nullptr, 0, 0, 600, 40, SWP_NOZORDER);
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 30);
    // The insertions have already reported height changes, so the test measures from here.
    const int notices = count(RBN_HEIGHTCHANGE);

    // Each band needs 10 pixels of header, 200 of child and 2 of margin, 212 in all. Two of them
    // take 424, which fits the 598 pixels inside a window 600 wide but not the 298 inside one 300
    // wide, so the second band wraps.
    SetWindowPos(rb, nullptr, 0, 0, 300, 40, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 2);
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 20 + 2 + 30);
    EXPECT_EQ(count(RBN_HEIGHTCHANGE), notices + 1);
    // CCS_NOPARENTALIGN keeps the width it was given and takes the new height.
    RECT r = rectInParent(rb);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 52 + 2);
    // The second band's child moved to the second row, across the width.
    RECT child = rectInParent(second);
    EXPECT_EQ(child.top, 22);
    // The right edge loses two pixels to the window's left and right borders and two to the band's
    // margin: 300 becomes 296.
    EXPECT_EQ(child.right, 300 - 2 - 2);

    // RB_SIZETORECT takes the rectangle's width: one row again.
    RECT wide{0, 0, 600, 30};
    EXPECT_TRUE(SendMessage(rb, RB_SIZETORECT, 0, reinterpret_cast<LPARAM>(&wide)));
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 1);
    // The same rectangle a second time changes nothing, and the message answers FALSE to say so.
    EXPECT_FALSE(SendMessage(rb, RB_SIZETORECT, 0, reinterpret_cast<LPARAM>(&wide)));
}

TEST_F(RebarTest, NoResizeKeepsTheWindowAndStillReports)
{
    // With CCS_NORESIZE the window keeps the rectangle given to it, here 400 x 100 at 5,7, so its
    // right and bottom edges stay at 405 and 107.
    HWND rb = createRebar(kBrowserStyle | CCS_NORESIZE);
    SetWindowPos(rb, nullptr, 5, 7, 400, 100, SWP_NOZORDER);
    insert(rb, bandInfo(createChild(1), 100, 20, 0, nullptr, false));
    EXPECT_EQ(show(rectInParent(rb)), show(RECT{5, 7, 405, 107}));
    // The report follows the height of the rows, which went from 0 to 20, and not the size of the
    // window, which did not change.
    EXPECT_EQ(count(RBN_HEIGHTCHANGE), 1);
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 20);
}

TEST_F(RebarTest, AutoSizeStyleReportsSizeChanges)
{
    HWND rb = createRebar(kBrowserStyle | CCS_NOPARENTALIGN | RBS_AUTOSIZE);
    insert(rb, bandInfo(createChild(1), 200, 20, 0, nullptr, false));
    insert(rb, bandInfo(createChild(2), 200, 20, 0, nullptr, false));
    SetWindowPos(rb, nullptr, 0, 0, 600, 22, SWP_NOZORDER);
    const int before = count(RBN_AUTOSIZE);
    // Narrowing from 600 to 300 pushes the second band onto a row of its own, which forces a new
    // layout. The test asks only for more notifications than before, not for an exact number.
    SetWindowPos(rb, nullptr, 0, 0, 300, 22, SWP_NOZORDER | SWP_NOMOVE);
    EXPECT_GT(count(RBN_AUTOSIZE), before);
}

// --- The mouse ---

TEST_F(RebarTest, DraggingAGripperCarriesTheBandToAnotherRow)
{
    HWND rb = createRebar();
    insert(rb, bandInfo(createChild(1), 100, 20, 0, nullptr, false, 1));
    insert(rb, bandInfo(createChild(2), 100, 20, 0, nullptr, true, 2));
    ASSERT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 2);
    // The insertions above have already sent notifications; clearing them lets the counts below
    // speak of the drag alone.
    codes.clear();

    // Up onto the first row, right of the first band's middle.
    POINT grip = gripperOf(rb, 1);
    SendMessage(rb, WM_LBUTTONDOWN, MK_LBUTTON, pt(grip.x, grip.y));
    EXPECT_EQ(GetCapture(), rb);
    // A y of 5 lies in the first row, which runs from 0 to 20. Pressing the button took the
    // capture, so the bar follows the mouse until the button is released.
    SendMessage(rb, WM_MOUSEMOVE, MK_LBUTTON, pt(400, 5));
    SendMessage(rb, WM_LBUTTONUP, 0, pt(400, 5));
    EXPECT_NE(GetCapture(), rb);

    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(rb, RB_IDTOINDEX, 2, 0), 1);
    EXPECT_EQ(bandRect(rb, 1).top, 0);
    EXPECT_GT(bandRect(rb, 1).left, bandRect(rb, 0).left);
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 20);
    std::vector<UINT> order;
    // Other notifications, such as the height change, arrive among these three, so they are
    // filtered out before the order is compared.
    for (UINT code : codes)
        if (code == RBN_BEGINDRAG || code == RBN_ENDDRAG || code == RBN_LAYOUTCHANGED)
            order.push_back(code);
    EXPECT_EQ(order, (std::vector<UINT>{RBN_BEGINDRAG, RBN_ENDDRAG, RBN_LAYOUTCHANGED}));
    // Two rows of 20 with a border between them, 42 pixels, become one row of 20. That is a single
    // change, reported once.
    EXPECT_EQ(count(RBN_HEIGHTCHANGE), 1);

    // And down again below the last row: a row of its own once more.
    grip = gripperOf(rb, 1);
    SendMessage(rb, WM_LBUTTONDOWN, MK_LBUTTON, pt(grip.x, grip.y));
    // The bar has one row of 20 pixels by now, so a y of 40 is below it. The new row starts at 22,
    // after the two-pixel border.
    SendMessage(rb, WM_MOUSEMOVE, MK_LBUTTON, pt(grip.x, 40));
    SendMessage(rb, WM_LBUTTONUP, 0, pt(grip.x, 40));
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 2);
    EXPECT_EQ(bandRect(rb, 1).top, 22);
}

TEST_F(RebarTest, DragMessagesMoveBandsWithoutNotifying)
{
    HWND rb = createRebar();
    insert(rb, bandInfo(createChild(1), 100, 20, 0, nullptr, false, 1));
    insert(rb, bandInfo(createChild(2), 100, 20, 0, nullptr, true, 2));
    codes.clear();
    POINT grip = gripperOf(rb, 1);
    // The message names the band by index and carries the starting point in client coordinates, so
    // no mouse message and no press on the gripper is needed. The gripper position still matters,
    // because the move is measured from it.
    SendMessage(rb, RB_BEGINDRAG, 1, LPARAM(MAKELONG(grip.x, grip.y)));
    SendMessage(rb, RB_DRAGMOVE, 0, LPARAM(MAKELONG(400, 5)));
    SendMessage(rb, RB_ENDDRAG, 0, 0);
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 1);
    EXPECT_EQ(count(RBN_BEGINDRAG) + count(RBN_ENDDRAG) + count(RBN_LAYOUTCHANGED), 0);
    // After RB_ENDDRAG a move does nothing.
    SendMessage(rb, RB_DRAGMOVE, 0, LPARAM(MAKELONG(grip.x, 40)));
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 1);
}

TEST_F(RebarTest, DragsThatMustNotMoveBands)
{
    struct Case {
        const char* name;
        DWORD style;
        LRESULT refuse;
    };
    const Case cases[] = {
        {"fixed order", kBrowserStyle | RBS_FIXEDORDER, 0},
        {"parent refuses the drag", kBrowserStyle, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The handler reads this field when the drag begins. It is 0 in the first case, so there
        // the style alone must stop the band from moving.
        refuseDrag = c.refuse;
        HWND rb = createRebar(c.style);
        insert(rb, bandInfo(createChild(1), 100, 20, 0, nullptr, false, 1));
        insert(rb, bandInfo(createChild(2), 100, 20, 0, nullptr, true, 2));
        POINT grip = gripperOf(rb, 1);
        SendMessage(rb, WM_LBUTTONDOWN, MK_LBUTTON, pt(grip.x, grip.y));
        SendMessage(rb, WM_MOUSEMOVE, MK_LBUTTON, pt(400, 5));
        SendMessage(rb, WM_LBUTTONUP, 0, pt(400, 5));
        EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 2);
        EXPECT_EQ(SendMessage(rb, RB_IDTOINDEX, 2, 0), 1);
        EXPECT_NE(GetCapture(), rb);
        // Each case builds its own bar under the shared parent, so the old one has to go before
        // the next is created.
        DestroyWindow(rb);
    }
}

TEST_F(RebarTest, DraggingWithinARowMovesTheBandsLeftEdge)
{
    HWND rb = createRebar();
    insert(rb, bandInfo(createChild(1), 100, 20, 0, nullptr, false));
    insert(rb, bandInfo(createChild(2), 100, 20, 200, nullptr, false));
    // The first band sits at its minimum, the second (the last) stretches.
    RECT first = bandRect(rb, 0);
    RECT second = bandRect(rb, 1);
    ASSERT_EQ(first.top, second.top);
    POINT grip = gripperOf(rb, 1);
    SendMessage(rb, WM_LBUTTONDOWN, MK_LBUTTON, pt(grip.x, grip.y));
    SendMessage(rb, WM_MOUSEMOVE, MK_LBUTTON, pt(grip.x + 60, grip.y));
    SendMessage(rb, WM_LBUTTONUP, 0, pt(grip.x + 60, grip.y));
    EXPECT_EQ(bandRect(rb, 1).left, second.left + 60);
    EXPECT_EQ(bandRect(rb, 0).right, first.right + 60);
    // Only the edge shared by the two bands moves. The far end of the row stays, so the second
    // band loses the 60 pixels the first one gains.
    EXPECT_EQ(bandRect(rb, 1).right, second.right);

    // Never past the first band's minimum.
    grip = gripperOf(rb, 1);
    SendMessage(rb, WM_LBUTTONDOWN, MK_LBUTTON, pt(grip.x, grip.y));
    SendMessage(rb, WM_MOUSEMOVE, MK_LBUTTON, pt(0, grip.y));
    SendMessage(rb, WM_LBUTTONUP, 0, pt(0, grip.y));
    // The smallest width is 10 pixels of header, 100 of child and 2 of border. Dragging to x = 0
    // would ask for less, so the edge stops at 112.
    EXPECT_EQ(bandRect(rb, 0).right - bandRect(rb, 0).left, 10 + 100 + 2);
}

TEST_F(RebarTest, ClickOnAGripperTogglesTheBand)
{
    // Both ways of toggling run through the same checks. With RBS_DBLCLKTOGGLE a single click must
    // do nothing, and without it a single click is enough.
    for (DWORD toggle : {DWORD(0), RBS_DBLCLKTOGGLE}) {
        SCOPED_TRACE(toggle ? "double click" : "single click");
        HWND rb = createRebar(kBrowserStyle | toggle);
        insert(rb, bandInfo(createChild(1), 100, 20, 0, nullptr, false));
        insert(rb, bandInfo(createChild(2), 100, 20, 0, nullptr, false));
        const LONG minimum = 10 + 100 + 2;
        RECT client{};
        GetClientRect(rb, &client);
        // The last band of a row stretches to the end, so it starts wider than its minimum and has
        // something to give up.
        const LONG wide = bandRect(rb, 1).right - bandRect(rb, 1).left;
        ASSERT_GT(wide, minimum);

        // The gripper is looked up again on each click, because every toggle moves the band and
        // the old position would miss it.
        auto click = [&] {
            POINT grip = gripperOf(rb, 1);
            SendMessage(rb, WM_LBUTTONDOWN, MK_LBUTTON, pt(grip.x, grip.y));
            SendMessage(rb, WM_LBUTTONUP, 0, pt(grip.x, grip.y));
        };
        // Windows sends a double click as press, release, double-click message and release. The
        // helper repeats that whole sequence, so the leading single click has to be harmless.
        auto doubleClick = [&] {
            click();
            POINT grip = gripperOf(rb, 1);
            SendMessage(rb, WM_LBUTTONDBLCLK, MK_LBUTTON, pt(grip.x, grip.y));
            SendMessage(rb, WM_LBUTTONUP, 0, pt(grip.x, grip.y));
        };
        if (toggle) {
            click();
            EXPECT_EQ(bandRect(rb, 1).right - bandRect(rb, 1).left, wide);
            doubleClick();
        } else {
            click();
        }
        // Minimized: the first band takes the room.
        EXPECT_EQ(bandRect(rb, 1).right - bandRect(rb, 1).left, minimum);
        // The first band gets the whole width less the two-pixel border and the other band's 112.
        // In a client area 600 wide that would be 486.
        EXPECT_EQ(bandRect(rb, 0).right - bandRect(rb, 0).left, client.right - 2 - minimum);
        // Again: maximized, the first band back at its minimum.
        toggle ? doubleClick() : click();
        EXPECT_EQ(bandRect(rb, 0).right - bandRect(rb, 0).left, minimum);
        DestroyWindow(rb);
    }
}

TEST_F(RebarTest, HitTestNamesTheBandPart)
{
    HWND rb = createRebar();
    browserBands(rb);
    RECT band = bandRect(rb, 2);
    RECT child = rectInParent(address);
    const int middle = (band.top + band.bottom) / 2;
    struct Case {
        POINT pt;
        int band;
        UINT flags;
    };
    // The points walk along a band: the gripper near its left edge, the label and its gap just
    // left of the child, and the two-pixel margin right of the child, which counts as client. The
    // menu band has no label, so x = 12 is already past its 10-pixel header. The last point lies
    // below all rows.
    const Case cases[] = {
        {{band.left + 4, middle}, 2, RBHT_GRABBER},
        {{child.left - 3, middle}, 2, RBHT_CAPTION},
        {{child.right + 1, middle}, 2, RBHT_CLIENT},
        {{4, bandRect(rb, 0).top + 2}, 0, RBHT_GRABBER},
        {{12, bandRect(rb, 0).top + 2}, 0, RBHT_CLIENT},
        {{10, band.bottom + 5}, -1, RBHT_NOWHERE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pt.x) + "," + std::to_string(c.pt.y));
        RBHITTESTINFO hit{};
        hit.pt = c.pt;
        // The message answers with the band index and also stores it in the structure, so both are
        // checked, including -1 for no band.
        EXPECT_EQ(SendMessage(rb, RB_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)), c.band);
        EXPECT_EQ(hit.iBand, c.band);
        EXPECT_EQ(hit.flags, c.flags);
    }
}

// --- Font, colours, painting ---

TEST_F(RebarTest, FontDefaultsToTheDesktopFontAndSizesLabels)
{
    HWND rb = createRebar();
    browserBands(rb);
    HFONT font = reinterpret_cast<HFONT>(SendMessage(rb, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONT lf{};
    EXPECT_GT(GetObject(font, sizeof lf, &lf), 0);
    // Comparing handles works only if asking for the same font again yields the same handle.
    EXPECT_EQ(font, win::fontHandleFor(QApplication::font()));

    // A larger font widens the label and so moves the address box right.
    const LONG left = rectInParent(address).left;
    QFont big = QApplication::font();
    big.setPixelSize(30);
    HFONT large = win::fontHandleFor(big);
    // The new layout must follow from the message itself. The box's position is read right after
    // it, with no painting in between.
    SendMessage(rb, WM_SETFONT, reinterpret_cast<WPARAM>(large), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(rb, WM_GETFONT, 0, 0)), large);
    EXPECT_GT(rectInParent(address).left, left);
}

TEST_F(RebarTest, ColoursPaintTheBackgroundAndTheLabel)
{
    HWND rb = createRebar();
    browserBands(rb);
    // Colours never set answer CLR_NONE, as the classic control does.
    EXPECT_EQ(COLORREF(SendMessage(rb, RB_GETBKCOLOR, 0, 0)), CLR_NONE);
    EXPECT_EQ(COLORREF(SendMessage(rb, RB_GETTEXTCOLOR, 0, 0)), CLR_NONE);
    // The setters answer with the previous colour, which on first use is the same CLR_NONE the
    // getters gave.
    EXPECT_EQ(COLORREF(SendMessage(rb, RB_SETBKCOLOR, 0, RGB(0, 0, 160))), CLR_NONE);
    EXPECT_EQ(COLORREF(SendMessage(rb, RB_SETTEXTCOLOR, 0, RGB(250, 250, 0))), CLR_NONE);
    EXPECT_EQ(COLORREF(SendMessage(rb, RB_GETTEXTCOLOR, 0, 0)), RGB(250, 250, 0));

    // The picture covers the whole host widget including the window border, while band rectangles
    // are in client coordinates. The offsets computed below bring the two together.
    QImage image = win::hostWidget(rb)->grab().toImage();
    POINT origin{0, 0};
    ClientToScreen(rb, &origin);
    RECT window{};
    GetWindowRect(rb, &window);
    const int dx = origin.x - window.left;  // the client area inside the host
    const int dy = origin.y - window.top;
    // Smoothed text mixes the label colour with the background, so the check accepts a range
    // around yellow instead of the exact 250, 250, 0.
    auto yellowish = [](QRgb p) { return qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) < 100; };
    auto countYellow = [&](RECT r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                n += yellowish(image.pixel(x + dx, y + dy)) ? 1 : 0;
        return n;
    };

    // Between the gripper and the address box: the label in the text colour.
    RECT band = bandRect(rb, 2);
    RECT child = rectInParent(address);
    // A handful of pixels is enough to show that text was drawn, without tying the test to one
    // font's shapes.
    EXPECT_GT(countYellow(RECT{band.left + 10, band.top, child.left, band.bottom}), 5);
    // The menu band's header carries no label.
    RECT menuBand = bandRect(rb, 0);
    EXPECT_EQ(countYellow(RECT{menuBand.left + 10, menuBand.top, rectInParent(menu).left, menuBand.bottom}), 0);
    // The background: right of the label, left of the box; and under the
    // gripper's top inset.
    EXPECT_EQ(image.pixel(child.left - 2 + dx, band.top + 1 + dy), qRgb(0, 0, 160));
    EXPECT_EQ(image.pixel(menuBand.left + 1 + dx, menuBand.top + 1 + dy), qRgb(0, 0, 160));
}

TEST_F(RebarTest, BandColoursAndImagesAreDrawn)
{
    HWND rb = createRebar();
    browserBands(rb);
    const LONG before = rectInParent(address).left;

    // A 16 x 16 red image for the address band, from the bar's image list.
    HIMAGELIST images = nullptr;
    ASSERT_TRUE(setSolidBarImage(rb, 16, 16, 0xFFC80000u, images));
    REBARINFO back{};
    back.cbSize = sizeof back;
    back.fMask = RBIM_IMAGELIST;
    ASSERT_TRUE(SendMessage(rb, RB_GETBARINFO, 0, reinterpret_cast<LPARAM>(&back)));
    EXPECT_EQ(back.himl, images);

    REBARBANDINFO info{};
    info.cbSize = sizeof info;
    info.fMask = RBBIM_IMAGE;
    // Index 0 is the first and only image in the bar's list.
    info.iImage = 0;
    ASSERT_TRUE(SendMessage(rb, RB_SETBANDINFO, 2, reinterpret_cast<LPARAM>(&info)));
    // The image stands before the label: the box moves right by its width and gap.
    EXPECT_EQ(rectInParent(address).left, before + 16 + 3);

    // A band colour of its own fills that band only.
    info.fMask = RBBIM_COLORS;
    info.clrFore = CLR_DEFAULT;
    info.clrBack = RGB(0, 150, 0);
    ASSERT_TRUE(SendMessage(rb, RB_SETBANDINFO, 0, reinterpret_cast<LPARAM>(&info)));

    QImage image = win::hostWidget(rb)->grab().toImage();
    RECT band = bandRect(rb, 2);
    // The image starts right after the 10-pixel gripper header. Eight pixels further is its
    // middle, well away from the edges of the 16-pixel image.
    const int imageLeft = band.left + 10;
    const int middle = (band.top + band.bottom) / 2;
    EXPECT_EQ(image.pixel(imageLeft + 8 + 1, middle + 1), qRgb(200, 0, 0));  // +1: the window border
    RECT menuBand = bandRect(rb, 0);
    EXPECT_EQ(image.pixel(menuBand.left + 1 + 1, menuBand.top + 1 + 1), qRgb(0, 150, 0));
    // The address band has no colour of its own, so the same spot in its corner must not be green.
    EXPECT_NE(image.pixel(band.left + 1 + 1, band.top + 1 + 1), qRgb(0, 150, 0));

    // The borders of a band: its header on the left, its margin on the right.
    RECT borders{};
    SendMessage(rb, RB_GETBANDBORDERS, 2, reinterpret_cast<LPARAM>(&borders));
    EXPECT_EQ(borders.left, rectInParent(address).left - band.left);
    EXPECT_EQ(borders.right, 2);
    // The bar does not own the image list, so the bar goes first and the list it was drawing from
    // after it.
    DestroyWindow(rb);
    ImageList_Destroy(images);
}

TEST_F(RebarTest, StyleChangesLayOutAgain)
{
    HWND rb = createRebar();
    browserBands(rb);
    ASSERT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 22 + 36 + 24 + 4);
    // Without band borders the rows touch.
    SetWindowLong(rb, GWL_STYLE, LONG(kBrowserStyle & ~RBS_BANDBORDERS));
    // Both two-pixel borders disappear, so 86 becomes 82. The new style has to take effect on the
    // style change itself, since nothing else asks for a layout.
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 22 + 36 + 24);
    // Without RBS_VARHEIGHT every row is as tall as the tallest band.
    SetWindowLong(rb, GWL_STYLE, LONG(kBrowserStyle & ~(RBS_BANDBORDERS | RBS_VARHEIGHT)));
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 3 * 36);
    EXPECT_EQ(SendMessage(rb, RB_GETROWHEIGHT, 0, 0), 36);
    RECT client{};
    GetClientRect(rb, &client);
    // The window must follow the layout too, so the client area is measured and not only the
    // height the bar reports.
    EXPECT_EQ(client.bottom, 3 * 36);
}

// --- Relaying and the dump ---

TEST_F(RebarTest, ChildCommandsAndNotificationsReachTheParent)
{
    HWND rb = createRebar();
    browserBands(rb);
    // Forgets what creating and inserting the windows recorded, so that exactly one command can be
    // expected.
    recorder.clear();
    SendMessage(rb, WM_COMMAND, MAKEWPARAM(2, 0), reinterpret_cast<LPARAM>(tools));
    auto commands = recorder.of(WM_COMMAND);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].hwnd, parent);
    EXPECT_EQ(HWND(commands[0].lParam), tools);

    // RB_SETPARENT sends them elsewhere.
    HWND other = recorder.create(WS_OVERLAPPED, 0, 0, 10, 10);
    // RB_SETPARENT answers with the window that received the notifications before.
    EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(rb, RB_SETPARENT, reinterpret_cast<WPARAM>(other), 0)), parent);
    NMHDR nm{tools, 2, NM_CLICK};
    SendMessage(rb, WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&nm));
    EXPECT_EQ(recorder.count(WM_NOTIFY, other), 1);
    // This window stands apart from the fixture's parent, so TearDown would not remove it.
    DestroyWindow(other);
}

TEST_F(RebarTest, DumpListsBandsWithChildRowAndLabel)
{
    HWND rb = createRebar();
    browserBands(rb);
    SendMessage(rb, RB_SHOWBAND, 1, FALSE);
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(win::dumpWindowTree()));
    QJsonObject rebar;
    for (const QJsonValue& w : doc.object()["windows"].toArray())
        for (const QJsonValue& c : w.toObject()["children"].toArray())
            if (c.toObject()["class"].toString() == REBARCLASSNAME)
                rebar = c.toObject();
    QJsonArray bands = rebar["contents"].toObject()["bands"].toArray();
    ASSERT_EQ(bands.size(), 3);
    char handle[32];
    // The dump identifies windows by their handle in hexadecimal text, so the expected handle is
    // written the same way.
    std::snprintf(handle, sizeof handle, "0x%llx", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
    QJsonObject third = bands[2].toObject();
    EXPECT_EQ(third["child"].toString(), QString(handle));
    EXPECT_EQ(third["id"].toInt(), 3);
    // The hidden toolbar band takes up no row, so the address band is in row 1 although its index
    // is 2.
    EXPECT_EQ(third["row"].toInt(), 1);
    EXPECT_EQ(third["text"].toString(), "Address");
    RECT r = bandRect(rb, 2);
    EXPECT_EQ(third["rect"].toArray(), (QJsonArray{int(r.left), int(r.top), int(r.right), int(r.bottom)}));
    EXPECT_TRUE(bands[1].toObject()["hidden"].toBool());
    // A hidden band is still listed, with -1 in place of a row.
    EXPECT_EQ(bands[1].toObject()["row"].toInt(), -1);
    EXPECT_EQ(rebar["contents"].toObject()["barHeight"].toInt(), int(SendMessage(rb, RB_GETBARHEIGHT, 0, 0)));
}

// --- Read-back and layout as the classic control gives them ---

TEST_F(RebarTest, BandInfoReadsBackTheClassicDefaults)
{
    HWND rb = createRebar();
    REBARBANDINFO empty{};
    empty.cbSize = sizeof empty;
    // The mask is zero, so the bar gets a band without child, label, size or style, and what reads
    // back below are its own defaults.
    insert(rb, empty);

    REBARBANDINFO info{};
    info.cbSize = sizeof info;
    info.fMask = RBBIM_COLORS | RBBIM_HEADERSIZE | RBBIM_STYLE;
    // A value the bar must overwrite, so that reading 0 proves the field was filled in.
    info.cxHeader = 99;
    ASSERT_TRUE(SendMessage(rb, RB_GETBANDINFO, 0, reinterpret_cast<LPARAM>(&info)));
    // A band's unset colours read back as real colours, unlike the bar's own, which answer
    // CLR_NONE.
    EXPECT_EQ(info.clrFore, RGB(0, 0, 0));
    EXPECT_EQ(info.clrBack, GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(info.cxHeader, 0u) << "an empty band has no header";
    EXPECT_EQ(info.fStyle, 0u);

    // Setting the header size fixes it, and the style says so.
    info.fMask = RBBIM_HEADERSIZE;
    info.cxHeader = 30;
    ASSERT_TRUE(SendMessage(rb, RB_SETBANDINFO, 0, reinterpret_cast<LPARAM>(&info)));
    info.fMask = RBBIM_STYLE | RBBIM_HEADERSIZE;
    ASSERT_TRUE(SendMessage(rb, RB_GETBANDINFO, 0, reinterpret_cast<LPARAM>(&info)));
    // Nobody set this style bit. It comes from storing a header size, and from then on the header
    // is 30 whatever the band holds.
    EXPECT_EQ(info.fStyle, RBBS_FIXEDHEADERSIZE);
    EXPECT_EQ(info.cxHeader, 30u);
}

TEST_F(RebarTest, VariableHeightSizesAreKeptOnlyWithTheStyle)
{
    HWND rb = createRebar();
    REBARBANDINFO empty{};
    empty.cbSize = sizeof empty;
    insert(rb, empty);
    auto setChildSize = [&] {
        REBARBANDINFO info{};
        info.cbSize = sizeof info;
        info.fMask = RBBIM_CHILDSIZE;
        info.cxMinChild = 15;
        info.cyMinChild = 20;
        info.cyChild = 30;
        info.cyMaxChild = 40;
        info.cyIntegral = 10;
        ASSERT_TRUE(SendMessage(rb, RB_SETBANDINFO, 0, reinterpret_cast<LPARAM>(&info)));
    };
    auto readBack = [&] {
        REBARBANDINFO info{};
        info.cbSize = sizeof info;
        info.fMask = RBBIM_CHILDSIZE;
        // The marker value tells a field the bar left alone apart from one it set to zero.
        info.cyChild = info.cyMaxChild = info.cyIntegral = 0xdead;
        EXPECT_TRUE(SendMessage(rb, RB_GETBANDINFO, 0, reinterpret_cast<LPARAM>(&info)));
        EXPECT_EQ(info.cxMinChild, 15u);
        EXPECT_EQ(info.cyMinChild, 20u);
        return std::vector<UINT>{info.cyChild, info.cyMaxChild, info.cyIntegral};
    };
    setChildSize();
    EXPECT_EQ(readBack(), (std::vector<UINT>{0xdead, 0xdead, 0xdead})) << "left untouched without the style";

    REBARBANDINFO style{};
    style.cbSize = sizeof style;
    style.fMask = RBBIM_STYLE;
    style.fStyle = RBBS_VARIABLEHEIGHT;
    ASSERT_TRUE(SendMessage(rb, RB_SETBANDINFO, 0, reinterpret_cast<LPARAM>(&style)));
    EXPECT_EQ(readBack(), (std::vector<UINT>{20, 0x7fffffff, 0})) << "the sizes given before the style were not kept";
    // The call is the same as before, but now the band has the style and the three extra sizes are
    // kept.
    setChildSize();
    EXPECT_EQ(readBack(), (std::vector<UINT>{30, 40, 10}));
}

TEST_F(RebarTest, RequestedWidthReadsBackAndStaysSaneWhenMaximized)
{
    HWND rb = createRebar();
    insert(rb, bandInfo(createChild(1), 50, 20, 120, nullptr, false, 1));
    insert(rb, bandInfo(createChild(2), 50, 20, 100, nullptr, false, 2));
    // Reads the width stored for a band, which can differ from the width it has on screen.
    auto width = [&](int index) {
        REBARBANDINFO info{};
        info.cbSize = sizeof info;
        info.fMask = RBBIM_SIZE;
        EXPECT_TRUE(SendMessage(rb, RB_GETBANDINFO, WPARAM(index), reinterpret_cast<LPARAM>(&info)));
        return int(info.cx);
    };
    EXPECT_EQ(width(0), 120);
    EXPECT_EQ(width(1), 100) << "the requested width, though the last band stretches";
    EXPECT_GT(bandRect(rb, 1).right - bandRect(rb, 1).left, 100);

    SendMessage(rb, RB_MAXIMIZEBAND, 0, FALSE);
    const RECT first = bandRect(rb, 0);
    // After maximizing, the stored width is the width the band really got, not an oversized
    // request left over from the operation.
    EXPECT_EQ(width(0), first.right - first.left);
    EXPECT_LT(width(0), 32767);
    SendMessage(rb, RB_MINIMIZEBAND, 0, 0);
    EXPECT_LT(width(1), 32767);
}

TEST_F(RebarTest, BandHeightComesFromChildLabelAndImage)
{
    // Without band borders the row heights come from the band contents alone.
    HWND rb = createRebar(kBrowserStyle & ~RBS_BANDBORDERS);
    // A band without a child does not take its minimum child height.
    REBARBANDINFO info = bandInfo(nullptr, 40, 30, 100, nullptr, false);
    info.fMask &= ~RBBIM_CHILD;
    insert(rb, info);
    // The 30 given as minimum child height must not count when there is no child to apply it to.
    EXPECT_LT(SendMessage(rb, RB_GETROWHEIGHT, 0, 0), 30);

    // A band image taller than the child makes the band taller.
    HIMAGELIST images = nullptr;
    ASSERT_TRUE(setSolidBarImage(rb, 16, 28, 0xFF0000C8u, images));
    REBARBANDINFO second = bandInfo(createChild(2), 40, 12, 100, nullptr, true);
    second.fMask |= RBBIM_IMAGE;
    second.iImage = 0;
    insert(rb, second);
    // The child asks for only 12 pixels, so a row of at least 28 can come only from the image.
    EXPECT_GE(SendMessage(rb, RB_GETROWHEIGHT, 1, 0), 28);
    DestroyWindow(rb);
    ImageList_Destroy(images);
}

TEST_F(RebarTest, TopRebarHasADividerUnlessAskedNot)
{
    struct Case {
        DWORD style;
        int divider;
    };
    // None of these styles has WS_BORDER, so any difference between window and client height is
    // the divider alone.
    const Case cases[] = {
        {WS_CHILD | WS_VISIBLE | CCS_TOP, 2},
        {WS_CHILD | WS_VISIBLE | CCS_TOP | CCS_NODIVIDER, 0},
        {WS_CHILD | WS_VISIBLE | CCS_BOTTOM, 0},
    };
    for (const Case& c : cases) {
        HWND rb = createRebar(c.style);
        insert(rb, bandInfo(createChild(1), 40, 24, 100, nullptr, false));
        RECT window{};
        GetWindowRect(rb, &window);
        RECT client{};
        GetClientRect(rb, &client);
        EXPECT_EQ((window.bottom - window.top) - client.bottom, c.divider) << std::hex << c.style;
        EXPECT_EQ(client.bottom, SendMessage(rb, RB_GETBARHEIGHT, 0, 0)) << std::hex << c.style;
        DestroyWindow(rb);
    }
}

TEST_F(RebarTest, OwnerDrawMessagesOfBandChildrenReachTheParent)
{
    HWND rb = createRebar();
    browserBands(rb);
    recorder.clear();
    // The structures carry just a control id. The bar is expected to pass the messages on, not to
    // read the item.
    MEASUREITEMSTRUCT measure{};
    measure.CtlID = 3;
    SendMessage(rb, WM_MEASUREITEM, 3, reinterpret_cast<LPARAM>(&measure));
    DRAWITEMSTRUCT draw{};
    draw.CtlID = 3;
    SendMessage(rb, WM_DRAWITEM, 3, reinterpret_cast<LPARAM>(&draw));
    EXPECT_EQ(recorder.count(WM_MEASUREITEM, parent), 1);
    EXPECT_EQ(recorder.count(WM_DRAWITEM, parent), 1);
}

// --- Vertical bars ---

constexpr DWORD kVerticalStyle = WS_CHILD | WS_VISIBLE | CCS_VERT | CCS_NODIVIDER;

RECT clientRect(HWND hwnd)
{
    RECT r{};
    GetClientRect(hwnd, &r);
    return r;
}

// Collects the answer in a fresh structure, so results from an earlier point cannot leak into the
// next check.
RBHITTESTINFO hitAt(HWND rebar, POINT p)
{
    RBHITTESTINFO hit{};
    hit.pt = p;
    SendMessage(rebar, RB_HITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    return hit;
}

// Two bands down one column: 10 pixels of gripper header above each
// child, the first band as long as it asked, the second to the bottom.
TEST_F(RebarTest, VerticalBarStacksItsBandsDownTheParentsLeftEdge)
{
    HWND rb = createRebar(kVerticalStyle);
    HWND first = insert(rb, bandInfo(createChild(1), 50, 20, 80, nullptr, false));
    HWND second = insert(rb, bandInfo(createChild(2), 40, 30, 0, nullptr, false));
    const int length = int(clientRect(parent).bottom);
    EXPECT_EQ(show(rectInParent(rb)), show(RECT{0, 0, 30, length})) << "as wide as the thickest band";
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 30) << "the bar's width";
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(rb, RB_GETROWHEIGHT, 1, 0), 30);
    EXPECT_EQ(show(bandRect(rb, 0)), show(RECT{0, 0, 30, 80}));
    EXPECT_EQ(show(bandRect(rb, 1)), show(RECT{0, 80, 30, length}));
    // The children are placed turned: cyMinChild across the column, centred.
    EXPECT_EQ(show(rectInParent(first)), show(RECT{5, 10, 25, 78}));
    // The second child fills the 30-pixel column from side to side. It starts 10 below its band's
    // top at 80 and ends two pixels above the band's end. The first child is 20 wide, which leaves
    // 5 on either side.
    EXPECT_EQ(show(rectInParent(second)), show(RECT{0, 90, 30, length - 2}));
    RECT borders{};
    SendMessage(rb, RB_GETBANDBORDERS, 0, reinterpret_cast<LPARAM>(&borders));
    // The sides are the 10 spare pixels of the column shared equally, the top is the gripper
    // header and the bottom is the margin.
    EXPECT_EQ(show(borders), show(RECT{5, 10, 5, 2}));

    struct Case {
        POINT pt;
        int band;
        UINT flags;
    };
    // The second gripper is hit at y = 84, four pixels below the band's top at 80. An x of 40 is
    // outside the 30-pixel column.
    const Case cases[] = {
        {{15, 4}, 0, RBHT_GRABBER},   {{15, 40}, 0, RBHT_CLIENT}, {{15, 84}, 1, RBHT_GRABBER},
        {{15, 120}, 1, RBHT_CLIENT},  {{40, 20}, -1, RBHT_NOWHERE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pt.x) + "," + std::to_string(c.pt.y));
        RBHITTESTINFO hit = hitAt(rb, c.pt);
        EXPECT_EQ(hit.iBand, c.band);
        EXPECT_EQ(hit.flags, c.flags);
    }

    // The gripper's lines lie across the top of the band.
    QImage image = win::hostWidget(rb)->grab().toImage();
    // This point lies in the gap between the gripper and the child, so it gives the plain
    // background to compare the gripper lines with.
    const QRgb face = image.pixel(15, 9);
    int across = 0;
    for (int x = 3; x < 27; ++x)
        across += image.pixel(x, 2) != face || image.pixel(x, 3) != face;
    // Of the 24 columns sampled, at least 20 must differ from the background. A gripper drawn
    // upright, as on a horizontal bar, would cover far fewer.
    EXPECT_GE(across, 20);
}

// A label stays upright: the header grows by the label's height, the
// column is at least as wide as the label.
TEST_F(RebarTest, VerticalBandHeaderHoldsTheLabelAboveTheChild)
{
    // This horizontal bar serves as a ruler. It holds a label and nothing else, so its height is
    // the label's height, and the expected sizes below follow the current font instead of fixed
    // numbers.
    HWND flat = createRebar(WS_CHILD | WS_VISIBLE | CCS_NODIVIDER | CCS_NOPARENTALIGN);
    REBARBANDINFO labelOnly = bandInfo(nullptr, 0, 0, 0, "Address", false);
    labelOnly.fMask &= ~RBBIM_CHILD;
    insert(flat, labelOnly);
    const int labelHeight = int(SendMessage(flat, RB_GETBARHEIGHT, 0, 0));
    RECT flatBorders{};
    SendMessage(flat, RB_GETBANDBORDERS, 0, reinterpret_cast<LPARAM>(&flatBorders));
    const int labelWidth = flatBorders.left - 2 - 4;  // the edge, then the gap after the label
    ASSERT_GT(labelHeight, 5);
    // The label must be wider than it is tall, or the checks below could not tell its width from
    // its height.
    ASSERT_GT(labelWidth, labelHeight);

    HWND rb = createRebar(kVerticalStyle);
    insert(rb, bandInfo(createChild(1), 50, 20, 0, nullptr, false));
    insert(rb, bandInfo(createChild(2), 50, 20, 0, "Address", false));
    RECT borders{};
    SendMessage(rb, RB_GETBANDBORDERS, 1, reinterpret_cast<LPARAM>(&borders));
    EXPECT_EQ(borders.top, 2 + 5 + 3 + labelHeight + 4) << "edge, gripper, gap, label, gap";
    // The children need only 20 pixels across, so the label decides the width of the column.
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), labelWidth);
    // Twelve pixels down is just past the 10 pixels of edge, gripper and gap, at the start of the
    // label.
    EXPECT_EQ(hitAt(rb, POINT{3, bandRect(rb, 1).top + 12}).flags, UINT(RBHT_CAPTION));
}

// The style is added to a plain bar, and atRight tells which side of the parent the bar must then
// take.
struct VerticalPlacementCase {
    const char* name;
    DWORD style;
    bool atRight;
};

// googletest finds this overload by the argument's type and prints the case name in place of the
// raw bytes.
void PrintTo(const VerticalPlacementCase& c, std::ostream* os) { *os << c.name; }

class RebarVerticalPlacementTest : public RebarTest, public ::testing::WithParamInterface<VerticalPlacementCase> {};

// CCS_VERT given at creation or later: the bar moves to its edge at the
// bands' thickness; without CCS_VERT again it goes back across the top.
TEST_P(RebarVerticalPlacementTest, TakesItsEdgeAtCreationAndWhenTheStyleChanges)
{
    const VerticalPlacementCase& c = GetParam();
    const RECT area = clientRect(parent);
    // Two bands 24 pixels thick, the second with a break, make two columns, 48 pixels in all.
    const RECT wanted = c.atRight ? RECT{area.right - 48, 0, area.right, area.bottom} : RECT{0, 0, 48, area.bottom};
    // The second round creates the bar flat and turns it afterwards, which must end in the same
    // place as a bar created upright.
    for (bool later : {false, true}) {
        SCOPED_TRACE(later ? "style set later" : "style at creation");
        const DWORD plain = WS_CHILD | WS_VISIBLE | CCS_NODIVIDER;
        HWND rb = createRebar(later ? plain : plain | c.style);
        insert(rb, bandInfo(createChild(1), 40, 24, 0, nullptr, false));
        insert(rb, bandInfo(createChild(2), 40, 24, 0, nullptr, true));
        if (later) {
            EXPECT_EQ(show(rectInParent(rb)), show(RECT{0, 0, area.right, 48}));
            // Setting the style must turn the bar at once, with the bands already in it and no
            // size change to prompt a layout.
            SetWindowLong(rb, GWL_STYLE, LONG(plain | c.style));
        }
        EXPECT_EQ(show(rectInParent(rb)), show(wanted)) << "two columns wide";
        EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 48);
        EXPECT_EQ(show(bandRect(rb, 1)), show(RECT{24, 0, 48, area.bottom})) << "the second column";
        SetWindowLong(rb, GWL_STYLE, LONG(plain));
        EXPECT_EQ(show(rectInParent(rb)), show(RECT{0, 0, area.right, 48}));
        EXPECT_EQ(show(bandRect(rb, 1)), show(RECT{0, 24, area.right, 48}));
        DestroyWindow(rb);
    }
}

// CCS_LEFT and CCS_RIGHT contain the CCS_VERT bit. The names given here become part of the test
// names, so they have to be distinct and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(Edges, RebarVerticalPlacementTest,
                         ::testing::Values(VerticalPlacementCase{"vert", CCS_VERT, false},
                                           VerticalPlacementCase{"left", CCS_LEFT, false},
                                           VerticalPlacementCase{"right", CCS_RIGHT, true}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// Dragging runs along the columns: sideways into another column, down
// and up to move a band's top edge.
TEST_F(RebarTest, VerticalBandsAreDraggedAlongTheColumns)
{
    HWND rb = createRebar(kVerticalStyle);
    insert(rb, bandInfo(createChild(1), 60, 20, 0, nullptr, false, 1));
    insert(rb, bandInfo(createChild(2), 60, 20, 0, nullptr, true, 2));
    ASSERT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 2);
    codes.clear();

    // From the second column into the first, below its band's middle.
    RECT second = bandRect(rb, 1);
    // On an upright bar the gripper lies across the top of the band, so the point is centred
    // sideways and four pixels down, where gripperOf would aim at the left edge.
    POINT grip{(second.left + second.right) / 2, second.top + 4};
    SendMessage(rb, WM_LBUTTONDOWN, MK_LBUTTON, pt(grip.x, grip.y));
    // An x of 5 is inside the first column, which runs from 0 to 20.
    SendMessage(rb, WM_MOUSEMOVE, MK_LBUTTON, pt(5, 300));
    SendMessage(rb, WM_LBUTTONUP, 0, pt(5, 300));
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessage(rb, RB_GETBARHEIGHT, 0, 0), 20);
    const RECT first = bandRect(rb, 0);
    second = bandRect(rb, 1);
    EXPECT_EQ(second.left, 0);
    EXPECT_EQ(second.top, first.bottom);
    EXPECT_EQ(count(RBN_LAYOUTCHANGED), 1);

    // Down the column: the band's top edge follows, the band above grows.
    grip = POINT{10, second.top + 4};
    SendMessage(rb, WM_LBUTTONDOWN, MK_LBUTTON, pt(grip.x, grip.y));
    SendMessage(rb, WM_MOUSEMOVE, MK_LBUTTON, pt(grip.x, grip.y + 40));
    SendMessage(rb, WM_LBUTTONUP, 0, pt(grip.x, grip.y + 40));
    EXPECT_EQ(bandRect(rb, 1).top, second.top + 40);
    EXPECT_EQ(bandRect(rb, 0).bottom, first.bottom + 40);
    // The last band still ends at the bottom of the bar; the 40 pixels came out of its own length.
    EXPECT_EQ(bandRect(rb, 1).bottom, second.bottom);

    // The drag messages take client positions too.
    SendMessage(rb, RB_BEGINDRAG, 1, LPARAM(MAKELONG(10, bandRect(rb, 1).top + 4)));
    // The single column is 20 pixels wide, so an x of 40 is beyond it. The band then starts a new
    // column at 20, with no border in between because the style has no RBS_BANDBORDERS.
    SendMessage(rb, RB_DRAGMOVE, 0, LPARAM(MAKELONG(40, 10)));
    SendMessage(rb, RB_ENDDRAG, 0, 0);
    EXPECT_EQ(SendMessage(rb, RB_GETROWCOUNT, 0, 0), 2) << "right of the column: a column of its own";
    EXPECT_EQ(bandRect(rb, 1).left, 20);
}

}  // namespace

// The status bar control through its messages and pictures: parts and
// texts round trips, pane rectangles, the drawing types, simple mode,
// owner-drawn panes, the size grip, placement in the parent and the dump.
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

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

using testing_support::MessageRecorder;

constexpr int kStatusId = 59393;

// Copies the fields a test needs, because the DRAWITEMSTRUCT belongs to the sender and can be
// relied on only while the message is handled.
struct DrawRequest {
    UINT itemId;
    ULONG_PTR itemData;
    RECT rect;
    HWND from;
};

RECT windowRectInParent(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    // A null source window means screen coordinates. The rectangle is mapped as two points, its
    // top left and bottom right corners, hence the count of 2.
    MapWindowPoints(nullptr, GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

// RECT has no equality operator, so tests compare these strings. A failure then prints both
// rectangles in readable form, such as {0,2,100,18}.
std::string show(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + ","
        + std::to_string(r.bottom) + "}";
}

// Holds a resizable parent whose handler plays the program's part. A test calls createBar first,
// since setParts and partRect send to the stored bar, then reads what the handler gathered in
// draws, codes and clickedPane.
class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        // The parent passes its size on to the bar, as a classic program's
        // WM_SIZE handler does, and keeps what owner drawing asks for.
        recorder.setHandler([this](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
            // The parent may be sized before the bar exists or after it is gone, so the bar is
            // checked first. Returning false leaves the parent's own handling of the message in
            // place.
            if (message == WM_SIZE && hwnd == parent && IsWindow(bar)) {
                SendMessage(bar, WM_SIZE, 0, 0);
                return false;
            }
            if (message == WM_DRAWITEM) {
                auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
                draws.push_back(DrawRequest{dis->itemID, dis->itemData, dis->rcItem, dis->hwndItem});
                result = TRUE;
                return true;
            }
            if (message == WM_NOTIFY) {
                auto* hdr = reinterpret_cast<NMHDR*>(lParam);
                // Every notification code is kept in order, but the lParam is read as an NMMOUSE
                // only for NM_CLICK, where that larger structure is what arrives.
                codes.push_back(hdr->code);
                if (hdr->code == NM_CLICK)
                    clickedPane = int(LONG_PTR(reinterpret_cast<NMMOUSE*>(lParam)->dwItemSpec));
                result = 0;
                return true;
            }
            if (message == WM_SYSCOMMAND) {  // recorded; no real sizing in a test
                result = 0;
                return true;
            }
            return false;
        });
        // WS_OVERLAPPEDWINDOW includes the sizing border, without which the size grip test would
        // find no grip.
        parent = recorder.create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40, 40, 500, 300);
        ASSERT_NE(parent, nullptr);
    }

    void TearDown() override
    {
        // A test may already have destroyed the parent, or its creation may have failed, so the
        // handle is checked first.
        if (IsWindow(parent))
            DestroyWindow(parent);
        // Carries out pending deferred deletions for all objects now, so that widgets from one
        // test do not linger into the next.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Stores the handle in bar, where the parent's handler and the helpers look for it. The
    // rectangle gives edges, which are turned into a width and height; the default is an empty
    // one.
    HWND createBar(DWORD style, RECT at = RECT{0, 0, 0, 0}, const char* text = "")
    {
        bar = CreateWindowEx(0, STATUSCLASSNAME, text, WS_CHILD | WS_VISIBLE | style, at.left, at.top,
                             at.right - at.left, at.bottom - at.top, parent,
                             reinterpret_cast<HMENU>(UINT_PTR(kStatusId)), nullptr, nullptr);
        // A fatal ASSERT cannot be used in a function that returns a value, so a failed creation
        // is reported here and the test runs on.
        EXPECT_NE(bar, nullptr);
        return bar;
    }

    // Each number is a pane's right edge in the bar's client coordinates, and -1 lets the last
    // pane run to the end. A failed ASSERT leaves only this helper, not the calling test.
    void setParts(std::vector<int> edges)
    {
        ASSERT_TRUE(SendMessage(bar, SB_SETPARTS, WPARAM(edges.size()), reinterpret_cast<LPARAM>(edges.data())));
    }

    RECT partRect(int index)
    {
        // The rectangle starts zeroed, so a refused request returns an empty one besides recording
        // a failure.
        RECT r{};
        EXPECT_TRUE(SendMessage(bar, SB_GETRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r)));
        return r;
    }

    MessageRecorder recorder;
    HWND parent = nullptr;
    HWND bar = nullptr;
    std::vector<DrawRequest> draws;
    std::vector<UINT> codes;
    // Starts at a value that is no pane index, so a click that is never reported cannot pass for a
    // pane.
    int clickedPane = -2;
};

TEST_F(StatusBarTest, PartsAndTextsRoundTrip)
{
    createBar(0, RECT{}, "Ready");
    char text[64] = {};
    // The answer packs the text length in the low word and the drawing type in the high word:
    // "Ready" gives 5 and, with normal borders, 0.
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), MAKELONG(5, 0));
    EXPECT_STREQ(text, "Ready");
    // With a count of 0 no edges are copied, so no buffer is needed. A new bar has a single part.
    EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 0, 0), 1);

    setParts({100, 200, -1});
    int edges[4] = {};
    // The buffer has room for four edges, but the answer is the number of parts the bar has, here
    // 3.
    EXPECT_EQ(SendMessage(bar, SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 3);
    EXPECT_EQ(edges[0], 100);
    EXPECT_EQ(edges[1], 200);
    EXPECT_EQ(edges[2], -1);

    // The pane index sits in the low byte of wParam and the drawing type in the bits above, so the
    // two can be combined with a bitwise or.
    ASSERT_TRUE(SendMessage(bar, SB_SETTEXT, 1 | SBT_POPOUT, reinterpret_cast<LPARAM>("CAP")));
    ASSERT_TRUE(SendMessage(bar, SB_SETTEXT, 2 | SBT_NOBORDERS, reinterpret_cast<LPARAM>("NUM")));
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), MAKELONG(3, SBT_POPOUT));
    EXPECT_STREQ(text, "CAP");
    EXPECT_EQ(SendMessage(bar, SB_GETTEXTLENGTH, 2, 0), MAKELONG(3, SBT_NOBORDERS));
    // With three parts the last index is 2, so 3 is refused, and so is a request for no parts at
    // all.
    EXPECT_FALSE(SendMessage(bar, SB_SETTEXT, 3, reinterpret_cast<LPARAM>("none")));
    EXPECT_FALSE(SendMessage(bar, SB_SETPARTS, 0, reinterpret_cast<LPARAM>(edges)));

    // The window text is the first pane's.
    SetWindowText(bar, "Open a file");
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), MAKELONG(11, 0));
    EXPECT_STREQ(text, "Open a file");
    EXPECT_EQ(GetWindowTextLength(bar), 11);

    // Fewer parts keep the texts of those that remain.
    setParts({150, -1});
    // Pane 1 survives the cut from three parts to two with both its text and its pop-out type.
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 1, reinterpret_cast<LPARAM>(text)), MAKELONG(3, SBT_POPOUT));
    EXPECT_STREQ(text, "CAP");
}

TEST_F(StatusBarTest, PaneRectanglesFollowTheRightEdges)
{
    createBar(0);
    setParts({100, 200, -1});
    RECT client{};
    GetClientRect(bar, &client);
    int borders[3] = {};
    // Fills in three widths: the border at the sides, the border above and below, and the gap
    // between panes.
    ASSERT_TRUE(SendMessage(bar, SB_GETBORDERS, 0, reinterpret_cast<LPARAM>(borders)));
    EXPECT_EQ(borders[0], 0);
    EXPECT_EQ(borders[1], 2);
    EXPECT_EQ(borders[2], 2);
    LONG bottom = client.bottom - 2;
    // Each pane ends at its set edge and the next starts one gap later: 100 + 2 = 102 and 200 + 2
    // = 202. The edge of -1 resolves to the client width, and top and bottom keep the 2 pixel
    // border.
    EXPECT_EQ(show(partRect(0)), show(RECT{0, 2, 100, bottom}));
    EXPECT_EQ(show(partRect(1)), show(RECT{102, 2, 200, bottom}));
    EXPECT_EQ(show(partRect(2)), show(RECT{202, 2, client.right, bottom}));
    RECT none{};
    EXPECT_FALSE(SendMessage(bar, SB_GETRECT, 3, reinterpret_cast<LPARAM>(&none)));
}

struct BorderCase {
    const char* name;
    UINT type;
    int edgeColor;  // the colour index the pane's left edge is drawn in
};

// GoogleTest finds this by argument lookup and prints the case's name in place of the raw bytes of
// the struct.
void PrintTo(const BorderCase& c, std::ostream* os) { *os << c.name; }

// Joins the fixture and its helpers with a parameter, so each drawing type runs as a separate test
// with a fresh bar.
class StatusBarBorderTest : public StatusBarTest, public ::testing::WithParamInterface<BorderCase> {};

TEST_P(StatusBarBorderTest, PaneEdgeMatchesTheDrawingType)
{
    const BorderCase& c = GetParam();
    createBar(0);
    setParts({120, -1});
    SendMessage(bar, SB_SETTEXT, 0 | c.type, reinterpret_cast<LPARAM>("x"));
    RECT pane = partRect(0);
    QImage picture = win::hostWidget(bar)->grab().toImage();
    // Samples the pane's leftmost column halfway down, away from the corners where edges of
    // different colours meet.
    QRgb edge = picture.pixel(pane.left, (pane.top + pane.bottom) / 2);
    EXPECT_EQ(edge, win::qColor(GetSysColor(c.edgeColor)).rgb());
}

// The same pixel tells the three types apart: shadow for a sunken pane, highlight for a raised
// one, and the plain face colour where no edge is drawn. The names become part of the test names,
// so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Types, StatusBarBorderTest,
                         ::testing::Values(BorderCase{"sunken", 0, COLOR_BTNSHADOW},
                                           BorderCase{"popout", SBT_POPOUT, COLOR_BTNHIGHLIGHT},
                                           BorderCase{"noborders", SBT_NOBORDERS, COLOR_BTNFACE}),
                         [](const ::testing::TestParamInfo<BorderCase>& testCase) { return std::string(testCase.param.name); });

// The flags are looked at in the order keepsAll, bottom, top. With all three false, the bar keeps
// its left, top and width and chooses only its height.
struct PlacementCase {
    const char* name;
    DWORD style;
    RECT created;   // in the parent's client coordinates
    bool bottom;    // aligned to the bottom edge across the parent
    bool top;       // aligned to the top edge across the parent
    bool keepsAll;  // CCS_NORESIZE: stays as created
};

void PrintTo(const PlacementCase& c, std::ostream* os) { *os << c.name; }

class StatusBarPlacementTest : public StatusBarTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(StatusBarPlacementTest, AlignsOnParentSize)
{
    const PlacementCase& c = GetParam();
    createBar(c.style, c.created);
    // Resizing the parent sends it WM_SIZE, which the fixture's handler passes on to the bar. That
    // is what makes the bar place itself again.
    SetWindowPos(parent, nullptr, 0, 0, 640, 420, SWP_NOMOVE | SWP_NOZORDER);
    RECT client{};
    GetClientRect(parent, &client);
    RECT r = windowRectInParent(bar);
    RECT own{};
    GetClientRect(bar, &own);
    // Such a bar also keeps its created height, so the checks on a height of its own do not apply
    // to it.
    if (c.keepsAll) {
        EXPECT_EQ(show(r), show(c.created));
        return;
    }
    // The height depends on the font, so it is measured and used to build the expected rectangle.
    // The lower limit stops a collapsed bar from matching.
    LONG height = r.bottom - r.top;
    EXPECT_GT(height, 10);
    if (c.bottom)
        EXPECT_EQ(show(r), show(RECT{0, client.bottom - height, client.right, client.bottom}));
    else if (c.top)
        EXPECT_EQ(show(r), show(RECT{0, 0, client.right, height}));
    else  // CCS_NOPARENTALIGN: the height is the bar's, the place and width stay
        EXPECT_EQ(show(r), show(RECT{c.created.left, c.created.top, c.created.right, c.created.top + height}));
}

// The created rectangles differ from the aligned ones on purpose. A bar made at {5,5,50,50} passes
// as bottom aligned only if it really moved and stretched, while {10,30,210,80} without parent
// alignment must become {10,30,210,30 + height}.
INSTANTIATE_TEST_SUITE_P(
    Styles, StatusBarPlacementTest,
    ::testing::Values(PlacementCase{"default_bottom", 0, RECT{5, 5, 50, 50}, true, false, false},
                      PlacementCase{"ccs_bottom", CCS_BOTTOM, RECT{5, 5, 50, 50}, true, false, false},
                      PlacementCase{"ccs_top", CCS_TOP, RECT{5, 60, 50, 90}, false, true, false},
                      PlacementCase{"no_parent_align", CCS_NOPARENTALIGN, RECT{10, 30, 210, 80}, false, false, false},
                      PlacementCase{"no_resize", CCS_NORESIZE, RECT{10, 30, 210, 80}, false, false, true}),
    [](const ::testing::TestParamInfo<PlacementCase>& testCase) { return std::string(testCase.param.name); });

TEST_F(StatusBarTest, HeightFollowsTheFontAndTheMinimumHeight)
{
    createBar(0);
    RECT r = windowRectInParent(bar);
    int normal = r.bottom - r.top;
    // The test follows the new minimum with a WM_SIZE so that the bar works out its height again
    // before it is measured.
    SendMessage(bar, SB_SETMINHEIGHT, 60, 0);
    SendMessage(bar, WM_SIZE, 0, 0);
    r = windowRectInParent(bar);
    EXPECT_EQ(r.bottom - r.top, 60 + 2 + 4);  // drawing area, pane edges, borders
    // The minimum is taken back, or the 60 pixel floor could hide what the larger font does to the
    // height.
    SendMessage(bar, SB_SETMINHEIGHT, 0, 0);

    LOGFONT lf{};
    // A negative height asks for the size of the characters themselves, without the font's
    // internal leading.
    lf.lfHeight = -40;
    std::strcpy(lf.lfFaceName, "MS Sans Serif");
    HFONT big = CreateFontIndirect(&lf);
    SendMessage(bar, WM_SETFONT, reinterpret_cast<WPARAM>(big), TRUE);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(bar, WM_GETFONT, 0, 0)), big);
    SendMessage(bar, WM_SIZE, 0, 0);
    r = windowRectInParent(bar);
    // Compared with the height under the default font, since the exact metrics depend on which
    // font is really found.
    EXPECT_GT(r.bottom - r.top, normal + 20);
    // The bar does not own the font it was given, so it is destroyed before the font is deleted.
    DestroyWindow(bar);
    DeleteObject(big);
}

TEST_F(StatusBarTest, SimpleModeShowsItsOwnPane)
{
    createBar(0);
    setParts({100, -1});
    SendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("Ready"));
    SendMessage(bar, SB_SIMPLE, TRUE, 0);
    EXPECT_TRUE(SendMessage(bar, SB_ISSIMPLE, 0, 0));
    // Only the switch to simple mode may notify the parent here. Setting up the parts and the
    // first text must have sent nothing.
    ASSERT_EQ(codes.size(), 1u);
    EXPECT_EQ(codes[0], SBN_SIMPLEMODECHANGE);
    // SB_SIMPLEID addresses the simple pane's text, which is stored apart from the numbered panes,
    // so "Ready" in pane 0 is not overwritten.
    ASSERT_TRUE(SendMessage(bar, SB_SETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>("Printing page 1")));
    char text[64] = {};
    SendMessage(bar, SB_GETTEXT, SB_SIMPLEID, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Printing page 1");
    RECT client{};
    GetClientRect(bar, &client);
    // In simple mode index 0 stands for the one visible pane, so its right edge is the client
    // width and not the stored 100.
    EXPECT_EQ(partRect(0).right, client.right);
    SendMessage(bar, SB_SIMPLE, FALSE, 0);
    SendMessage(bar, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    // Leaving simple mode brings back both the old text and the old edge, so neither may be
    // discarded while the simple pane is shown.
    EXPECT_STREQ(text, "Ready");
    EXPECT_EQ(partRect(0).right, 100);
}

TEST_F(StatusBarTest, OwnerDrawnPaneAsksTheParent)
{
    createBar(0);
    setParts({100, 200, -1});
    // For an owner-drawn pane the lParam is a plain value to keep, not a string, so it must not be
    // read as a pointer. Asking for the text returns that same value.
    SendMessage(bar, SB_SETTEXT, 1 | SBT_OWNERDRAW, LPARAM(0x1234));
    EXPECT_EQ(SendMessage(bar, SB_GETTEXT, 1, 0), 0x1234);
    // Grabbing the widget paints it at once, and it is the painting that sends WM_DRAWITEM to the
    // parent.
    win::hostWidget(bar)->grab();
    // One request is expected because only pane 1 is owner-drawn; panes 0 and 2 must not ask. The
    // ASSERT also guards the indexing that follows.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].itemId, 1u);
    EXPECT_EQ(draws[0].itemData, ULONG_PTR(0x1234));
    EXPECT_EQ(draws[0].from, bar);
    RECT pane = partRect(1);
    // The rectangle handed out may be smaller than the pane, to leave room for its edges, but must
    // not reach past its sides.
    EXPECT_GE(draws[0].rect.left, pane.left);
    EXPECT_LE(draws[0].rect.right, pane.right);
}

TEST_F(StatusBarTest, SizeGripInAResizableWindow)
{
    createBar(SBARS_SIZEGRIP);
    RECT window{};
    GetWindowRect(bar, &window);
    // Hit tests take screen coordinates, so the point is built from the window rectangle: 2 pixels
    // in from the right and bottom edges, well inside the grip.
    LPARAM corner = MAKELPARAM(WORD(window.right - 2), WORD(window.bottom - 2));
    EXPECT_EQ(SendMessage(bar, WM_NCHITTEST, 0, corner), HTBOTTOMRIGHT);
    // At the same height but near the left end, which shows that the grip covers only the corner
    // and not the whole bottom edge.
    LPARAM middle = MAKELPARAM(WORD(window.left + 50), WORD(window.bottom - 2));
    EXPECT_EQ(SendMessage(bar, WM_NCHITTEST, 0, middle), HTCLIENT);
    // The last pane stops where the grip begins.
    RECT client{};
    GetClientRect(bar, &client);
    EXPECT_LT(partRect(0).right, client.right);
    recorder.clear();
    // Pressing the grip must size the parent, not the bar, so the command is expected at the
    // parent. The fixture's handler swallows it, which keeps a real sizing loop from starting.
    SendMessage(bar, WM_NCLBUTTONDOWN, WPARAM(HTBOTTOMRIGHT), corner);
    auto sys = recorder.of(WM_SYSCOMMAND);
    ASSERT_EQ(sys.size(), 1u);
    EXPECT_EQ(sys[0].hwnd, parent);
    EXPECT_EQ(sys[0].wParam, SC_SIZE + WMSZ_BOTTOMRIGHT);

    // No grip when the top-level window cannot be sized.
    SetWindowLong(parent, GWL_STYLE, GetWindowLong(parent, GWL_STYLE) & ~LONG(WS_THICKFRAME));
    // The test sends the bar no size message after the style change, so the bar has to look at the
    // parent's style when asked. The last pane then reaches the full client width again.
    EXPECT_EQ(SendMessage(bar, WM_NCHITTEST, 0, corner), HTCLIENT);
    EXPECT_EQ(partRect(0).right, client.right);
}

TEST_F(StatusBarTest, ClickReportsThePane)
{
    createBar(0);
    setParts({100, -1});
    RECT second = partRect(1);
    // The position is in the bar's client coordinates: pane 1 starts at 100 + 2 = 102, so the
    // release lands at x = 107. The release alone is enough to report a click.
    SendMessage(bar, WM_LBUTTONUP, 0, MAKELPARAM(WORD(second.left + 5), WORD(second.top + 3)));
    EXPECT_EQ(clickedPane, 1);
}

TEST_F(StatusBarTest, DumpListsPanes)
{
    createBar(0);
    setParts({100, 200, -1});
    SendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("Ready"));
    SendMessage(bar, SB_SETTEXT, 2, reinterpret_cast<LPARAM>("NUM"));
    QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(win::dumpWindowTree()));
    QJsonObject status;
    // Looks among the direct children of every top-level window for the status bar's class. If
    // there is none, status stays empty and the check on the number of panes fails.
    for (const QJsonValue& w : doc.object()["windows"].toArray())
        for (const QJsonValue& c : w.toObject()["children"].toArray())
            if (c.toObject()["class"].toString() == STATUSCLASSNAME)
                status = c.toObject();
    QJsonArray panes = status["contents"].toObject()["panes"].toArray();
    ASSERT_EQ(panes.size(), 3);
    EXPECT_EQ(panes[0].toObject()["text"].toString(), "Ready");
    EXPECT_EQ(panes[0].toObject()["right"].toInt(), 100);
    // A pane that was never given a text is still listed, with an empty one.
    EXPECT_EQ(panes[1].toObject()["text"].toString(), "");
    EXPECT_EQ(panes[2].toObject()["text"].toString(), "NUM");
    // The dump gives the edge as it was set, -1, and not the client position it resolves to.
    EXPECT_EQ(panes[2].toObject()["right"].toInt(), -1);
    EXPECT_FALSE(status["contents"].toObject()["simple"].toBool());
}

// --- Classic answers ---

struct RectCase {
    // The bar always has two parts here, so 0 and 1 are the valid indexes outside simple mode.
    const char* name;
    bool simple;
    int part;
    BOOL answer;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.name; }

class StatusBarRectTest : public StatusBarTest, public ::testing::WithParamInterface<RectCase> {};

// Asks for one rectangle per case and compares only the answer. An index of -1 turns into a huge
// unsigned WPARAM, which must be refused and not wrap round to a pane.
TEST_P(StatusBarRectTest, GetRectAnswersForTheShownParts)
{
    const RectCase& c = GetParam();
    createBar(0);
    setParts({100, -1});
    SendMessage(bar, SB_SIMPLE, c.simple, 0);
    RECT r{};
    EXPECT_EQ(SendMessage(bar, SB_GETRECT, WPARAM(c.part), reinterpret_cast<LPARAM>(&r)), c.answer);
}

// SB_SIMPLEID names the simple pane for its text, but it is no index for a rectangle. The single
// pane of simple mode is reached through index 0.
INSTANTIATE_TEST_SUITE_P(Parts, StatusBarRectTest,
                         ::testing::Values(RectCase{"first", false, 0, TRUE}, RectCase{"last", false, 1, TRUE},
                                           RectCase{"minus_one", false, -1, FALSE},
                                           RectCase{"past_the_end", false, 2, FALSE},
                                           RectCase{"simple_id", false, int(SB_SIMPLEID), FALSE},
                                           RectCase{"simple_mode", true, 0, TRUE}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(StatusBarTest, ControlCharactersOtherThanTabBecomeSpaces)
{
    struct Case {
        const char* set;
        const char* get;
    };
    // Each control character turns into one space, so the length is unchanged: "line\r\nend" keeps
    // 9 characters with two spaces in the middle. The second literal is split because a hex escape
    // would otherwise swallow the letter after it.
    const Case cases[] = {
        {"one\ntwo", "one two"},
        {"a\x01" "b\x1f" "c", "a b c"},
        {"line\r\nend", "line  end"},
        {"left\tcentre\tright", "left\tcentre\tright"},
    };
    createBar(0);
    for (const Case& c : cases) {
        ASSERT_TRUE(SendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>(c.set)));
        // A fresh zeroed buffer for each round keeps an earlier, longer text from showing through.
        char text[64] = {};
        LRESULT answer = SendMessage(bar, SB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
        EXPECT_STREQ(text, c.get);
        // Both messages report the length in the low word, and it must agree with the text
        // actually copied.
        EXPECT_EQ(LOWORD(answer), std::strlen(c.get)) << c.get;
        EXPECT_EQ(LOWORD(SendMessage(bar, SB_GETTEXTLENGTH, 0, 0)), std::strlen(c.get)) << c.get;
    }
}

TEST_F(StatusBarTest, TabsCentreAndRightAlignWhatFollows)
{
    createBar(0);
    SendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("\tMMMM"));
    QImage centred = win::hostWidget(bar)->grab().toImage();
    SendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("\t\tMMMM"));
    QImage right = win::hostWidget(bar)->grab().toImage();
    auto inkSpan = [](const QImage& image) {
        // Row 1 lies in the 2 pixel border above the pane, so this sample is the face colour
        // whatever the text is.
        const QRgb face = image.pixel(image.width() / 2, 1);
        int first = image.width(), last = -1;
        // The outer 4 pixels are left out on every side so that the pane's drawn edges do not
        // count as text.
        for (int x = 4; x < image.width() - 4; ++x)
            for (int y = 4; y < image.height() - 4; ++y)
                if (image.pixel(x, y) != face) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
        // Without any ink this returns the width and -1, which the ASSERT_LT on the centred
        // picture catches.
        return std::pair<int, int>(first, last);
    };
    auto [cFirst, cLast] = inkSpan(centred);
    auto [rFirst, rLast] = inkSpan(right);
    ASSERT_LT(cFirst, cLast);
    // Centring is judged by the midpoint of the ink, so the result does not depend on how wide the
    // font draws the letters.
    EXPECT_NEAR((cFirst + cLast) / 2, centred.width() / 2, 6) << "one tab centres";
    EXPECT_GT(rLast, right.width() - 12) << "two tabs right-align";
    // The text must also start in the right half; otherwise a string that merely filled the pane
    // would reach the right edge as well.
    EXPECT_GT(rFirst, right.width() / 2);
}

// The bar's tooltip: a top-level window of the tooltip class with a tool
// for the bar's first pane.
HWND tooltipOf(HWND bar)
{
    char name[64];
    // Goes through the top-level windows from the first one in the stacking order, since a tooltip
    // is not a child of the bar.
    for (HWND w = GetWindow(GetAncestor(bar, GA_ROOT), GW_HWNDFIRST); w; w = GetWindow(w, GW_HWNDNEXT)) {
        TOOLINFO tool{};
        // The tool's id stays 0, which is the first pane. Asking for it also passes over tooltips
        // that belong to other controls.
        tool.cbSize = sizeof tool;
        tool.hwnd = bar;
        if (GetClassName(w, name, sizeof name) && std::strcmp(name, TOOLTIPS_CLASS) == 0
            && SendMessage(w, TTM_GETTOOLINFO, 0, reinterpret_cast<LPARAM>(&tool)))
            return w;
    }
    return nullptr;
}

std::string shownTip(HWND tooltip, HWND bar, int part)
{
    // The zeroed buffer means a tooltip that copies nothing gives an empty string. The 80 sent
    // with the message is the size of this buffer.
    char text[80] = {};
    TOOLINFO tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = bar;
    tool.uId = UINT_PTR(part);
    tool.lpszText = text;
    SendMessage(tooltip, TTM_GETTEXT, 80, reinterpret_cast<LPARAM>(&tool));
    return text;
}

TEST_F(StatusBarTest, TipTextShowsForCutOrEmptyPanes)
{
    createBar(SBT_TOOLTIPS);
    // At 40 pixels the first pane cuts its long text, the second has 200 pixels for a short one,
    // and the third is left without text: one pane for each rule.
    setParts({40, 240, -1});
    SendMessage(bar, SB_SETTEXT, 0, reinterpret_cast<LPARAM>("A text far too long for its pane"));
    SendMessage(bar, SB_SETTEXT, 1, reinterpret_cast<LPARAM>("Fits"));
    const char* tips[] = {"whole text", "fits tip", "empty pane"};
    for (int i = 0; i < 3; ++i)
        SendMessage(bar, SB_SETTIPTEXT, WPARAM(i), reinterpret_cast<LPARAM>(tips[i]));

    char text[32] = {};
    // The low word of wParam is the pane and the high word the size of the buffer.
    SendMessage(bar, SB_GETTIPTEXT, MAKEWPARAM(0, sizeof text), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "whole text");
    // The size counts the terminating zero: of "empty pane" only 5 characters and the zero fit
    // into 6.
    SendMessage(bar, SB_GETTIPTEXT, MAKEWPARAM(2, 6), reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "empty") << "the buffer size bounds the copy";

    HWND tooltip = tooltipOf(bar);
    ASSERT_NE(tooltip, nullptr) << "SBT_TOOLTIPS gives the bar a tooltip of its own";
    // Every pane has a tool, including the one whose tip is held back. That pane differs only in
    // that its tool shows no text.
    EXPECT_EQ(SendMessage(tooltip, TTM_GETTOOLCOUNT, 0, 0), 3);
    EXPECT_EQ(shownTip(tooltip, bar, 0), "whole text") << "cut text";
    EXPECT_EQ(shownTip(tooltip, bar, 1), "") << "the text is shown whole";
    EXPECT_EQ(shownTip(tooltip, bar, 2), "empty pane") << "no text";

    // The tooltip belongs to the bar and must disappear with it, although it is a top-level window
    // of its own.
    DestroyWindow(bar);
    EXPECT_FALSE(IsWindow(tooltip));
}

TEST_F(StatusBarTest, UnicodeFormatIsKept)
{
    createBar(0);
    EXPECT_FALSE(SendMessage(bar, SB_GETUNICODEFORMAT, 0, 0)) << "a narrow-character control";
    // Setting the format returns the one before it, so the first call answers FALSE and the last,
    // which switches back, answers TRUE.
    EXPECT_FALSE(SendMessage(bar, SB_SETUNICODEFORMAT, TRUE, 0)) << "answers the previous format";
    EXPECT_TRUE(SendMessage(bar, SB_GETUNICODEFORMAT, 0, 0));
    EXPECT_TRUE(SendMessage(bar, SB_SETUNICODEFORMAT, FALSE, 0));
}

}  // namespace

// The rebar's bands: what BuildBands makes on the running program (three
// rows, the bars' texts, the minimum sizes the bars' own measures give), and
// its result on each way it can fail.
#include "FerngroveRun.h"
#include "ProgramResources.h"

#include "mainframe/MainFrm.h"
#include "rebar/MainRebar.h"

#include <cctype>
#include <optional>
#include <string>
#include <vector>

namespace {

using ferngrove_testing::ProgramResourcesWithout;

// Reads the rebar back band by band and compares it with measures taken from the bars themselves,
// then makes its construction fail at one step after another. The first two tests use the running
// program's rebar; the table-driven one builds a ProbeRebar on a plain frame, with a window
// filter, withheld resources or a refused band arranged beforehand. BuildBands returns 1 for a
// complete rebar, 0 when a band is refused and -1 when a piece it needs cannot be made.
REBARBANDINFO bandInfo(HWND rebar, int index)
{
    // Static, so that lpText stays valid after the return. All calls share the one buffer, so a
    // text has to be used before the next call overwrites it.
    static char text[64];
    REBARBANDINFO band{};
    band.cbSize = sizeof band;
    band.fMask = RBBIM_STYLE | RBBIM_CHILD | RBBIM_CHILDSIZE | RBBIM_TEXT | RBBIM_SIZE;
    band.lpText = text;
    band.cch = int(sizeof text);
    // Cleared first, so a band without a text reads as an empty string and not as the text of the
    // band asked for before.
    text[0] = '\0';
    ::SendMessage(rebar, RB_GETBANDINFO, WPARAM(index), reinterpret_cast<LPARAM>(&band));
    return band;
}

// Separators are passed over, so the texts can be compared with a plain list of the buttons.
std::vector<std::string> buttonTexts(CToolBar& bar)
{
    std::vector<std::string> texts;
    for (int i = 0; i < bar.GetCount(); ++i)
        if (bar.GetItemID(i) != ID_SEPARATOR)
            texts.push_back(bar.GetButtonText(i).GetString());
    return texts;
}

// The width a bar needs for all its buttons in one row, from the buttons'
// own rectangles and the bar's borders.
int oneRowWidth(CToolBar& bar)
{
    // Needs at least one button, and the buttons in a single row. With the first button starting
    // at 0, the last ending at 200 and borders of 6 and 0, the result is 206.
    CRect first, last;
    bar.GetItemRect(0, &first);
    bar.GetItemRect(bar.GetCount() - 1, &last);
    const CRect borders = bar.GetBorders();
    return last.right - first.left + borders.left + borders.right;
}

int firstButtonHeight(CToolBar& bar)
{
    CRect first;
    bar.GetItemRect(0, &first);
    return first.Height();
}

class MainRebar : public ferngrove_testing::FerngroveRun {
protected:
    // Valid after a successful startRun, as the main window is used without a check.
    CMainRebar& rebar() { return static_cast<CMainFrame*>(theApp.m_pMainWnd)->m_wndRebar; }
};

TEST_F(MainRebar, ThreeBandsInRowsOfTheirOwnHoldTheMenuBarTheToolbarAndTheAddressBox)
{
    ASSERT_TRUE(startRun());
    CMainRebar& r = rebar();
    ASSERT_EQ(r.GetBandCount(), 3);
    const HWND children[] = {r.m_wndMenuBar.m_hWnd, r.m_wndToolBar.m_hWnd, r.m_wndAddressBox.m_hWnd};
    // The comparison below lets a band begin exactly where the one before ended: after a bottom of
    // 24, a top of 24 passes and 23 does not. Starting at -1 lets the first band begin at 0.
    int previousBottom = -1;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const REBARBANDINFO band = bandInfo(r.m_hWnd, i);
        EXPECT_EQ(band.hwndChild, children[i]);
        EXPECT_EQ(::GetParent(children[i]), r.m_hWnd);
        // The first band opens the first row anyway; the two after it need the break style, or
        // they could share a row.
        EXPECT_EQ((band.fStyle & RBBS_BREAK) != 0, i > 0) << "bands 2 and 3 start rows";
        CRect rect;
        ::SendMessage(r.m_hWnd, RB_GETRECT, WPARAM(i), reinterpret_cast<LPARAM>(&rect));
        EXPECT_GT(rect.top, previousBottom - 1) << "each band is below the one before";
        previousBottom = rect.bottom;
    }
    EXPECT_EQ(r.GetBarHeight(), previousBottom) << "three rows, nothing beside them";
    // The two texts are checked in separate statements because both calls return a pointer to the
    // same buffer.
    EXPECT_STREQ(bandInfo(r.m_hWnd, 2).lpText, "Address");
    EXPECT_STREQ(bandInfo(r.m_hWnd, 0).lpText, "");

    EXPECT_EQ(buttonTexts(r.m_wndMenuBar), (std::vector<std::string>{"&File", "&Edit", "&View", "&Help"}));
    EXPECT_EQ(buttonTexts(r.m_wndToolBar), (std::vector<std::string>{"Back", "Forward", "Up", "Cut", "Copy", "Paste",
                                                                      "Undo", "Delete", "Properties", "Views"}));
    for (UINT id : {ID_BROWSE_BACK, ID_BROWSE_FORWARD, ID_BROWSE_UP, ID_ITEM_CUT, ID_VIEW_CYCLE}) {
        const UINT style = r.m_wndToolBar.GetButtonStyle(r.m_wndToolBar.CommandToIndex(id));
        // Back, Forward and Views have a drop arrow; Up and Cut stand for the buttons without one.
        const bool arrow = id == ID_BROWSE_BACK || id == ID_BROWSE_FORWARD || id == ID_VIEW_CYCLE;
        EXPECT_EQ((style & TBBS_DROPDOWN) != 0, arrow) << id;
    }
    EXPECT_EQ(r.m_wndToolBar.GetStyle() & TBSTYLE_TRANSPARENT, DWORD(TBSTYLE_TRANSPARENT));
    EXPECT_EQ(r.m_wndMenuBar.GetStyle() & TBSTYLE_TRANSPARENT, DWORD(TBSTYLE_TRANSPARENT));
    EXPECT_TRUE(::SendMessage(r.m_wndToolBar.m_hWnd, TB_GETIMAGELIST, 0, 0));
    EXPECT_TRUE(::SendMessage(r.m_wndToolBar.m_hWnd, TB_GETHOTIMAGELIST, 0, 0));

    EXPECT_EQ(r.m_wndAddressBox.GetDlgCtrlID(), IDC_ADDRESS_BOX);
    // The visible bit is masked out of both sides, so the comparison covers the other style bits.
    EXPECT_EQ(r.m_wndAddressBox.GetStyle() & ~DWORD(WS_VISIBLE), DWORD(0x56200002) & ~DWORD(WS_VISIBLE));
    EXPECT_EQ(r.m_wndAddressBox.SendMessage(WM_GETFONT), r.SendMessage(WM_GETFONT)) << "the rebar's font";
    EXPECT_EQ(r.m_wndAddressBox.GetCount(), 0);
    // The frame gives up its own menu during idle work, so one idle pass is run by hand before
    // looking.
    theApp.OnIdle(0);
    EXPECT_EQ(::GetMenu(frame()), nullptr) << "at idle the menu bar stands in for the frame's own strip";
}

TEST_F(MainRebar, BandMinimumsComeFromTheBarsOwnMeasures)
{
    ASSERT_TRUE(startRun());
    CMainRebar& r = rebar();
    struct Expected {
        int width;
        int height;
    };
    // Used twice: as the height of the menu band, and with 2 added for the address band. A menu
    // button 22 high makes the address band 24.
    const int menuHeight = firstButtonHeight(r.m_wndMenuBar);
    const Expected expected[] = {
        {oneRowWidth(r.m_wndMenuBar), menuHeight},
        {oneRowWidth(r.m_wndToolBar) + 1, firstButtonHeight(r.m_wndToolBar)},
        {150, menuHeight + 2},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const REBARBANDINFO band = bandInfo(r.m_hWnd, i);
        // The minimum sizes are unsigned in the band structure and are cast to match the int
        // measures.
        EXPECT_EQ(int(band.cxMinChild), expected[i].width);
        EXPECT_EQ(int(band.cyMinChild), expected[i].height);
    }
    // The toolbar was measured with its labels and arrows: Back, with an
    // arrow, is wider than Up, and every button is taller than its image.
    CRect back, up;
    r.m_wndToolBar.GetItemRect(r.m_wndToolBar.CommandToIndex(ID_BROWSE_BACK), &back);
    r.m_wndToolBar.GetItemRect(r.m_wndToolBar.CommandToIndex(ID_BROWSE_UP), &up);
    EXPECT_GT(back.Width(), up.Width());
    EXPECT_GT(up.Height(), 20 + 10) << "image, padding and a label line";
}

// BuildBands on a plain frame, with the failures a test can arrange: a
// refused window (by class, the nth of its kind), a menu the menu bar holds
// already, a band the rebar refuses, resources that are missing.
class ProbeRebar : public CMainRebar {
public:
    // Stays empty until BuildBands has run, which tells a build that never started from one that
    // returned a failure.
    std::optional<int> result;
    // The counts start at -1, a value no real count has, so an unmeasured one cannot pass for
    // zero.
    int bandsAtReturn = -1;
    int normalImages = -1;
    int hotImages = -1;
    int refuseBand = 0;         // 1-based band the rebar refuses
    HMENU menuBefore = nullptr; // given to the menu bar as soon as its window stands

protected:
    // Takes its measurements right after the base class returns. After a failed result the rebar's
    // creation fails as a whole, so the bands could not be counted later from outside.
    int BuildBands() override
    {
        result = CMainRebar::BuildBands();
        bandsAtReturn = GetBandCount();
        normalImages = imageCount(TB_GETIMAGELIST);
        hotImages = imageCount(TB_GETHOTIMAGELIST);
        return *result;
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The counter moves on band insertions alone. With refuseBand 2 the first insertion goes
        // through and the second gets 0, the message's failure result, without reaching the rebar.
        // A refuseBand of 0 matches nothing, as the count starts at 1.
        if (message == RB_INSERTBAND && ++m_bandsOffered == refuseBand)
            return 0;
        // A child's creation is announced to its parent before the creating call returns, so the
        // menu bar already holds this menu when BuildBands goes on to load its own.
        if (message == WM_PARENTNOTIFY && LOWORD(wParam) == WM_CREATE && menuBefore &&
            reinterpret_cast<HWND>(lParam) == m_wndMenuBar.m_hWnd)
            m_wndMenuBar.LoadMenuA(menuBefore);
        return CMainRebar::WindowProc(message, wParam, lParam);
    }

private:
    // Gives -1 when the toolbar has no window or no list, and 0 for a list that exists but is
    // empty; the tests for missing bitmaps depend on that difference.
    int imageCount(UINT message)
    {
        if (!m_wndToolBar.m_hWnd)
            return -1;
        auto list = reinterpret_cast<HIMAGELIST>(m_wndToolBar.SendMessage(message));
        return list ? ImageList_GetImageCount(list) : -1;
    }

    int m_bandsOffered = 0;
};

struct FailureCase {
    const char* situation;
    const char* refusedClass;  // the window class whose creation fails
    // Needed because the menu bar and the toolbar share a window class: 1 refuses the menu bar and
    // 2 the toolbar.
    int refusedNth;            // which window of that class (1-based)
    bool menuHeldBefore;
    int refusedBand;
    std::vector<ProgramResourcesWithout::Missing> missing;
    int result;
    // Counts what stood at the moment of failure: earlier bands are left in place by BuildBands
    // itself.
    int bands;                 // bands standing when BuildBands returned
};

class BuildBandsFailures : public ::testing::TestWithParam<FailureCase> {
protected:
    // The filter refers to locals of the test body, so it must not outlive the test.
    void TearDown() override { win::setCreateWindowFilter(nullptr); }
};

TEST_P(BuildBandsFailures, GiveTheirResult)
{
    const FailureCase& c = GetParam();
    // Declared at the top of the body, so the chosen resources stay missing for as long as the
    // rebar is being built.
    std::optional<ProgramResourcesWithout> resources;
    if (!c.missing.empty())
        resources.emplace(c.missing);
    // A CFrameWnd deletes itself when its window is destroyed. It is therefore made with new, and
    // the body ends by destroying the window through the saved handle.
    auto* frame = new CFrameWnd;
    ASSERT_TRUE(frame->LoadFrame(IDR_MAINFRAME, WS_OVERLAPPEDWINDOW));
    const HWND frameWindow = frame->m_hWnd;

    int seen = 0;
    // Installed once the frame stands, so windows made for the frame are not counted. The count
    // rises for the refused class alone, and exactly its nth window is turned down.
    win::setCreateWindowFilter([&](const CREATESTRUCT& cs) {
        const bool ofClass = c.refusedClass && !IS_INTRESOURCE(cs.lpszClass) && std::string(cs.lpszClass) == c.refusedClass;
        return !(ofClass && ++seen == c.refusedNth);
    });
    ProbeRebar rebar;
    rebar.refuseBand = c.refusedBand;
    HMENU before = c.menuHeldBefore ? ::CreateMenu() : nullptr;
    if (before)
        ::AppendMenu(before, MF_STRING, 1, "&Before");
    rebar.menuBefore = before;
    const BOOL created = rebar.Create(frame, WS_CHILD | WS_VISIBLE | WS_BORDER | RBS_VARHEIGHT | RBS_BANDBORDERS,
                                      CBRS_ALIGN_TOP, AFX_IDW_TOOLBAR);
    win::setCreateWindowFilter(nullptr);

    ASSERT_TRUE(rebar.result.has_value()) << "BuildBands ran";
    EXPECT_EQ(*rebar.result, c.result);
    // Creation must succeed for a result of 1 and fail for both 0 and -1.
    EXPECT_EQ(created != FALSE, c.result == 1) << "the library keeps only a complete rebar";
    EXPECT_EQ(rebar.bandsAtReturn, c.bands) << "nothing built before the failure was undone";
    if (c.result == 1) {
        // A missing bitmap does not stop the build: the toolbar still gets an image list for it,
        // with 0 images in place of 10, and the other list is complete.
        const bool hotMissing = !c.missing.empty() && c.missing[0].name == IDB_BROWSE_HOT;
        const bool normalMissing = !c.missing.empty() && c.missing[0].name == IDB_BROWSE_COLD;
        EXPECT_EQ(rebar.normalImages, normalMissing ? 0 : 10);
        EXPECT_EQ(rebar.hotImages, hotMissing ? 0 : 10);
    }
    if (c.menuHeldBefore) {
        EXPECT_FALSE(::IsWindow(rebar.m_wndToolBar.m_hWnd)) << "nothing else was built";
        ::DestroyMenu(before);
    }
    ::DestroyWindow(frameWindow);
}

const ProgramResourcesWithout::Missing kNoHotBitmap{RT_BITMAP, IDB_BROWSE_HOT};
const ProgramResourcesWithout::Missing kNoColdBitmap{RT_BITMAP, IDB_BROWSE_COLD};
const ProgramResourcesWithout::Missing kNoToolbar{RT_TOOLBAR, IDR_BROWSE_TOOLBAR};

// The rows follow the build order: menu bar, band 1, toolbar, band 2, address box, band 3. The
// bands left standing grow with it: a refused toolbar window leaves 1, a refused address box 2.
// Toolbar resources that are missing end the build with -1, while the two missing bitmaps still
// end in 1 with all three bands.
INSTANTIATE_TEST_SUITE_P(
    Rows, BuildBandsFailures,
    ::testing::Values(FailureCase{"menu bar window", TOOLBARCLASSNAME, 1, false, 0, {}, -1, 0},
                      FailureCase{"menu held before", nullptr, 0, true, 0, {}, -1, 0},
                      FailureCase{"band 1 refused", nullptr, 0, false, 1, {}, 0, 0},
                      FailureCase{"toolbar window", TOOLBARCLASSNAME, 2, false, 0, {}, -1, 1},
                      FailureCase{"toolbar resource missing", nullptr, 0, false, 0, {kNoToolbar}, -1, 1},
                      FailureCase{"band 2 refused", nullptr, 0, false, 2, {}, 0, 1},
                      FailureCase{"address box window", "ComboBox", 1, false, 0, {}, -1, 2},
                      FailureCase{"band 3 refused", nullptr, 0, false, 3, {}, 0, 2},
                      FailureCase{"all three bands", nullptr, 0, false, 0, {}, 1, 3},
                      FailureCase{"hot bitmap missing", nullptr, 0, false, 0, {kNoHotBitmap}, 1, 3},
                      FailureCase{"normal bitmap missing", nullptr, 0, false, 0, {kNoColdBitmap}, 1, 3}),
    [](const ::testing::TestParamInfo<FailureCase>& testCase) {
        // Everything but letters and digits becomes an underscore, as in "band_1_refused".
        // Situations must stay distinct after that, since test names in a suite may not repeat.
        std::string name = testCase.param.situation;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

}  // namespace

// The main frame: its bars and their toggles, the status-bar prompts, the
// cool menus, the view-mode commands and the creation failures.
#include "FerngroveRun.h"

#include "mainframe/MainFrm.h"

#include <algorithm>
#include <memory>

namespace {

// Drives the main frame with the messages Windows would send it and reads the effect from its
// windows. Commands go in as WM_COMMAND, menu states come from the frame's own update pass over a
// throwaway popup, and the view mode is read from the list's style bits. Tests call startRun
// first, as the helpers reach the frame through the application's main window. One test instead
// refuses chosen windows while the program starts and expects no window to be left.
class MainFrame : public ferngrove_testing::FerngroveRun {
protected:
    CMainFrame& mainFrame() { return *static_cast<CMainFrame*>(theApp.m_pMainWnd); }

    CView* view() { return mainFrame().GetActiveView(); }

    // The view's window is itself the list control, so its mode sits in the type bits of the
    // window style.
    DWORD viewMode() { return view()->GetStyle() & LVS_TYPEMASK; }

    void command(UINT id) { SendMessage(frame(), WM_COMMAND, id, 0); }

    // The update state of commands as a popup holding them shows it: the
    // frame's own command-UI pass over a menu of these ids.
    struct ItemState {
        bool enabled;
        bool checked;
    };
    // Returns one state per id, in the order given, so callers can index the result by the
    // position of the id they passed.
    std::vector<ItemState> updateStates(const std::vector<UINT>& ids)
    {
        HMENU popup = CreatePopupMenu();
        for (UINT id : ids)
            AppendMenu(popup, MF_STRING, id, "item");
        // Sending the message a menu gets before it opens makes the frame set the items' gray and
        // check marks, without showing anything.
        SendMessage(frame(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
        std::vector<ItemState> states;
        for (UINT id : ids) {
            UINT state = GetMenuState(popup, id, MF_BYCOMMAND);
            states.push_back({!(state & MF_GRAYED), (state & MF_CHECKED) != 0});
        }
        // The popup belongs to no window, so nobody else would destroy it.
        DestroyMenu(popup);
        return states;
    }

    std::string messagePane()
    {
        return mainFrame().m_wndStatusBar.GetPaneText(0).GetString();
    }

    RECT rectOf(CWnd& wnd)
    {
        RECT r;
        GetWindowRect(wnd.m_hWnd, &r);
        return r;
    }
};

// Tests address the states by position in this list: 0 small, 1 large, 2 list, 3 details, 4 line
// up, 5 by name.
const std::vector<UINT> kViewModeIds{ID_VIEW_SMALLICON, ID_VIEW_LARGEICON, ID_VIEW_LIST,
                                     ID_VIEW_DETAILS, ID_VIEW_LINEUP, ID_VIEW_BYNAME};

TEST_F(MainFrame, BarsStandAroundTheView)
{
    ASSERT_TRUE(startRun());
    CMainFrame& f = mainFrame();
    EXPECT_TRUE(f.m_wndStatusBar.IsWindowVisible());
    EXPECT_TRUE(f.m_wndRebar.IsWindowVisible());
    EXPECT_TRUE(f.m_wndFileViewBar.IsWindowVisible());
    RECT status = rectOf(f.m_wndStatusBar), bar = rectOf(f.m_wndFileViewBar), list = rectOf(*view());
    RECT client;
    GetClientRect(frame(), &client);
    POINT origin{0, 0};
    // A client rectangle starts at 0,0, so adding the origin to its right and bottom gives the
    // screen edges that the bars' rectangles are compared with.
    ClientToScreen(frame(), &origin);
    EXPECT_EQ(status.bottom, origin.y + client.bottom) << "the status bar sits at the bottom";
    EXPECT_EQ(bar.left, origin.x) << "the folder bar is docked on the left";
    EXPECT_GE(bar.right - bar.left, 150) << "with a usable width";
    EXPECT_EQ(list.left, bar.right) << "the view takes the rest";
    EXPECT_EQ(list.right, origin.x + client.right);
    EXPECT_LE(list.bottom, status.top);
    char title[64] = {};
    GetWindowText(f.m_wndFileViewBar.m_hWnd, title, sizeof title);
    EXPECT_STREQ(title, "All Folders");
}

TEST_F(MainFrame, ToggleCommandsShowAndHideTheirBarsWithCheckMarks)
{
    ASSERT_TRUE(startRun());
    CMainFrame& f = mainFrame();
    struct Toggle { UINT id; CWnd* bar; };
    const Toggle toggles[] = {{ID_VIEW_FOLDER_BAR, &f.m_wndFileViewBar},
                              {ID_VIEW_TOOLBAR, &f.m_wndRebar},
                              {ID_VIEW_STATUS_BAR, &f.m_wndStatusBar}};
    for (const Toggle& t : toggles) {
        SCOPED_TRACE(t.id);
        // The bars start out shown and the command is sent twice, so each round leaves its bar as
        // it found it for the next one.
        EXPECT_TRUE(updateStates({t.id})[0].checked);
        command(t.id);
        EXPECT_FALSE(t.bar->IsWindowVisible());
        EXPECT_FALSE(updateStates({t.id})[0].checked);
        command(t.id);
        EXPECT_TRUE(t.bar->IsWindowVisible());
        EXPECT_TRUE(updateStates({t.id})[0].checked);
    }
}

TEST_F(MainFrame, HighlightingAMenuItemShowsItsPrompt)
{
    ASSERT_TRUE(startRun());
    HMENU view = GetSubMenu(GetMenu(frame()), 2);
    HMENU explorer = GetSubMenu(view, 0);
    SendMessage(frame(), WM_MENUSELECT, MAKEWPARAM(ID_VIEW_FOLDER_BAR, MF_STRING), reinterpret_cast<LPARAM>(explorer));
    EXPECT_EQ(messagePane(), "Show or hide FileViewBar");
    // Flags of 0xFFFF with no menu are how Windows says that the menu has closed; the idle prompt
    // must come back then.
    SendMessage(frame(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(messagePane(), "Ready");
}

TEST_F(MainFrame, CoolMenusGiveToolbarImagesToTheirItems)
{
    ASSERT_TRUE(startRun());
    struct Item { int popup; UINT id; bool image; };
    // The popup numbers are positions in the frame's menu, counted from 0. The last three commands
    // are expected to have no image, which shows that images are not handed to every item.
    const Item items[] = {{0, ID_FILE_NEW, true},   {0, ID_FILE_OPEN, true},  {0, ID_FILE_SAVE, true},
                          {0, ID_FILE_PRINT, true}, {1, ID_EDIT_CUT, true},   {1, ID_EDIT_COPY, true},
                          {1, ID_EDIT_PASTE, true}, {3, ID_APP_ABOUT, true},  {0, ID_FILE_SAVE_AS, false},
                          {1, ID_EDIT_UNDO, false}, {0, ID_APP_EXIT, false}};
    for (const Item& item : items) {
        HMENU popup = openedPopup(item.popup);
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_BITMAP;
        ASSERT_TRUE(GetMenuItemInfo(popup, item.id, FALSE, &info)) << item.id;
        // The popup is searched by command id, and the handle is compared just for presence, as
        // the bitmap itself may be any.
        EXPECT_EQ(info.hbmpItem != nullptr, item.image) << item.id;
    }
}

TEST_F(MainFrame, ViewModesFollowTheListStyle)
{
    ASSERT_TRUE(startRun());
    command(ID_VIEW_LARGEICON);
    EXPECT_EQ(viewMode(), DWORD(LVS_ICON));
    auto states = updateStates(kViewModeIds);
    // small, large, list, details, line up, by name
    EXPECT_FALSE(states[0].checked);
    EXPECT_TRUE(states[1].checked);
    EXPECT_FALSE(states[2].checked);
    EXPECT_FALSE(states[3].checked);
    EXPECT_TRUE(states[4].enabled) << "Line Up works on icons";
    EXPECT_TRUE(states[5].enabled);
    EXPECT_FALSE(states[5].checked);

    command(ID_VIEW_LIST);
    EXPECT_EQ(viewMode(), DWORD(LVS_LIST));
    states = updateStates(kViewModeIds);
    EXPECT_TRUE(states[2].checked);
    EXPECT_FALSE(states[4].enabled) << "Line Up is off in list mode";

    command(ID_VIEW_BYNAME);
    EXPECT_EQ(viewMode(), DWORD(LVS_LIST)) << "By Name does nothing";
}

TEST_F(MainFrame, ViewsCyclesThroughTheFourModesInItsOwnOrder)
{
    ASSERT_TRUE(startRun());
    // Fixes the starting point: from large icons the four steps lead through small icons, list and
    // details back to large icons.
    command(ID_VIEW_LARGEICON);
    std::vector<DWORD> seen;
    for (int i = 0; i < 4; ++i) {
        command(ID_VIEW_CYCLE);
        seen.push_back(viewMode());
        EXPECT_TRUE(updateStates({ID_VIEW_CYCLE})[0].enabled);
    }
    EXPECT_EQ(seen, (std::vector<DWORD>{LVS_SMALLICON, LVS_LIST, LVS_REPORT, LVS_ICON}));
}

TEST_F(MainFrame, WithoutAnActiveViewTheModesAreOffAndDoNothing)
{
    ASSERT_TRUE(startRun());
    // Kept in a local because view() returns null once the frame has no active view, while the
    // list's style must still be read.
    CView* list = view();
    mainFrame().SetActiveView(nullptr);
    for (const ItemState& s : updateStates(kViewModeIds)) {
        EXPECT_FALSE(s.enabled);
        EXPECT_FALSE(s.checked);
    }
    // Views stays enabled without a view, unlike the mode commands, so its handler has to cope
    // with there being none; the command below tries that.
    EXPECT_TRUE(updateStates({ID_VIEW_CYCLE})[0].enabled);
    DWORD before = list->GetStyle() & LVS_TYPEMASK;
    command(ID_VIEW_CYCLE);
    command(ID_VIEW_LARGEICON);
    EXPECT_EQ(list->GetStyle() & LVS_TYPEMASK, before);
}

// Each of the first creation steps can fail; the program then ends
// without a window. The class (or title) names the window whose creation
// the test refuses.
TEST_F(MainFrame, ACreationStepThatFailsEndsTheProgramWithoutAWindow)
{
    // The first three are window classes and the last is a window title, so the filter compares
    // both.
    const char* refused[] = {"SysListView32", "msctls_statusbar32", "ReBarWindow32", "All Folders"};
    for (const char* name : refused) {
        SCOPED_TRACE(name);
        std::vector<std::string> created;
        win::setCreateWindowFilter([&](const CREATESTRUCT& cs) {
            // A class may be given as an atom in place of a string pointer. Building a string from
            // that would read a bad address, so such a class counts as an empty name.
            std::string cls = IS_INTRESOURCE(cs.lpszClass) ? "" : cs.lpszClass;
            std::string text = cs.lpszName ? cs.lpszName : "";
            // Windows with a title are recorded by it, the others by class, so that "All Folders"
            // can be looked for afterwards.
            created.push_back(text.empty() ? cls : text);
            return cls != name && text != name;
        });
        EXPECT_FALSE(startRun());
        // The filter refers to locals of this round and is removed before they go.
        win::setCreateWindowFilter(nullptr);
        EXPECT_EQ(theApp.m_pMainWnd, nullptr);
        EXPECT_TRUE(win::topLevelWindows().empty());
        if (std::string(name) == "ReBarWindow32") {
            EXPECT_EQ(std::count(created.begin(), created.end(), "All Folders"), 0)
                << "the folder bar is never created after the rebar failed";
        }
        endRun();
    }
}

// Shift+F10 and the menu key on the list open the view's menu of modes at
// the top left of the list; the menu's choice switches the mode.
TEST_F(MainFrame, KeyboardContextMenuOffersTheViewModes)
{
    ASSERT_TRUE(startRun());
    std::vector<UINT> firstIds;
    // Stands in for the user at the popup: it picks the first entry of the first submenu. With no
    // submenu it records and returns 0, and the comparison below fails.
    win::setPopupMenuDriver([&](HMENU menu, HWND) -> UINT {
        HMENU modes = GetSubMenu(menu, 0);
        firstIds.push_back(modes ? GetMenuItemID(modes, 0) : 0);
        return modes ? GetMenuItemID(modes, 0) : 0;
    });
    // Starts in details mode, so that ending in large icons can only come from the menu's choice.
    command(ID_VIEW_DETAILS);
    view()->SetFocus();
    insideRun([&] {
        sendKey(Qt::Key_F10, Qt::ShiftModifier);
        sendKey(Qt::Key_Menu, Qt::NoModifier);
    });
    win::setPopupMenuDriver(nullptr);
    // Two entries, one for each key: both must open the menu.
    EXPECT_EQ(firstIds, (std::vector<UINT>{ID_VIEW_LARGEICON, ID_VIEW_LARGEICON}));
    EXPECT_EQ(viewMode(), DWORD(LVS_ICON));
}

}  // namespace

// Popup menus: the message sequence around a tracked popup, the owner's
// chance to change items before they show, and the QMenu built from them.
#include "support/MessageRecorder.h"

#include "win/Menu.h"
#include "win/PopupMenu.h"
#include "win/Win32.h"
#include "support/Pump.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using testing_support::ExpectedMessage;
using testing_support::expectMessages;
using testing_support::MessageRecorder;
using testing_support::pumpPosted;
using testing_support::RecordedMessage;

namespace {

// The filter for sequence checks. WM_SYSCOMMAND is listed although no test expects it, so a stray
// one would appear in the recorded traffic and fail the comparison.
constexpr UINT kMenuMessages[] = {WM_ENTERMENULOOP, WM_INITMENU, WM_INITMENUPOPUP, WM_MENUSELECT,
                                  WM_EXITMENULOOP, WM_COMMAND, WM_SYSCOMMAND};

std::vector<RecordedMessage> menuTraffic(const MessageRecorder& recorder) { return recorder.of(kMenuMessages); }

// A File popup: New 100, Grey 102 (grey), separator, Recent > (One 3, Two 4), Big 5 (checked).
struct PopupFixture : ::testing::Test {
    MessageRecorder recorder;
    HWND owner = nullptr;
    // Both menus exist before SetUp runs. Once recent is appended with MF_POPUP it belongs to
    // file, which is why TearDown destroys file alone: DestroyMenu takes the sub-menus with it.
    HMENU file = CreatePopupMenu();
    HMENU recent = CreatePopupMenu();

    void SetUp() override
    {
        owner = recorder.create(WS_OVERLAPPEDWINDOW, 0, 0, 300, 200);
        AppendMenu(file, MF_STRING, 100, "&New\tCtrl+N");
        AppendMenu(file, MF_STRING | MF_GRAYED, 102, "&Grey");
        AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(recent, MF_STRING, 3, "&One");
        AppendMenu(recent, MF_STRING, 4, "&Two");
        AppendMenu(file, MF_POPUP, UINT_PTR(recent), "&Recent");
        AppendMenu(file, MF_STRING | MF_CHECKED, 5, "&Big");
        // Creating the window sends messages of its own, so the record is emptied here and the
        // tests count from a clean start.
        recorder.clear();
    }
    void TearDown() override
    {
        // The driver is set through a free function and would outlive the fixture. Tests that open
        // a real QMenu need it unset.
        win::setPopupMenuDriver(nullptr);
        DestroyMenu(file);
        DestroyWindow(owner);
    }
};

TEST_F(PopupFixture, DrivenChoiceSendsTheClassicSequence)
{
    // The driver stands in for the user: it receives the menu and its owner and returns the chosen
    // id. Id 4 lies inside Recent, so the tracker has to report the way down through the sub-menu
    // as well as the choice.
    win::setPopupMenuDriver([](HMENU, HWND) { return UINT(4); });
    ASSERT_TRUE(TrackPopupMenu(file, TPM_LEFTALIGN, 10, 10, 0, owner, nullptr));
    EXPECT_EQ(recorder.count(WM_COMMAND), 0) << "the command is posted, not sent";
    pumpPosted();

    // The low word of WM_MENUSELECT is a position for an item that opens a sub-menu and an id for
    // a plain one. Recent is therefore 3 (New 0, Grey 1, separator 2, Recent 3) and Two is 4. The
    // same position 3 comes back in the lParam of the second WM_INITMENUPOPUP. The pair 0xFFFF
    // with a null menu says the menu has closed, and WM_COMMAND comes last because it waits in the
    // queue until the pump.
    const ExpectedMessage expected[] = {
        {WM_ENTERMENULOOP, TRUE, 0},
        {WM_INITMENU, WPARAM(file), 0},
        {WM_INITMENUPOPUP, WPARAM(file), MAKELPARAM(0, 0)},
        {WM_MENUSELECT, MAKEWPARAM(3, MF_POPUP | MF_HILITE | MF_MOUSESELECT), LPARAM(file)},
        {WM_INITMENUPOPUP, WPARAM(recent), MAKELPARAM(3, 0)},
        {WM_MENUSELECT, MAKEWPARAM(4, MF_HILITE | MF_MOUSESELECT), LPARAM(recent)},
        {WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0},
        {WM_EXITMENULOOP, TRUE, 0},
        {WM_COMMAND, MAKEWPARAM(4, 0), 0},
    };
    expectMessages(menuTraffic(recorder), expected);
}

TEST_F(PopupFixture, OwnerUpdatesItemsBeforeThePopupShows)
{
    // The owner enables the grey item when the popup opens, as command-UI updates do.
    recorder.setHandler([this](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        // Sub-menus announce themselves with this message too, so the handle is compared before
        // the item is touched.
        if (message == WM_INITMENUPOPUP && HMENU(wParam) == file)
            EnableMenuItem(file, 102, MF_BYCOMMAND | MF_ENABLED);
        result = 0;
        return false;
    });
    UINT stateSeenByDriver = 0;
    win::setPopupMenuDriver([&](HMENU menu, HWND) {
        stateSeenByDriver = GetMenuState(menu, 102, MF_BYCOMMAND);
        return UINT(102);
    });
    // With TPM_RETURNCMD the result is the chosen id itself. A grey choice would give 0, as the
    // next test shows, so 102 means the owner's change was in place before the choice was judged.
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 102);
    // MF_ENABLED is zero, so equality means that the grey, disabled and checked bits are all
    // clear.
    EXPECT_EQ(stateSeenByDriver, UINT(MF_ENABLED));
    pumpPosted();
    EXPECT_EQ(recorder.count(WM_COMMAND), 0) << "TPM_RETURNCMD posts nothing";
}

TEST_F(PopupFixture, GreyOrMissingChoicesAndSilentTracking)
{
    struct Case {
        const char* name;
        UINT choice;
        UINT flags;
        BOOL result;
        int notifications;  // WM_INITMENUPOPUP count
    };
    // Choice 0 stands for a cancelled menu. Without TPM_RETURNCMD the result tells whether
    // tracking ran, hence TRUE for the cancelled row, while the grey and missing rows give 0 as
    // "no id". No row may produce WM_COMMAND: either nothing is chosen or the id is returned
    // instead.
    const Case cases[] = {
        {"grey item is not chosen", 102, TPM_RETURNCMD, 0, 1},
        {"missing id is not chosen", 77, TPM_RETURNCMD, 0, 1},
        {"cancelled", 0, 0, TRUE, 1},
        {"no notifications", 100, TPM_RETURNCMD | TPM_NONOTIFY, 100, 0},
    };
    for (const Case& c : cases) {
        // The record would otherwise add up from row to row and spoil the notification counts.
        recorder.clear();
        win::setPopupMenuDriver([&](HMENU, HWND) { return c.choice; });
        EXPECT_EQ(TrackPopupMenu(file, c.flags, 0, 0, 0, owner, nullptr), c.result) << c.name;
        pumpPosted();
        EXPECT_EQ(recorder.count(WM_COMMAND), 0) << c.name;
        EXPECT_EQ(recorder.count(WM_INITMENUPOPUP), c.notifications) << c.name;
    }
    EXPECT_FALSE(TrackPopupMenu(file, 0, 0, 0, 0, nullptr, nullptr)) << "no owner";
    // A valid owner is passed with the destroyed handle, so the menu alone is the reason for the
    // refusal.
    HMENU dead = CreatePopupMenu();
    DestroyMenu(dead);
    EXPECT_FALSE(TrackPopupMenu(dead, 0, 0, 0, 0, owner, nullptr));
    EXPECT_FALSE(EndMenu()) << "no menu is open";
}

// Runs steps against the open popup from inside its modal loop.
void whenPopupOpens(std::function<void(QMenu*)> step)
{
    // A zero timer fires once an event loop runs, which here is the popup's own loop. Call this
    // before TrackPopupMenu, since that call blocks until the menu closes.
    QTimer::singleShot(0, [step] {
        // Null when no popup is open, so the steps assert on it first. Such an assertion leaves
        // the step alone, and the closing code below still runs.
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        step(menu);
        if (menu && menu->isVisible() && QApplication::activePopupWidget() == menu)
            menu->close();  // never leave a test hanging in the loop
    });
}

// Sends the key straight to the widget, so the test does not depend on which window has the
// keyboard focus.
void press(QWidget* widget, int key)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(widget, &down);
}

TEST_F(PopupFixture, QMenuShowsTheItemsAsTheyAreWhenItOpens)
{
    recorder.setHandler([this](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message == WM_INITMENUPOPUP && HMENU(wParam) == file)
            ModifyMenu(file, 100, MF_BYCOMMAND | MF_STRING, 100, "&Fresh\tCtrl+F");
        result = 0;
        return false;
    });
    QStringList texts;
    std::vector<bool> enabled, checked;
    bool hasSubMenu = false;
    whenPopupOpens([&](QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        // Separators are skipped, which keeps the three lists in step: index 1 is Grey in each of
        // them.
        for (QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            texts << action->text();
            enabled.push_back(action->isEnabled());
            checked.push_back(action->isChecked());
            hasSubMenu = hasSubMenu || action->menu();
        }
        menu->close();
    });
    EXPECT_TRUE(TrackPopupMenu(file, 0, 20, 20, 0, owner, nullptr));
    EXPECT_EQ(texts, (QStringList{"&Fresh\tCtrl+F", "&Grey", "&Recent", "&Big"}));
    EXPECT_EQ(enabled, (std::vector<bool>{true, false, true, true}));
    EXPECT_EQ(checked, (std::vector<bool>{false, false, false, true}));
    EXPECT_TRUE(hasSubMenu);
    pumpPosted();
    EXPECT_EQ(recorder.count(WM_COMMAND), 0) << "closing without a choice";
    EXPECT_EQ(recorder.count(WM_EXITMENULOOP), 1);
}

// An item given a tip shows it as its action's tooltip; the others keep
// Qt's default.
TEST_F(PopupFixture, AnItemsTipIsItsTooltip)
{
    // The tip is attached by command id, and an id that the menu lacks is reported as false.
    ASSERT_TRUE(win::setMenuItemTip(file, 100, MF_BYCOMMAND, "/the/whole/path.txt"));
    EXPECT_FALSE(win::setMenuItemTip(file, 4242, MF_BYCOMMAND, "nowhere"));
    QStringList tips;
    bool shown = false;
    whenPopupOpens([&](QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        // QMenu ignores the tooltips of its actions unless this property is on, so setting the
        // text alone would show nothing.
        shown = menu->toolTipsVisible();
        for (QAction* action : menu->actions())
            if (!action->isSeparator())
                tips << action->toolTip();
        menu->close();
    });
    TrackPopupMenu(file, 0, 20, 20, 0, owner, nullptr);
    EXPECT_TRUE(shown);
    // Stops here on an empty list, because front() below needs at least one element.
    ASSERT_FALSE(tips.isEmpty());
    EXPECT_EQ(tips.front(), QStringLiteral("/the/whole/path.txt"));
    for (int i = 1; i < tips.size(); ++i)
        EXPECT_NE(tips[i], tips.front()) << "Qt's default, the item's text";
}

TEST_F(PopupFixture, KeyboardThroughQMenuHighlightsOpensAndChooses)
{
    // Down until Recent is highlighted, Right opens it, Down and Return choose One.
    whenPopupOpens([&](QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        // Looks at the highlighted action instead of counting presses, because it depends on the
        // style whether Down stops on a grey item. The limit of 6 exceeds the four items that are
        // not separators and keeps a failure from looping forever.
        for (int i = 0; i < 6 && !(menu->activeAction() && menu->activeAction()->menu()); ++i)
            press(menu, Qt::Key_Down);
        press(menu, Qt::Key_Right);
        auto* sub = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(sub, nullptr);
        ASSERT_NE(sub, menu) << "Right opened the sub-menu";
        ASSERT_EQ(sub->actions().size(), 2);
        // Right may already have highlighted One, in which case no key is sent.
        for (int i = 0; i < 4 && !(sub->activeAction() && sub->activeAction()->text() == "&One"); ++i)
            press(sub, Qt::Key_Down);
        press(sub, Qt::Key_Return);
    });
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 20, 20, 0, owner, nullptr), 3);

    std::vector<RecordedMessage> inits = recorder.of(WM_INITMENUPOPUP);
    // One notice for File and one for Recent; the index 1 used below relies on this count.
    ASSERT_EQ(inits.size(), 2u);
    EXPECT_EQ(HMENU(inits[1].wParam), recent);
    EXPECT_EQ(LOWORD(inits[1].lParam), 3) << "position of Recent in File";
    std::vector<RecordedMessage> selects = recorder.of(WM_MENUSELECT);
    std::vector<WORD> highlighted;
    for (const RecordedMessage& m : selects) {
        highlighted.push_back(LOWORD(m.wParam));
        // The close notice has all flag bits set, MF_MOUSESELECT among them, so it must be left
        // out of the keyboard check.
        if (HIWORD(m.wParam) != 0xFFFF) {
            EXPECT_FALSE(HIWORD(m.wParam) & MF_MOUSESELECT) << "keyboard highlight";
        }
    }
    // Guards the size() - 2 index below. Low words mix ids and positions, so the list starts with
    // 100 for New, and Recent is entered as 3, its position, just as One is by its id.
    ASSERT_GE(highlighted.size(), 3u);
    EXPECT_EQ(highlighted.front(), 100);
    EXPECT_EQ(highlighted[highlighted.size() - 2], 3) << "One was the last highlight";
    EXPECT_EQ(highlighted.back(), 0) << "then the close notice";
}

TEST_F(PopupFixture, RadioItemsShareAnExclusiveGroupAndEndMenuCancels)
{
    // The mark has been on One and moved to Two, so both carry the radio look.
    CheckMenuRadioItem(recent, 3, 4, 3, MF_BYCOMMAND);
    // The second call moves the mark within the range 3 to 4, which leaves One unchecked and Two
    // checked.
    CheckMenuRadioItem(recent, 3, 4, 4, MF_BYCOMMAND);
    bool exclusive = false;
    bool endMenuResult = false;
    whenPopupOpens([&](QMenu* menu) {
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->menu()) {
                QMenu* sub = action->menu();
                // The sub-menu is not opened by the user here, so the signal is emitted by hand to
                // let whatever prepares its items on showing run before they are read.
                emit sub->aboutToShow();
                QList<QAction*> subActions = sub->actions();
                ASSERT_EQ(subActions.size(), 2);
                exclusive = subActions[0]->actionGroup() && subActions[0]->actionGroup() == subActions[1]->actionGroup()
                            && subActions[0]->actionGroup()->isExclusive() && !subActions[0]->isChecked()
                            && subActions[1]->isChecked();
            }
        // Called while the popup's loop is running, so it finds a menu to end and returns TRUE.
        // The tracker then returns 0, as for any cancelled menu.
        endMenuResult = EndMenu();
    });
    EXPECT_EQ(TrackPopupMenu(file, TPM_RETURNCMD, 0, 0, 0, owner, nullptr), 0);
    EXPECT_TRUE(exclusive);
    EXPECT_TRUE(endMenuResult);
    EXPECT_FALSE(win::isPopupMenuActive());
}

}  // namespace

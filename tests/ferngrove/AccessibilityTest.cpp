// What a screen reader finds in Ferngrove: the accessible tree of the main
// window and of the About box, walked in-process through Qt's
// accessibility interfaces as AT-SPI walks it, with the role, name and
// states of every control.
#include "FerngroveRun.h"

#include "BuildSettings.h"
#include "mainframe/MainFrm.h"
#include "resource.h"
#include "support/AccessibleTree.h"

#include <QTimer>

#include <algorithm>

namespace {

using testing_support::AccessibleNode;
using testing_support::AccessibleWalk;
using testing_support::walkAccessible;

// Shared helpers for the tests below. A test has to start the application itself with startRun
// before it uses them, as nothing here does that.
class Accessibility : public ferngrove_testing::FerngroveRun {
protected:
    // The cast is unchecked and the pointer is dereferenced at once, so this may be called only
    // after startRun has succeeded and the main window exists.
    CMainFrame& mainFrame() { return *static_cast<CMainFrame*>(theApp.m_pMainWnd); }

    // Keeps the order of the nodes, so comparing the result with a literal list checks the
    // left-to-right sequence as well as the names.
    static std::vector<QString> namesOf(const std::vector<const AccessibleNode*>& nodes)
    {
        std::vector<QString> names;
        for (const AccessibleNode* node : nodes)
            names.push_back(node->name);
        return names;
    }

    // Takes the list by value and filters that copy, so the caller can sort one list of children
    // by several roles in turn. The remaining nodes keep their relative order.
    static std::vector<const AccessibleNode*> withRole(std::vector<const AccessibleNode*> nodes,
                                                       QAccessible::Role role)
    {
        nodes.erase(std::remove_if(nodes.begin(), nodes.end(), [&](auto* n) { return n->role != role; }),
                    nodes.end());
        return nodes;
    }
};

TEST_F(Accessibility, MainWindowNamesEveryControl)
{
    // A failed ASSERT leaves the test here, before anything below touches a main window that may
    // not exist.
    ASSERT_TRUE(startRun());
    QCoreApplication::processEvents();
    AccessibleWalk tree = walkAccessible(frame());
    ASSERT_FALSE(tree.nodes.empty());
    SCOPED_TRACE(tree.text());
    // The streamed part is evaluated only when the expectation fails, so front() is never called
    // on an empty list of faults.
    EXPECT_TRUE(tree.faults.empty()) << tree.faults.front();

    const AccessibleNode& top = tree.nodes.front();
    EXPECT_EQ(top.role, QAccessible::Window);
    EXPECT_EQ(top.name.toStdString(), caption());

    // The menu bar: the top-level items with their mnemonics, each opening a menu.
    const AccessibleNode* menuBar = tree.first(QAccessible::MenuBar);
    ASSERT_NE(menuBar, nullptr);
    std::vector<const AccessibleNode*> items = tree.childrenOf(menuBar);
    EXPECT_EQ(namesOf(items), (std::vector<QString>{"File", "Edit", "View", "Help"}));
    std::vector<QString> keys;
    for (const AccessibleNode* item : items) {
        EXPECT_EQ(item->role, QAccessible::MenuItem);
        EXPECT_TRUE(item->state.hasPopup);
        EXPECT_TRUE(menuBar->rect.contains(item->rect.center())) << item->name.toStdString();
        keys.push_back(item->accelerator);
    }
    EXPECT_EQ(keys, (std::vector<QString>{"Alt+F", "Alt+E", "Alt+V", "Alt+H"}));

    // The toolbar: ten buttons named by their labels, three of them drop-downs.
    const AccessibleNode* toolBar = tree.first(QAccessible::ToolBar);
    ASSERT_NE(toolBar, nullptr);
    // These are all the direct children, separators included; the state loop below depends on
    // having them unfiltered.
    std::vector<const AccessibleNode*> parts = tree.childrenOf(toolBar);
    std::vector<const AccessibleNode*> buttons = withRole(parts, QAccessible::Button);
    std::vector<const AccessibleNode*> dropDowns = withRole(parts, QAccessible::ButtonDropDown);
    EXPECT_EQ(namesOf(buttons), (std::vector<QString>{"Up", "Cut", "Copy", "Paste", "Undo", "Delete", "Properties"}));
    EXPECT_EQ(namesOf(dropDowns), (std::vector<QString>{"Back", "Forward", "Views"}));
    EXPECT_EQ(withRole(parts, QAccessible::Separator).size(), 4u);
    // Their states are the toolbar's own.
    HWND toolbarWindow = mainFrame().m_wndRebar.m_wndToolBar.m_hWnd;
    // The position among the children doubles as the button index for TB_GETBUTTON. That holds
    // only while the tree exposes one child for each toolbar entry, in the same order, separators
    // too; leaving separators out of the tree would shift each later comparison.
    for (int i = 0; i < int(parts.size()); ++i) {
        TBBUTTON button{};
        SendMessage(toolbarWindow, TB_GETBUTTON, WPARAM(i), reinterpret_cast<LPARAM>(&button));
        SCOPED_TRACE(parts[std::size_t(i)]->name.toStdString());
        EXPECT_EQ(parts[std::size_t(i)]->state.disabled, !(button.fsState & TBSTATE_ENABLED));
        EXPECT_EQ(parts[std::size_t(i)]->state.checked, (button.fsState & TBSTATE_CHECKED) != 0);
        // Buttons beyond the window's edge are said to be out of sight.
        const AccessibleNode* part = parts[std::size_t(i)];
        // Any overlap with the window counts as in sight. With a window spanning x 0 to 300, a
        // button at 290 to 320 must not be offscreen, while one at 310 to 340 must be.
        EXPECT_EQ(part->state.offscreen, !part->rect.intersects(top.rect));
        if (!part->state.offscreen) {
            EXPECT_TRUE(toolBar->rect.contains(part->rect.center()));
        }
    }
    for (const AccessibleNode* dropDown : dropDowns)
        EXPECT_TRUE(dropDown->state.hasPopup);

    // The Address band holds the address box, Qt's own combo box.
    const AccessibleNode* address = tree.first(QAccessible::Grouping, "Address");
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(address->accelerator, QString());
    std::vector<const AccessibleNode*> inBand = tree.childrenOf(address);
    // The combo box is two levels down: the band has a single child, and that child in turn holds
    // only the combo box.
    ASSERT_EQ(inBand.size(), 1u);
    std::vector<const AccessibleNode*> combo = tree.childrenOf(inBand.front());
    ASSERT_EQ(combo.size(), 1u);
    EXPECT_EQ(combo.front()->role, QAccessible::ComboBox);

    // The folder bar with its caption and close button, and the tree in it.
    const AccessibleNode* folderBar = tree.first(QAccessible::Pane, "All Folders");
    ASSERT_NE(folderBar, nullptr);
    std::vector<const AccessibleNode*> barParts = tree.childrenOf(folderBar);
    // The title bar and the close button must come first, in that order; further children are
    // allowed after them.
    ASSERT_GE(barParts.size(), 2u);
    EXPECT_EQ(barParts[0]->role, QAccessible::TitleBar);
    EXPECT_EQ(barParts[0]->name, "All Folders");
    EXPECT_EQ(barParts[1]->role, QAccessible::Button);
    EXPECT_EQ(barParts[1]->name, "Close");
    EXPECT_FALSE(tree.find(QAccessible::Tree).empty());

    // The file list, Qt's own, and the status bar's panes.
    EXPECT_FALSE(tree.find(QAccessible::List).empty() && tree.find(QAccessible::Table).empty());
    const AccessibleNode* statusBar = tree.first(QAccessible::StatusBar);
    ASSERT_NE(statusBar, nullptr);
    std::vector<const AccessibleNode*> panes = tree.childrenOf(statusBar);
    ASSERT_EQ(panes.size(), 4u);
    EXPECT_EQ(panes[0]->name, "Ready");
    for (const AccessibleNode* pane : panes) {
        EXPECT_EQ(pane->role, QAccessible::StaticText);
        EXPECT_TRUE(statusBar->rect.contains(pane->rect.center()));
    }
}

TEST_F(Accessibility, StateChangesReachTheTree)
{
    ASSERT_TRUE(startRun());
    QCoreApplication::processEvents();
    HWND toolbarWindow = mainFrame().m_wndRebar.m_wndToolBar.m_hWnd;
    // These two messages address a button by its command id, unlike TB_GETBUTTON, which takes an
    // index.
    SendMessage(toolbarWindow, TB_ENABLEBUTTON, ID_BROWSE_UP, FALSE);
    SendMessage(toolbarWindow, TB_CHECKBUTTON, ID_ITEM_CUT, TRUE);
    // The tab is deliberate input: the pane's accessible name is expected below with a space in
    // its place.
    mainFrame().m_wndStatusBar.SetPaneText(0, "Looking\tthrough");
    AccessibleWalk tree = walkAccessible(frame());
    SCOPED_TRACE(tree.text());
    const AccessibleNode* up = tree.first(QAccessible::Button, "Up");
    const AccessibleNode* cut = tree.first(QAccessible::Button, "Cut");
    ASSERT_TRUE(up && cut);
    EXPECT_TRUE(up->state.disabled);
    EXPECT_TRUE(cut->state.checked);
    const AccessibleNode* statusBar = tree.first(QAccessible::StatusBar);
    ASSERT_NE(statusBar, nullptr);
    EXPECT_EQ(tree.childrenOf(statusBar).front()->name, "Looking through");

    // Hiding the folder bar takes it out of the tree.
    mainFrame().ShowControlBar(&mainFrame().m_wndFileViewBar, FALSE, FALSE);
    // A walk does not follow later changes, so the tree is taken anew. Don't use up, cut or
    // statusBar after this, as they came from the replaced walk; the trace text also still
    // describes that earlier one.
    tree = walkAccessible(frame());
    EXPECT_EQ(tree.first(QAccessible::Pane, "All Folders"), nullptr);
}

TEST_F(Accessibility, AboutBoxReadsAsADialogWithLinks)
{
    ASSERT_TRUE(startRun());
    QCoreApplication::processEvents();
    AccessibleWalk tree;
    // Queued before the command is sent, because SendMessage does not return until the box closes;
    // the timer fires inside the box's modal loop. The captured reference stays valid, since this
    // function is still waiting there.
    QTimer::singleShot(0, [&] {
        HWND box = GetActiveWindow();
        // Without an active box the tree stays empty, which the ASSERT after the command reports.
        if (!box || box == frame())
            return;
        // The walk must come before EndDialog, while the box and its controls still exist.
        tree = walkAccessible(box);
        EndDialog(box, IDOK);
    });
    SendMessage(frame(), WM_COMMAND, MAKEWPARAM(ID_APP_ABOUT, 0), 0);
    ASSERT_FALSE(tree.nodes.empty());
    SCOPED_TRACE(tree.text());
    EXPECT_TRUE(tree.faults.empty()) << tree.faults.front();
    EXPECT_EQ(tree.nodes.front().role, QAccessible::Dialog);
    EXPECT_EQ(tree.nodes.front().name, "About Ferngrove");

    // Both lists are sorted, so the order of the links doesn't matter, but a missing, extra or
    // repeated address still fails. This also catches a box with no links, for which the loop
    // would check nothing.
    std::vector<QString> urls;
    for (const AccessibleNode* link : tree.find(QAccessible::Link)) {
        EXPECT_FALSE(link->name.isEmpty());
        EXPECT_TRUE(link->state.linked);
        urls.push_back(link->value);
    }
    std::sort(urls.begin(), urls.end());
    std::vector<QString> expected{kAuthorMailUrl, kAuthorHomeUrl, kToolkitUpdateUrl};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(urls, expected);

    const AccessibleNode* ok = tree.first(QAccessible::Button, "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->state.focused);
    EXPECT_FALSE(tree.find(QAccessible::Grouping).empty());
    EXPECT_FALSE(tree.find(QAccessible::Graphic).empty()) << "the framed picture";
    for (const AccessibleNode* text : tree.find(QAccessible::StaticText))
        EXPECT_FALSE(text->name.isEmpty());
}

}  // namespace

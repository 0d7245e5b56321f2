// What a screen reader finds in Knobwell: the accessible tree of the main
// dialog and of the About box, walked in-process as AT-SPI walks it, with
// the role, name and states of every control.
#include "KnobwellRun.h"

#include "resource.h"
#include "support/AccessibleTree.h"

#include <algorithm>

namespace {

using knobwell_testing::KnobwellRun;
using testing_support::AccessibleNode;
using testing_support::AccessibleWalk;
using testing_support::walkAccessible;

class KnobwellAccessibility : public KnobwellRun {
protected:
    static std::string loaded(UINT id)
    {
        char text[256] = {};
        LoadString(nullptr, id, text, sizeof text);
        return text;
    }
};

TEST_F(KnobwellAccessibility, DialogNamesEveryControl)
{
    AccessibleWalk tree;
    runProgram([&] {
        QCoreApplication::processEvents();
        tree = walkAccessible(dialogWindow());
        EndDialog(dialogWindow(), IDOK);
    });
    ASSERT_FALSE(tree.nodes.empty());
    SCOPED_TRACE(tree.text());
    EXPECT_TRUE(tree.faults.empty()) << tree.faults.front();
    EXPECT_EQ(tree.nodes.front().role, QAccessible::Dialog);
    EXPECT_EQ(tree.nodes.front().name, "Knobwell");

    // The button group: its label, and four icon buttons named by their tips.
    const AccessibleNode* group = tree.first(QAccessible::StaticText, "Button Group and List with flat header:");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->accelerator, "Alt+B");
    std::vector<std::string> tips;
    for (const AccessibleNode* button : tree.childrenOf(group)) {
        EXPECT_EQ(button->role, QAccessible::Button);
        tips.push_back(button->name.toStdString());
    }
    std::vector<std::string> expected;
    for (UINT id : {IDS_TIP_NEW, IDS_TIP_DELETE, IDS_TIP_MOVE_UP, IDS_TIP_MOVE_DOWN})
        expected.push_back(loaded(id));
    std::sort(tips.begin(), tips.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(tips, expected);

    // Each search edit: the edit named by its label, its button by what it does.
    for (const char* label : {"For File:", "For Directory:", "Popup Menu:"}) {
        const AccessibleNode* edit = tree.first(QAccessible::EditableText, label);
        ASSERT_NE(edit, nullptr) << label;
        const AccessibleNode* host = &tree.nodes[std::size_t(edit->parentIndex)];
        std::vector<const AccessibleNode*> inside = tree.childrenOf(host);
        ASSERT_EQ(inside.size(), 2u) << label;
        EXPECT_EQ(inside[0]->role, QAccessible::Button);
        EXPECT_FALSE(inside[0]->name.isEmpty()) << label;
    }
    EXPECT_NE(tree.first(QAccessible::Button, "Choose a file"), nullptr);
    EXPECT_NE(tree.first(QAccessible::Button, "Choose a folder"), nullptr);
    EXPECT_NE(tree.first(QAccessible::Button, "Show the menu"), nullptr);

    // The flat combo box and the list with its flat header keep Qt's own.
    EXPECT_NE(tree.first(QAccessible::ComboBox, "combo box string"), nullptr);
    EXPECT_NE(tree.first(QAccessible::ColumnHeader, "Name"), nullptr);
    EXPECT_NE(tree.first(QAccessible::ColumnHeader, "Value"), nullptr);

    const AccessibleNode* ok = tree.first(QAccessible::Button, "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->state.defaultButton);
    EXPECT_TRUE(ok->state.focusable);
}

TEST_F(KnobwellAccessibility, AboutBoxReadsAsADialog)
{
    AccessibleWalk tree;
    runProgram([&] {
        whileOpen(
            "About Knobwell",
            [&](HWND box) {
                tree = walkAccessible(box);
                EndDialog(box, IDOK);
            },
            [] { SendMessage(dialogWindow(), WM_SYSCOMMAND, IDM_SYSTEM_ABOUT, 0); });
        EndDialog(dialogWindow(), IDOK);
    });
    ASSERT_FALSE(tree.nodes.empty());
    SCOPED_TRACE(tree.text());
    EXPECT_TRUE(tree.faults.empty()) << tree.faults.front();
    EXPECT_EQ(tree.nodes.front().role, QAccessible::Dialog);
    EXPECT_EQ(tree.nodes.front().name, "About Knobwell");
    EXPECT_NE(tree.first(QAccessible::StaticText, "Knobwell Version 1.0"), nullptr);
    EXPECT_NE(tree.first(QAccessible::Graphic), nullptr) << "the icon";
    const AccessibleNode* ok = tree.first(QAccessible::Button, "OK");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->state.focused);
}

}  // namespace

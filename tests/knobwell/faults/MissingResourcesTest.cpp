// Knobwell over resources that lack the About entry's string, the button
// images and the program icon: the dialog still runs and ends as always,
// the system menu gets neither separator nor About entry, the buttons and
// the dialog have null icons, and nothing is reported.
#include "knobwell/KnobwellRun.h"

namespace {

using namespace knobwell_testing;

class MissingResourcesTest : public KnobwellRun {};

TEST_F(MissingResourcesTest, TheDialogRunsWithoutTheMissingPieces)
{
    std::vector<UINT> ids;
    std::vector<UINT> kinds;
    HICON member = reinterpret_cast<HICON>(1), big = reinterpret_cast<HICON>(1);
    std::vector<HICON> buttonIcons;
    std::size_t tips = 0;
    bool aboutOpened = false;
    BOOL answer = runProgram([&] {
        HMENU menu = GetSystemMenu(dialogWindow(), FALSE);
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            ids.push_back(GetMenuItemID(menu, i));
            MENUITEMINFO info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE;
            GetMenuItemInfo(menu, UINT(i), TRUE, &info);
            kinds.push_back(info.fType);
        }
        member = mainDialog()->m_icon;
        big = reinterpret_cast<HICON>(SendMessage(dialogWindow(), WM_GETICON, ICON_BIG, 0));
        for (int id = IDC_GROUP_BUTTON1; id <= IDC_GROUP_BUTTON4; ++id)
            buttonIcons.push_back(flatButton(groupButton(id))->GetIcon());
        tips = tooltipWindows().size();
        // The About command itself still opens the box (its template is there).
        QTimer::singleShot(0, [&] {
            if (HWND about = visibleWindowTitled("About Knobwell")) {
                aboutOpened = true;
                EndDialog(about, IDOK);
            }
        });
        SendMessage(dialogWindow(), WM_SYSCOMMAND, IDM_SYSTEM_ABOUT, 0);
        EndDialog(dialogWindow(), IDOK);
    });
    EXPECT_FALSE(answer);
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(std::count(ids.begin(), ids.end(), UINT(IDM_SYSTEM_ABOUT)), 0);
    EXPECT_FALSE(kinds.back() & MFT_SEPARATOR);
    EXPECT_EQ(member, nullptr);
    EXPECT_EQ(big, nullptr);
    EXPECT_EQ(buttonIcons, std::vector<HICON>(4, nullptr));
    EXPECT_EQ(tips, 1u);
    EXPECT_TRUE(aboutOpened);
    EXPECT_TRUE(dialogs.boxes.empty());
}

}  // namespace

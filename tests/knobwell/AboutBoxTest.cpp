// The About box as the system menu opens it: the same box each time, the
// main dialog taking no input while it is open and answering again after,
// and the real box shown and closed by a key.
#include "KnobwellRun.h"

namespace {

using namespace knobwell_testing;

class AboutBoxTest : public KnobwellRun {};

struct AboutSeen {
    bool open = false;
    std::vector<std::string> texts;
    bool mainEnabled = true;
    bool operator==(const AboutSeen&) const = default;
};

AboutSeen lookAt(HWND about, HWND main)
{
    AboutSeen seen;
    seen.open = true;
    for (HWND child = GetWindow(about, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        seen.texts.push_back(textOf(child));
    seen.mainEnabled = IsWindowEnabled(main) != FALSE;
    return seen;
}

TEST_F(AboutBoxTest, OpensTwiceInTheSameStateAndTheMainDialogWaitsForIt)
{
    std::vector<AboutSeen> runs;
    std::vector<std::string> clicksWhileOpen;
    bool answersAfter = false;
    runProgram([&] {
        for (int i = 0; i < 2; ++i) {
            whileOpen(
                "About Knobwell",
                [&](HWND about) {
                    runs.push_back(lookAt(about, dialogWindow()));
                    // A click on a button group button goes nowhere.
                    click(groupButton(IDC_GROUP_BUTTON1));
                    SendMessage(about, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                },
                [&] { SendMessage(dialogWindow(), WM_SYSCOMMAND, IDM_SYSTEM_ABOUT, 0); });
        }
        for (const auto& box : dialogs.boxes)
            clicksWhileOpen.push_back(box.text);
        answersAfter = IsWindowEnabled(dialogWindow()) != FALSE;
        click(groupButton(IDC_GROUP_BUTTON1));
        EndDialog(dialogWindow(), IDOK);
    });
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_TRUE(runs[0].open);
    EXPECT_FALSE(runs[0].mainEnabled);
    EXPECT_EQ(runs[0], runs[1]);
    ASSERT_GE(runs[0].texts.size(), 4u);
    EXPECT_EQ(runs[0].texts[1], "Knobwell Version 1.0");
    EXPECT_EQ(runs[0].texts[3], "OK");
    EXPECT_TRUE(clicksWhileOpen.empty());
    EXPECT_TRUE(answersAfter);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text, "Button 1 pressed.");
}

// The About entry chosen from the system menu as Alt+Space opens it.
TEST_F(AboutBoxTest, TheSystemMenuOpensItAndEscClosesIt)
{
    std::vector<std::string> menuItems;
    bool aboutShown = false, aboutActive = false, mainBack = false;
    win::setPopupMenuDriver([&](HMENU menu, HWND) {
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[128] = {};
            GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            menuItems.push_back(text);
        }
        return UINT(IDM_SYSTEM_ABOUT);
    });
    runProgram([&] {
        auto* poll = new QTimer;
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            HWND about = visibleWindowTitled("About Knobwell");
            if (!about || !win::hostWidget(about)->isActiveWindow())
                return;
            poll->stop();
            poll->deleteLater();
            aboutShown = true;
            aboutActive = true;
            typeKey(Qt::Key_Escape, Qt::NoModifier, "\x1b");
        });
        poll->start(20);
        QTimer::singleShot(3000, [&, poll] {
            if (!aboutShown)
                endEveryDialog();
        });
        typeKey(Qt::Key_Space, Qt::AltModifier, " ");
        // The menu's command is posted; it runs when the loop gets to it.
        pumpUntil([&] { return aboutShown && !visibleWindowTitled("About Knobwell"); });
        mainBack = IsWindowEnabled(dialogWindow()) && IsWindowVisible(dialogWindow());
        EndDialog(dialogWindow(), IDOK);
    });
    ASSERT_FALSE(menuItems.empty());
    EXPECT_EQ(menuItems.back(), "&About Knobwell...");
    EXPECT_TRUE(aboutShown);
    EXPECT_TRUE(aboutActive);
    EXPECT_TRUE(mainBack);
}

}  // namespace

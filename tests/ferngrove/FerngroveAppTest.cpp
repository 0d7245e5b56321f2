// Ferngrove's start-up and document commands, driven in-process on the
// real application object: menus, accelerators, File New/Open/Save, the
// recent-file list, the command line and a frame that cannot be created.
#include "FerngroveRun.h"

#include "framework/CRecentFileList.h"

namespace {

using FerngroveApp = ferngrove_testing::FerngroveRun;

// startRun() returns after InitInstance() without entering the message loop, so the window and its
// menu are examined as start-up left them. The empty strings in the expected File menu stand for
// separators.
TEST_F(FerngroveApp, StartsWithOneUntitledWindowAndTheMainMenu)
{
    ASSERT_TRUE(startRun());
    ASSERT_TRUE(IsWindow(frame()));
    EXPECT_TRUE(IsWindowVisible(frame()));
    EXPECT_EQ(caption(), "Untitled - Ferngrove");
    EXPECT_EQ(itemTexts(GetMenu(frame())), (std::vector<std::string>{"&File", "&Edit", "&View", "&Help"}));
    EXPECT_EQ(itemTexts(GetSubMenu(GetMenu(frame()), 0)),
              (std::vector<std::string>{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...", "",
                                        "&Print...\tCtrl+P", "Print Pre&view", "P&rint Setup...", "", "Recent File", "",
                                        "E&xit"}));
    int visibleTopLevels = 0;
    for (HWND hwnd : win::topLevelWindows())
        visibleTopLevels += IsWindowVisible(hwnd) ? 1 : 0;
    EXPECT_EQ(visibleTopLevels, 1);
}

TEST_F(FerngroveApp, EditItemsAreGreyAndTheirKeysDoNothing)
{
    ASSERT_TRUE(startRun());
    // openedPopup() sends WM_INITMENUPOPUP first, so the grey states read below are those a user
    // would see on opening the menu.
    HMENU edit = openedPopup(1);
    for (UINT id : {57643u, 57635u, 57634u, 57637u})
        EXPECT_TRUE(GetMenuState(edit, id, MF_BYCOMMAND) & MF_GRAYED) << id;
    HMENU file = openedPopup(0);
    // Positions count from 0 and include separators: "&New" is 0, the first separator 4, the
    // second 8 and "Recent File" 9.
    EXPECT_TRUE(GetMenuState(file, 9, MF_BYPOSITION) & MF_GRAYED) << "Recent File is grey while the list is empty";
    EXPECT_FALSE(GetMenuState(file, 57601, MF_BYCOMMAND) & MF_GRAYED);

    // Every editing key (and F6) leaves the program as it was: no dialog,
    // no new document, nothing changes.
    struct Key { Qt::Key key; Qt::KeyboardModifiers modifiers; };
    const Key keys[] = {{Qt::Key_Z, Qt::ControlModifier}, {Qt::Key_X, Qt::ControlModifier},
                        {Qt::Key_C, Qt::ControlModifier}, {Qt::Key_V, Qt::ControlModifier},
                        {Qt::Key_Backspace, Qt::AltModifier}, {Qt::Key_Delete, Qt::ShiftModifier},
                        {Qt::Key_Insert, Qt::ControlModifier}, {Qt::Key_Insert, Qt::ShiftModifier},
                        {Qt::Key_F6, Qt::NoModifier}, {Qt::Key_F6, Qt::ShiftModifier}};
    std::string before = caption();
    // The keys are sent while Run() is active, since accelerators are handled by the application's
    // loop.
    insideRun([&] {
        for (const Key& k : keys)
            sendKey(k.key, k.modifiers);
    });
    EXPECT_EQ(caption(), before);
    // No answers are prepared, so a file dialog would be cancelled and leave the caption alone;
    // the recorded request would still give it away.
    EXPECT_TRUE(dialogs.requests.empty());
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(IsWindow(frame()));
}

TEST_F(FerngroveApp, CtrlOAsksForAFileAndOpensItWithoutReadingIt)
{
    ASSERT_TRUE(startRun());
    std::string path = makeFile("report.txt");
    dialogs.answers = {path};
    insideRun([&] { sendKey(Qt::Key_O, Qt::ControlModifier); });
    ASSERT_EQ(dialogs.requests.size(), 1u);
    EXPECT_FALSE(dialogs.requests[0].save);
    EXPECT_EQ(caption(), "report.txt - Ferngrove");
    QFile file(QString::fromStdString(path));
    file.open(QIODevice::ReadOnly);
    // "content" is what makeFile() writes by default.
    EXPECT_EQ(file.readAll(), QByteArray("content")) << "opening changes nothing in the file";

    insideRun([&] { sendKey(Qt::Key_N, Qt::ControlModifier); });
    EXPECT_EQ(caption(), "Untitled - Ferngrove");
    EXPECT_TRUE(dialogs.messages.empty()) << "nothing ever asks whether to save";
}

TEST_F(FerngroveApp, RecentFilesHoldFourAndShowAmpersandsAsTheyAre)
{
    ASSERT_TRUE(startRun());
    std::vector<std::string> paths;
    for (const char* name : {"one.txt", "two.txt", "three.txt", "four.txt", "fish & chips.txt"}) {
        paths.push_back(makeFile(name));
        // SendMessage() returns after the command is handled and the scripted dialog answers at
        // once, so each file is open before the next pass replaces the answer.
        dialogs.answers = {paths.back()};
        SendMessage(frame(), WM_COMMAND, ID_FILE_OPEN, 0);
    }
    HMENU file = openedPopup(0);
    std::vector<std::string> entries;
    for (int i = 0; i < GetMenuItemCount(file); ++i) {
        UINT id = GetMenuItemID(file, i);
        // The range spans 16 ids, more than the list may hold, so a fifth entry at 57620 would be
        // counted and fail the size check.
        if (id >= 57616 && id <= 57631) {
            char text[512] = {};
            GetMenuString(file, UINT(i), text, sizeof text, MF_BYPOSITION);
            entries.push_back(text);
            EXPECT_FALSE(GetMenuState(file, UINT(i), MF_BYPOSITION) & MF_GRAYED);
        }
    }
    ASSERT_EQ(entries.size(), 4u);
    // A single "&" in menu text marks the access key, so a literal one must be doubled. The newest
    // file comes first.
    EXPECT_NE(entries[0].find("fish && chips.txt"), std::string::npos) << entries[0];
    // Five files went into four places: the entries are now fish & chips, four, three and two, and
    // "one.txt" has dropped out.
    EXPECT_EQ(entries[3].find("one.txt"), std::string::npos) << "the oldest entry left the list";

    endRun();
    // The application object is the same one, so this second InitInstance() has to bring the list
    // back from what the first run stored.
    ASSERT_TRUE(startRun());
    HMENU again = openedPopup(0);
    int count = 0;
    for (int i = 0; i < GetMenuItemCount(again); ++i)
        count += (GetMenuItemID(again, i) >= 57616 && GetMenuItemID(again, i) <= 57631) ? 1 : 0;
    EXPECT_EQ(count, 4) << "the list persists between runs";
}

// A long path shows shortened in the File menu, as "/.../folder/name" within
// about 30 characters, the file name always whole; the list keeps the path.
TEST_F(FerngroveApp, LongPathsAreShortenedInTheMenuAndKeptWholeInTheList)
{
    ASSERT_TRUE(startRun());
    const QString deep = QStringLiteral("a folder with a rather long name/and another one/deep");
    // makeFile() does not create folders, so the deep one must exist first.
    ASSERT_TRUE(QDir(home.path()).mkpath(deep));
    const std::string longName(60, 'n');
    const std::string paths[] = {makeFile(deep + "/report.txt"), makeFile(deep + "/" + QString::fromStdString(longName))};
    for (const std::string& path : paths) {
        dialogs.answers = {path};
        SendMessage(frame(), WM_COMMAND, ID_FILE_OPEN, 0);
    }
    HMENU file = openedPopup(0);
    std::vector<std::string> entries;
    for (int i = 0; i < GetMenuItemCount(file); ++i)
        if (UINT id = GetMenuItemID(file, i); id >= 57616 && id <= 57631) {
            char text[512] = {};
            GetMenuString(file, UINT(i), text, sizeof text, MF_BYPOSITION);
            entries.push_back(text);
        }
    // The file opened last comes first. Its 60-character name exceeds the limit by itself and
    // stands without a folder. "/.../deep/report.txt" has 20 characters; one more folder, "and
    // another one/", would make it 36.
    EXPECT_EQ(entries, (std::vector<std::string>{"&1 " + longName, "&2 /.../deep/report.txt"}));
    // The whole path is the entry's tooltip.
    EXPECT_EQ(win::findMenuItem(file, 57616, MF_BYCOMMAND).item()->tip, paths[1]);
    EXPECT_EQ(win::findMenuItem(file, 57617, MF_BYCOMMAND).item()->tip, paths[0]);
    EXPECT_EQ((*theApp.m_pRecentFileList)[0].str(), paths[1]);
    EXPECT_EQ((*theApp.m_pRecentFileList)[1].str(), paths[0]);
}

TEST_F(FerngroveApp, SavingWritesAnEmptyFileAndAFailedSaveKeepsTheOldOne)
{
    ASSERT_TRUE(startRun());
    std::string target = home.filePath("saved.fern").toStdString();
    // The document has no path yet, so Save asks for one just as Save As does, and this answers
    // it.
    dialogs.answers = {target};
    SendMessage(frame(), WM_COMMAND, ID_FILE_SAVE, 0);
    QFile saved(QString::fromStdString(target));
    ASSERT_TRUE(saved.exists());
    EXPECT_EQ(saved.size(), 0);
    EXPECT_EQ(caption(), "saved.fern - Ferngrove");

    // A save whose folder turns out to be a file fails: the message comes
    // and the old file stays whole.
    std::string old = makeFile("keep.txt", "precious");
    dialogs.answers = {old};
    SendMessage(frame(), WM_COMMAND, ID_FILE_OPEN, 0);
    // "blocker" is a regular file, so nothing can be created beneath it and the save to
    // blocker/inside.txt must fail.
    makeFile("blocker", "x");
    dialogs.answers = {home.filePath("blocker/inside.txt").toStdString()};
    SendMessage(frame(), WM_COMMAND, ID_FILE_SAVE_AS, 0);
    // One message in the whole test also shows that the earlier, successful save was silent.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], "Failed to save document.");
    QFile kept(QString::fromStdString(old));
    kept.open(QIODevice::ReadOnly);
    EXPECT_EQ(kept.readAll(), QByteArray("precious"));
}

TEST_F(FerngroveApp, CommandLinePathOpensThatDocument)
{
    std::string path = makeFile("given.txt");
    ASSERT_TRUE(startRun({path}));
    EXPECT_EQ(caption(), "given.txt - Ferngrove");
}

TEST_F(FerngroveApp, UnopenableCommandLinePathEndsWithoutAWindow)
{
    EXPECT_FALSE(startRun({home.filePath("missing.txt").toStdString()}));
    EXPECT_EQ(dialogs.messages.size(), 1u);
    // Looks at visible windows only; a hidden one may still exist at this point, before endRun()
    // cleans up.
    for (HWND hwnd : win::topLevelWindows())
        EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST_F(FerngroveApp, AFrameThatCannotBeCreatedLeavesNoWindow)
{
    // The list view cannot be made, so the frame's creation fails.
    win::setCreateWindowFilter([](const CREATESTRUCT& cs) {
        // A class can be given as an atom instead of a string. IS_INTRESOURCE must come first,
        // since building a std::string from an atom would read from an invalid address.
        return IS_INTRESOURCE(cs.lpszClass) || std::string(cs.lpszClass) != "SysListView32";
    });
    EXPECT_FALSE(startRun());
    win::setCreateWindowFilter(nullptr);
    EXPECT_EQ(theApp.m_pMainWnd, nullptr);
    EXPECT_TRUE(win::topLevelWindows().empty());
}

TEST_F(FerngroveApp, AltFThenXExits)
{
    ASSERT_TRUE(startRun());
    HWND main = frame();
    SetFocus(main);
    // Set up first but due second: the 0 ms timer below sends Alt+F, and 50 ms later this one
    // sends X to the open popup. If no popup is open, nothing is sent and the watchdog ends the
    // run.
    QTimer::singleShot(50, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QKeyEvent x(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
            QApplication::sendEvent(popup, &x);
        }
    });
    // The chosen command arrives as a posted WM_COMMAND; the loop delivers
    // it and the main window's destruction ends the loop.
    QTimer::singleShot(0, [&] { sendKey(Qt::Key_F, Qt::AltModifier, QStringLiteral("f")); });
    QObject watchdogScope;  // the watchdog goes with the test
    // If the loop does not end by itself, Run() returns 99 after 5 s, so the test fails instead of
    // hanging.
    QTimer::singleShot(5000, &watchdogScope, [] { PostQuitMessage(99); });
    EXPECT_EQ(theApp.Run(), 0);
    EXPECT_FALSE(IsWindow(main));
    // TearDown() calls endRun(), which reads m_hWnd through this pointer. The window is already
    // destroyed, so the pointer is cleared to make endRun() pass over it.
    theApp.m_pMainWnd = nullptr;
}

TEST_F(FerngroveApp, TheCloseBoxEndsTheRunWithStatusZeroAndSavesTheList)
{
    std::string path = makeFile("kept.txt");
    ASSERT_TRUE(startRun({path}));
    HWND main = frame();
    // Sent from a timer so that Run() is already active and the window's destruction has a loop to
    // end.
    QTimer::singleShot(0, [main] { SendMessage(main, WM_SYSCOMMAND, SC_CLOSE, 0); });
    QObject watchdogScope;
    QTimer::singleShot(5000, &watchdogScope, [] { PostQuitMessage(99); });
    EXPECT_EQ(theApp.Run(), 0);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_TRUE(dialogs.messages.empty()) << "nothing asks whether to save";
    theApp.m_pMainWnd = nullptr;
    QFile settings(home.filePath("config/Local AppWizard-Generated Applications/Ferngrove.conf"));
    // This is read before TearDown() calls ExitInstance() through endRun(), so the list must have
    // been written by the time Run() returned.
    ASSERT_TRUE(settings.open(QIODevice::ReadOnly));
    EXPECT_TRUE(settings.readAll().contains("kept.txt"));
}

}  // namespace

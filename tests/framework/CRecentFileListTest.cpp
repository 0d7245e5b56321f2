/*
 * Tests a fixed-size list of recent paths: how it orders and cleans them, shortens them for
 * display, puts them into a menu and stores them in the settings. Add puts a path at the head,
 * UpdateMenu swaps a placeholder item for the entries, and ReadList and WriteList exchange the
 * list with the profile store. WriteList merges with what the store holds at that moment, so the
 * list may look different after writing. Tests that touch the store redirect XDG_CONFIG_HOME to a
 * temporary folder and restore it at the end.
 */
#include "framework/CRecentFileList.h"

#include "win/Profile.h"
#include "win/Win32.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr UINT firstMruId = 57616;  // the framework's first recent-file command
constexpr UINT idFileNew = 57600;
constexpr UINT idAppExit = 57665;

// GetSize is the capacity and not the number of paths in use, so the result includes an empty
// string for each free slot.
std::vector<std::string> entries(const CRecentFileList& list)
{
    std::vector<std::string> names;
    for (int i = 0; i < list.GetSize(); ++i)
        names.push_back(list[i].str());
    return names;
}

// The texts and ids of a menu's items, as "id:text" ("-" for a separator).
std::vector<std::string> menuItems(HMENU menu)
{
    std::vector<std::string> items;
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        char text[256] = {};
        GetMenuString(menu, UINT(i), text, int(sizeof text), MF_BYPOSITION);
        UINT id = GetMenuItemID(menu, i);
        // An item without text is taken for a separator, which is how the "-" entries come about.
        items.push_back(std::string(text).empty() ? "-" : std::to_string(id) + ":" + text);
    }
    return items;
}

// A File menu as the programs have it: the placeholder between items.
HMENU makeFileMenu()
{
    // The placeholder lands at position 2, after "&New" and the first separator. The tests pass
    // that index to UpdateMenu and must destroy the menu themselves.
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, idFileNew, "&New");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, firstMruId, "Recent File");
    AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenu(menu, MF_STRING, idAppExit, "E&xit");
    return menu;
}

}  // namespace

TEST(CRecentFileListTest, AddKeepsTheNewestFirstWithoutDuplicates)
{
    // Expected lists have four slots, newest first. Adding /1 to /5 pushes /1 out, and adding /1
    // again to a full list moves it from the end to the head without losing another path. Cleaning
    // happens before comparing: "/x/./y/../z.fern" and "/x//z.fern" both become "/x/z.fern" and
    // make one entry.
    struct Case {
        const char* name;
        std::vector<std::string> added;
        std::vector<std::string> expected;
    } cases[] = {
        {"new entries go first", {"/a", "/b"}, {"/b", "/a", "", ""}},
        {"an existing entry moves to the head", {"/a", "/b", "/c", "/a"}, {"/a", "/c", "/b", ""}},
        {"the head added again stays alone", {"/a", "/a"}, {"/a", "", "", ""}},
        {"the fifth distinct file drops the oldest", {"/1", "/2", "/3", "/4", "/5"}, {"/5", "/4", "/3", "/2"}},
        {"the last entry moves up", {"/1", "/2", "/3", "/4", "/1"}, {"/1", "/4", "/3", "/2"}},
        {"paths compare case-sensitively", {"/Doc", "/doc"}, {"/doc", "/Doc", "", ""}},
        {"paths are cleaned", {"/x/./y/../z.fern", "/x//z.fern"}, {"/x/z.fern", "", "", ""}},
        {"empty paths are ignored", {"/a", ""}, {"/a", "", "", ""}},
    };
    for (const auto& c : cases) {
        // The format "File%d" names the stored keys, numbered from 1 with the newest first, and 4
        // is the capacity.
        CRecentFileList list(0, "Recent File List", "File%d", 4);
        for (const std::string& path : c.added)
            list.Add(path.c_str());
        EXPECT_EQ(entries(list), c.expected) << c.name;
    }
}

TEST(CRecentFileListTest, RelativePathsBecomeAbsolute)
{
    QTemporaryDir dir;
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(dir.path().toLocal8Bit().constData()), 0);
    char here[4096];
    // The folder is read back with getcwd because a temporary path may contain symbolic links,
    // which getcwd resolves.
    ASSERT_NE(::getcwd(here, sizeof here), nullptr);
    CRecentFileList list(0, "Recent File List", "File%d", 4);
    list.Add("notes.fern");
    EXPECT_EQ(list[0], (std::string(here) + "/notes.fern").c_str());
    ASSERT_EQ(::chdir(previous), 0);
}

TEST(CRecentFileListTest, RemoveClosesTheGap)
{
    CRecentFileList list(0, "Recent File List", "File%d", 4);
    for (const char* path : {"/a", "/b", "/c"})
        list.Add(path);
    // The newest is first, so the list is /c, /b, /a and index 1 is "/b".
    list.Remove(1);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"/c", "/a", "", ""}));
    list.Remove(7);  // out of range: nothing happens
    list.Remove(-1);
    EXPECT_EQ(entries(list), (std::vector<std::string>{"/c", "/a", "", ""}));
}

TEST(CRecentFileListTest, DisplayNamesShortenToWhatFits)
{
    CRecentFileList full(0, "Recent File List", "File%d", 4);
    full.Add("/home/user/docs/report.txt");
    // Added last, so "here.txt" has index 0 and the report index 1.
    full.Add("/home/user/here.txt");
    CString name;
    // 11 is the length of "/home/user/", the current folder with its closing slash.
    EXPECT_TRUE(full.GetDisplayName(name, 0, "/home/user/", 11));
    EXPECT_EQ(name, "here.txt");  // in the current folder: the bare name
    EXPECT_TRUE(full.GetDisplayName(name, 1, "/home/user/", 11));
    EXPECT_EQ(name, "/home/user/docs/report.txt");  // below it: the whole path
    // Index 2 is a free slot, which has no name to show.
    EXPECT_FALSE(full.GetDisplayName(name, 2, "/home/user/", 11));

    // The full path has 26 characters. Below that, leading folders give way to "/..." one at a
    // time, and the results of 25, 20 and 15 characters fit their limits exactly. At 12 only the
    // bare name of 10 fits. At 5 not even that does, so atLeastName decides between the whole name
    // and an empty string.
    struct Case {
        int limit;
        BOOL atLeastName;
        const char* expected;
    } cases[] = {
        {26, TRUE, "/home/user/docs/report.txt"},
        {25, TRUE, "/.../user/docs/report.txt"},
        {20, TRUE, "/.../docs/report.txt"},
        {15, TRUE, "/.../report.txt"},
        {12, TRUE, "report.txt"},
        {5, TRUE, "report.txt"},
        {5, FALSE, ""},
    };
    for (const Case& c : cases) {
        CRecentFileList list(0, "Recent File List", "File%d", 4, c.limit);
        list.Add("/home/user/docs/report.txt");
        // The result is TRUE even when the name comes out empty, because the entry exists.
        // "/elsewhere/" is also 11 characters long, so the folder differs by its text and not its
        // length.
        EXPECT_TRUE(list.GetDisplayName(name, 0, "/elsewhere/", 11, c.atLeastName));
        EXPECT_EQ(name, c.expected) << c.limit;
    }
}

TEST(CRecentFileListTest, UpdateMenuReplacesThePlaceholder)
{
    HMENU menu = makeFileMenu();
    CRecentFileList list(0, "Recent File List", "File%d", 4);
    list.Add("/srv/R&D/plan.fern");
    list.Add("/srv/a.fern");

    // index goes in as the placeholder's position and comes back as that of the last entry.
    // indexMax receives the new item count.
    UINT index = 2, indexMax = 0;
    EXPECT_TRUE(list.UpdateMenu(menu, firstMruId, index, indexMax));
    // The "&" before the number marks the mnemonic, so an "&" inside a path is doubled to be shown
    // as itself: "R&D" becomes "R&&D".
    EXPECT_EQ(menuItems(menu), (std::vector<std::string>{"57600:&New", "-", "57616:&1 /srv/a.fern",
                                                        "57617:&2 /srv/R&&D/plan.fern", "-", "57665:E&xit"}));
    EXPECT_EQ(index, 3u);  // the last entry added
    // Five items, less the placeholder, plus two entries make six.
    EXPECT_EQ(indexMax, 6u);
    EXPECT_EQ(GetMenuState(menu, firstMruId + 1, MF_BYCOMMAND) & MF_GRAYED, 0u);

    // The next update starts from the entries, not the placeholder.
    list.Remove(0);
    // The previous call moved index to 3, so it must be set back to the first entry's position
    // before each update.
    index = 2;
    EXPECT_TRUE(list.UpdateMenu(menu, firstMruId, index, indexMax));
    // The item with id 57617 has to disappear, since one path is left and the entries are numbered
    // afresh from 57616.
    EXPECT_EQ(menuItems(menu), (std::vector<std::string>{"57600:&New", "-", "57616:&1 /srv/R&&D/plan.fern", "-",
                                                        "57665:E&xit"}));
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(indexMax, 5u);

    // Emptied: the grey placeholder comes back with its own text.
    list.Remove(0);
    index = 2;
    EXPECT_FALSE(list.UpdateMenu(menu, firstMruId, index, indexMax));
    // The original text was overwritten by the first update, so the list must have kept it from
    // then.
    EXPECT_EQ(menuItems(menu),
              (std::vector<std::string>{"57600:&New", "-", "57616:Recent File", "-", "57665:E&xit"}));
    EXPECT_NE(GetMenuState(menu, firstMruId, MF_BYCOMMAND) & MF_GRAYED, 0u);
    DestroyMenu(menu);
}

TEST(CRecentFileListTest, UpdateMenuGreysThePlaceholderOfAnEmptyList)
{
    HMENU menu = makeFileMenu();
    CRecentFileList list(0, "Recent File List", "File%d", 4);
    UINT index = 2, indexMax = 0;
    EXPECT_FALSE(list.UpdateMenu(menu, firstMruId, index, indexMax));
    EXPECT_EQ(menuItems(menu),
              (std::vector<std::string>{"57600:&New", "-", "57616:Recent File", "-", "57665:E&xit"}));
    EXPECT_NE(GetMenuState(menu, firstMruId, MF_BYCOMMAND) & MF_GRAYED, 0u);
    // With nothing inserted, index stays on the placeholder.
    EXPECT_EQ(index, 2u);
    EXPECT_EQ(indexMax, 5u);
    DestroyMenu(menu);
}

TEST(CRecentFileListTest, MnemonicsCountFromTheStartOffset)
{
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, firstMruId, "Recent File");
    // A start offset of 8 makes the first mnemonic 9. The next, 10, shows its last digit 0, and
    // then comes 1. Command ids still begin at firstMruId.
    CRecentFileList list(8, "Recent File List", "File%d", 4);
    for (const char* path : {"/c", "/b", "/a"})
        list.Add(path);
    UINT index = 0, indexMax = 0;
    list.UpdateMenu(menu, firstMruId, index, indexMax);
    EXPECT_EQ(menuItems(menu), (std::vector<std::string>{"57616:&9 /a", "57617:&0 /b", "57618:&1 /c"}));
    DestroyMenu(menu);
}

TEST(CRecentFileListTest, TheListPersistsInTheSettingsStore)
{
    QTemporaryDir dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    // The value is copied before setenv, which may invalidate the pointer from getenv. Afterwards
    // that pointer only tells whether the variable was set.
    std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
    win::setProfileLocation("Local AppWizard-Generated Applications", "Ferngrove");

    {
        CRecentFileList list(0, "Recent File List", "File%d", 4);
        // Five paths go into four slots, so "/1" is dropped, "/5" becomes File1 and "/2" becomes
        // File4.
        for (const char* path : {"/1", "/2", "/3 & more", "/4", "/5"})
            list.Add(path);
        list.WriteList();
        ASSERT_TRUE(win::flushProfile());
    }
    EXPECT_EQ(win::getProfileString("Recent File List", "File1"), "/5");
    EXPECT_EQ(win::getProfileString("Recent File List", "File4"), "/2");
    {
        // A new object starts empty, so its entries can come only from ReadList.
        CRecentFileList list(0, "Recent File List", "File%d", 4);
        list.ReadList();
        EXPECT_EQ(entries(list), (std::vector<std::string>{"/5", "/4", "/3 & more", "/2"}));
        // A shorter list leaves no stale entries behind.
        list.Remove(0);
        // With "/5" and "/4" removed, "/3 & more" and "/2" remain. The write must not take the
        // removed paths back from the store, and it must delete the File3 and File4 keys.
        list.Remove(0);
        list.WriteList();
    }
    EXPECT_EQ(win::getProfileString("Recent File List", "File3", "none"), "none");

    // A hand-edited store with gaps reads without them.
    win::writeProfileString("Recent File List", nullptr, nullptr);
    // The call above, with a null entry name, has cleared the section, so File1 and File3 are
    // missing here and the two paths move up to the first slots.
    win::writeProfileString("Recent File List", "File2", "/second");
    win::writeProfileString("Recent File List", "File4", "/fourth");
    CRecentFileList gaps(0, "Recent File List", "File%d", 4);
    gaps.ReadList();
    EXPECT_EQ(entries(gaps), (std::vector<std::string>{"/second", "/fourth", "", ""}));

    // The store is pointed elsewhere before the temporary folder is deleted.
    win::setProfileLocation("", "recent-file-test-unused");
    // A variable that was not set before is removed again, since an empty value is not the same as
    // none.
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

// Two lists over one store stand for two running instances, each of which
// read the store at start-up. Each write keeps what the other has written
// meanwhile: its own additions first, then the stored entries, at most 4,
// less what this one removed.
TEST(CRecentFileListTest, AWriteKeepsWhatAnotherInstanceWroteMeanwhile)
{
    QTemporaryDir dir;
    const char* old = std::getenv("XDG_CONFIG_HOME");
    std::string saved = old ? old : "";
    ::setenv("XDG_CONFIG_HOME", dir.path().toLocal8Bit().constData(), 1);
    win::setProfileLocation("Local AppWizard-Generated Applications", "Ferngrove");
    win::writeProfileString("Recent File List", "File1", "/old");
    win::writeProfileString("Recent File List", "File2", "/gone");

    CRecentFileList first(0, "Recent File List", "File%d", 4), second(0, "Recent File List", "File%d", 4);
    first.ReadList();
    second.ReadList();
    // This write leaves /a, /old, /gone in the store, while the second list still knows only /old
    // and /gone.
    first.Add("/a");
    first.WriteList();
    second.Add("/b");
    // The list is /b, /old, /gone at this point. The removal has to be remembered until the write,
    // or "/gone" would return from the store.
    second.Remove(2);  // "/gone", which failed to open there
    second.WriteList();
    EXPECT_EQ(entries(second), (std::vector<std::string>{"/b", "/a", "/old", ""}));
    // The first list still holds "/gone", but it did not add that path itself, so the merge leaves
    // it out once the store has dropped it.
    first.Add("/c");
    first.WriteList();
    // "/a" stands before "/b" although the store had /b, /a, /old: additions still count as the
    // list's own after an earlier write, so /c and /a lead and /b and /old follow.
    EXPECT_EQ(entries(first), (std::vector<std::string>{"/c", "/a", "/b", "/old"}));
    second.Add("/d");
    second.Add("/e");
    second.WriteList();
    // Its own /e, /d, /b come first. The store offers /c, /a, /b, /old, of which only /c finds
    // room in the fourth slot.
    EXPECT_EQ(entries(second), (std::vector<std::string>{"/e", "/d", "/b", "/c"}));

    // What the store holds is what the last writer's merge showed.
    CRecentFileList later(0, "Recent File List", "File%d", 4);
    later.ReadList();
    EXPECT_EQ(entries(later), entries(second));

    win::setProfileLocation("", "recent-file-test-unused");
    if (old)
        ::setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

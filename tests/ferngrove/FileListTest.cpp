// The file list through the real view of a running Ferngrove: folders
// first then files, each group in the finder's order, dots left out, the
// four cells of each row, empty and missing folders, refills, trailing
// slashes, the borrowed system image lists, and the header window, row
// parts and label editor the list control gives it.
#include "FerngroveRun.h"

#include "browse/FerngroveView.h"
#include "mainframe/MainFrm.h"

#include <QDir>

#include <string>
#include <vector>

namespace {

// Fills the list of a running program from folders laid out in the test's home and reads the
// result back through the list control. SetUp brings up the program, so a test body starts with a
// live view. From there a test makes files and folders, calls FillFileList and compares rows() or
// names() with what is expected. Values that depend on the system, such as the search order, type
// texts, times and icons, are asked from CFileFind or CSHFileInfo for the same paths, while fixed
// texts and widths are written out.
struct Row {
    std::string name, size, type, modified;
    int image;
    bool operator==(const Row&) const = default;
};

class FileList : public ferngrove_testing::FerngroveRun {
protected:
    // A fatal failure in SetUp makes the test framework skip the test body, so the helpers below
    // may dereference the view without a check of their own.
    void SetUp() override
    {
        FerngroveRun::SetUp();
        ASSERT_TRUE(startRun());
        ASSERT_TRUE(view());
    }

    // Null when there is no main window or when the active view is of another class; the
    // dynamic_cast turns the second case into null instead of a wrong pointer.
    CFerngroveView* view()
    {
        auto* frame = static_cast<CMainFrame*>(theApp.m_pMainWnd);
        return frame ? dynamic_cast<CFerngroveView*>(frame->GetActiveView()) : nullptr;
    }

    CListCtrl& list() { return *view()->m_pListCtrl; }

    // The texts are copied into strings of their own, so a result taken before a refill can still
    // be compared after it.
    std::vector<Row> rows()
    {
        std::vector<Row> result;
        for (int i = 0; i < list().GetItemCount(); ++i) {
            // The icon index is not part of the item text and has to be asked for with LVIF_IMAGE.
            // The zeroed iSubItem selects the first column.
            LVITEM item{};
            item.mask = LVIF_IMAGE;
            item.iItem = i;
            list().GetItem(&item);
            result.push_back({list().GetItemText(i, 0).GetString(), list().GetItemText(i, 1).GetString(),
                              list().GetItemText(i, 2).GetString(), list().GetItemText(i, 3).GetString(),
                              item.iImage});
        }
        return result;
    }

    std::vector<std::string> names()
    {
        std::vector<std::string> result;
        for (const Row& row : rows())
            result.push_back(row.name);
        return result;
    }

    // The order the list must show: the finder's own order, folders first.
    static std::vector<std::string> foldersThenFiles(const std::string& folder)
    {
        std::vector<std::string> folders, files;
        CFileFind finder;
        BOOL more = finder.FindFile((folder + "/*.*").c_str());
        while (more) {
            // The finder has no current entry until FindNextFile is called. Its result tells
            // whether another entry follows, so the last entry is still handled in the round where
            // more becomes FALSE.
            more = finder.FindNextFile();
            if (finder.IsDots())
                continue;
            (finder.IsDirectory() ? folders : files).push_back(finder.GetFileName().GetString());
        }
        // Nothing is sorted: both groups keep the order in which the finder gave them. A search
        // giving a, B, c, D becomes B, D, a, c when B and D are folders.
        folders.insert(folders.end(), files.begin(), files.end());
        return folders;
    }

    // Takes a name relative to the home folder and returns the full path, the form FillFileList is
    // given. Parents that do not exist yet are made too.
    std::string makeFolder(const QString& name)
    {
        QDir(home.path()).mkpath(name);
        return home.filePath(name).toStdString();
    }

    // Counts by asking for column 0, 1, 2 and so on until the control refuses an index. The width
    // is requested because it needs no text buffer.
    int columnCount()
    {
        int count = 0;
        LVCOLUMN column{};
        column.mask = LVCF_WIDTH;
        while (list().GetColumn(count, &column))
            ++count;
        return count;
    }
};

TEST_F(FileList, FoldersFirstThenFilesInSearchOrder)
{
    const std::string folder = makeFolder("mixed");
    makeFile("mixed/a", "alpha");
    makeFolder("mixed/B");
    makeFile("mixed/c", "gamma");
    makeFolder("mixed/D");
    makeFile("mixed/.hidden", "h");
    // More of each, so that the search's order surely interleaves them.
    for (const char* name : {"e", "f", "g"})
        makeFile(QString("mixed/") + name);
    for (const char* name : {"H", "I", "J"})
        makeFolder(QString("mixed/") + name);

    view()->FillFileList(folder.c_str());

    const std::vector<std::string> expected = foldersThenFiles(folder);
    // Five folders (B, D, H, I, J) and six files (a, c, .hidden, e, f, g). The count also keeps an
    // empty search from matching an empty list.
    ASSERT_EQ(expected.size(), 11u);
    EXPECT_EQ(names(), expected);
    for (const std::string& name : names()) {
        EXPECT_NE(name, ".");
        EXPECT_NE(name, "..");
    }
    EXPECT_EQ(std::string(view()->GetPath()), folder) << "the path as given, no pattern";
}

TEST_F(FileList, CellsOfFoldersAndFiles)
{
    const std::string folder = makeFolder("cells");
    // 1500 bytes are about 1.46 KB, and the cell is expected to say 2 KB: sizes round up, not to
    // the nearest.
    makeFile("cells/readme.txt", QByteArray(1500, 'x'));
    makeFolder("cells/Sub");

    view()->FillFileList(folder.c_str());

    std::vector<Row> shown = rows();
    ASSERT_EQ(shown.size(), 2u);
    const Row& sub = shown[0];
    const Row& readme = shown[1];
    EXPECT_EQ(sub.name, "Sub");
    EXPECT_EQ(sub.size, "") << "folders show no size";
    EXPECT_EQ(sub.type, "File Folder");
    EXPECT_FALSE(sub.modified.empty());

    // Type text, time and icon vary with the system, so they are read from the same path instead
    // of being written out.
    CSHFileInfo expected((folder + "/readme.txt").c_str());
    EXPECT_EQ(readme.name, "readme.txt");
    EXPECT_EQ(readme.size, "2 KB");
    EXPECT_EQ(readme.type, std::string(expected.GetDescription()));
    EXPECT_EQ(readme.modified, std::string(expected.GetLastWriteTime()));
    EXPECT_EQ(readme.image, expected.GetIconIndex());
    EXPECT_EQ(sub.image, CSHFileInfo((folder + "/Sub").c_str()).GetIconIndex());
}

TEST_F(FileList, EmptyOrMissingFolderLeavesAnEmptyListWithItsColumns)
{
    const std::string full = makeFolder("full");
    makeFile("full/one");
    const std::string empty = makeFolder("empty");
    const std::string missing = home.filePath("no-such-folder").toStdString();

    for (const std::string& folder : {empty, missing}) {
        // Each round starts from a list with one row; otherwise a fill that did nothing at all
        // would pass as an empty list.
        view()->FillFileList(full.c_str());
        ASSERT_EQ(list().GetItemCount(), 1);
        view()->FillFileList(folder.c_str());
        EXPECT_EQ(list().GetItemCount(), 0) << folder;
        // Four after repeated fills also shows that the columns do not pile up.
        EXPECT_EQ(columnCount(), 4) << folder;
        EXPECT_EQ(std::string(view()->GetPath()), folder);
    }
}

TEST_F(FileList, RefillingReplacesTheList)
{
    const std::string folder = makeFolder("twice");
    makeFile("twice/x.txt");
    makeFolder("twice/Y");

    view()->FillFileList(folder.c_str());
    const std::vector<Row> first = rows();
    view()->FillFileList(folder.c_str());
    EXPECT_EQ(rows(), first);
    // Two empty lists would compare equal as well, so the size is checked on its own.
    EXPECT_EQ(first.size(), 2u);
}

TEST_F(FileList, PathEndingInSlash)
{
    const std::string folder = makeFolder("slash");
    makeFile("slash/f");
    makeFolder("slash/G");

    view()->FillFileList(folder.c_str());
    const std::vector<Row> plain = rows();
    // The slash must not change the rows, yet GetPath has to return it as it was passed.
    view()->FillFileList((folder + "/").c_str());
    EXPECT_EQ(rows(), plain);
    EXPECT_EQ(std::string(view()->GetPath()), folder + "/");

    view()->FillFileList("/");
    EXPECT_EQ(names(), foldersThenFiles(""));
    EXPECT_GT(list().GetItemCount(), 0);
    EXPECT_EQ(std::string(view()->GetPath()), "/");
}

TEST_F(FileList, ViewBorrowsTheSystemImageLists)
{
    CImageList small, large;
    CSHFileInfo(nullptr).GetSystemImageList(&small, &large);
    // Equal handles mean that the view uses the shared lists themselves and not copies.
    EXPECT_EQ(HIMAGELIST(SendMessage(view()->m_hWnd, LVM_GETIMAGELIST, LVSIL_SMALL, 0)), small.GetSafeHandle());
    EXPECT_EQ(HIMAGELIST(SendMessage(view()->m_hWnd, LVM_GETIMAGELIST, LVSIL_NORMAL, 0)), large.GetSafeHandle());

    endRun();
    EXPECT_TRUE(win::isImageList(small)) << "the view's end leaves the shared lists";
    EXPECT_TRUE(win::isImageList(large));
    // A CImageList deletes the list it holds when it is destroyed. Detaching lets these two locals
    // go without taking the shared lists with them.
    small.Detach();
    large.Detach();
}

// The list's header window carries the four columns; a row's icon stands
// 2 pixels into the name column, the name after it, and the row's bounds
// cover the four columns.
TEST_F(FileList, TheHeaderWindowAndTheRowPartsAreTheListControls)
{
    const std::string folder = makeFolder("parts");
    makeFile("parts/one.txt");
    view()->FillFileList(folder.c_str());

    HWND header = reinterpret_cast<HWND>(list().SendMessage(LVM_GETHEADER));
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(SendMessage(header, HDM_GETITEMCOUNT, 0, 0), 4);
    std::vector<std::string> titles;
    for (int i = 0; i < 4; ++i) {
        // Cleared in each round, so a request that fails yields an empty title and not the one
        // before it.
        char text[32] = {};
        HDITEM item{};
        item.mask = HDI_TEXT;
        item.pszText = text;
        item.cchTextMax = int(sizeof(text));
        SendMessage(header, HDM_GETITEM, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        titles.push_back(text);
    }
    EXPECT_EQ(titles, (std::vector<std::string>{"Name", "Size", "Type", "Modified"}));

    int iconWidth = 0;
    int iconHeight = 0;
    ImageList_GetIconSize(HIMAGELIST(list().SendMessage(LVM_GETIMAGELIST, LVSIL_SMALL)), &iconWidth, &iconHeight);
    RECT icon{}, label{}, bounds{};
    ASSERT_TRUE(list().GetItemRect(0, &icon, LVIR_ICON));
    ASSERT_TRUE(list().GetItemRect(0, &label, LVIR_LABEL));
    ASSERT_TRUE(list().GetItemRect(0, &bounds, LVIR_BOUNDS));
    EXPECT_EQ((std::vector<LONG>{icon.left, icon.right}), (std::vector<LONG>{2, 2 + iconWidth}));
    // The label runs from the icon's right edge to the end of the 150 wide name column; with icons
    // 16 wide that is 18 to 150.
    EXPECT_EQ((std::vector<LONG>{label.left, label.right}), (std::vector<LONG>{2 + iconWidth, 150}));
    EXPECT_EQ((std::vector<LONG>{bounds.left, bounds.right}), (std::vector<LONG>{0, 150 + 80 + 125 + 150}));
}

// Renaming opens the list's editor window over the name; Ferngrove does not
// take the new name (it answers no LVN_ENDLABELEDIT), so the name stays.
TEST_F(FileList, ARenameOpensTheEditorWindowAndKeepsTheName)
{
    const std::string folder = makeFolder("rename");
    makeFile("rename/kept.txt");
    view()->FillFileList(folder.c_str());

    HWND edit = reinterpret_cast<HWND>(list().SendMessage(LVM_EDITLABEL, 0));
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(reinterpret_cast<HWND>(list().SendMessage(LVM_GETEDITCONTROL)), edit);
    EXPECT_EQ(GetFocus(), edit);
    RECT label{};
    ASSERT_TRUE(list().GetItemRect(0, &label, LVIR_LABEL));
    RECT placed{};
    GetWindowRect(edit, &placed);
    POINT corner{placed.left, placed.top};
    // The window rectangle is in screen coordinates and the item rectangle in the list's client
    // coordinates, so the corner is converted before they are compared.
    ScreenToClient(list().m_hWnd, &corner);
    EXPECT_EQ((std::vector<LONG>{corner.x, corner.y}), (std::vector<LONG>{label.left, label.top}));

    SetWindowText(edit, "other.txt");
    // SendMessage returns after the key is handled, so the editor must already be gone on the next
    // line.
    SendMessage(edit, WM_KEYDOWN, VK_RETURN, 0);
    EXPECT_FALSE(IsWindow(edit));
    EXPECT_EQ(names(), (std::vector<std::string>{"kept.txt"}));
}

}  // namespace

// Cool menus on a real frame: toolbar images go onto the items of matching
// commands, with the strip's background transparent; they come back after
// the framework rebuilds a popup; the hook leaves cleanly.
#include "tarn/CoolMenuManager.h"

#include "framework/afxwin.h"
#include "win/Bitmap.h"
#include "win/PopupMenu.h"

#include <QColor>
#include <QImage>
#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr UINT IDR_COOLFRAME = 400;       // menu, three-button toolbar and its strip
constexpr UINT IDR_COOL_NO_BITMAP = 401;  // a toolbar without a bitmap
constexpr UINT IDR_NOTHING = 499;         // no resource at all

// A frame whose update handler for File > Open rebuilds that item, the
// way the recent-file list replaces its items before the popup shows.
class CCoolTestFrame : public CFrameWnd {
    DECLARE_DYNCREATE(CCoolTestFrame)
public:
    void OnUpdateFileOpen(CCmdUI* ui)
    {
        if (!rebuildOpen || !ui->m_pMenu)
            return;
        HMENU menu = ui->m_pMenu->GetSafeHmenu();
        ::DeleteMenu(menu, ui->m_nIndex, MF_BYPOSITION);
        ::InsertMenu(menu, ui->m_nIndex, MF_BYPOSITION | MF_STRING, ID_FILE_OPEN, "&Open...");
        ++rebuilds;
    }
    void OnFileOpen() {}
    bool rebuildOpen = false;
    int rebuilds = 0;
    CCoolMenuManager menuManager;  // a member, as a program's frame holds it
    DECLARE_MESSAGE_MAP()
};
IMPLEMENT_DYNCREATE(CCoolTestFrame, CFrameWnd)
BEGIN_MESSAGE_MAP(CCoolTestFrame, CFrameWnd)
    ON_COMMAND(ID_FILE_OPEN, OnFileOpen)
    ON_UPDATE_COMMAND_UI(ID_FILE_OPEN, OnUpdateFileOpen)
END_MESSAGE_MAP()

HBITMAP itemBitmap(HMENU menu, UINT id)
{
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_BITMAP;
    if (!::GetMenuItemInfo(menu, id, FALSE, &info))
        ADD_FAILURE() << "no item " << id;
    return info.hbmpItem;
}

class CoolMenuManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new CCoolTestFrame;
        ASSERT_TRUE(frame->LoadFrame(IDR_COOLFRAME, WS_OVERLAPPEDWINDOW));
        frameHwnd = frame->m_hWnd;
        menu = ::GetMenu(frameHwnd);
        ASSERT_NE(menu, nullptr);
        filePopup = ::GetSubMenu(menu, 0);
    }
    void TearDown() override
    {
        win::setPopupMenuDriver(nullptr);
        // The frame object deletes itself with its window.
        if (::IsWindow(frameHwnd))
            ::DestroyWindow(frameHwnd);
    }
    HWND hwnd() const { return frameHwnd; }

    // Opens the popup through the menu machinery and returns the bitmap the
    // item has at the moment the popup would be built from the items.
    HBITMAP bitmapWhenShown(HMENU popup, UINT id)
    {
        HBITMAP seen = nullptr;
        win::setPopupMenuDriver([&](HMENU shown, HWND) {
            seen = itemBitmap(shown, id);
            return UINT(0);
        });
        ::TrackPopupMenu(popup, TPM_LEFTALIGN, 0, 0, 0, hwnd(), nullptr);
        win::setPopupMenuDriver(nullptr);
        return seen;
    }

    CWinApp app{"Coolapp"};
    CCoolTestFrame* frame = nullptr;
    HWND frameHwnd = nullptr;
    HMENU menu = nullptr;
    HMENU filePopup = nullptr;
};

TEST_F(CoolMenuManagerTest, ItemsOfToolbarCommandsGetTheButtonImages)
{
    CCoolMenuManager& manager = frame->menuManager;
    manager.Install(frame);
    ASSERT_TRUE(manager.LoadToolbar(IDR_COOLFRAME));

    // The strip holds a red, a green and a blue square; the separator
    // between Open and Copy takes no image.
    struct Case {
        UINT id;
        QColor centre;
    };
    const Case cases[] = {
        {ID_FILE_NEW, QColor(255, 0, 0)},
        {ID_FILE_OPEN, QColor(0, 255, 0)},
        {ID_EDIT_COPY, QColor(0, 0, 255)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HBITMAP bitmap = itemBitmap(menu, c.id);
        ASSERT_NE(bitmap, nullptr);
        EXPECT_EQ(bitmap, manager.GetCommandImage(c.id));
        const QImage* image = win::bitmapImage(bitmap);
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->size(), QSize(16, 15));
        EXPECT_EQ(image->pixelColor(8, 7), c.centre);
        // The light-grey background is see-through everywhere.
        EXPECT_EQ(qAlpha(image->pixel(0, 0)), 0);
        EXPECT_EQ(qAlpha(image->pixel(15, 14)), 0);
        EXPECT_EQ(qAlpha(image->pixel(2, 7)), 0);
    }
    // Only the exact background colour goes: the first image's dark-grey
    // outline stays opaque.
    EXPECT_EQ(win::bitmapImage(itemBitmap(menu, ID_FILE_NEW))->pixelColor(3, 2), QColor(128, 128, 128));

    for (UINT other : {UINT(ID_APP_EXIT), UINT(ID_EDIT_UNDO), UINT(ID_VIEW_TOOLBAR)}) {
        EXPECT_EQ(itemBitmap(menu, other), nullptr) << other;
        EXPECT_EQ(manager.GetCommandImage(other), nullptr) << other;
    }
}

TEST_F(CoolMenuManagerTest, ImagesLoadedBeforeInstallReachTheMenuAtInstall)
{
    CCoolMenuManager& manager = frame->menuManager;
    ASSERT_TRUE(manager.LoadToolbar(IDR_COOLFRAME));
    EXPECT_EQ(itemBitmap(menu, ID_FILE_NEW), nullptr);
    manager.Install(frame);
    EXPECT_EQ(itemBitmap(menu, ID_FILE_NEW), manager.GetCommandImage(ID_FILE_NEW));
    EXPECT_NE(itemBitmap(menu, ID_FILE_NEW), nullptr);
}

TEST_F(CoolMenuManagerTest, ImagesReturnAfterTheFrameworkRebuildsAPopup)
{
    CCoolMenuManager& manager = frame->menuManager;
    manager.Install(frame);
    ASSERT_TRUE(manager.LoadToolbar(IDR_COOLFRAME));
    frame->rebuildOpen = true;

    // The popup opens: the framework's update replaces the item, which
    // comes without a bitmap; the manager runs after it.
    EXPECT_EQ(bitmapWhenShown(filePopup, ID_FILE_OPEN), manager.GetCommandImage(ID_FILE_OPEN));
    EXPECT_EQ(frame->rebuilds, 1);
    EXPECT_NE(itemBitmap(menu, ID_FILE_OPEN), nullptr);

    // Items that newly carry a command get its image; items whose command
    // changed lose the manager's image.
    ::InsertMenu(filePopup, 0, MF_BYPOSITION | MF_STRING, ID_EDIT_COPY, "Copy here");
    ::ModifyMenu(filePopup, ID_FILE_NEW, MF_BYCOMMAND | MF_STRING, ID_EDIT_UNDO, "Now undo");
    EXPECT_EQ(bitmapWhenShown(filePopup, ID_EDIT_COPY), manager.GetCommandImage(ID_EDIT_COPY));
    EXPECT_EQ(itemBitmap(filePopup, ID_EDIT_UNDO), nullptr);
}

TEST_F(CoolMenuManagerTest, AMissingToolbarOrBitmapFailsAndLeavesMenusAlone)
{
    CCoolMenuManager& manager = frame->menuManager;
    manager.Install(frame);
    EXPECT_FALSE(manager.LoadToolbar(IDR_COOL_NO_BITMAP));
    EXPECT_FALSE(manager.LoadToolbar(IDR_NOTHING));
    EXPECT_EQ(manager.GetCommandImage(ID_EDIT_UNDO), nullptr);
    for (UINT id : {UINT(ID_FILE_NEW), UINT(ID_FILE_OPEN), UINT(ID_EDIT_UNDO), UINT(ID_EDIT_COPY)})
        EXPECT_EQ(itemBitmap(menu, id), nullptr) << id;
    EXPECT_EQ(bitmapWhenShown(filePopup, ID_FILE_NEW), nullptr);
}

TEST_F(CoolMenuManagerTest, UninstallRestoresTheProcedureAndTakesTheImagesOff)
{
    const LONG_PTR procedure = ::GetWindowLongPtr(hwnd(), GWLP_WNDPROC);
    CCoolMenuManager& manager = frame->menuManager;
    manager.Install(frame);
    EXPECT_NE(::GetWindowLongPtr(hwnd(), GWLP_WNDPROC), procedure);
    ASSERT_TRUE(manager.LoadToolbar(IDR_COOLFRAME));

    manager.Install(nullptr);
    EXPECT_EQ(::GetWindowLongPtr(hwnd(), GWLP_WNDPROC), procedure);
    EXPECT_EQ(itemBitmap(menu, ID_FILE_NEW), nullptr);
    // The frame's own handling still works, and no image comes back.
    frame->rebuildOpen = true;
    EXPECT_EQ(bitmapWhenShown(filePopup, ID_FILE_OPEN), nullptr);
    EXPECT_EQ(frame->rebuilds, 1);
}

TEST_F(CoolMenuManagerTest, AHookPutOverTheManagerKeepsWorkingAfterTheManagerGoes)
{
    auto manager = std::make_unique<CCoolMenuManager>();
    manager->Install(frame);
    ASSERT_TRUE(manager->LoadToolbar(IDR_COOLFRAME));

    // Someone subclasses the frame after the manager.
    static WNDPROC below = nullptr;
    static int seen = 0;
    seen = 0;
    below = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd(), GWLP_WNDPROC));
    auto over = [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
        if (m == WM_INITMENUPOPUP)
            ++seen;
        return ::CallWindowProc(below, h, m, w, l);
    };
    ::SetWindowLongPtr(hwnd(), GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(static_cast<WNDPROC>(over)));

    // The manager cannot leave the chain, so its part passes messages on.
    manager.reset();
    frame->rebuildOpen = true;
    EXPECT_EQ(bitmapWhenShown(filePopup, ID_FILE_OPEN), nullptr);
    EXPECT_EQ(frame->rebuilds, 1);
    EXPECT_EQ(seen, 1);
    // A new manager takes the frame over the old part of the chain.
    CCoolMenuManager again;
    again.Install(frame);
    ASSERT_TRUE(again.LoadToolbar(IDR_COOLFRAME));
    EXPECT_EQ(bitmapWhenShown(filePopup, ID_FILE_OPEN), again.GetCommandImage(ID_FILE_OPEN));
    frame->DestroyWindow();
}

TEST_F(CoolMenuManagerTest, TheFrameCanDieWithTheManagerInsideOrOutside)
{
    // Inside: the frame object, with its manager, deletes itself at the end
    // of its window while the hook is still in the chain.
    frame->menuManager.Install(frame);
    ASSERT_TRUE(frame->menuManager.LoadToolbar(IDR_COOLFRAME));
    HBITMAP image = frame->menuManager.GetCommandImage(ID_FILE_NEW);
    ASSERT_NE(win::bitmapImage(image), nullptr);
    HWND dead = hwnd();
    frame->DestroyWindow();
    EXPECT_FALSE(::IsWindow(dead));
    EXPECT_EQ(win::bitmapImage(image), nullptr) << "the manager frees its images";

    // Outside: a manager that outlives its frame forgets it.
    frame = new CCoolTestFrame;
    ASSERT_TRUE(frame->LoadFrame(IDR_COOLFRAME, WS_OVERLAPPEDWINDOW));
    frameHwnd = frame->m_hWnd;
    CCoolMenuManager outside;
    outside.Install(frame);
    ASSERT_TRUE(outside.LoadToolbar(IDR_COOLFRAME));
    frame->DestroyWindow();
    outside.Install(nullptr);
    EXPECT_NE(outside.GetCommandImage(ID_FILE_NEW), nullptr);
}

}  // namespace

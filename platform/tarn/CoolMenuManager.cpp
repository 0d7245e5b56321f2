#include "tarn/CoolMenuManager.h"

#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "win/BitmapStrip.h"
#include "win/ResourceFormats.h"
#include "win/Win32.h"
#include "win/WinGdi.h"

namespace {

// The window property that leads the hook procedure to its record.
constexpr char kHookProperty[] = "Tarn.CoolMenuManager";

// Reads the bytes of a resource through the classic calls.
bool readResource(LPCSTR name, LPCSTR type, const void*& data, std::size_t& size)
{
    HINSTANCE instance = AfxFindResourceHandle(name, type);
    HRSRC resource = ::FindResource(instance, name, type);
    if (!resource)
        return false;
    HGLOBAL loaded = ::LoadResource(instance, resource);
    data = loaded ? ::LockResource(loaded) : nullptr;
    size = ::SizeofResource(instance, resource);
    return data != nullptr;
}

}  // namespace

// The hook's state lives with the frame window, so the procedure can still
// pass messages on after its manager has gone (another hook may have been
// put over ours, which then cannot be taken out of the chain).
struct CCoolMenuManager::FrameHook {
    CCoolMenuManager* manager = nullptr;
    WNDPROC previous = nullptr;
};

CCoolMenuManager::~CCoolMenuManager()
{
    Install(nullptr);
    for (HBITMAP bitmap : m_bitmaps)
        ::DeleteObject(bitmap);
}

void CCoolMenuManager::Install(CFrameWnd* frame)
{
    HWND hwnd = frame ? frame->GetSafeHwnd() : nullptr;
    if (hwnd && hwnd == m_hwndFrame)
        return;
    if (m_hwndFrame) {
        removeFromFrameMenus();
        unhook(m_hwndFrame, m_hook);
        m_hook = nullptr;
        m_hwndFrame = nullptr;
        m_pFrame = nullptr;
    }
    if (!hwnd)
        return;

    auto* hook = static_cast<FrameHook*>(::GetProp(hwnd, kHookProperty));
    if (hook && hook->manager) {
        // Another manager had this frame: it lets go first.
        hook->manager->Install(nullptr);
        hook = static_cast<FrameHook*>(::GetProp(hwnd, kHookProperty));
    }
    if (!hook) {
        hook = new FrameHook;
        hook->previous = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWLP_WNDPROC));
        ::SetProp(hwnd, kHookProperty, hook);
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&hookProcedure));
    }
    hook->manager = this;
    m_hook = hook;
    m_hwndFrame = hwnd;
    m_pFrame = frame;
    applyToFrameMenus();
}

void CCoolMenuManager::unhook(HWND hwnd, FrameHook* hook)
{
    if (!hook)
        return;
    hook->manager = nullptr;
    const auto head = reinterpret_cast<WNDPROC>(::GetWindowLongPtr(hwnd, GWLP_WNDPROC));
    if (head != &hookProcedure)
        return;  // hooked over since: the record stays and passes everything on
    ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(hook->previous));
    ::RemoveProp(hwnd, kHookProperty);
    delete hook;
}

LRESULT CCoolMenuManager::hookProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    auto* hook = static_cast<FrameHook*>(::GetProp(hwnd, kHookProperty));
    if (!hook)
        return ::DefWindowProc(hwnd, message, wParam, lParam);
    const WNDPROC previous = hook->previous;

    if (message == WM_NCDESTROY) {
        // The frame's own handling may delete the frame object and this
        // manager with it, so let go of everything before passing it on.
        if (hook->manager)
            hook->manager->frameDestroyed();
        ::SetWindowLongPtr(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ::RemoveProp(hwnd, kHookProperty);
        delete hook;
        return ::CallWindowProc(previous, hwnd, message, wParam, lParam);
    }

    const LRESULT result = ::CallWindowProc(previous, hwnd, message, wParam, lParam);
    // The framework has updated the popup (and may have rebuilt items, as
    // the recent-file list does); now the images go on.
    if (message == WM_INITMENUPOPUP && HIWORD(lParam) == 0) {
        hook = static_cast<FrameHook*>(::GetProp(hwnd, kHookProperty));
        if (hook && hook->manager)
            hook->manager->ApplyImages(reinterpret_cast<HMENU>(wParam), FALSE);
    }
    return result;
}

void CCoolMenuManager::frameDestroyed()
{
    if (m_hook)
        m_hook->manager = nullptr;
    m_hook = nullptr;
    m_hwndFrame = nullptr;
    m_pFrame = nullptr;
}

BOOL CCoolMenuManager::LoadToolbar(UINT id)
{
    LPCSTR name = MAKEINTRESOURCE(id);
    const void* data = nullptr;
    std::size_t size = 0;
    if (!readResource(name, RT_TOOLBAR, data, size))
        return FALSE;
    const win::ToolbarResource toolbar = win::parseToolbar(data, size);
    if (!toolbar.valid || toolbar.width == 0 || toolbar.height == 0)
        return FALSE;

    HBITMAP stripBitmap = ::LoadBitmap(AfxFindResourceHandle(name, RT_BITMAP), name);
    int commandCount = 0;
    for (UINT command : toolbar.ids)
        commandCount += command != 0;  // a separator has no image
    // Classic toolbar strips use their corner colour (usually the light
    // grey of button faces) as the transparent colour.
    const auto images = win::cutBitmapStrip(stripBitmap, toolbar.width, toolbar.height, commandCount);
    if (stripBitmap)
        ::DeleteObject(stripBitmap);
    if (!images)
        return FALSE;
    std::size_t index = 0;
    for (UINT command : toolbar.ids) {
        if (command == 0)
            continue;
        if (index >= images->size())
            break;
        HBITMAP image = (*images)[index++];
        if (!image)
            continue;
        m_bitmaps.push_back(image);
        m_images[command] = image;
    }

    applyToFrameMenus();
    return TRUE;
}

HBITMAP CCoolMenuManager::GetCommandImage(UINT commandId) const
{
    auto it = m_images.find(commandId);
    return it == m_images.end() ? nullptr : it->second;
}

bool CCoolMenuManager::ownsImage(HBITMAP bitmap) const
{
    for (HBITMAP own : m_bitmaps)
        if (own == bitmap)
            return true;
    return false;
}

void CCoolMenuManager::ApplyImages(HMENU menu, BOOL deep) const
{
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_BITMAP;
        if (!::GetMenuItemInfo(menu, UINT(position), TRUE, &info))
            continue;
        if (info.hSubMenu) {
            if (deep)
                ApplyImages(info.hSubMenu, TRUE);
            continue;
        }
        if (info.fType & MF_SEPARATOR)
            continue;
        HBITMAP wanted = GetCommandImage(info.wID);
        // Leave alone an image someone else put there.
        if (info.hbmpItem == wanted || (!wanted && !ownsImage(info.hbmpItem)))
            continue;
        MENUITEMINFO change{};
        change.cbSize = sizeof change;
        change.fMask = MIIM_BITMAP;
        change.hbmpItem = wanted;
        ::SetMenuItemInfo(menu, UINT(position), TRUE, &change);
    }
}

void CCoolMenuManager::removeImages(HMENU menu)
{
    const int count = ::GetMenuItemCount(menu);
    for (int position = 0; position < count; ++position) {
        MENUITEMINFO info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_SUBMENU | MIIM_BITMAP;
        if (!::GetMenuItemInfo(menu, UINT(position), TRUE, &info))
            continue;
        if (info.hSubMenu)
            removeImages(info.hSubMenu);
        else if (info.hbmpItem && ownsImage(info.hbmpItem)) {
            MENUITEMINFO change{};
            change.cbSize = sizeof change;
            change.fMask = MIIM_BITMAP;
            ::SetMenuItemInfo(menu, UINT(position), TRUE, &change);
        }
    }
}

void CCoolMenuManager::applyToFrameMenus() const
{
    if (!m_hwndFrame)
        return;
    HMENU shown = ::GetMenu(m_hwndFrame);
    if (shown)
        ApplyImages(shown, TRUE);
    if (m_pFrame && m_pFrame->m_hMenuDefault && m_pFrame->m_hMenuDefault != shown)
        ApplyImages(m_pFrame->m_hMenuDefault, TRUE);
}

void CCoolMenuManager::removeFromFrameMenus()
{
    if (!::IsWindow(m_hwndFrame))
        return;
    HMENU shown = ::GetMenu(m_hwndFrame);
    if (shown)
        removeImages(shown);
    if (m_pFrame && m_pFrame->m_hMenuDefault && m_pFrame->m_hMenuDefault != shown)
        removeImages(m_pFrame->m_hMenuDefault);
}

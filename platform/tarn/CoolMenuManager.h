// Cool menus: puts a toolbar's button images beside the menu items that
// carry the same command ids. The manager hooks its frame's window
// procedure; each time a popup of the frame is about to open (after the
// framework has updated and possibly rebuilt its items) it gives every item
// whose command it knows that command's image as the item bitmap. The
// images are cut from the toolbar's bitmap, with the strip's background
// colour made transparent, and belong to the manager.
#pragma once

#include "win/WinTypes.h"

#include <map>
#include <vector>

class CFrameWnd;

class CCoolMenuManager {
public:
    CCoolMenuManager() = default;
    // Unhooks the frame, takes the images out of its menus and frees them.
    ~CCoolMenuManager();
    CCoolMenuManager(const CCoolMenuManager&) = delete;
    CCoolMenuManager& operator=(const CCoolMenuManager&) = delete;

    // Hooks the frame (null unhooks the current one) and gives the items of
    // its menu the images known so far.
    void Install(CFrameWnd* frame);
    // Reads toolbar resource 'id' and bitmap 'id' and learns one image per
    // button. FALSE, with nothing changed, when either is missing or the
    // toolbar resource is malformed.
    BOOL LoadToolbar(UINT id);

    // The image the manager gives items of a command; null when it has none.
    HBITMAP GetCommandImage(UINT commandId) const;
    // Gives every item in the menu (and, when deep, its sub-menus) the image
    // of its command, and takes the manager's images off items whose
    // command has none.
    void ApplyImages(HMENU menu, BOOL deep = TRUE) const;

private:
    struct FrameHook;
    static LRESULT hookProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static void unhook(HWND hwnd, FrameHook* hook);

    void applyToFrameMenus() const;
    void removeFromFrameMenus();
    void removeImages(HMENU menu);
    bool ownsImage(HBITMAP bitmap) const;
    void frameDestroyed();

    HWND m_hwndFrame = nullptr;
    CFrameWnd* m_pFrame = nullptr;
    FrameHook* m_hook = nullptr;
    std::map<UINT, HBITMAP> m_images;  // command id -> the image items of it get
    std::vector<HBITMAP> m_bitmaps;    // every image made, freed with the manager
};

// The toolbar's images and strings: TB_ADDBITMAP's own image list and
// TB_REPLACEBITMAP, the borrowed normal, hot and disabled image lists, and
// the string pool of TB_ADDSTRING.
#include "controls/Toolbar.h"

#include "controls/ToolbarState.h"
#include "win/ResourceModule.h"
#include "win/Win32.h"
#include "win/WinGdi.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace win {
namespace {

// Splits a TB_ADDSTRING resource string: when it starts with a character
// that is neither a letter, a digit, a space nor '&', that character
// separates the strings ("|Back|Forward|"); otherwise it is one string.
std::vector<std::string> splitResourceString(const std::string& text)
{
    if (text.empty())
        return {};
    unsigned char first = static_cast<unsigned char>(text[0]);
    if (std::isalnum(first) || first == ' ' || first == '&' || first >= 0x80)
        return {text};
    std::vector<std::string> out;
    std::size_t start = 1;
    while (start < text.size()) {
        std::size_t end = text.find(char(first), start);
        if (end == std::string::npos)
            end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

}  // namespace

// The same bitmap added again is not added twice: its first index answers.
int Toolbar::addBitmap(int count, const TBADDBITMAP& bitmap)
{
    if (bitmap.hInst == HINST_COMMCTRL)
        return -1;
    for (const ToolbarBitmapSource& known : m->bitmapSources)
        if (known.instance == bitmap.hInst && known.id == bitmap.nID)
            return known.first;
    HBITMAP source = bitmap.hInst ? LoadBitmap(bitmap.hInst, MAKEINTRESOURCE(bitmap.nID))
                                  : reinterpret_cast<HBITMAP>(bitmap.nID);
    if (!source)
        return -1;
    if (!m->bitmapImages)
        m->bitmapImages = ImageList_Create(m->metrics.bitmap.cx, m->metrics.bitmap.cy, ILC_COLOR24, 4, 4);
    int first = ImageList_Add(m->bitmapImages, source, nullptr);
    if (bitmap.hInst)
        DeleteObject(source);
    if (first < 0)
        return -1;
    // The count the caller gave wins over the bitmap's width.
    if (count > 0)
        while (ImageList_GetImageCount(m->bitmapImages) > first + count)
            ImageList_Remove(m->bitmapImages, ImageList_GetImageCount(m->bitmapImages) - 1);
    int added = ImageList_GetImageCount(m->bitmapImages) - first;
    m->bitmapSources.push_back(ToolbarBitmapSource{bitmap.hInst, bitmap.nID, first, added});
    InvalidateRect(m->hwnd, nullptr, TRUE);
    return first;
}

// TB_SETBITMAPSIZE once TB_ADDBITMAP has images: they are cut again from
// their bitmaps at the new size. A bitmap that can no longer be loaded
// leaves the images as they were.
void Toolbar::recutBitmaps()
{
    if (!m->bitmapImages || m->bitmapSources.empty())
        return;
    HIMAGELIST fresh = ImageList_Create(m->metrics.bitmap.cx, m->metrics.bitmap.cy, ILC_COLOR24, 4, 4);
    std::vector<ToolbarBitmapSource> sources = m->bitmapSources;
    for (ToolbarBitmapSource& s : sources) {
        HBITMAP source = s.instance ? LoadBitmap(s.instance, MAKEINTRESOURCE(s.id)) : reinterpret_cast<HBITMAP>(s.id);
        BITMAP info{};
        if (!source || !GetObject(source, sizeof info, &info)) {
            ImageList_Destroy(fresh);
            return;
        }
        s.first = ImageList_GetImageCount(fresh);
        ImageList_Add(fresh, source, nullptr);
        while (ImageList_GetImageCount(fresh) > s.first + s.count)
            ImageList_Remove(fresh, ImageList_GetImageCount(fresh) - 1);
        s.count = ImageList_GetImageCount(fresh) - s.first;
        if (s.instance)
            DeleteObject(source);
    }
    ImageList_Destroy(std::exchange(m->bitmapImages, fresh));
    m->bitmapSources = sources;
}

BOOL Toolbar::replaceBitmap(const TBREPLACEBITMAP& replace)
{
    auto it = std::find_if(m->bitmapSources.begin(), m->bitmapSources.end(), [&](const ToolbarBitmapSource& s) {
        return s.instance == replace.hInstOld && s.id == replace.nIDOld;
    });
    if (it == m->bitmapSources.end() || !m->bitmapImages)
        return FALSE;
    HBITMAP source = replace.hInstNew ? LoadBitmap(replace.hInstNew, MAKEINTRESOURCE(replace.nIDNew))
                                      : reinterpret_cast<HBITMAP>(replace.nIDNew);
    if (!source)
        return FALSE;
    HIMAGELIST fresh = ImageList_Create(m->metrics.bitmap.cx, m->metrics.bitmap.cy, ILC_COLOR24, 4, 4);
    ImageList_Add(fresh, source, nullptr);
    int n = std::min({it->count, replace.nButtons > 0 ? replace.nButtons : it->count, ImageList_GetImageCount(fresh)});
    for (int k = 0; k < n; ++k) {
        HICON icon = ImageList_GetIcon(fresh, k, ILD_NORMAL);
        ImageList_ReplaceIcon(m->bitmapImages, it->first + k, icon);
        DestroyIcon(icon);
    }
    ImageList_Destroy(fresh);
    if (replace.hInstNew)
        DeleteObject(source);
    it->instance = replace.hInstNew;
    it->id = replace.nIDNew;
    InvalidateRect(m->hwnd, nullptr, TRUE);
    return TRUE;
}

// A string resource of instance (strings = its id), or a list of
// NUL-terminated strings that ends with an empty one.
int Toolbar::addStrings(HINSTANCE instance, LPARAM strings)
{
    std::vector<std::string> added;
    if (instance) {
        bool found = false;
        std::string text = loadString(instance, UINT(LOWORD(DWORD_PTR(strings))), &found);
        if (!found)
            return -1;
        added = splitResourceString(text);
    } else {
        const char* p = reinterpret_cast<const char*>(strings);
        if (!p)
            return -1;
        while (*p) {
            added.emplace_back(p);
            p += added.back().size() + 1;
        }
    }
    if (added.empty())
        return -1;
    int first = int(m->strings.size());
    m->strings.insert(m->strings.end(), added.begin(), added.end());
    relayout();
    return first;
}

HIMAGELIST Toolbar::setImageList(int kind, HIMAGELIST list)
{
    HIMAGELIST* slot = kind == 0 ? &m->images : kind == 1 ? &m->hotImages : &m->disabledImages;
    if (*slot == list)
        return list;
    HIMAGELIST previous = std::exchange(*slot, list);
    // The buttons make room for the images of the normal list.
    int cx = 0;
    int cy = 0;
    if (kind == 0 && list && ImageList_GetIconSize(list, &cx, &cy) && cx > 0 && cy > 0)
        m->metrics.bitmap = SIZE{cx, cy};
    relayout();
    return previous;
}

HIMAGELIST Toolbar::imageList(int kind) const
{
    if (kind == 0)
        return m->images ? m->images : m->bitmapImages;
    return kind == 1 ? m->hotImages : m->disabledImages;
}

BOOL Toolbar::changeBitmap(int id, int image)
{
    Button* b = buttonById(id);
    if (!b)
        return FALSE;
    b->image = image;
    invalidateButton(commandToIndex(id));
    return TRUE;
}

int Toolbar::bitmapOf(int id) const
{
    const Button* b = buttonById(id);
    return b ? b->image : -1;
}

}  // namespace win

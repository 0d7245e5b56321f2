/*
 * Wraps image-list handles and finds the wrapper for a handle through one shared CHandleMap. Both
 * Create overloads go through Attach, which registers the object as the handle's permanent
 * wrapper; Detach undoes that, and deletion runs through Detach. Handles without a permanent
 * wrapper get a temporary one, which lasts until DeleteTempMap.
 */
#include "framework/CImageList.h"

#include "framework/CGdiObject.h"
#include "framework/CHandleMap.h"
#include "framework/CWinApp.h"

IMPLEMENT_DYNCREATE(CImageList, CObject)

namespace {

using ImageListMap = CHandleMap<CImageList, HIMAGELIST, &CImageList::m_hImageList>;

ImageListMap& imageListMap()
{
    static ImageListMap map;
    return map;
}

}  // namespace

CImageList::~CImageList() { DeleteImageList(); }

CImageList* CImageList::FromHandle(HIMAGELIST list) { return imageListMap().fromHandle(list); }

CImageList* CImageList::FromHandlePermanent(HIMAGELIST list) { return imageListMap().lookupPermanent(list); }

void CImageList::DeleteTempMap() { imageListMap().deleteTemporaries(); }

BOOL CImageList::Create(int cx, int cy, UINT flags, int initial, int grow)
{
    return Attach(ImageList_Create(cx, cy, flags, initial, grow));
}

BOOL CImageList::Create(UINT bitmapId, int cx, int grow, COLORREF maskColor)
{
    LPCTSTR name = MAKEINTRESOURCE(bitmapId);
    return Attach(ImageList_LoadImage(AfxFindResourceHandle(name, RT_BITMAP), name, cx, grow, maskColor,
                                      IMAGE_BITMAP, 0));
}

// Refuses a null list and also a second list while one is held, so Detach or DeleteImageList has
// to come before attaching or creating another.
BOOL CImageList::Attach(HIMAGELIST list)
{
    if (!list || m_hImageList)
        return FALSE;
    m_hImageList = list;
    imageListMap().setPermanent(list, this);
    return TRUE;
}

HIMAGELIST CImageList::Detach()
{
    HIMAGELIST list = m_hImageList;
    // A temporary wrapper isn't registered as permanent, so detaching one must not remove an entry
    // that belongs to another object.
    if (list && imageListMap().lookupPermanent(list) == this)
        imageListMap().removeHandle(list);
    m_hImageList = nullptr;
    return list;
}

BOOL CImageList::DeleteImageList()
{
    if (!m_hImageList)
        return FALSE;
    // Detach runs first, so the map no longer knows the handle when the list is destroyed.
    return ImageList_Destroy(Detach());
}

int CImageList::Add(CBitmap* bitmap, CBitmap* mask)
{
    return ImageList_Add(m_hImageList, bitmap ? static_cast<HBITMAP>(bitmap->m_hObject) : nullptr,
                         mask ? static_cast<HBITMAP>(mask->m_hObject) : nullptr);
}

int CImageList::Add(CBitmap* bitmap, COLORREF maskColor)
{
    return ImageList_AddMasked(m_hImageList, bitmap ? static_cast<HBITMAP>(bitmap->m_hObject) : nullptr, maskColor);
}

/*
 * Ties GDI handles to wrapper objects through two tables: a permanent one that Attach fills and
 * Detach empties, and a temporary one filled on demand for FromHandle. The creation calls here
 * pass their new handle to Attach, so a null handle from a failed call comes back as FALSE.
 * Deletion goes through Detach, so the wrapper's table entry is gone before the handle is.
 */
#include "framework/CGdiObject.h"

#include "framework/CDC.h"
#include "framework/CWinApp.h"

#include <map>
#include <memory>
#include <unordered_map>
#include <utility>

IMPLEMENT_DYNCREATE(CGdiObject, CObject)
IMPLEMENT_DYNCREATE(CFont, CGdiObject)
IMPLEMENT_DYNCREATE(CBrush, CGdiObject)
IMPLEMENT_DYNCREATE(CPen, CGdiObject)
IMPLEMENT_DYNCREATE(CBitmap, CGdiObject)

namespace {

std::unordered_map<HGDIOBJ, CGdiObject*>& permanentObjects()
{
    static std::unordered_map<HGDIOBJ, CGdiObject*> map;
    return map;
}

// Temporaries are kept per handle and kind, so a handle asked for as a
// font and as a plain object gets a wrapper of each kind.
std::map<std::pair<HGDIOBJ, CRuntimeClass*>, std::unique_ptr<CGdiObject>>& temporaryObjects()
{
    static std::map<std::pair<HGDIOBJ, CRuntimeClass*>, std::unique_ptr<CGdiObject>> map;
    return map;
}

}  // namespace

CGdiObject::~CGdiObject() { DeleteObject(); }

CGdiObject* CGdiObject::lookupPermanent(HGDIOBJ handle)
{
    auto it = permanentObjects().find(handle);
    return it == permanentObjects().end() ? nullptr : it->second;
}

CGdiObject* CGdiObject::temporary(HGDIOBJ handle, CRuntimeClass* kind)
{
    auto& slot = temporaryObjects()[{handle, kind}];
    if (!slot) {
        slot.reset(static_cast<CGdiObject*>(kind->CreateObject()));
        // Set directly and not through Attach, which leaves the permanent table alone.
        slot->m_hObject = handle;
    }
    return slot.get();
}

void CGdiObject::DeleteTempMap()
{
    // Taking the wrappers into a local empties the shared map first. They are destroyed when the
    // local goes out of scope, after the loop has cleared their handles, so their destructors find
    // nothing to delete.
    auto temporaries = std::move(temporaryObjects());
    temporaryObjects().clear();
    for (auto& entry : temporaries)
        entry.second->m_hObject = nullptr;
}

BOOL CGdiObject::Attach(HGDIOBJ handle)
{
    if (!handle)
        return FALSE;
    m_hObject = handle;
    permanentObjects()[handle] = this;
    return TRUE;
}

HGDIOBJ CGdiObject::Detach()
{
    HGDIOBJ handle = m_hObject;
    if (handle) {
        // A later Attach of the same handle may have given the entry to another wrapper, and a
        // temporary has no entry, so only this object's own entry is erased.
        auto it = permanentObjects().find(handle);
        if (it != permanentObjects().end() && it->second == this)
            permanentObjects().erase(it);
    }
    m_hObject = nullptr;
    return handle;
}

BOOL CGdiObject::DeleteObject()
{
    if (!m_hObject)
        return FALSE;
    return ::DeleteObject(Detach());
}

// The size is in tenths of a point, 720 to the inch: 120 (12 points) at 96 pixels per inch gives
// 120 * 96 / 720 = 16, so lfHeight is -16. Without a dc the screen's resolution is used.
BOOL CFont::CreatePointFont(int pointSizeTenths, LPCTSTR faceName, CDC* dc)
{
    LOGFONT logFont{};
    HDC hdc = dc ? dc->m_hDC : ::GetDC(nullptr);
    // Point size to a negative character height in the device's pixels.
    logFont.lfHeight = -::MulDiv(pointSizeTenths, ::GetDeviceCaps(hdc, LOGPIXELSY), 720);
    if (!dc)
        ::ReleaseDC(nullptr, hdc);
    logFont.lfWeight = FW_NORMAL;
    logFont.lfCharSet = DEFAULT_CHARSET;
    // Stops one short of LF_FACESIZE, so the zeroed structure still supplies the terminator.
    for (int i = 0; faceName && faceName[i] && i < LF_FACESIZE - 1; ++i)
        logFont.lfFaceName[i] = faceName[i];
    return CreateFontIndirect(&logFont);
}

BOOL CBitmap::LoadBitmap(LPCTSTR resourceName)
{
    return Attach(::LoadBitmap(AfxFindResourceHandle(resourceName, RT_BITMAP), resourceName));
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height)
{
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

// Wrappers of GDI object handles. An object that creates or attaches a
// handle owns it and deletes it with itself; FromHandle gives a temporary
// wrapper of the asked-for kind for a handle nobody attached.
#pragma once

#include "framework/CObject.h"
#include "win/WinGdi.h"

// Holds one GDI handle, or null when empty. Attach is the step that makes a wrapper the permanent
// one for its handle; temporaries get theirs without it and lose it again in DeleteTempMap.
class CGdiObject : public CObject {
    DECLARE_DYNCREATE(CGdiObject)
public:
    CGdiObject() = default;
    ~CGdiObject() override;

    static CGdiObject* FromHandle(HGDIOBJ handle) { return fromHandleAs<CGdiObject>(handle); }
    // Destroys the temporaries of every kind, so a pointer from FromHandle that was not a
    // permanent wrapper dangles afterwards.
    static void DeleteTempMap();

    // Returns FALSE for a null handle and then leaves the object as it was. If another wrapper was
    // registered for the same handle, this one replaces it in look-ups.
    BOOL Attach(HGDIOBJ handle);
    // Gives the handle to the caller, who then has to delete it; returns null when the object was
    // empty.
    HGDIOBJ Detach();
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Returns FALSE when there is no handle; otherwise the object is empty afterwards, whatever
    // the system call returns.
    BOOL DeleteObject();
    int GetObject(int size, LPVOID buffer) const { return ::GetObject(m_hObject, size, buffer); }
    BOOL CreateStockObject(int index) { return Attach(::GetStockObject(index)); }

    HGDIOBJ m_hObject = nullptr;

protected:
    // The permanent wrapper when it is a T, else a temporary T.
    template <class T>
    static T* fromHandleAs(HGDIOBJ handle)
    {
        if (!handle)
            return nullptr;
        CGdiObject* permanent = lookupPermanent(handle);
        // A permanent wrapper of another kind is passed over: a handle attached to a plain
        // CGdiObject but asked for as a CFont yields a temporary CFont beside it. The check is
        // also what makes the downcast valid.
        if (permanent && permanent->IsKindOf(T::GetThisClass()))
            return static_cast<T*>(permanent);
        return static_cast<T*>(temporary(handle, T::GetThisClass()));
    }

private:
    static CGdiObject* lookupPermanent(HGDIOBJ handle);
    // Creates the wrapper through its runtime class, so the object really is of the kind that
    // fromHandleAs casts to.
    static CGdiObject* temporary(HGDIOBJ handle, CRuntimeClass* kind);
};

class CFont : public CGdiObject {
    DECLARE_DYNCREATE(CFont)
public:
    static CFont* FromHandle(HFONT font) { return fromHandleAs<CFont>(font); }
    BOOL CreateFontIndirect(const LOGFONT* logFont) { return Attach(::CreateFontIndirect(logFont)); }
    BOOL CreatePointFont(int pointSizeTenths, LPCTSTR faceName, class CDC* dc = nullptr);
    int GetLogFont(LOGFONT* logFont) const { return GetObject(int(sizeof(LOGFONT)), logFont); }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNCREATE(CBrush)
public:
    CBrush() = default;
    // A constructor can't return the result, so a failed creation shows only as a null m_hObject.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    static CBrush* FromHandle(HBRUSH brush) { return fromHandleAs<CBrush>(brush); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreateSysColorBrush(int index) { return Attach(::GetSysColorBrush(index)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

class CPen : public CGdiObject {
    DECLARE_DYNCREATE(CPen)
public:
    CPen() = default;
    // As with CBrush, test the handle afterwards to learn whether the pen was created.
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    static CPen* FromHandle(HPEN pen) { return fromHandleAs<CPen>(pen); }
    BOOL CreatePen(int style, int width, COLORREF color) { return Attach(::CreatePen(style, width, color)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNCREATE(CBitmap)
public:
    static CBitmap* FromHandle(HBITMAP bitmap) { return fromHandleAs<CBitmap>(bitmap); }
    BOOL LoadBitmap(LPCTSTR resourceName);
    BOOL LoadBitmap(UINT resourceId) { return LoadBitmap(MAKEINTRESOURCE(resourceId)); }
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits)
    {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    int GetBitmap(BITMAP* info) const { return GetObject(int(sizeof(BITMAP)), info); }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

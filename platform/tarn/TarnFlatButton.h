// A flat owner-drawn button that shows an icon: flat at rest, a raised
// edge while the pointer is over it, sunken while pressed, a focus
// rectangle when the focus came from the keyboard, the icon greyed when
// disabled. The control draws nothing itself: its WM_DRAWITEM goes to the
// parent, whose framework object reflects it back here. Clicks reach the
// parent as the button's BN_CLICKED.
#pragma once

#include "framework/CButton.h"
#include "framework/CSize.h"

class CTarnFlatButton : public CButton {
    DECLARE_DYNAMIC(CTarnFlatButton)
public:
    CTarnFlatButton();
    ~CTarnFlatButton() override;

    // Shows 'icon' at 'size', centred in the button, and returns the icon
    // shown before (null at first). The button never destroys its icons:
    // they stay the caller's.
    HICON SetIcon(HICON icon, CSize size);
    HICON GetIcon() const { return m_icon; }
    // The pointer is over the button (the raised look).
    BOOL IsHot() const { return m_hot; }

protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PreSubclassWindow() override;

    void DrawItem(LPDRAWITEMSTRUCT drawItem);
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKillFocus(CWnd* newWnd);
    void OnEnable(BOOL enable);

    DECLARE_MESSAGE_MAP()

private:
    void setHot(bool hot);
    void drawFrame(HDC dc, RECT rect, UINT state) const;
    void drawIcon(HDC dc, const RECT& rect, UINT state) const;

    HICON m_icon = nullptr;
    CSize m_iconSize;
    bool m_hot = false;         // the pointer is over the button
    bool m_mouseFocus = false;  // the focus came with a click: no focus rectangle
};

// A combo box drawn flat: a one-pixel border in the shadow colour at rest,
// a raised one-pixel edge while the pointer is over it or it has the
// focus, and the field without the toolkit's frame. The border is the
// window's static edge, drawn here; everything else (CB_ messages, the
// list, typing) is the combo box's own.
#pragma once

#include "framework/CComboBox.h"

class CTarnFlatComboBox : public CComboBox {
    DECLARE_DYNAMIC(CTarnFlatComboBox)
public:
    CTarnFlatComboBox();
    ~CTarnFlatComboBox() override;

    // The raised look: the pointer is over the box or it has the focus.
    BOOL IsRaised() const { return m_hot || m_focused; }

protected:
    void PreSubclassWindow() override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnNcPaint();
    void OnMouseMove(UINT flags, CPoint point);
    LRESULT OnMouseLeave(WPARAM, LPARAM);
    BOOL OnFocusChanged();

    DECLARE_MESSAGE_MAP()

private:
    void makeFlat();
    void setLook(bool hot, bool focused);
    bool focusInside() const;

    bool m_hot = false;
    bool m_focused = false;
};

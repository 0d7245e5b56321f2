// A captioned sizing bar, the frame of an explorer pane: a caption strip
// with the title and a flat close button, the child below it, and the
// splitter on the edge that faces the view. The close button hides the bar
// the way the frame's bar toggle does; dragging the caption shows where
// the bar would dock and docks it there on release (Esc cancels).
#pragma once

#include "framework/CGdiObject.h"
#include "tarn/TarnControlBar.h"

#include <memory>

class CTarnExplorerBar : public CTarnControlBar {
    DECLARE_DYNAMIC(CTarnExplorerBar)
public:
    CTarnExplorerBar();
    ~CTarnExplorerBar() override;

    // Creates the bar window as a child of the frame with this id and
    // CBRS_* style; the default size gives the starting extent where the
    // frame has none. FALSE when the window cannot be created.
    virtual BOOL Create(CWnd* parent, UINT id, LPCTSTR title, CSize defaultSize, DWORD style);

    CString GetTitle() const { return m_strTitle; }

    // Client rectangles of the parts.
    CRect GetCaptionRect() const;
    CRect GetCloseButtonRect() const;
    CRect GetChildRect() const override;

    // The drop-target window while a caption drag is under way, else null.
    HWND GetDropTargetWindow() const;
    BOOL IsDraggingCaption() const { return m_drag == Drag::moving; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    void OnLButtonDown(UINT flags, CPoint point);
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonUp(UINT flags, CPoint point);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    void OnCaptureChanged(CWnd* wnd);
    // A pane named by the title, with its caption and close button.
    LRESULT OnGetAccessibleInfo(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    class DropTarget;
    enum class Drag { none, pressed, moving };

    int captionHeight() const;
    void paintCaption(HDC dc);
    void paintCloseButton(HDC dc);
    void paintSplitter(HDC dc);
    void setCloseHot(bool hot);
    void beginCaptionDrag();
    void trackCaptionDrag(CPoint screenPoint);
    void endCaptionDrag(bool dock);

    CString m_strTitle;
    CFont m_fontCaption;                   // bold form of the UI font
    int m_cyCaption = 0;                   // from the caption font's height
    bool m_closeHot = false;               // the pointer is over the close button
    bool m_closePressed = false;           // pressed on the close button, capture held
    bool m_closePressedInside = false;     // ... and the pointer still over it
    Drag m_drag = Drag::none;
    CPoint m_ptDragStart;                  // screen point of the caption press
    HWND m_hWndFocusBeforeDrag = nullptr;  // gets the focus back after the drag
    DWORD m_dropAlignment = 0;             // the edge a release would dock to
    std::unique_ptr<DropTarget> m_dropTarget;
    struct HoverWatch;
    std::unique_ptr<HoverWatch> m_hoverWatch;  // clears the hot look when the pointer leaves
};

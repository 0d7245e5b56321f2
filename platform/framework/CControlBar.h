// The base of the frame's bars (status bar, toolbar, the UI library's own
// bars): a child window that takes its space from an edge of the frame's
// client area when the frame lays out (WM_SIZEPARENT), draws etched borders
// on the sides its style names, updates its items from the command route at
// idle (WM_IDLEUPDATECMDUI), and passes commands and notifications it does
// not handle on to its owner, the frame.
#pragma once

#include "framework/CSize.h"
#include "framework/CWnd.h"

class CCmdUI;
class CFrameWnd;

// Bar styles (in m_dwStyle, not in the window style).
constexpr DWORD CBRS_ALIGN_LEFT = 0x1000;
constexpr DWORD CBRS_ALIGN_TOP = 0x2000;
constexpr DWORD CBRS_ALIGN_RIGHT = 0x4000;
constexpr DWORD CBRS_ALIGN_BOTTOM = 0x8000;
constexpr DWORD CBRS_ALIGN_ANY = 0xF000;
constexpr DWORD CBRS_BORDER_LEFT = 0x0100;
constexpr DWORD CBRS_BORDER_TOP = 0x0200;
constexpr DWORD CBRS_BORDER_RIGHT = 0x0400;
constexpr DWORD CBRS_BORDER_BOTTOM = 0x0800;
constexpr DWORD CBRS_BORDER_ANY = 0x0F00;
constexpr DWORD CBRS_TOOLTIPS = 0x0010;
constexpr DWORD CBRS_FLYBY = 0x0020;
constexpr DWORD CBRS_FLOAT_MULTI = 0x0040;
constexpr DWORD CBRS_BORDER_3D = 0x0080;
constexpr DWORD CBRS_HIDE_INPLACE = 0x0008;
constexpr DWORD CBRS_SIZE_DYNAMIC = 0x0004;
constexpr DWORD CBRS_SIZE_FIXED = 0x0002;
constexpr DWORD CBRS_FLOATING = 0x0001;
constexpr DWORD CBRS_GRIPPER = 0x00400000;
constexpr DWORD CBRS_NOALIGN = 0x00000000;
constexpr DWORD CBRS_LEFT = CBRS_ALIGN_LEFT | CBRS_BORDER_RIGHT;
constexpr DWORD CBRS_TOP = CBRS_ALIGN_TOP | CBRS_BORDER_BOTTOM;
constexpr DWORD CBRS_RIGHT = CBRS_ALIGN_RIGHT | CBRS_BORDER_LEFT;
constexpr DWORD CBRS_BOTTOM = CBRS_ALIGN_BOTTOM | CBRS_BORDER_TOP;
constexpr DWORD CBRS_ORIENT_HORZ = CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM;
constexpr DWORD CBRS_ORIENT_VERT = CBRS_ALIGN_LEFT | CBRS_ALIGN_RIGHT;
constexpr DWORD CBRS_ORIENT_ANY = CBRS_ORIENT_HORZ | CBRS_ORIENT_VERT;
// The bar styles kept in m_dwStyle; the rest of a Create style is the window's.
constexpr DWORD CBRS_ALL = 0x0040FFFF;

// Layout modes of CalcDynamicLayout.
constexpr DWORD LM_STRETCH = 0x01;
constexpr DWORD LM_HORZ = 0x02;
constexpr DWORD LM_MRUWIDTH = 0x04;
constexpr DWORD LM_HORZDOCK = 0x08;
constexpr DWORD LM_VERTDOCK = 0x10;
constexpr DWORD LM_LENGTHY = 0x20;
constexpr DWORD LM_COMMIT = 0x40;

class CControlBar : public CWnd {
    DECLARE_DYNAMIC(CControlBar)
public:
    CControlBar() = default;
    ~CControlBar() override;

    // --- Styles ---
    // Keeps the bar styles; a change of borders recomputes the non-client area.
    void SetBarStyle(DWORD style);
    DWORD GetBarStyle() const { return m_dwStyle; }
    void SetBorders(int left = 0, int top = 0, int right = 0, int bottom = 0);
    void SetBorders(LPCRECT rect) { SetBorders(rect->left, rect->top, rect->right, rect->bottom); }
    CRect GetBorders() const { return CRect(m_cxLeftBorder, m_cyTopBorder, m_cxRightBorder, m_cyBottomBorder); }
    // Only records the sides the bar may dock to: the UI library brings its own docks.
    void EnableDocking(DWORD dockStyle) { m_dwDockStyle = dockStyle & CBRS_ALIGN_ANY; }

    // --- State ---
    BOOL IsVisible() const;
    BOOL IsFloating() const { return FALSE; }
    BOOL IsDockBar() const { return FALSE; }
    // The number of items (panes, buttons).
    virtual int GetCount() const { return 0; }
    CFrameWnd* GetDockingFrame() const;
    // The window that gets the bar's commands and notifications: the one
    // SetOwner named, else the parent.
    void SetOwner(CWnd* owner) { m_hWndOwner = owner ? owner->m_hWnd : nullptr; }
    CWnd* GetOwner() const;

    // --- Layout ---
    // The bar's size when it stretches over the whole edge (bStretch) of a
    // horizontal or vertical side.
    virtual CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz);
    // The size for a requested length (-1: the natural one) in a LM_* mode.
    virtual CSize CalcDynamicLayout(int nLength, DWORD dwMode);
    // Removes the borders and the drawn edges from a window rectangle.
    virtual void CalcInsideRect(CRect& rect, BOOL bHorz) const;

    // --- Updating ---
    virtual void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) = 0;

    DWORD m_dwStyle = 0;      // CBRS_* bar styles
    DWORD m_dwDockStyle = 0;  // the sides EnableDocking allowed
    CFrameWnd* m_pDockSite = nullptr;  // the frame the bar registered with
    BOOL m_bAutoDelete = FALSE;        // delete the object after its window is gone
    int m_cxLeftBorder = 6;
    int m_cxRightBorder = 6;
    int m_cyTopBorder = 2;
    int m_cyBottomBorder = 2;
    int m_cxDefaultGap = 2;
    int m_nCount = 0;
    HWND m_hWndOwner = nullptr;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    void PostNcDestroy() override;
    // The width of the etched edge one CBRS_BORDER_* side takes.
    static constexpr int edgeSize = 2;
    // Stores the bar styles of a Create style and returns the window part.
    DWORD takeBarStyle(DWORD style);

    int OnCreate(LPCREATESTRUCT cs);
    void OnDestroy();
    void OnNcCalcSize(BOOL calcValidRects, NCCALCSIZE_PARAMS* params);
    void OnNcPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    LRESULT OnSizeParent(WPARAM wParam, LPARAM lParam);
    LRESULT OnIdleUpdateCmdUI(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()
};

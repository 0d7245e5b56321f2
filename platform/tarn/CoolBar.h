// The cool bar: a control bar over the rebar control. It takes a frame
// edge like any bar, holds other windows (toolbars, a menu bar, a combo
// box) in bands, asks its derived class for those bands once while its
// window is created, lays the frame out again when the rebar's height
// changes, and passes command updates on to the bars inside its bands.
#pragma once

#include "controls/CommCtrl.h"
#include "framework/CControlBar.h"
#include "framework/res/afxres.h"

class CCoolBar : public CControlBar {
    DECLARE_DYNAMIC(CCoolBar)
public:
    CCoolBar() = default;

    // Creates the rebar window (style: WS_* and RBS_* bits) with the bar
    // style afxStyle. BuildBands runs during the creation; unless it answers
    // 1 the creation fails and no window is left.
    BOOL Create(CWnd* parent, DWORD style, DWORD afxStyle = CBRS_ALIGN_TOP, UINT id = AFX_IDW_TOOLBAR);

    // Adds a band holding child, which the rebar keeps at least minSize big.
    // cx is the band's width, label the text before the child (none when
    // null), index the band's place (-1: after the others); newRow starts a
    // new row. Non-zero when the rebar took the band.
    BOOL InsertBand(CWnd* child, CSize minSize, int cx, LPCTSTR label = nullptr, int index = -1,
                    BOOL newRow = FALSE);
    // The colours of the band labels and of the bar's background.
    void SetColors(COLORREF fore, COLORREF back);
    // The number of bands, and the rebar's height with every row in it.
    int GetBandCount() const;
    int GetBarHeight() const;

    // Stretched, the bar is as wide as its frame's client area; its height
    // is the rebar's with the window's border.
    CSize CalcFixedLayout(BOOL bStretch, BOOL bHorz) override;
    void OnUpdateCmdUI(CFrameWnd* target, BOOL disableIfNoHandler) override;

protected:
    // Makes the bands; runs once, while the window is created, after the
    // rebar control has set itself up. 1 means done; anything else fails
    // the creation. The default makes none.
    virtual int BuildBands();
    // The rebar's height changed (it wrapped or unwrapped a row): by
    // default the frame lays its bars out again.
    virtual void OnHeightChange(const CRect& rcNew);

    int OnCreate(LPCREATESTRUCT cs);
    void OnNcPaint();
    BOOL OnEraseBkgnd(CDC* dc);
    void OnHeightChangeNotify(NMHDR* header, LRESULT* result);

    DECLARE_MESSAGE_MAP()

private:
    void widenFrameForBands();
};

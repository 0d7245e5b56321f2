// The rebar control "ReBarWindow32": bands in rows, each band holding a
// child window behind a gripper, an image and a label, drawn by us. One
// object per window, kept by the window core. The class
// procedure unpacks each RB_* message once and calls the typed member
// below; the arithmetic of rows and bands lives in RebarLayout. The rebar
// makes each band's child its own child and keeps it placed in its band;
// it sizes its own height to the bands (unless CCS_NORESIZE), aligned to
// its parent's top as its CCS_* styles say, and tells the notify window
// (the parent, or RB_SETPARENT's window) RBN_HEIGHTCHANGE when that height
// changes. With CCS_VERT the bar stands on its side: the layout runs along
// the client height and its rectangles are turned over the diagonal on the
// way out (rows become columns, a band's header lies at its top), and the
// bar takes the bands' thickness as its width, at its parent's left or
// right edge. Dragging a gripper moves a band within its row or to another
// row; a click (a double click with RBS_DBLCLKTOGGLE) on a band's header
// maximizes or minimizes it. WM_COMMAND and WM_NOTIFY from the children go
// on to the notify window, as the classic rebar passes them.
#pragma once

#include "controls/CommCtrl.h"
#include "controls/ControlLifetime.h"

#include <memory>

class QJsonObject;

namespace win {

struct AccessibleInfo;

class Rebar {
public:
    // Registers the window class; safe to call more than once.
    static void registerClass();
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The control behind a window of this class; null for any other window.
    static Rebar* fromHandle(HWND hwnd);
    // Keeps the object while its code runs (see ControlLifetime).
    ControlLifetime& lifetime() { return m_lifetime; }

    Rebar(HWND hwnd, const CREATESTRUCT& cs);
    ~Rebar();
    Rebar(const Rebar&) = delete;
    Rebar& operator=(const Rebar&) = delete;

    // Bands. index -1 (or past the end) inserts after the last band.
    BOOL insertBand(int index, const REBARBANDINFO* info);
    BOOL deleteBand(int index);
    BOOL setBandInfo(int index, const REBARBANDINFO* info);
    BOOL bandInfo(int index, REBARBANDINFO* info) const;
    BOOL moveBand(int from, int to);
    BOOL showBand(int index, bool show);
    int bandCount() const;
    int idToIndex(UINT id) const;
    void maximizeBand(int index, bool ideal);
    void minimizeBand(int index);

    // Geometry, in client coordinates.
    BOOL bandRect(int index, RECT& rect) const;
    BOOL bandBorders(int index, RECT& borders) const;
    int rowCount() const;
    int rowHeight(int index) const;
    // The height of all rows and the borders between them: the client
    // height the rebar takes.
    int barHeight() const;
    int hitTest(RBHITTESTINFO& info) const;
    BOOL sizeToRect(const RECT& rect);

    // Dragging a band, as the mouse does it. A position of -1 is the
    // pointer's last position; otherwise MAKELONG(x, y) in client coordinates.
    void beginDrag(int index, DWORD position);
    void dragMove(DWORD position);
    void endDrag();

    // The bar.
    BOOL setBarInfo(const REBARINFO* info);
    BOOL barInfo(REBARINFO* info) const;
    COLORREF setBkColor(COLORREF color);
    COLORREF bkColor() const;
    COLORREF setTextColor(COLORREF color);
    COLORREF textColor() const;
    HWND setNotifyWindow(HWND window);
    HWND tooltips() const;
    void setTooltips(HWND tooltips);
    HPALETTE setPalette(HPALETTE palette);
    HPALETTE palette() const;
    void setFont(HFONT font, BOOL redraw);
    HFONT font() const;

    void dump(QJsonObject& out) const;
    // A pane with a grouping per band, named by its label and holding its child.
    void describe(AccessibleInfo& info) const;

private:
    struct State;
    struct Band;

    bool alive() const;
    bool validIndex(int index) const;
    HWND notifyWindow() const;
    LRESULT notify(NMHDR& header, UINT code) const;
    LRESULT notifyBand(UINT code, int index) const;
    DWORD style() const;
    // CCS_VERT: the layout's x runs down the client area and its y across.
    bool vertical() const;
    // Between the layout's coordinates and the client area's: the same for
    // a horizontal bar, the axes exchanged for a vertical one.
    RECT toClient(const RECT& layoutRect) const;
    POINT toLayout(POINT clientPoint) const;

    // Bands and layout.
    bool applyBandInfo(Band& band, const REBARBANDINFO& info);
    void adoptChild(HWND child);
    void keepLaidOutWidths(int index);
    void relayout();
    void layoutOnce();
    void placeChildren();
    void placeChild(int index);
    void resizeToBands();
    // The window's own border across the bands: above and below them, or
    // left and right of a vertical bar's.
    int nonClientThickness() const;
    int dividerHeight() const;
    LRESULT calcNonClient(NCCALCSIZE_PARAMS& params) const;
    void paintDivider() const;
    // The client extent the bands are laid out along: the width, or the
    // height of a vertical bar.
    int clientLength() const;
    int rowAt(int y) const;
    // Moves a band into a row (-1: a new top row; the row count: a new
    // bottom row) before the first band whose middle lies right of x.
    // Returns the band's new index.
    int moveBandToRow(int index, int row, int x);
    void freezeRowWidths(int row);

    // Mouse and dragging (RebarInput.cpp).
    LRESULT leftButtonDown(POINT point);
    LRESULT mouseMove(POINT point);
    LRESULT leftButtonUp(POINT point);
    LRESULT leftButtonDoubleClick(POINT point);
    bool setCursorFor(POINT point) const;
    void toggleBand(int index);
    void cancelPress();

    // Painting (RebarPaint.cpp).
    void paint(HDC dc);
    void paintBand(HDC dc, int index);
    void paintGripper(HDC dc, const RECT& rect, bool across) const;
    void paintBorders(HDC dc) const;
    void eraseBackground(HDC dc) const;

    std::unique_ptr<State> m;
    ControlLifetime m_lifetime;
};

}  // namespace win

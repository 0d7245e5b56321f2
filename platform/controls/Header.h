// The header control "SysHeader32" as the list view has it: a thin window
// over the Qt header of the list's report view. The window follows the Qt
// header's place and visibility, lets the mouse through and draws nothing
// (the Qt header takes the input and paints), and answers the header
// messages about the columns: HDM_GETITEMCOUNT, HDM_GETITEM,
// HDM_GETITEMRECT, HDM_HITTEST, HDM_ORDERTOINDEX, HDM_GETORDERARRAY, and
// HDM_SETITEM for widths. It tells its parent of clicks (HDN_ITEMCLICK),
// of the user's dragging of a divider (HDN_BEGINTRACK, which may refuse
// it, then HDN_ENDTRACK) and double clicks on one (HDN_DIVIDERDBLCLICK),
// and of widths the user or HDM_SETITEM changes (HDN_ITEMCHANGING, which
// may refuse the width, then HDN_ITEMCHANGED). A header window that wraps
// no Qt header answers as an empty header.
#pragma once

#include "controls/CommCtrl.h"
#include "controls/ControlLifetime.h"

#include <functional>
#include <memory>

class QHeaderView;
class QPoint;

namespace win {

class Header {
public:
    static void registerClass();
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The control behind a window of this class; null for any other window.
    static Header* fromHandle(HWND hwnd);
    // Keeps the object while its code runs (see ControlLifetime).
    ControlLifetime& lifetime() { return m_lifetime; }

    Header(HWND hwnd, const CREATESTRUCT& cs);
    ~Header();
    Header(const Header&) = delete;
    Header& operator=(const Header&) = delete;

    // Shows view through this window. columns counts the header's items
    // (the Qt header may show a section for a list without columns).
    void wrap(QHeaderView* view, std::function<int()> columns);
    // Takes the Qt header's place in the parent's client area and its
    // visibility.
    void followView();

    int itemCount() const;
    BOOL getItem(int index, HDITEM& item) const;
    BOOL setItem(int index, const HDITEM& item);
    BOOL itemRect(int index, RECT& rect) const;
    int hitTest(HDHITTESTINFO& info) const;
    int orderToIndex(int order) const;
    BOOL orderArray(int count, int* order) const;

private:
    struct State;

    void connectView();
    void dropWatcher();
    LRESULT notify(UINT code, int index, HDITEM* item) const;
    void sectionResized(int index, int oldWidth, int newWidth);
    // The user's dragging of a divider, from a press at a point of the
    // header (false when the parent refuses it) to the release.
    bool beginTrack(QPoint at);
    void endTrack();
    bool alive() const;

    std::unique_ptr<State> m;
    ControlLifetime m_lifetime;
};

}  // namespace win

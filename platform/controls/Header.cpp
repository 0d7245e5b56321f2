/*
 * Ties a header window to a Qt header that belongs to the list, and translates between the two.
 * After wrap, a watcher on the Qt header reports its moves, presses, clicks and resizes, which
 * become window positions and HDN_ notifications to the parent. In the other direction the
 * procedure answers HDM_ messages by reading or resizing the Qt header, which stays the holder of
 * widths and order. The parent may refuse a drag or a width, and may destroy the window while it
 * answers, so code that goes on after a notification checks again.
 */
#include "controls/Header.h"

#include "controls/ControlClass.h"
#include "controls/FlagGuard.h"
#include "win/Win32.h"
#include "win/WindowHost.h"

#include <QEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPointer>

#include <algorithm>
#include <cstring>
#include <utility>

namespace win {
namespace {

// Tells the header window when the Qt header moves, resizes, shows or
// hides, and of the left button going down and up on it (while it is down,
// the header's resizes are the user's). pressed may eat the press.
class ViewWatcher : public QObject {
public:
    struct Calls {
        std::function<void()> changed;
        std::function<bool(QPoint at)> pressed;  // true eats the press
        std::function<void()> released;
    };

    // The watcher is a child of the view and goes with it. Both widgets are filtered because
    // position and visibility are the view's, while mouse events reach its viewport.
    ViewWatcher(QHeaderView* view, Calls calls) : QObject(view), m_viewport(view->viewport()), m_calls(std::move(calls))
    {
        view->installEventFilter(this);
        m_viewport->installEventFilter(this);
    }

    bool pressed() const { return m_pressed; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide: m_calls.changed(); break;
        case QEvent::MouseButtonPress: return watched == m_viewport && press(static_cast<QMouseEvent*>(event));
        case QEvent::MouseButtonRelease:
            if (watched == m_viewport && m_pressed && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                // Cleared before the call, so that resizes the parent makes while handling the
                // release no longer count as the user's.
                m_pressed = false;
                m_calls.released();
            }
            break;
        default: break;
        }
        return false;
    }

private:
    bool press(const QMouseEvent* event)
    {
        if (event->button() != Qt::LeftButton)
            return false;
        // An eaten press leaves the flag down, so its release is ignored too.
        if (m_calls.pressed(event->position().toPoint()))
            return true;
        m_pressed = true;
        return false;
    }

    QWidget* m_viewport;
    Calls m_calls;
    bool m_pressed = false;
};

// A missing alignment has no flags set and so ends up as left.
int formatFor(const QVariant& alignment)
{
    const auto align = alignment.value<Qt::Alignment>();
    if (align & Qt::AlignRight)
        return HDF_RIGHT | HDF_STRING;
    if (align & Qt::AlignHCenter)
        return HDF_CENTER | HDF_STRING;
    return HDF_LEFT | HDF_STRING;
}

}  // namespace

struct Header::State {
    HWND hwnd = nullptr;
    QPointer<QHeaderView> view;     // the list's Qt header; the list's panel owns it
    QPointer<ViewWatcher> watcher;  // on view, while this window wraps it
    std::function<int()> columns;   // the number of items
    int tracking = -1;              // the item whose divider the user drags (after HDN_BEGINTRACK), or -1
    bool settingWidth = false;      // HDM_SETITEM is changing a width: it is reported
    bool restoringWidth = false;    // a refused width is being put back: not reported
};

void Header::registerClass()
{
    registerControlClass(WC_HEADER, &Header::procedure, CS_DBLCLKS | CS_GLOBALCLASS, nullptr);
}

Header* Header::fromHandle(HWND hwnd) { return attachedControl<Header>(hwnd, &Header::procedure); }

Header::Header(HWND hwnd, const CREATESTRUCT&) : m(std::make_unique<State>())
{
    m->hwnd = hwnd;
    // The Qt header under this window takes the mouse.
    if (QWidget* host = hostWidget(hwnd))
        host->setAttribute(Qt::WA_TransparentForMouseEvents);
}

Header::~Header() { dropWatcher(); }

// The watcher goes later, as this may run inside one of its own calls; its
// links to the Qt header are cut now.
void Header::dropWatcher()
{
    ViewWatcher* watcher = m->watcher;
    if (!watcher)
        return;
    m->watcher = nullptr;
    // The watcher lives on until the event loop deletes it, and its calls hold this object's
    // address, so filters and connections must go at once. A view already deleted has taken them
    // with it.
    if (QHeaderView* view = m->view) {
        view->removeEventFilter(watcher);
        view->viewport()->removeEventFilter(watcher);
        QObject::disconnect(view, nullptr, watcher, nullptr);
    }
    watcher->deleteLater();
}

// False once the window has lost this control, as can happen during a notification. It reads the
// handle from the object, which must therefore still exist.
bool Header::alive() const { return fromHandle(m->hwnd) == this; }

void Header::wrap(QHeaderView* view, std::function<int()> columns)
{
    // The old watcher must go while m->view still names the old header, as its filters are removed
    // from there.
    dropWatcher();
    m->view = view;
    m->columns = std::move(columns);
    if (view)
        connectView();
    followView();
}

// The watcher carries the connections, so they end with this window.
void Header::connectView()
{
    QHeaderView* view = m->view;
    ViewWatcher::Calls calls;
    calls.changed = [this] { followView(); };
    calls.pressed = [this](QPoint at) {
        ControlCall<Header> call(this);
        // beginTrack tells whether the press may go on, while the watcher asks whether to eat it,
        // hence the negation.
        return !beginTrack(at);
    };
    calls.released = [this] {
        ControlCall<Header> call(this);
        endTrack();
    };
    m->watcher = new ViewWatcher(view, std::move(calls));
    QObject::connect(view, &QHeaderView::sectionClicked, m->watcher, [this](int index) {
        ControlCall<Header> call(this);
        notify(HDN_ITEMCLICK, index, nullptr);
    });
    QObject::connect(view, &QHeaderView::sectionHandleDoubleClicked, m->watcher, [this](int index) {
        ControlCall<Header> call(this);
        notify(HDN_DIVIDERDBLCLICK, index, nullptr);
    });
    QObject::connect(view, &QHeaderView::sectionResized, m->watcher, [this](int index, int oldWidth, int newWidth) {
        ControlCall<Header> call(this);
        sectionResized(index, oldWidth, newWidth);
    });
}

// Returns the parent's answer, which callers that can be refused read as a refusal when nonzero;
// without a parent the 0 means consent. The item is passed by address and needs to live only until
// SendMessage returns.
LRESULT Header::notify(UINT code, int index, HDITEM* item) const
{
    HWND parent = GetParent(m->hwnd);
    if (!parent)
        return 0;
    NMHEADER nm{};
    nm.hdr.hwndFrom = m->hwnd;
    nm.hdr.idFrom = UINT_PTR(GetDlgCtrlID(m->hwnd));
    nm.hdr.code = code;
    nm.iItem = index;
    nm.pitem = item;
    return SendMessage(parent, WM_NOTIFY, WPARAM(nm.hdr.idFrom), reinterpret_cast<LPARAM>(&nm));
}

// A press on a divider starts tracking it, unless the parent refuses at
// HDN_BEGINTRACK (false: the press is then not the Qt header's either).
bool Header::beginTrack(QPoint at)
{
    m->tracking = -1;
    HDHITTESTINFO hit{};
    // The press comes in viewport coordinates, while hitTest expects the header's. With the
    // viewport at x 2, a press at 50 is tested as 52, and hitTest takes the 2 off again before
    // asking for the section.
    hit.pt = POINT{at.x() + m->view->viewport()->x(), at.y() + m->view->viewport()->y()};
    if (hitTest(hit) < 0 || hit.flags != HHT_ONDIVIDER)
        return true;
    HDITEM item{};
    item.mask = HDI_WIDTH;
    item.cxy = m->view->sectionSize(hit.iItem);
    if (notify(HDN_BEGINTRACK, hit.iItem, &item) != 0)
        return false;
    if (alive())
        m->tracking = hit.iItem;
    return true;
}

void Header::endTrack()
{
    // Taken out before notifying, so one drag ends only once. Columns may have gone during the
    // drag, hence the check against the count.
    const int index = std::exchange(m->tracking, -1);
    if (index < 0 || !m->view || index >= itemCount())
        return;
    HDITEM item{};
    item.mask = HDI_WIDTH;
    item.cxy = m->view->sectionSize(index);
    notify(HDN_ENDTRACK, index, &item);
}

// The Qt header has already taken the width the user dragged it to; a
// parent that refuses it at HDN_ITEMCHANGING gets the old width back.
void Header::sectionResized(int index, int oldWidth, int newWidth)
{
    // Reports a width only while HDM_SETITEM or a held left button can be its cause; other resizes
    // stay silent. Putting a refused width back raises this signal again, and restoringWidth stops
    // it here.
    if (m->restoringWidth || !(m->settingWidth || (m->watcher && m->watcher->pressed())) || index >= itemCount())
        return;
    HDITEM item{};
    item.mask = HDI_WIDTH;
    item.cxy = newWidth;
    const bool refused = notify(HDN_ITEMCHANGING, index, &item) != 0;
    if (!alive() || !m->view)
        return;
    if (refused) {
        // If a drag from 80 to 120 is refused, the section goes back to 80 and the parent gets no
        // HDN_ITEMCHANGED.
        FlagGuard restoring(m->restoringWidth);
        m->view->resizeSection(index, oldWidth);
        return;
    }
    notify(HDN_ITEMCHANGED, index, &item);
}

void Header::followView()
{
    QHeaderView* view = m->view;
    if (!view)
        return;
    // The parent's client area is where its native widget lies.
    QWidget* client = nativeWidget(GetParent(m->hwnd));
    // mapTo needs an ancestor, so a Qt header that does not lie inside the parent's widget is not
    // followed.
    if (!client || !client->isAncestorOf(view))
        return;
    // Asked relative to the client, so a hidden parent does not make the header window count as
    // hidden itself.
    const bool shown = view->isVisibleTo(client);
    const QPoint at = view->mapTo(client, QPoint(0, 0));
    const UINT show = shown ? SWP_SHOWWINDOW : SWP_HIDEWINDOW;
    SetWindowPos(m->hwnd, nullptr, at.x(), at.y(), view->width(), view->height(), SWP_NOZORDER | SWP_NOACTIVATE | show);
}

int Header::itemCount() const
{
    if (!m->view)
        return 0;
    return m->columns ? m->columns() : m->view->count();
}

BOOL Header::getItem(int index, HDITEM& item) const
{
    if (index < 0 || index >= itemCount())
        return FALSE;
    QHeaderView* view = m->view;
    QAbstractItemModel* model = view->model();
    if (item.mask & HDI_WIDTH)
        item.cxy = view->sectionSize(index);
    if ((item.mask & HDI_TEXT) && item.pszText && item.cchTextMax > 0) {
        const QByteArray text =
            model ? model->headerData(index, Qt::Horizontal, Qt::DisplayRole).toString().toUtf8() : QByteArray();
        // One byte is kept for the terminator: with cchTextMax 4, "Name" gives "Nam" and a closing
        // zero.
        const int n = std::min(int(text.size()), item.cchTextMax - 1);
        std::memcpy(item.pszText, text.constData(), std::size_t(n));
        item.pszText[n] = '\0';
    }
    if (item.mask & HDI_FORMAT)
        item.fmt = formatFor(model ? model->headerData(index, Qt::Horizontal, Qt::TextAlignmentRole) : QVariant());
    if (item.mask & HDI_LPARAM)
        item.lParam = 0;
    if (item.mask & HDI_IMAGE)
        item.iImage = -1;
    if (item.mask & HDI_ORDER)
        item.iOrder = view->visualIndex(index);
    return TRUE;
}

// Widths only: the texts belong to the list's columns.
BOOL Header::setItem(int index, const HDITEM& item)
{
    if (index < 0 || index >= itemCount())
        return FALSE;
    if (item.mask & HDI_WIDTH) {
        // The resize raises sectionResized before it returns, so the parent can still refuse
        // inside this call. The guard restores the old value instead of clearing it, which keeps
        // the flag up for an outer HDM_SETITEM.
        FlagGuard setting(m->settingWidth);
        m->view->resizeSection(index, std::max(0, item.cxy));
    }
    return TRUE;
}

BOOL Header::itemRect(int index, RECT& rect) const
{
    if (index < 0 || index >= itemCount())
        return FALSE;
    QHeaderView* view = m->view;
    // The section position already takes scrolling into account and may be negative; the
    // viewport's offset turns it into header coordinates.
    const int left = view->sectionViewportPosition(index) + view->viewport()->x();
    rect = RECT{left, 0, left + view->sectionSize(index), view->height()};
    return TRUE;
}

int Header::hitTest(HDHITTESTINFO& info) const
{
    info.iItem = -1;
    QHeaderView* view = m->view;
    if (!view) {
        info.flags = HHT_NOWHERE;
        return -1;
    }
    // Outside the header two flags can combine, such as above and to the left. The far edges are
    // exclusive: at a width of 200, x 199 is inside and 200 is to the right.
    UINT flags = 0;
    if (info.pt.y < 0)
        flags |= HHT_ABOVE;
    else if (info.pt.y >= view->height())
        flags |= HHT_BELOW;
    if (info.pt.x < 0)
        flags |= HHT_TOLEFT;
    else if (info.pt.x >= view->width())
        flags |= HHT_TORIGHT;
    if (flags) {
        info.flags = flags;
        return -1;
    }
    const int x = info.pt.x - view->viewport()->x();
    const int index = view->logicalIndexAt(x);
    if (index < 0 || index >= itemCount()) {
        info.flags = HHT_NOWHERE;
        return -1;
    }
    // The divider is the few pixels round a section's right edge.
    constexpr int kDividerGrip = 4;
    const int right = view->sectionViewportPosition(index) + view->sectionSize(index);
    // With the right edge at 100, x 96 is on the divider and 95 on the header.
    info.flags = right - x <= kDividerGrip ? HHT_ONDIVIDER : HHT_ONHEADER;
    info.iItem = index;
    return index;
}

int Header::orderToIndex(int order) const
{
    if (order < 0 || order >= itemCount())
        return order;
    return m->view->logicalIndex(order);
}

BOOL Header::orderArray(int count, int* order) const
{
    const int items = itemCount();
    if (!order || count != items)
        return FALSE;
    // The place in the array is the visible position and the value is the item index: if item 2 of
    // three was moved to the front, the result is 2, 0, 1.
    for (int i = 0; i < items; ++i)
        order[i] = m->view->logicalIndex(i);
    return TRUE;
}

LRESULT Header::procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        attachControl<Header>(hwnd, &Header::procedure, lParam);
        return DefWindowProc(hwnd, message, wParam, lParam);
    }
    Header* header = fromHandle(hwnd);
    if (!header)
        return DefWindowProc(hwnd, message, wParam, lParam);
    ControlCall<Header> call(header);
    const int index = int(LONG_PTR(wParam));
    switch (message) {
    case WM_NCDESTROY:
        detachControl(hwnd, &Header::procedure, header);
        return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_PAINT: {
        // The Qt header below paints the columns.
        PAINTSTRUCT ps;
        // This pair marks the window's area as painted; without it WM_PAINT would keep coming.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Nonzero says the background is done, so nothing is filled in over the Qt header.
    case WM_ERASEBKGND: return 1;
    case HDM_GETITEMCOUNT: return header->itemCount();
    case HDM_GETITEM: return lParam ? header->getItem(index, *reinterpret_cast<HDITEM*>(lParam)) : FALSE;
    case HDM_SETITEM: return lParam ? header->setItem(index, *reinterpret_cast<const HDITEM*>(lParam)) : FALSE;
    case HDM_GETITEMRECT: return lParam ? header->itemRect(index, *reinterpret_cast<RECT*>(lParam)) : FALSE;
    case HDM_HITTEST: return lParam ? header->hitTest(*reinterpret_cast<HDHITTESTINFO*>(lParam)) : -1;
    case HDM_ORDERTOINDEX: return header->orderToIndex(index);
    // For this message wParam is the array's length, not an item index.
    case HDM_GETORDERARRAY: return header->orderArray(index, reinterpret_cast<int*>(lParam));
    default: return DefWindowProc(hwnd, message, wParam, lParam);
    }
}

}  // namespace win

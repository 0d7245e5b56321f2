// The menu strip: draws the top-level items of a window's menu with the
// style's menu-bar look and runs the menu loop when one is opened. While a
// popup is open, Left and Right move to the neighbouring item's popup and
// the mouse can slide onto another item, as on a classic menu bar.
#include "win/MenuStrip.h"

#include "win/GdiObjects.h"
#include "win/Input.h"
#include "win/InputFilter.h"
#include "win/Menu.h"
#include "win/PopupMenu.h"
#include "win/Win32.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cctype>

namespace win {

// Greedy left-to-right wrap. With widths 40, 50, 30, height 20 and width 100, the first two items
// end at x = 40 and 90. The third would end at 120, so it goes to {0, 20, 30, 40}.
std::vector<RECT> layoutMenuStrip(const std::vector<int>& itemWidths, const std::vector<bool>& breaks,
                                  int itemHeight, int width)
{
    std::vector<RECT> rects;
    rects.reserve(itemWidths.size());
    int x = 0;
    int y = 0;
    for (std::size_t i = 0; i < itemWidths.size(); ++i) {
        // A negative width counts as 0, so x cannot run backwards and overlap earlier items.
        int w = std::max(0, itemWidths[i]);
        bool forced = i < breaks.size() && breaks[i];
        bool overflows = width > 0 && x + w > width;
        // Testing x > 0 stops a break on the first item, or an item wider than the whole strip,
        // from leaving an empty row above it. Such a wide item gets a row to itself and runs past
        // the edge.
        if (x > 0 && (forced || overflows)) {
            x = 0;
            y += itemHeight;
        }
        rects.push_back(RECT{x, y, x + w, y + itemHeight});
        x += w;
    }
    return rects;
}

namespace {

class StripWidget;

}  // namespace

class MenuStrip::Private {
public:
    explicit Private(HWND owner) : m_owner(owner) {}

    void measure();
    int rowHeight() const { return m_itemHeight; }
    int margin() const;
    std::vector<RECT> layout(int width) const;
    int itemAt(QPoint local) const;
    int itemAtScreen(POINT screen) const;
    QRect itemQRect(int index) const;
    const MenuItem* item(int index) const;
    bool opens(int index) const;

    void paint(QPainter& painter);
    void mouseEvent(QMouseEvent& event);
    void leave();
    bool keyEvent(QKeyEvent& event);

    void runMenuLoop(int index, bool fromKeyboard);
    void beginLoop();
    void endLoop();
    void activateKeyboard();
    void deactivateKeyboard();
    void setHot(int index);
    int neighbour(int index, int step) const;
    bool openByMnemonic(char ch);
    void sendTopSelect(int index);

    HWND m_owner;
    HMENU m_menu = nullptr;
    // Guarded pointer: it turns null by itself if the Qt parent deletes the widget before the
    // strip goes, which is why most uses test it first.
    QPointer<QWidget> m_widget;
    QFont m_font;
    // Indexed by item position together with m_breaks and m_labels. measure() refills all three in
    // one pass, so they must not be changed separately. They describe the menu as it was at the
    // last measure().
    std::vector<int> m_widths;        // measured width of each top-level item
    std::vector<bool> m_breaks;       // MF_MENUBREAK / MF_MENUBARBREAK: item starts a row
    std::vector<QString> m_labels;    // texts without the shortcut hint
    // One height for all rows, that of the tallest item.
    int m_itemHeight = 0;
    int m_hot = -1;                   // item under the mouse or the keyboard highlight
    int m_open = -1;                  // item whose popup is open
    bool m_keyboard = false;          // keyboard-active (after Alt or F10)
    bool m_inLoop = false;            // between WM_ENTERMENULOOP and WM_EXITMENULOOP
    // Cleared by the destructor. Code that can outlive the strip keeps its own copy of the pointer
    // and tests the flag before it touches any member.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

namespace {

// The strip's widget. Input reaches it through StripFilter, ahead of the
// window core's filter, so the strip's clicks are not turned into the
// owner's mouse messages.
class StripWidget : public QWidget {
public:
    // The widget keeps only a reference to the strip's state, so that state has to live longer
    // than the widget. The strip's destructor sees to this by deleting the widget itself.
    StripWidget(MenuStrip::Private& d, QWidget* parent) : QWidget(parent), m_d(d)
    {
        // Without tracking, Qt reports moves only while a button is held, and items would not
        // light up under a passing mouse.
        setMouseTracking(true);
        setAttribute(Qt::WA_Hover, false);
    }
    MenuStrip::Private& d() { return m_d; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_d.paint(painter);
    }
    void leaveEvent(QEvent*) override { m_d.leave(); }

private:
    MenuStrip::Private& m_d;
};

// At most one strip holds the keyboard. Null means none does, and StripFilter then leaves ordinary
// keys alone.
MenuStrip::Private* g_keyboardStrip = nullptr;
// Alt or F10 pressed to leave keyboard mode: its release must not enter it again.
int g_swallowRelease = 0;

// One application filter for every strip: the strips' own mouse input, and
// every key while a strip is keyboard-active.
class StripFilter : public QObject {
public:
    // The single filter is created on first use and owned by the application. Until a QApplication
    // exists the call does nothing.
    static void installOnTop()
    {
        static StripFilter* filter = nullptr;
        if (!QApplication::instance())
            return;
        if (!filter) {
            filter = new StripFilter;
            filter->setParent(QApplication::instance());
        }
        // The filter installed last runs first; re-installing keeps ours ahead.
        QApplication::instance()->removeEventFilter(filter);
        QApplication::instance()->installEventFilter(filter);
    }

    // The order of the tests matters. A strip's own mouse events come first, so a click on an item
    // in keyboard mode opens it instead of ending the mode. The swallowed release comes next,
    // because keyboard mode is already off by then. While a popup is open, keyboard mode is passed
    // over and the keys are left to the popup.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // StripWidget has no Q_OBJECT macro, so qobject_cast cannot pick it out.
        if (auto* strip = dynamic_cast<StripWidget*>(watched))
            if (handleStripEvent(*strip, event))
                return true;
        if (g_swallowRelease && event->type() == QEvent::KeyRelease
            && static_cast<QKeyEvent*>(event)->key() == g_swallowRelease) {
            g_swallowRelease = 0;
            // The release is hidden from the rest of the program but still recorded. Otherwise
            // GetKeyState would go on reporting the key as down.
            noteKey(*static_cast<QKeyEvent*>(event), false);
            return true;
        }
        if (g_keyboardStrip && !isPopupMenuActive())
            return handleKeyboardMode(watched, event);
        return false;
    }

private:
    static bool handleStripEvent(StripWidget& strip, QEvent* event)
    {
        switch (event->type()) {
        case QEvent::MouseMove:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            strip.d().mouseEvent(*static_cast<QMouseEvent*>(event));
            return true;
        case QEvent::ContextMenu: return true;
        default: return false;
        }
    }

    // The keys the strip takes still count for GetKeyState.
    static void noteKey(const QKeyEvent& event, bool down)
    {
        if (UINT vk = InputFilter::virtualKey(event))
            KeyboardState::setDown(vk, down);
    }

    static bool handleKeyboardMode(QObject* watched, QEvent* event)
    {
        if (qobject_cast<QMenu*>(watched))
            return false;
        switch (event->type()) {
        // Accepting the override makes Qt deliver the key as a plain KeyPress instead of firing a
        // matching shortcut, so a letter can reach the mnemonic search.
        case QEvent::ShortcutOverride:
            event->accept();
            return true;
        case QEvent::KeyPress:
            noteKey(*static_cast<QKeyEvent*>(event), true);
            return g_keyboardStrip->keyEvent(*static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease:
            noteKey(*static_cast<QKeyEvent*>(event), false);
            return true;
        // The press ends keyboard mode but is not consumed, so it still reaches the widget that
        // was clicked.
        case QEvent::MouseButtonPress:
            g_keyboardStrip->deactivateKeyboard();
            return false;
        default: return false;
        }
    }
};

QString shownLabel(const MenuItem& item)
{
    return QString::fromUtf8(item.label().c_str());
}

}  // namespace

// Looks the menu up from its handle on each call instead of keeping an object pointer, so a handle
// with no menu object behind it gives null.
const MenuItem* MenuStrip::Private::item(int index) const
{
    const Menu* object = menuObject(m_menu);
    return object ? object->itemAt(index) : nullptr;
}

// True for plain command items as well as popups: it tells whether the item can be activated, not
// whether it has a submenu. runMenuLoop() tells the two apart.
bool MenuStrip::Private::opens(int index) const
{
    const MenuItem* it = item(index);
    return it && !it->isSeparator() && !it->isGrayed();
}

int MenuStrip::Private::margin() const
{
    return m_widget ? m_widget->style()->pixelMetric(QStyle::PM_MenuBarVMargin, nullptr, m_widget) : 0;
}

void MenuStrip::Private::measure()
{
    // The strip follows the owner's own font. An owner that answers WM_GETFONT with null gets the
    // application's menu-bar font.
    HFONT font = IsWindow(m_owner) ? reinterpret_cast<HFONT>(SendMessage(m_owner, WM_GETFONT, 0, 0)) : nullptr;
    m_font = font ? qFont(font) : QApplication::font("QMenuBar");
    m_widths.clear();
    m_breaks.clear();
    m_labels.clear();
    QFontMetrics metrics(m_font);
    QStyle* style = m_widget ? m_widget->style() : QApplication::style();
    int hMargin = style->pixelMetric(QStyle::PM_MenuBarHMargin, nullptr, m_widget);
    QStyleOptionMenuItem option;
    option.font = m_font;
    option.fontMetrics = metrics;
    option.menuItemType = QStyleOptionMenuItem::Normal;
    // Measuring a dummy text gives the strip a usable row height even when the menu is empty or
    // missing.
    QSize empty = style->sizeFromContents(QStyle::CT_MenuBarItem, &option, metrics.size(Qt::TextShowMnemonic, "X"), m_widget);
    m_itemHeight = empty.height();
    if (const Menu* object = menuObject(m_menu)) {
        for (const MenuItem& it : object->items()) {
            QString label = shownLabel(it);
            option.text = label;
            // TextShowMnemonic keeps the & marker out of the measured width.
            QSize text = metrics.size(Qt::TextShowMnemonic, label);
            QSize size = style->sizeFromContents(QStyle::CT_MenuBarItem, &option, text, m_widget);
            m_labels.push_back(label);
            // The margin is added on both sides: with a margin of 2, an item the style sizes at 40
            // takes 44. A separator takes up a single margin, 2 here.
            m_widths.push_back(it.isSeparator() ? hMargin : size.width() + 2 * hMargin);
            m_breaks.push_back((it.type & (MF_MENUBREAK | MF_MENUBARBREAK)) != 0);
            m_itemHeight = std::max(m_itemHeight, size.height());
        }
    }
    if (m_widget)
        m_widget->setFont(m_font);
}

// Shifts the rows down by the top margin, giving widget coordinates. Painting and hit testing both
// go through here, so they agree on where items are.
std::vector<RECT> MenuStrip::Private::layout(int width) const
{
    std::vector<RECT> rects = layoutMenuStrip(m_widths, m_breaks, m_itemHeight, width);
    int top = margin();
    for (RECT& r : rects)
        OffsetRect(&r, 0, top);
    return rects;
}

QRect MenuStrip::Private::itemQRect(int index) const
{
    std::vector<RECT> rects = layout(m_widget ? m_widget->width() : 0);
    if (index < 0 || index >= int(rects.size()))
        return {};
    const RECT& r = rects[std::size_t(index)];
    return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// Separators and empty space give -1, but greyed items are returned, so they can be highlighted.
// PtInRect leaves out the right and bottom edges, so two items sharing an edge never both match.
int MenuStrip::Private::itemAt(QPoint local) const
{
    std::vector<RECT> rects = layout(m_widget ? m_widget->width() : 0);
    for (std::size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], POINT{local.x(), local.y()}))
            return item(int(i)) && !item(int(i))->isSeparator() ? int(i) : -1;
    return -1;
}

int MenuStrip::Private::itemAtScreen(POINT screen) const
{
    if (!m_widget || !m_widget->isVisible())
        return -1;
    QPoint local = m_widget->mapFromGlobal(QPoint(screen.x, screen.y));
    return m_widget->rect().contains(local) ? itemAt(local) : -1;
}

void MenuStrip::Private::paint(QPainter& painter)
{
    QWidget* w = m_widget;
    QStyle* style = w->style();
    QStyleOptionMenuItem background;
    background.initFrom(w);
    background.menuItemType = QStyleOptionMenuItem::EmptyArea;
    background.checkType = QStyleOptionMenuItem::NotCheckable;
    background.rect = w->rect();
    background.menuRect = w->rect();
    background.state = QStyle::State_None;
    style->drawControl(QStyle::CE_MenuBarEmptyArea, &background, &painter, w);

    std::vector<RECT> rects = layout(w->width());
    // The rectangles date from the last measure() while item() reads the live menu, so each item
    // is looked up again and skipped if it is no longer there.
    for (std::size_t i = 0; i < rects.size() && i < m_labels.size(); ++i) {
        const MenuItem* it = item(int(i));
        if (!it || it->isSeparator())
            continue;
        QStyleOptionMenuItem option;
        option.initFrom(w);
        option.font = m_font;
        option.fontMetrics = QFontMetrics(m_font);
        option.rect = QRect(rects[i].left, rects[i].top, rects[i].right - rects[i].left, rects[i].bottom - rects[i].top);
        option.menuRect = w->rect();
        option.menuItemType = QStyleOptionMenuItem::Normal;
        option.checkType = QStyleOptionMenuItem::NotCheckable;
        option.text = m_labels[i];
        option.state = QStyle::State_None;
        // The missing Enabled flag alone does not pick the greyed text colour for every style, so
        // the palette group is switched too.
        if (!it->isGrayed())
            option.state |= QStyle::State_Enabled;
        else
            option.palette.setCurrentColorGroup(QPalette::Disabled);
        int index = int(i);
        // The open item is tested before the hot one, as it is normally both and must look
        // pressed, not just highlighted.
        if (index == m_open)
            option.state |= QStyle::State_Selected | QStyle::State_Sunken;
        else if (index == m_hot)
            option.state |= QStyle::State_Selected;
        style->drawControl(QStyle::CE_MenuBarItem, &option, &painter, w);
    }
}

void MenuStrip::Private::setHot(int index)
{
    if (index == m_hot)
        return;
    m_hot = index;
    if (m_widget)
        m_widget->update();
}

// The highlight stays when the keyboard placed it, or while a popup is open and the mouse has
// merely moved down into it.
void MenuStrip::Private::leave()
{
    if (!m_keyboard && m_open < 0)
        setHot(-1);
}

void MenuStrip::Private::mouseEvent(QMouseEvent& event)
{
    int hit = itemAt(event.position().toPoint());
    switch (event.type()) {
    case QEvent::MouseMove:
        // In keyboard mode the mouse does not move the highlight, which belongs to the arrow keys.
        if (!m_keyboard)
            setHot(hit);
        break;
    case QEvent::MouseButtonPress:
    // Qt reports the second press of a quick pair as a double click. Handling it like a press
    // keeps rapid clicking working.
    case QEvent::MouseButtonDblClick:
        if (event.button() != Qt::LeftButton || hit < 0 || !opens(hit))
            break;
        // Open after the press has been handled, so the popup's loop does not
        // run inside the event filter's dispatch of this very press.
        QTimer::singleShot(0, m_widget, [this, hit, alive = m_alive] {
            // The captured flag outlives the strip, so it can be read before this is used.
            if (*alive)
                runMenuLoop(hit, false);
        });
        break;
    default: break;
    }
}

// Steps round the menu in the given direction, skipping separators but not greyed items. If no
// other item qualifies, the search comes back round to index itself.
int MenuStrip::Private::neighbour(int index, int step) const
{
    const Menu* object = menuObject(m_menu);
    int count = object ? object->count() : 0;
    for (int n = 1; n <= count; ++n) {
        // The remainder of a negative number is negative in C++, hence the second + count. With 4
        // items, going left from 0 gives -1, then 3.
        int candidate = ((index + step * n) % count + count) % count;
        const MenuItem* it = item(candidate);
        if (it && !it->isSeparator())
            return candidate;
    }
    return index;
}

void MenuStrip::Private::sendTopSelect(int index)
{
    const MenuItem* it = item(index);
    if (!it || !IsWindow(m_owner))
        return;
    UINT flags = it->flags() | MF_HILITE;
    // WM_MENUSELECT names a popup item by its position and a command item by its id.
    WORD idOrPosition = it->isPopup() ? WORD(index) : WORD(it->id);
    SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(idOrPosition, WORD(flags)), reinterpret_cast<LPARAM>(m_menu));
}

// Keyboard mode has already begun the loop when a popup is opened from it. The flag makes the
// second call do nothing, so the owner gets one WM_ENTERMENULOOP for the whole session.
void MenuStrip::Private::beginLoop()
{
    if (m_inLoop)
        return;
    m_inLoop = true;
    SendMessage(m_owner, WM_ENTERMENULOOP, FALSE, 0);
    SendMessage(m_owner, WM_INITMENU, reinterpret_cast<WPARAM>(m_menu), 0);
}

void MenuStrip::Private::endLoop()
{
    if (!m_inLoop)
        return;
    // Cleared before anything is sent, so a handler that gets back here does not send the closing
    // messages twice. It is cleared even when the owner is already gone.
    m_inLoop = false;
    if (!IsWindow(m_owner))
        return;
    // Flags of 0xFFFF with a null menu are the Win32 signal that the menu has closed, on which
    // programs usually reset their status text.
    SendMessage(m_owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    SendMessage(m_owner, WM_EXITMENULOOP, FALSE, 0);
}

// Each turn of the loop shows one item's popup, and the way that popup ended picks the next item
// or stops. The call blocks until the whole session is over. A greyed item, a separator or an
// already open popup makes it return with nothing sent.
void MenuStrip::Private::runMenuLoop(int index, bool fromKeyboard)
{
    if (!opens(index) || !IsWindow(m_owner) || isPopupMenuActive())
        return;
    // A local copy, because handlers run from the popup may destroy the strip and its member along
    // with it.
    std::shared_ptr<bool> alive = m_alive;
    beginLoop();
    UINT command = 0;
    bool stayKeyboard = false;
    int current = index;
    bool selectFirst = fromKeyboard;
    while (current >= 0 && *alive && IsMenu(m_menu)) {
        const MenuItem* it = item(current);
        if (!it || it->isGrayed())
            break;
        setHot(current);
        sendTopSelect(current);
        // A top-level item without a submenu acts as a command: its id is taken and no popup
        // appears.
        if (!it->isPopup()) {
            command = it->id;
            break;
        }
        m_open = current;
        if (m_widget)
            m_widget->update();
        QRect r = itemQRect(current);
        QPoint topLeft = m_widget ? m_widget->mapToGlobal(r.topLeft()) : QPoint();
        PopupOptions options;
        // The strip sends the enter and exit messages itself through beginLoop() and endLoop(),
        // once for the session rather than once per popup.
        options.menuLoop = false;
        options.fromStrip = true;
        options.indexInParent = current;
        options.selectFirst = selectFirst;
        // The item's own rectangle in screen coordinates. An item 50 by 20 whose corner maps to
        // (144, 102) gives {144, 102, 194, 122}, and its popup starts at (144, 122).
        options.exclude = RECT{topLeft.x(), topLeft.y(), topLeft.x() + r.width(), topLeft.y() + r.height()};
        options.stripHitTest = [this, alive](POINT p) { return *alive ? itemAtScreen(p) : -1; };
        PopupResult result = trackPopup(it->subMenu, TPM_LEFTALIGN | TPM_TOPALIGN,
                                        POINT{topLeft.x(), topLeft.y() + r.height()}, m_owner, options);
        // The strip was destroyed while the popup ran. No member may be touched from here on, not
        // even to end the loop.
        if (!*alive)
            return;
        m_open = -1;
        switch (result.exit) {
        case PopupExit::Chosen: command = result.command; current = -1; break;
        // Moving by arrow key preselects the first entry of the next popup. Sliding over with the
        // mouse (SwitchTo) does not.
        case PopupExit::MoveLeft: current = neighbour(current, -1); selectFirst = true; break;
        case PopupExit::MoveRight: current = neighbour(current, +1); selectFirst = true; break;
        case PopupExit::SwitchTo: current = result.switchTo; selectFirst = false; break;
        case PopupExit::Cancelled:
            // Esc from a popup opened by keyboard goes back to the highlighted strip.
            stayKeyboard = result.byEscape && (m_keyboard || fromKeyboard);
            current = -1;
            break;
        }
    }
    m_open = -1;
    // The menu loop is left running on purpose: no WM_EXITMENULOOP goes out and the highlight
    // stays. deactivateKeyboard() or a later runMenuLoop() ends it.
    if (stayKeyboard) {
        m_keyboard = true;
        // Needed when Alt+letter opened the popup directly, since activateKeyboard() never ran and
        // no strip was registered for the keys.
        g_keyboardStrip = this;
        if (m_widget)
            m_widget->update();
        return;
    }
    m_keyboard = false;
    if (g_keyboardStrip == this)
        g_keyboardStrip = nullptr;
    setHot(-1);
    endLoop();
    // Posted after WM_EXITMENULOOP has been sent, so the owner sees the menu closed before the
    // command. 0 stands for nothing chosen.
    if (command)
        postMenuCommand(m_owner, command, false);
}

void MenuStrip::Private::activateKeyboard()
{
    const Menu* object = menuObject(m_menu);
    if (!object || object->count() == 0 || m_keyboard || !IsWindow(m_owner))
        return;
    // Event filters installed since the strip was created would see the keys first, so ours is
    // moved to the front again.
    StripFilter::installOnTop();
    m_keyboard = true;
    g_keyboardStrip = this;
    beginLoop();
    // neighbour() starts its search beside the given index, so item 0 has to be tested separately.
    int first = item(0) && !item(0)->isSeparator() ? 0 : neighbour(0, +1);
    setHot(first);
    sendTopSelect(first);
}

void MenuStrip::Private::deactivateKeyboard()
{
    if (!m_keyboard)
        return;
    // The mode is switched off before endLoop() sends messages, so an owner that asks or calls
    // back meanwhile finds it already ended.
    m_keyboard = false;
    if (g_keyboardStrip == this)
        g_keyboardStrip = nullptr;
    setHot(-1);
    endLoop();
}

// Returns true for every key, used or not, so nothing typed in keyboard mode reaches the focused
// widget.
bool MenuStrip::Private::keyEvent(QKeyEvent& event)
{
    switch (event.key()) {
    case Qt::Key_Left:
        setHot(neighbour(m_hot, -1));
        sendTopSelect(m_hot);
        return true;
    case Qt::Key_Right:
        setHot(neighbour(m_hot, +1));
        sendTopSelect(m_hot);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
    case Qt::Key_Up:
        // On a greyed item this returns at once and keyboard mode goes on.
        runMenuLoop(m_hot, true);
        return true;
    case Qt::Key_Alt:
    case Qt::Key_F10:
        g_swallowRelease = event.key();
        deactivateKeyboard();
        return true;
    case Qt::Key_Escape:
        deactivateKeyboard();
        return true;
    default: break;
    }
    QString text = event.text();
    // toLatin1() gives 0 for a character outside Latin-1, and openByMnemonic() turns that down.
    if (!text.isEmpty() && text.at(0).isPrint())
        openByMnemonic(text.at(0).toLatin1());
    return true;
}

bool MenuStrip::Private::openByMnemonic(char ch)
{
    // The cast matters: std::tolower is undefined for negative values, which a plain char above
    // 127 may have.
    char wanted = char(std::tolower(static_cast<unsigned char>(ch)));
    const Menu* object = menuObject(m_menu);
    if (!object || !wanted)
        return false;
    for (int i = 0; i < object->count(); ++i) {
        // Greyed items are passed over, so when two items share a letter the first enabled one
        // opens.
        if (object->itemAt(i)->mnemonic() != wanted || !opens(i))
            continue;
        runMenuLoop(i, true);
        return true;
    }
    return false;
}

MenuStrip::MenuStrip(HWND owner, QWidget* parentWidget) : d(std::make_unique<Private>(owner))
{
    auto* widget = new StripWidget(*d, parentWidget);
    d->m_widget = widget;
    StripFilter::installOnTop();
    // Comes after m_widget is set, because measure() takes the style and margins from the widget
    // and gives it the font.
    d->measure();
    widget->show();
}

// The flag goes down first, so a menu loop still on the stack stops using the strip. The widget is
// deleted here, while the state it refers to still exists. If its Qt parent has already deleted
// it, the pointer is null and the delete does nothing.
MenuStrip::~MenuStrip()
{
    *d->m_alive = false;
    if (g_keyboardStrip == d.get())
        g_keyboardStrip = nullptr;
    delete d->m_widget.data();
}

// Setting the same handle again does nothing, so a menu whose items have changed needs refresh()
// instead.
void MenuStrip::setMenu(HMENU menu)
{
    if (menu == d->m_menu)
        return;
    // Ends keyboard mode while the old menu is still set, so the owner gets the closing messages
    // before the switch.
    d->deactivateKeyboard();
    d->m_menu = menu;
    d->m_hot = -1;
    refresh();
}

HMENU MenuStrip::menu() const
{
    // The stored handle may belong to a menu destroyed since; callers then get null.
    return IsMenu(d->m_menu) ? d->m_menu : nullptr;
}

int MenuStrip::heightForWidth(int width) const
{
    // Uses the layout without the margin, so the last bottom edge is a whole number of rows. With
    // items 20 high and a last bottom of 40 there are 2 rows, and a margin of 2 makes the height
    // 44. An empty menu still counts as one row, and max() avoids dividing by 0.
    std::vector<RECT> rects = layoutMenuStrip(d->m_widths, d->m_breaks, d->m_itemHeight, width);
    int rows = rects.empty() ? 1 : int(rects.back().bottom / std::max(1, d->m_itemHeight));
    return rows * d->m_itemHeight + 2 * d->margin();
}

QWidget* MenuStrip::widget()
{
    return d->m_widget;
}

void MenuStrip::refresh()
{
    d->measure();
    if (d->m_widget)
        d->m_widget->update();
}

bool MenuStrip::openByMnemonic(char ch)
{
    return d->openByMnemonic(ch);
}

void MenuStrip::activateKeyboard()
{
    d->activateKeyboard();
}

bool MenuStrip::isKeyboardActive() const
{
    return d->m_keyboard;
}

int MenuStrip::itemCount() const
{
    const Menu* object = menuObject(d->m_menu);
    return object ? object->count() : 0;
}

RECT MenuStrip::itemRect(int index) const
{
    QRect r = d->itemQRect(index);
    // QRect::right() is left + width - 1, while a RECT's right edge is exclusive, so the edges are
    // computed from the size: left 0 and width 44 give 44, not 43.
    return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void MenuStrip::openItem(int index)
{
    // Passing false means no popup entry is preselected, and Esc closes the menu instead of
    // returning to a highlighted strip, unless keyboard mode was already on.
    d->runMenuLoop(index, false);
}

}  // namespace win

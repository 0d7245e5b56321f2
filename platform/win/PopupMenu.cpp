// Popup menus on QMenu. Each popup is built from the item tree just before
// it shows, after the owner has had WM_INITMENUPOPUP, so the owner's
// command-UI updates (enable, check, the recent-file list) always show.
// Highlights become WM_MENUSELECT; a choice becomes the command.
#include "win/PopupMenu.h"

#include "win/Bitmap.h"
#include "win/Menu.h"
#include "win/Win32.h"

#include <QAction>
#include <QImage>
#include <QActionGroup>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>

#include <memory>
#include <vector>

namespace win {

namespace {

// Goes out as the flags of the last WM_MENUSELECT, with a null menu, which is how that message
// says the menu has closed.
constexpr WORD kMenuClosed = 0xFFFF;

// The state of one tracked popup, shared by its QMenu and its sub-menus.
struct Session {
    HWND owner = nullptr;
    PopupOptions options;
    PopupResult result;
    bool mouseInput = false;           // the last highlight came from the mouse
    bool ending = false;               // chosen or left: Qt's closing moves are no highlights
    // A QPointer, so it clears itself when trackShown returns early and its root is destroyed.
    QPointer<QMenu> root;
};

// Sessions nest when an owner's handler tracks another popup from within a menu message; the last
// entry is the innermost.
std::vector<Session*>& sessions()
{
    static std::vector<Session*> stack;
    return stack;
}

PopupMenuDriver& popupDriver()
{
    static PopupMenuDriver driver;
    return driver;
}

// Pushes a session for the duration of a track so EndMenu can reach it.
class SessionScope {
public:
    explicit SessionScope(Session& session) { sessions().push_back(&session); }
    ~SessionScope() { sessions().pop_back(); }
    // A copy would pop a second session on destruction, so copying is ruled out.
    SessionScope(const SessionScope&) = delete;
    SessionScope& operator=(const SessionScope&) = delete;
};

// The owner may change or even destroy the menu in its handler, so callers look the menu up again
// afterwards.
void sendInitPopup(const Session& s, HMENU menu, int index)
{
    if (s.options.notify)
        SendMessage(s.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                    MAKELPARAM(WORD(index), s.options.systemMenu ? 1 : 0));
}

void sendSelect(const Session& s, HMENU menu, int position, bool mouse)
{
    const Menu* object = menuObject(menu);
    const MenuItem* item = object ? object->itemAt(position) : nullptr;
    if (!item || !s.options.notify)
        return;
    UINT flags = item->flags() | MF_HILITE;
    if (s.options.systemMenu)
        flags |= MF_SYSMENU;
    if (mouse)
        flags |= MF_MOUSESELECT;
    // An item with a sub-menu is named by its position, any other by its id cut to 16 bits: a
    // sub-menu at position 2 sends 2, an item with id 0x10005 sends 5.
    WORD idOrPosition = item->isPopup() ? WORD(position) : WORD(item->id);
    SendMessage(s.owner, WM_MENUSELECT, MAKEWPARAM(idOrPosition, WORD(flags)), reinterpret_cast<LPARAM>(menu));
}

// The bitmap for the current check state wins over the general one; with neither, the icon is
// empty.
QIcon itemIcon(const MenuItem& item)
{
    HBITMAP bitmap = item.bitmap;
    if (item.isChecked() && item.checkedBitmap)
        bitmap = item.checkedBitmap;
    else if (!item.isChecked() && item.uncheckedBitmap)
        bitmap = item.uncheckedBitmap;
    if (!bitmap)
        return {};
    const QImage* image = bitmapImage(bitmap);
    return image ? QIcon(QPixmap::fromImage(*image)) : QIcon();
}

// One level of a popup. Qt shows it and handles its keys; this class fills
// it from the item tree and reports highlights, choices and strip moves.
class PopupWidget : public QMenu {
public:
    PopupWidget(Session& session, HMENU menu, int indexInParent, bool isRoot, QWidget* parent)
        : QMenu(parent), m_session(session), m_menu(menu), m_index(indexInParent), m_root(isRoot)
    {
        // The press that closes a popup opened from the strip must not be replayed to the widget
        // below, or it could open the same popup again.
        setAttribute(Qt::WA_NoMouseReplay, session.options.fromStrip);
        // Sub-menus are filled when they are about to show, so one that is never opened sends no
        // WM_INITMENUPOPUP.
        connect(this, &QMenu::aboutToShow, this, [this] { prepare(); });
        connect(this, &QMenu::aboutToHide, this, [this] { m_prepared = false; });
        connect(this, &QMenu::hovered, this, [this](QAction* action) { highlighted(action); });
    }

    // WM_INITMENUPOPUP, then the actions from the (possibly changed) items.
    void prepare()
    {
        // trackShown prepares the root before exec in order to measure it, and exec then fires
        // aboutToShow; the flag keeps the owner from getting the message twice. Hiding clears it,
        // so the next showing is built afresh.
        if (m_prepared)
            return;
        m_prepared = true;
        sendInitPopup(m_session, m_menu, m_index);
        rebuild();
    }

    // Neighbouring radio items share one exclusive group, which a separator or an ordinary item
    // ends: radio, radio, separator, radio makes two groups.
    void rebuild()
    {
        clearActions();
        // The owner's handler may have destroyed the menu, in which case the popup stays empty.
        const Menu* object = menuObject(m_menu);
        if (!object)
            return;
        QActionGroup* radioGroup = nullptr;
        for (int i = 0; i < object->count(); ++i) {
            const MenuItem& item = *object->itemAt(i);
            if (item.isSeparator()) {
                addSeparator();
                radioGroup = nullptr;
                continue;
            }
            QAction* action = addItem(item, i);
            if (item.isRadioCheck()) {
                if (!radioGroup)
                    radioGroup = new QActionGroup(this);
                radioGroup->addAction(action);
            } else {
                radioGroup = nullptr;
            }
        }
    }

    // Closes every popup of this session and ends its loop with this result.
    void leave(PopupExit exit, int switchTo = -1)
    {
        // Set before anything closes, because highlighted() stays silent only once it is set; the
        // result is also complete before exec can return.
        m_session.ending = true;
        m_session.result.exit = exit;
        m_session.result.switchTo = switchTo;
        closeSession(m_session);
    }

    static void closeSession(Session& session)
    {
        // Close from the innermost popup outwards; only popups of this session.
        for (int guard = 0; guard < 64; ++guard) {
            // activePopupWidget gives the innermost popup, so each close uncovers the one below.
            // No popup, or one of another session, ends the loop, and the 64 rounds bound it
            // should a popup refuse to close.
            auto* popup = dynamic_cast<PopupWidget*>(QApplication::activePopupWidget());
            if (!popup || &popup->m_session != &session)
                break;
            popup->close();
        }
        if (session.root)
            session.root->close();
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Cleared before QMenu moves the highlight, so the WM_MENUSELECT that follows carries no
        // MF_MOUSESELECT.
        m_session.mouseInput = false;
        const bool strip = m_session.options.fromStrip;
        QAction* current = activeAction();
        switch (event->key()) {
        case Qt::Key_Left:
            // In a sub-menu, Left goes on to QMenu, which steps back one level.
            if (strip && m_root) {
                leave(PopupExit::MoveLeft);
                return;
            }
            break;
        case Qt::Key_Right:
            // QMenu gets Right when it can open an enabled sub-menu. On a plain item, a grey
            // sub-menu or no highlight at all, the session ends, even from deep inside sub-menus.
            if (strip && !(current && current->menu() && current->isEnabled())) {
                leave(PopupExit::MoveRight);
                return;
            }
            break;
        case Qt::Key_Escape:
            // In a sub-menu, Esc goes on to QMenu and closes that level only.
            if (m_root) {
                m_session.result.byEscape = true;
                leave(PopupExit::Cancelled);
                return;
            }
            break;
        default: break;
        }
        QMenu::keyPressEvent(event);
    }

    void mouseMoveEvent(QMouseEvent* event) override
    {
        m_session.mouseInput = true;
        // An open popup also receives mouse moves from outside its rectangle, so the strip is
        // hit-tested from here. Moving over the item that opened this popup changes nothing.
        if (!rect().contains(event->position().toPoint())) {
            int hit = stripItemAt(event->globalPosition().toPoint());
            if (hit >= 0 && hit != m_session.options.indexInParent) {
                leave(PopupExit::SwitchTo, hit);
                return;
            }
        }
        QMenu::mouseMoveEvent(event);
    }

    void mousePressEvent(QMouseEvent* event) override
    {
        m_session.mouseInput = true;
        // Without a hit test stripItemAt gives -1, which would match an indexInParent of -1; the
        // last condition rules that out.
        if (!rect().contains(event->position().toPoint())
            && stripItemAt(event->globalPosition().toPoint()) == m_session.options.indexInParent
            && m_session.options.stripHitTest) {
            // A click on the strip item that opened the popup closes it.
            leave(PopupExit::Cancelled);
            return;
        }
        QMenu::mousePressEvent(event);
    }

private:
    QAction* addItem(const MenuItem& item, int position)
    {
        QString text = QString::fromUtf8(item.text.c_str());
        QAction* action;
        if (item.isPopup()) {
            // The sub-menu starts empty and shares this session, so a choice at any depth lands in
            // the same result.
            auto* sub = new PopupWidget(m_session, item.subMenu, position, false, this);
            m_subMenus.push_back(sub);
            action = addMenu(sub);
            action->setText(text);
        } else {
            action = addAction(text);
            // The id is copied because the item may have changed or gone by the time the action
            // triggers.
            UINT id = item.id;
            Session* session = &m_session;
            connect(action, &QAction::triggered, this, [session, id] {
                session->ending = true;
                session->result.command = id;
                session->result.exit = PopupExit::Chosen;
            });
        }
        // highlighted() reads this position back to find the item.
        action->setData(position);
        action->setEnabled(!item.isGrayed());
        // An unchecked radio item is checkable too, so that its group treats it as one of the
        // choices; an unchecked ordinary item stays plain.
        if (item.isChecked() || item.isRadioCheck()) {
            action->setCheckable(true);
            action->setChecked(item.isChecked());
        }
        action->setIcon(itemIcon(item));
        if (!item.tip.empty()) {
            action->setToolTip(QString::fromUtf8(item.tip.c_str()));
            setToolTipsVisible(true);
        }
        if (item.isDefault()) {
            QFont bold = action->font();
            bold.setBold(true);
            action->setFont(bold);
        }
        return action;
    }

    void clearActions()
    {
        // clear() removes the actions but not the sub-menu widgets or the groups, which are
        // children of this popup and would pile up with each rebuild.
        clear();
        for (PopupWidget* sub : m_subMenus)
            delete sub;
        m_subMenus.clear();
        for (QActionGroup* group : findChildren<QActionGroup*>(Qt::FindDirectChildrenOnly))
            delete group;
    }

    void highlighted(QAction* action)
    {
        // Qt repeats a sub-menu's highlight on every menu above it; only the
        // menu that holds the action reports it.
        if (!action || action->isSeparator() || m_session.ending || !actions().contains(action))
            return;
        sendSelect(m_session, m_menu, action->data().toInt(), m_session.mouseInput);
    }

    int stripItemAt(QPoint global) const
    {
        if (!m_session.options.stripHitTest)
            return -1;
        return m_session.options.stripHitTest(POINT{global.x(), global.y()});
    }

    // Refers to the session on trackPopup's stack, which outlives the popups of that track.
    Session& m_session;
    HMENU m_menu;
    int m_index;                        // position in the parent, for WM_INITMENUPOPUP
    bool m_root;
    bool m_prepared = false;            // WM_INITMENUPOPUP sent for this showing
    std::vector<PopupWidget*> m_subMenus;
};

// The point is the popup's top-left corner unless a flag says otherwise: with x = 300 and a width
// of 100, right alignment gives 200 and centring gives 250.
QPoint alignedPosition(POINT point, QSize size, UINT flags)
{
    int x = point.x;
    int y = point.y;
    if (flags & TPM_RIGHTALIGN)
        x -= size.width();
    else if (flags & TPM_CENTERALIGN)
        x -= size.width() / 2;
    if (flags & TPM_BOTTOMALIGN)
        y -= size.height();
    else if (flags & TPM_VCENTERALIGN)
        y -= size.height() / 2;
    return {x, y};
}

// Moves the popup off the excluded rectangle: below it, or beside it for TPM_VERTICAL.
QPoint avoidExcluded(QPoint at, QSize size, const RECT& exclude, UINT flags)
{
    QRect menuRect(at, size);
    // A RECT's right and bottom lie just outside it, while QRect's corners are inclusive, hence
    // the minus one. An all-zero RECT becomes empty and excludes nothing.
    QRect excluded(QPoint(exclude.left, exclude.top), QPoint(exclude.right - 1, exclude.bottom - 1));
    if (excluded.isEmpty() || !menuRect.intersects(excluded))
        return at;
    // With {10, 0, 60, 20} excluded, a popup at (10, 15) moves to (60, 15) for TPM_VERTICAL and to
    // (10, 20) otherwise.
    if (flags & TPM_VERTICAL)
        return {exclude.right, at.y()};
    return {at.x(), exclude.bottom};
}

PopupResult trackShown(Session& s, HMENU menu, UINT flags, POINT point)
{
    PopupWidget root(s, menu, s.options.indexInParent, true, nullptr);
    s.root = &root;
    // The items must exist before sizeHint can measure them. If the owner destroyed or emptied the
    // menu in its handler, nothing is shown and the result stays Cancelled.
    root.prepare();
    if (!IsMenu(menu) || root.actions().isEmpty())
        return s.result;
    root.ensurePolished();
    QSize size = root.sizeHint();
    QPoint at = avoidExcluded(alignedPosition(point, size, flags), size, s.options.exclude, flags);
    // Posted, so that the key arrives once exec runs its event loop; Qt then owns the event.
    if (s.options.selectFirst)
        QCoreApplication::postEvent(&root, new QKeyEvent(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier));
    root.exec(at);
    s.root = nullptr;
    return s.result;
}

// Walks from menu towards the item with this command, one level at a time,
// as a user would: each sub-menu is highlighted and initialised before the
// next level is searched, since the owner may change it on the way.
bool walkToCommand(Session& s, HMENU menu, UINT command, int depth)
{
    const Menu* object = menuObject(menu);
    // The depth limit ends the walk should a menu contain itself.
    if (!object || depth > 32)
        return false;
    // This level is searched before any sub-menu, and a grey match fails the walk at once instead
    // of looking for another item with the same id.
    for (int i = 0; i < object->count(); ++i) {
        const MenuItem& item = *object->itemAt(i);
        if (!item.isPopup() && !item.isSeparator() && item.id == command) {
            if (item.isGrayed())
                return false;
            sendSelect(s, menu, i, true);
            return true;
        }
    }
    for (int i = 0; i < object->count(); ++i) {
        const MenuItem* item = menuObject(menu) ? menuObject(menu)->itemAt(i) : nullptr;
        if (!item || !item->isPopup() || item->isGrayed() || !findMenuItem(item->subMenu, command, MF_BYCOMMAND))
            continue;
        // The handle is copied because the owner's handlers may change the items. The walk commits
        // to this sub-menu: if the command is grey or gone after WM_INITMENUPOPUP, no sibling is
        // tried.
        HMENU sub = item->subMenu;
        sendSelect(s, menu, i, true);
        sendInitPopup(s, sub, i);
        return walkToCommand(s, sub, command, depth + 1);
    }
    return false;
}

PopupResult trackDriven(Session& s, HMENU menu)
{
    sendInitPopup(s, menu, s.options.indexInParent);
    // The owner may have destroyed the menu while handling the message, so the driver is asked
    // only if it still exists.
    UINT command = IsMenu(menu) ? popupDriver()(menu, s.owner) : 0;
    if (command && walkToCommand(s, menu, command, 0)) {
        s.result.command = command;
        s.result.exit = PopupExit::Chosen;
    }
    return s.result;
}

}  // namespace

PopupResult trackPopup(HMENU menu, UINT flags, POINT screenPoint, HWND owner, const PopupOptions& options)
{
    if (!IsMenu(menu) || !IsWindow(owner))
        return {};
    Session session;
    session.owner = owner;
    session.options = options;
    // From here until return, isPopupMenuActive() is true and EndMenu can reach this session.
    SessionScope scope(session);
    const bool loopMessages = options.menuLoop && options.notify;
    if (loopMessages) {
        SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
        SendMessage(owner, WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    }
    PopupResult result = popupDriver() ? trackDriven(session, menu) : trackShown(session, menu, flags, screenPoint);
    // A handler may have destroyed the owner during the loop. These messages go out before the
    // result is returned, so trackClassic posts the command after the menu loop has ended.
    if (loopMessages && IsWindow(owner)) {
        SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, kMenuClosed), 0);
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    return result;
}

void postMenuCommand(HWND owner, UINT command, bool systemMenu)
{
    if (systemMenu)
        PostMessage(owner, WM_SYSCOMMAND, command, 0);
    else
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(WORD(command), 0), 0);
}

void setPopupMenuDriver(PopupMenuDriver driver)
{
    popupDriver() = std::move(driver);
}

bool isPopupMenuActive()
{
    return !sessions().empty();
}

}  // namespace win

namespace {

BOOL trackClassic(HMENU menu, UINT flags, int x, int y, HWND owner, const RECT* exclude)
{
    win::PopupOptions options;
    const win::Menu* object = win::menuObject(menu);
    // Read before tracking, since the menu may be gone by the time the command is posted.
    options.systemMenu = object && object->isSystemMenu();
    options.notify = !(flags & TPM_NONOTIFY);
    if (exclude)
        options.exclude = *exclude;
    if (!object || !IsWindow(owner))
        return FALSE;
    win::PopupResult result = win::trackPopup(menu, flags, POINT{x, y}, owner, options);
    UINT command = result.exit == win::PopupExit::Chosen ? result.command : 0;
    // With TPM_RETURNCMD, 0 means nothing was chosen and no command is posted; without it, a
    // cancelled popup still returns TRUE.
    if (flags & TPM_RETURNCMD)
        return BOOL(command);
    if (command)
        win::postMenuCommand(owner, command, options.systemMenu);
    return TRUE;
}

}  // namespace

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int /*reserved*/, HWND owner, LPCRECT /*rect*/)
{
    return trackClassic(menu, flags, x, y, owner, nullptr);
}

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, const TPMPARAMS* params)
{
    return trackClassic(menu, flags, x, y, owner, params ? &params->rcExclude : nullptr);
}

// Cancels the innermost session only, and clears its command so that an earlier choice does not
// survive. The tracking call itself returns later, once its own loop unwinds.
BOOL EndMenu()
{
    if (win::sessions().empty())
        return FALSE;
    win::Session* session = win::sessions().back();
    session->ending = true;
    session->result.exit = win::PopupExit::Cancelled;
    session->result.command = 0;
    win::PopupWidget::closeSession(*session);
    return TRUE;
}

// The width goes in the low word and the height in the high word, with 13 for each when there is
// no style to ask.
LONG GetMenuCheckMarkDimensions()
{
    QStyle* style = QApplication::style();
    int width = style ? style->pixelMetric(QStyle::PM_IndicatorWidth) : 13;
    int height = style ? style->pixelMetric(QStyle::PM_IndicatorHeight) : 13;
    return MAKELONG(WORD(width), WORD(height));
}

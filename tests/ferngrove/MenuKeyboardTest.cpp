// The menu bar from the keyboard, as a user of a classic menu bar types:
// keys go through the program's own input path and loop, popups are the
// real ones (answered by keys too), and the test reads which popups opened
// and which commands reached the frame.
#include "FerngroveRun.h"

#include "mainframe/MainFrm.h"

#include <QMenu>

#include <functional>
#include <string>
#include <vector>

namespace {

// One key as a user types it: a key with modifiers, held or not.
struct Key {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    QString text = {};
};

// The frame's window procedure, watched: the menu bar's popups (by their
// place in the bar) and the commands that came from menus and accelerators.
class FrameWatch {
public:
    FrameWatch(HWND frame, HMENU barMenu) : m_frame(frame), m_barMenu(barMenu)
    {
        s_watch = this;
        m_previous = reinterpret_cast<WNDPROC>(
            ::SetWindowLongPtr(frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FrameWatch::procedure)));
    }
    ~FrameWatch()
    {
        ::SetWindowLongPtr(m_frame, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_previous));
        s_watch = nullptr;
    }

    std::vector<int> popups;
    std::vector<UINT> commands;

private:
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        FrameWatch* w = s_watch;
        if (message == WM_INITMENUPOPUP)
            for (int i = 0; i < ::GetMenuItemCount(w->m_barMenu); ++i)
                if (::GetSubMenu(w->m_barMenu, i) == reinterpret_cast<HMENU>(wParam))
                    w->popups.push_back(i);
        if (message == WM_COMMAND && lParam == 0)
            w->commands.push_back(LOWORD(wParam));
        return ::CallWindowProc(w->m_previous, hwnd, message, wParam, lParam);
    }

    static inline FrameWatch* s_watch = nullptr;
    HWND m_frame;
    HMENU m_barMenu;
    WNDPROC m_previous = nullptr;
};

constexpr int kFile = 0, kEdit = 1, kView = 2, kHelp = 3;

struct KeyCase {
    const char* typed;
    std::vector<std::vector<Key>> keys;  // each entry: keys pressed together, released in reverse
    std::vector<int> popups;             // the menu bar's popups, in the order they opened
    std::vector<UINT> commands;
    bool menuModeAfter;
    int hotAfter;
};

const Key kAlt{Qt::Key_Alt};
const Key kF10{Qt::Key_F10};
const Key kEsc{Qt::Key_Escape};
const Key kLeft{Qt::Key_Left};
const Key kRight{Qt::Key_Right};
const Key kDown{Qt::Key_Down};
const Key kEnter{Qt::Key_Return, Qt::NoModifier, "\r"};
Key letter(char c) { return Key{Qt::Key(Qt::Key_A + (c - 'a')), Qt::NoModifier, QString(QChar(c))}; }
Key ctrl(char c) { return Key{Qt::Key(Qt::Key_A + (c - 'a')), Qt::ControlModifier, {}}; }

std::vector<KeyCase> keyCases()
{
    return {
        {"Alt alone", {{kAlt}}, {}, {}, true, kFile},
        {"F10 alone", {{kF10}}, {}, {}, true, kFile},
        {"F10 Left Left wraps", {{kF10}, {kLeft}, {kLeft}}, {}, {}, true, kView},
        {"F10 Right Right Down Esc", {{kF10}, {kRight}, {kRight}, {kDown}, {kEsc}}, {kView}, {}, true, kView},
        {"F10 Enter Esc Esc", {{kF10}, {kEnter}, {kEsc}, {kEsc}}, {kFile}, {}, false, -1},
        {"Alt E opens Edit", {{kAlt}, {letter('e')}, {kEsc}}, {kEdit}, {}, true, kEdit},
        {"Alt+F Right Right moves between popups", {{kAlt, letter('f')}, {kRight}, {kRight}, {kEsc}},
         {kFile, kEdit, kView}, {}, true, kView},
        {"Alt+F Left wraps to Help", {{kAlt, letter('f')}, {kLeft}, {kEsc}, {kEsc}}, {kFile, kHelp}, {}, false, -1},
        {"Alt+V S chooses Status Bar", {{kAlt, letter('v')}, {letter('s')}}, {kView}, {ID_VIEW_STATUS_BAR}, false, -1},
        {"Alt F10 Alt+F Alt+V Esc Esc Ctrl+O",
         {{kAlt}, {kF10}, {kAlt, letter('f')}, {kAlt, letter('v')}, {kEsc}, {kEsc}, {ctrl('o')}},
         {kFile, kView}, {ID_FILE_OPEN}, false, -1},
        {"Ctrl+O right after leaving with Alt", {{kAlt}, {kAlt}, {ctrl('o')}}, {}, {ID_FILE_OPEN}, false, -1},
        {"a letter after leaving is no mnemonic", {{kAlt}, {kEsc}, {letter('f')}}, {}, {}, false, -1},
    };
}

class MenuKeyboard : public ferngrove_testing::FerngroveRun {
protected:
    CMainFrame& mainFrame() { return *static_cast<CMainFrame*>(theApp.m_pMainWnd); }
    CMenuBar& menuBar() { return mainFrame().m_wndRebar.m_wndMenuBar; }

    // Where a key goes: the open popup, else the window with the focus.
    static QWidget* keyTarget(HWND frame)
    {
        if (QWidget* popup = QApplication::activePopupWidget())
            return popup;
        return QApplication::focusWidget() ? QApplication::focusWidget() : win::hostWidget(frame);
    }

    static void press(QWidget* target, const Key& k, Qt::KeyboardModifiers held)
    {
        QKeyEvent event(QEvent::KeyPress, k.key, held | k.modifiers, k.text);
        QApplication::sendEvent(target, &event);
    }
    static void release(QWidget* target, const Key& k, Qt::KeyboardModifiers held)
    {
        QKeyEvent event(QEvent::KeyRelease, k.key, held | k.modifiers, k.text);
        QApplication::sendEvent(target, &event);
    }

    // Types the chords inside the program's loop, one key going down or up
    // per turn of the loop (or of the open popup's loop), and ends once no
    // popup is left open. Each turn is a timer of its own, set before the key
    // goes out: a key that opens a popup returns only when the popup closes,
    // and the popup's loop must see the next keys.
    void type(const std::vector<std::vector<Key>>& chords)
    {
        struct Stroke {
            Key key;
            bool down;
        };
        std::vector<Stroke> strokes;
        for (const std::vector<Key>& chord : chords) {
            for (const Key& k : chord)
                strokes.push_back({k, true});
            for (auto k = chord.rbegin(); k != chord.rend(); ++k)
                strokes.push_back({*k, false});
        }
        std::size_t next = 0;
        int turns = 0;
        Qt::KeyboardModifiers held = Qt::NoModifier;
        std::function<void()> turn = [&] {
            if (++turns > kMaxTurns) {
                ADD_FAILURE() << "a popup stayed open";
                if (QWidget* popup = QApplication::activePopupWidget())
                    popup->close();
                PostQuitMessage(0);
                return;
            }
            if (next < strokes.size()) {
                const Stroke stroke = strokes[next++];
                QTimer::singleShot(1, turn);
                if (stroke.down) {
                    press(keyTarget(frame()), stroke.key, held);
                    if (stroke.key.key == Qt::Key_Alt)
                        held |= Qt::AltModifier;
                } else {
                    if (stroke.key.key == Qt::Key_Alt)
                        held &= ~Qt::AltModifier;
                    release(keyTarget(frame()), stroke.key, held);
                }
                return;
            }
            if (QApplication::activePopupWidget())
                QTimer::singleShot(1, turn);
            else
                PostQuitMessage(0);
        };
        QTimer::singleShot(0, turn);
        theApp.Run();
    }

    static constexpr int kMaxTurns = 2000;
};

TEST_F(MenuKeyboard, KeySequencesOpenTheirPopupsAndSendTheirCommands)
{
    for (const KeyCase& c : keyCases()) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(startRun());
        theApp.OnIdle(0);
        mainFrame().GetActiveView()->SetFocus();
        {
            FrameWatch watch(frame(), menuBar().GetMenu());
            type(c.keys);
            EXPECT_EQ(watch.popups, c.popups);
            EXPECT_EQ(watch.commands, c.commands);
        }
        EXPECT_EQ(menuBar().IsKeyboardActive() != FALSE, c.menuModeAfter);
        EXPECT_EQ(menuBar().GetHotItem(), c.hotAfter);
        endRun();
    }
}

TEST_F(MenuKeyboard, WithTheRebarHiddenTheMenusStillOpenAtTheFramesTopLeft)
{
    ASSERT_TRUE(startRun());
    theApp.OnIdle(0);
    mainFrame().GetActiveView()->SetFocus();
    SendMessage(frame(), WM_COMMAND, ID_VIEW_TOOLBAR, 0);
    ASSERT_FALSE(mainFrame().m_wndRebar.IsWindowVisible());

    QPoint popupAt;
    QTimer probe;
    probe.setInterval(1);
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (QWidget* popup = QApplication::activePopupWidget())
            popupAt = popup->geometry().topLeft();
    });
    probe.start();
    FrameWatch watch(frame(), menuBar().GetMenu());
    type({{kF10}, {kEsc}, {kAlt, letter('v')}, {letter('t')}});
    EXPECT_EQ(watch.popups, (std::vector<int>{kFile, kView})) << "F10 opens the first menu at once";
    EXPECT_EQ(watch.commands, (std::vector<UINT>{ID_VIEW_TOOLBAR}));
    EXPECT_TRUE(mainFrame().m_wndRebar.IsWindowVisible()) << "Alt+V T brought the rebar back";
    POINT corner{0, 0};
    ClientToScreen(frame(), &corner);
    EXPECT_EQ(popupAt, QPoint(corner.x, corner.y));
}

}  // namespace

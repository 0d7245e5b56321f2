// The fixture of the tree-view tests: a tree under a parent window that
// logs every notification (and answers them as a test says), with helpers
// to insert, walk, click, type and read the dump.
#pragma once

#include "controls/CommCtrl.h"
#include "win/Win32.h"
#include "win/WindowDump.h"
#include "win/WindowHost.h"
#include "support/NoticeLog.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTreeView>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace tree_view_test {

constexpr int kTreeId = 104;

// One WM_NOTIFY from the tree as the parent saw it.
struct Notice {
    UINT code;
    // Custom draw reuses these fields: action holds the draw stage, newItem the item being drawn
    // and newParam its level.
    UINT action = 0;
    HTREEITEM oldItem = nullptr;
    HTREEITEM newItem = nullptr;
    LPARAM oldParam = 0;
    LPARAM newParam = 0;
    UINT newState = 0;
    std::string text;  // label-edit text; "<null>" for a cancelled edit
};

// The base supplies the notices list and withCode, which picks the entries with one notification
// code.
struct ParentLog : testing_support::NoticeLog<Notice> {
    std::vector<POINT> contextMenus;
    // Answers a notification; the default answers 0.
    std::function<LRESULT(NMHDR*)> answer;
};

// The window procedure is a plain function and reaches the running test's log through this
// pointer. It is set before the parent window is created and cleared after it is destroyed; while
// it is null, messages go to DefWindowProc.
inline ParentLog* g_log = nullptr;

// Copies what a notification carries into a Notice, logs it, then returns the test's answer, which
// goes back to the tree as the result of its WM_NOTIFY. Notifications not listed in the switch are
// logged with their code alone.
inline LRESULT parentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_NOTIFY && g_log) {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        Notice n{};
        n.code = header->code;
        switch (header->code) {
        case TVN_SELCHANGING:
        case TVN_SELCHANGED:
        case TVN_ITEMEXPANDING:
        case TVN_ITEMEXPANDED:
        case TVN_SINGLEEXPAND:
        case TVN_BEGINDRAG:
        case TVN_BEGINRDRAG:
        case TVN_DELETEITEM: {
            auto* nm = reinterpret_cast<NMTREEVIEW*>(lParam);
            n.action = nm->action;
            n.oldItem = nm->itemOld.hItem;
            n.newItem = nm->itemNew.hItem;
            n.oldParam = nm->itemOld.lParam;
            n.newParam = nm->itemNew.lParam;
            n.newState = nm->itemNew.state;
            break;
        }
        case NM_CUSTOMDRAW: {
            auto* cd = reinterpret_cast<NMTVCUSTOMDRAW*>(lParam);
            n.action = cd->nmcd.dwDrawStage;
            n.newItem = reinterpret_cast<HTREEITEM>(cd->nmcd.dwItemSpec);
            n.newParam = cd->iLevel;
            break;
        }
        case TVN_BEGINLABELEDIT:
        case TVN_ENDLABELEDIT: {
            auto* nm = reinterpret_cast<NMTVDISPINFO*>(lParam);
            n.newItem = nm->item.hItem;
            // The text is copied, as the pointer is only good during the notification. A null
            // pointer marks a cancelled edit and may not be given to std::string, so it becomes a
            // marker that tests can compare.
            n.text = nm->item.pszText ? nm->item.pszText : "<null>";
            break;
        }
        default: break;
        }
        // Recorded before answering, so the log keeps the order even when
        // the answer itself changes the tree.
        g_log->notices.push_back(n);
        // The answer gets the original structure, not the logged copy, so it can read fields that
        // Notice leaves out.
        return g_log->answer ? g_log->answer(header) : 0;
    }
    if (message == WM_CONTEXTMENU && g_log) {
        g_log->contextMenus.push_back(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

inline void registerParentClass()
{
    // A window class stays registered for the whole process while SetUp runs for every test, so
    // only the first call registers it.
    WNDCLASS wc{};
    if (GetClassInfo(nullptr, "TreeViewTestParent", &wc))
        return;
    wc.lpfnWndProc = &parentProc;
    wc.lpszClassName = "TreeViewTestParent";
    RegisterClass(&wc);
}

constexpr DWORD kFolderTreeStyle = WS_CHILD | WS_VISIBLE | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT;

// SetUp gives each test a logging parent window with a default tree in it; tests that need other
// style bits call createTree again. The helpers talk to the tree with window messages, or send Qt
// events straight to the widget behind it, and the parent's side is then read from log.
class TreeViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        InitCommonControls();
        registerParentClass();
        g_log = &log;
        parent = CreateWindowEx(0, "TreeViewTestParent", "Parent", WS_OVERLAPPEDWINDOW, 100, 100, 400, 400, nullptr,
                                nullptr, nullptr, nullptr);
        ASSERT_NE(parent, nullptr);
        createTree(kFolderTreeStyle);
        ShowWindow(parent, SW_SHOW);
    }

    void TearDown() override
    {
        // The answer may hold references to locals of the test body, which has already returned.
        // Destroying the windows can still send notifications, so it is dropped first.
        log.answer = nullptr;
        // TearDown also runs when SetUp stopped at a failed assertion, and then there may be no
        // window.
        if (IsWindow(parent))
            DestroyWindow(parent);
        // Deletions put off with deleteLater are carried out now, while g_log still points to a
        // live log, and do not leak into the next test.
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        g_log = nullptr;
    }

    // Replaces the current tree, so item handles and view() results from before are no longer
    // valid. The log is kept, including anything the old tree sent.
    void createTree(DWORD style)
    {
        if (tree)
            DestroyWindow(tree);
        // For a child window the menu argument carries the control's identifier.
        tree = CreateWindowEx(0, WC_TREEVIEW, "", style, 0, 0, 300, 300, parent,
                              reinterpret_cast<HMENU>(UINT_PTR(kTreeId)), nullptr, nullptr);
        ASSERT_NE(tree, nullptr);
    }

    LRESULT send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessage(tree, message, wParam, lParam); }

    // Returns the new item's handle. A children value of 1 marks the item as having children
    // before any are inserted.
    HTREEITEM insert(const char* text, HTREEITEM parentItem = TVI_ROOT, HTREEITEM after = TVI_LAST, LPARAM param = 0,
                     int children = 0)
    {
        TVINSERTSTRUCT is{};
        is.hParent = parentItem;
        is.hInsertAfter = after;
        is.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_CHILDREN;
        is.item.pszText = const_cast<char*>(text);
        is.item.lParam = param;
        is.item.cChildren = children;
        return reinterpret_cast<HTREEITEM>(send(TVM_INSERTITEM, 0, reinterpret_cast<LPARAM>(&is)));
    }

    HTREEITEM next(HTREEITEM item, UINT code)
    {
        return reinterpret_cast<HTREEITEM>(send(TVM_GETNEXTITEM, WPARAM(code), reinterpret_cast<LPARAM>(item)));
    }

    std::string text(HTREEITEM item)
    {
        // The preset shows up in a failed comparison if the call reports success but writes
        // nothing, while "<invalid>" means that the call itself failed. Labels are read up to 127
        // characters.
        char buffer[128] = "unchanged";
        TVITEM it{};
        it.mask = TVIF_TEXT;
        it.hItem = item;
        it.pszText = buffer;
        it.cchTextMax = int(sizeof(buffer));
        return send(TVM_GETITEM, 0, reinterpret_cast<LPARAM>(&it)) ? buffer : "<invalid>";
    }

    std::vector<std::string> childTexts(HTREEITEM parentItem)
    {
        std::vector<std::string> out;
        // Takes the first child, then each next sibling until the tree answers null; an item
        // without children gives an empty list.
        for (HTREEITEM c = next(parentItem, TVGN_CHILD); c; c = next(c, TVGN_NEXT))
            out.push_back(text(c));
        return out;
    }

    UINT state(HTREEITEM item, UINT mask = ~UINT(0))
    {
        return UINT(send(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), LPARAM(mask)));
    }

    // The cast is unchecked and relies on the tree window's native widget being a QTreeView.
    QTreeView* view() { return static_cast<QTreeView*>(win::nativeWidget(tree)); }

    // The middle of the item's label in viewport coordinates, as mouse() expects. A label from 20
    // to 60 across and 0 to 20 down gives (40, 10) in the view, which is then shifted by the
    // viewport's offset. An item without a rectangle fails the test here.
    QPoint center(HTREEITEM item)
    {
        RECT r{};
        std::memcpy(&r, &item, sizeof(item));
        EXPECT_TRUE(send(TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r)));
        return view()->viewport()->mapFrom(view(), QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2));
    }

    void mouse(QEvent::Type type, QPoint local, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* target = view()->viewport();
        // Qt wants the buttons held after the event: none after a release. A move changes no
        // button but reports the given one as held, so by default it is a drag with the left
        // button; pass Qt::NoButton for a plain hover.
        Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
        QMouseEvent event(type, local, target->mapToGlobal(local), changed, held, modifiers);
        QApplication::sendEvent(target, &event);
    }

    void click(QPoint local, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, local, button, modifiers);
        mouse(QEvent::MouseButtonRelease, local, button, modifiers);
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Taking the focus ends a label edit that is open, so keys meant for the editor cannot be
        // sent through this helper.
        SetFocus(tree);
        QKeyEvent press(QEvent::KeyPress, k, modifiers);
        QApplication::sendEvent(view(), &press);
        QKeyEvent release(QEvent::KeyRelease, k, modifiers);
        QApplication::sendEvent(view(), &release);
    }

    QJsonObject dumpedContents()
    {
        QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(win::dumpWindowTree()));
        // An explicit stack walks the dumped windows at any depth. The last one pushed is looked
        // at first, so with several trees the later sibling wins; with none the result is an empty
        // object.
        std::vector<QJsonValue> stack;
        for (const QJsonValue& v : doc.object()["windows"].toArray())
            stack.push_back(v);
        while (!stack.empty()) {
            QJsonObject w = stack.back().toObject();
            stack.pop_back();
            if (w["class"].toString() == WC_TREEVIEW)
                return w["contents"].toObject();
            for (const QJsonValue& c : w["children"].toArray())
                stack.push_back(c);
        }
        return {};
    }

    ParentLog log;
    HWND parent = nullptr;
    HWND tree = nullptr;
};

}  // namespace tree_view_test

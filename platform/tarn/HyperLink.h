// A static control that is a link: its own text (from the template) shown
// underlined in the link colour, a hand cursor over it, and a click (or
// Enter/Space when it has the focus) opens the URL set with SetURL through
// the desktop's URL handler. After a successful open it shows the visited
// colour.
#pragma once

#include "framework/CGdiObject.h"
#include "framework/CStatic.h"

class CHyperLink : public CStatic {
    DECLARE_DYNAMIC(CHyperLink)
public:
    CHyperLink();
    ~CHyperLink() override;

    void SetURL(CString url);
    CString GetURL() const { return m_url; }
    BOOL IsVisited() const { return m_visited; }
    // Opens the URL through the URL handler; TRUE when the handler took it.
    BOOL OpenURL();

protected:
    void PreSubclassWindow() override;

    void OnClicked();
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void OnKeyDown(UINT ch, UINT repeat, UINT flags);
    UINT OnGetDlgCode();
    void OnSetFocus(CWnd* oldWnd);
    void OnKillFocus(CWnd* newWnd);
    void OnPaint();
    LRESULT OnSetFont(WPARAM wParam, LPARAM lParam);
    // A link named by its text, with its URL as the value.
    LRESULT OnGetAccessibleInfo(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void fitToText();

    CString m_url;         // the target; the text shown is the window's own
    bool m_visited = false; // opened once successfully
    // An underlined copy of 'font' (the desktop font for null) in
    // m_nextUnderlineFont; null when it can't be made.
    HFONT underline(HFONT font);
    // The next font becomes the one in use; the previous copy is deleted.
    void swapUnderlineFont();

    CFont m_underlineFont;     // the font the control draws with: its own, underlined
    CFont m_nextUnderlineFont; // a new copy between creation and hand-over
};

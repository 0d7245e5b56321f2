// The toolbar control "ToolbarWindow32": a row (or rows) of buttons with
// images and labels, drawn by us. One object per window, kept by the
// window core. The class procedure unpacks each TB_* message once
// and calls the typed member below. Buttons talk to the notify window (the
// parent, or TB_SETPARENT's window): WM_COMMAND on a click, TBN_DROPDOWN
// on an arrow, TBN_HOTITEMCHANGE, NM_CLICK and NM_RCLICK, and tooltip text
// requests. Image lists given by TB_SET*IMAGELIST are borrowed; the images
// of TB_ADDBITMAP live in a list the toolbar owns.
#pragma once

#include "controls/CommCtrl.h"
#include "controls/ControlLifetime.h"
#include "controls/ToolbarLayout.h"

#include <memory>
#include <string>
#include <vector>

class QJsonObject;

namespace win {

struct AccessibleInfo;

class Toolbar {
public:
    // Registers the window class; safe to call more than once.
    static void registerClass();
    static LRESULT procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    // The control behind a window of this class; null for any other window.
    static Toolbar* fromHandle(HWND hwnd);
    // Keeps the object while its code runs (see ControlLifetime).
    ControlLifetime& lifetime() { return m_lifetime; }

    Toolbar(HWND hwnd, const CREATESTRUCT& cs);
    ~Toolbar();
    Toolbar(const Toolbar&) = delete;
    Toolbar& operator=(const Toolbar&) = delete;

    // Buttons. Indexes count every button, separators and hidden ones too.
    BOOL addButtons(int count, const void* buttons);
    BOOL insertButton(int index, const void* button);
    BOOL deleteButton(int index);
    BOOL moveButton(int from, int to);
    int buttonCount() const;
    BOOL getButton(int index, TBBUTTON& out) const;
    int commandToIndex(int id) const;
    BOOL setCommandId(int index, int id);
    int getButtonInfo(int idOrIndex, TBBUTTONINFO& info) const;
    BOOL setButtonInfo(int idOrIndex, const TBBUTTONINFO& info);
    int buttonText(int id, LPSTR buffer) const;
    void setButtonStructSize(UINT size);

    // States, by command id.
    BOOL setState(int id, BYTE state);
    int state(int id) const;
    BOOL setStateBit(int id, BYTE bit, bool on);
    LRESULT hasStateBit(int id, BYTE bit) const;
    void uncheckGroupOf(int index);

    // Images and strings (ToolbarImages.cpp).
    int addBitmap(int count, const TBADDBITMAP& bitmap);
    BOOL replaceBitmap(const TBREPLACEBITMAP& replace);
    int addStrings(HINSTANCE instance, LPARAM strings);
    HIMAGELIST setImageList(int kind, HIMAGELIST list);
    HIMAGELIST imageList(int kind) const;
    BOOL changeBitmap(int id, int image);
    int bitmapOf(int id) const;

    // Geometry, in client coordinates (ToolbarSizes.cpp).
    BOOL itemRect(int index, RECT& rect) const;
    SIZE buttonSize() const;
    BOOL setButtonSize(SIZE size);
    BOOL setBitmapSize(SIZE size);
    BOOL setButtonWidth(int minWidth, int maxWidth);
    BOOL setIndent(int indent);
    DWORD setPadding(SIZE padding);
    DWORD padding() const;
    BOOL setMaxTextRows(int rows);
    int textRows() const;
    // Sizes and places the toolbar in its parent as its CCS_* styles say.
    void autoSize();
    void setRows(int rows, bool larger, RECT* bounds);
    int rows() const;
    SIZE maxSize() const;
    // A button's index (>= 0), or -1 - the index of the separator under the
    // point, or -1 - the count when the point is on no item.
    int hitTest(POINT point) const;

    // The hot button (an index, -1 for none).
    int hotItem() const;
    int setHotItem(int index);

    DWORD setExtendedStyle(DWORD style);
    DWORD extendedStyle() const;
    HWND tooltips() const;
    void setTooltips(HWND tooltip);
    HWND setNotifyWindow(HWND window);
    void setFont(HFONT font, BOOL redraw);
    HFONT font() const;
    void styleChanged(const STYLESTRUCT& styles);

    void dump(QJsonObject& out) const;
    // A tool bar with a part per button (separators and hidden ones too, so
    // part and button indexes agree), named by label or tooltip.
    void describe(AccessibleInfo& info) const;

private:
    struct State;
    struct Button;

    bool alive() const;
    Button* buttonById(int id);
    const Button* buttonById(int id) const;
    int indexOfIdOrIndex(int idOrIndex, bool byIndex) const;
    std::string textOf(const Button& button) const;
    TBBUTTON toTbButton(const Button& button) const;
    Button fromTbButton(const TBBUTTON& button) const;
    TBBUTTON readButton(const void* buttons, int index) const;

    // Layout (ToolbarSizes.cpp).
    std::vector<ToolbarItem> layoutItems() const;
    void relayout();
    int wrapWidth() const;
    int textWidth(const std::string& text) const;
    int lineHeight() const;
    int nonClientHeight() const;
    LRESULT calcNonClient(NCCALCSIZE_PARAMS& params);
    void paintDivider();
    void invalidateButton(int index);

    // Input and notifications (ToolbarInput.cpp).
    LRESULT notify(NMHDR& header, UINT code) const;
    LRESULT mouseMove(POINT point, WPARAM keys);
    LRESULT leftButtonDown(POINT point);
    LRESULT leftButtonUp(POINT point);
    LRESULT rightButtonUp(POINT point, WPARAM wParam, LPARAM lParam);
    LRESULT mouseLeave();
    void captureLost();
    void relayToTooltip(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT forwardTooltipNotify(NMHDR& header);
    bool answerInfoTip(NMTTDISPINFO& request);
    void recutBitmaps();
    std::string tooltipOf(const Button& button) const;
    int buttonAt(POINT point) const;
    bool tracksHot() const;
    bool changeHot(int index, DWORD reason);
    bool inArrow(int index, POINT point) const;
    bool dropsDown(int index, POINT point) const;
    LRESULT dropDown(int index);
    void click(int index);
    LRESULT sendMouseNotify(UINT code, int index, POINT point);
    void createTooltip();
    void syncTools();

    // The keyboard (ToolbarKeyboard.cpp).
    bool takesKeyboard(int index) const;
    int nextKeyboardButton(int from, int step) const;
    void keyboardFocus(bool gained, HWND other);
    LRESULT keyDown(WPARAM key);
    void paintFocus(HDC dc) const;

    // Painting (ToolbarPaint.cpp).
    void paint(HDC dc);
    bool paintItem(HDC dc, int index, LRESULT stages);
    NMTBCUSTOMDRAW customDraw(HDC dc, DWORD stage, const RECT& rect, int index) const;
    void paintSeparator(HDC dc, const RECT& rect) const;
    void paintButton(HDC dc, int index, const NMTBCUSTOMDRAW& look, LRESULT answer) const;
    void paintImage(HDC dc, const Button& button, int x, int y, bool hot, bool enabled) const;
    void paintLabel(HDC dc, const Button& button, RECT rect, bool enabled, const NMTBCUSTOMDRAW& look,
                    LRESULT answer) const;
    void paintArrow(HDC dc, const RECT& rect, bool enabled) const;

    std::unique_ptr<State> m;
    ControlLifetime m_lifetime;
};

}  // namespace win

#include "rebar/MainRebar.h"

IMPLEMENT_DYNAMIC(CMainRebar, CCoolBar)

namespace {

constexpr DWORD kBarStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | CBRS_TOOLTIPS | CBRS_FLYBY
                          | CBRS_SIZE_DYNAMIC | CBRS_ORIENT_HORZ;
constexpr DWORD kAddressBoxStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_VSCROLL
                                 | CBS_DROPDOWN;

// The toolbar's images: 22 x 20 each, magenta shows the background.
constexpr int kImageWidth = 22;
constexpr int kImageHeight = 20;
constexpr UINT kImageListFlags = ILC_COLORDDB | ILC_MASK;
constexpr int kImageListInitial = 13;
constexpr int kImageListGrow = 1;
constexpr COLORREF kImageMask = RGB(255, 0, 255);

// The label of each button, by its command.
struct ButtonText {
    UINT command;
    UINT text;
};
constexpr ButtonText kButtonTexts[] = {
    {ID_BROWSE_BACK, IDS_BROWSE_BACK},   {ID_BROWSE_FORWARD, IDS_BROWSE_FORWARD},
    {ID_BROWSE_UP, IDS_BROWSE_UP},       {ID_ITEM_CUT, IDS_ITEM_CUT},
    {ID_ITEM_COPY, IDS_ITEM_COPY},       {ID_ITEM_PASTE, IDS_ITEM_PASTE},
    {ID_ITEM_UNDO, IDS_ITEM_UNDO},       {ID_ITEM_DELETE, IDS_ITEM_DELETE},
    {ID_ITEM_PROPERTIES, IDS_ITEM_PROPERTIES}, {ID_VIEW_CYCLE, IDS_VIEW_CYCLE},
};

// Gives the toolbar one image list made from a bitmap resource. The toolbar
// keeps the list for its whole life, so the list and the bitmap are let go
// of here rather than destroyed.
void giveImageList(CFlatToolBar& toolBar, UINT bitmapId, UINT message)
{
    CBitmap bitmap;
    bitmap.LoadBitmap(bitmapId);
    CImageList images;
    images.Create(kImageWidth, kImageHeight, kImageListFlags, kImageListInitial, kImageListGrow);
    images.Add(&bitmap, kImageMask);
    toolBar.SendMessage(message, 0, reinterpret_cast<LPARAM>(images.GetSafeHandle()));
    images.Detach();
    bitmap.Detach();
}

void giveButtonTexts(CFlatToolBar& toolBar)
{
    for (const ButtonText& button : kButtonTexts) {
        CString text;
        text.LoadString(button.text);
        const int index = int(toolBar.SendMessage(TB_COMMANDTOINDEX, button.command, 0));
        toolBar.SetButtonText(index, text);
    }
}

int firstButtonHeight(CToolBar& bar)
{
    CRect button;
    bar.GetItemRect(0, &button);
    return button.bottom - button.top;
}

}  // namespace

CMainRebar::CMainRebar() = default;

CMainRebar::~CMainRebar() = default;

int CMainRebar::BuildBands()
{
    // Band 1: the menu bar, measured before the toolbar exists.
    if (!m_wndMenuBar.Create(this, kBarStyle, AFX_IDW_TOOLBAR))
        return -1;
    if (m_wndMenuBar.LoadMenuA(IDR_MAINFRAME) != nullptr)
        return -1;
    const int menuButtonHeight = firstButtonHeight(m_wndMenuBar);
    const CSize menuSize = m_wndMenuBar.CalcDynamicLayout(-1, LM_HORZ);
    m_wndMenuBar.ModifyStyle(0, TBSTYLE_TRANSPARENT, 0);
    if (!InsertBand(&m_wndMenuBar, CSize(menuSize.cx, menuButtonHeight), 2047, nullptr, -1, FALSE))
        return 0;

    // Band 2: the toolbar, measured once its labels and arrows are in place.
    if (!m_wndToolBar.Create(this, kBarStyle, AFX_IDW_TOOLBAR))
        return -1;
    if (!m_wndToolBar.LoadToolBar(IDR_BROWSE_TOOLBAR))
        return -1;
    m_wndToolBar.ModifyStyle(0, TBSTYLE_TRANSPARENT, 0);
    giveImageList(m_wndToolBar, IDB_BROWSE_COLD, TB_SETIMAGELIST);
    giveImageList(m_wndToolBar, IDB_BROWSE_HOT, TB_SETHOTIMAGELIST);
    giveButtonTexts(m_wndToolBar);
    SetColors(::GetSysColor(COLOR_BTNTEXT), ::GetSysColor(COLOR_BTNFACE));
    m_wndToolBar.AddDropDownButton(ID_BROWSE_BACK, IDR_BROWSE_DROPDOWN, TRUE);
    m_wndToolBar.AddDropDownButton(ID_BROWSE_FORWARD, IDR_BROWSE_DROPDOWN, TRUE);
    m_wndToolBar.AddDropDownButton(ID_VIEW_CYCLE, IDR_VIEW_MENU, TRUE);
    const CSize toolSize = m_wndToolBar.CalcDynamicLayout(-1, LM_HORZ);
    const int toolButtonHeight = firstButtonHeight(m_wndToolBar);
    if (!InsertBand(&m_wndToolBar, CSize(toolSize.cx + 1, toolButtonHeight), 32767, nullptr, -1, TRUE))
        return 0;

    // Band 3: the address box, as tall as a menu button and its edges.
    if (!m_wndAddressBox.Create(kAddressBoxStyle, CRect(0, 0, 0, 0), this, IDC_ADDRESS_BOX))
        return -1;
    const auto font = reinterpret_cast<WPARAM>(reinterpret_cast<HFONT>(SendMessage(WM_GETFONT)));
    m_wndAddressBox.SendMessage(WM_SETFONT, font, TRUE);
    if (!InsertBand(&m_wndAddressBox, CSize(150, menuButtonHeight + 2), 0, "Address", -1, TRUE))
        return 0;
    return 1;
}

// The main dialog as the program runs it: its controls filled as the
// template and the start-up give them, the search edits' kinds, the data
// exchange of the popup edit on OK only, its place on the screen, every way
// of ending, the system menu's About entry and the other system commands,
// the icons, the iconic painting rule and the minimized dialog's icon, and
// the colours of a dark palette.
#include "KnobwellRun.h"

#include "win/Icon.h"
#include "win/ResourceFormats.h"

#include <QImage>
#include <QPalette>

#include <map>

namespace {

using namespace knobwell_testing;

// Most tests here run the whole program and let a callback read the live dialog into locals, which
// are checked after it has ended. The popup text test calls DoModal on its own dialog object
// instead, since it needs the members afterwards. The resource tests and the icon origin test open
// no dialog: they parse the templates, strings, images and version record straight from the
// module, or call the function with plain numbers.
class KnobwellDialogTest : public KnobwellRun {};

std::string comboItem(HWND combo, int index)
{
    // CB_GETLBTEXT is given no buffer size, so the buffer must be larger than any item. Zeroed
    // first, it reads as an empty string when the index is out of range.
    char text[256] = {};
    SendMessage(combo, CB_GETLBTEXT, WPARAM(index), reinterpret_cast<LPARAM>(text));
    return text;
}

struct Column {
    std::string title;
    int width;
    int format;
};

Column columnOf(HWND list, int index)
{
    char text[256] = {};
    LVCOLUMN column{};
    // The mask selects which fields the control fills in; title, width and format are all needed
    // below.
    column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_FMT;
    column.pszText = text;
    column.cchTextMax = sizeof text;
    // A column that does not exist comes back as a recognisable value, which lets a test prove
    // that there are no more columns than expected.
    if (!SendMessage(list, LVM_GETCOLUMN, WPARAM(index), reinterpret_cast<LPARAM>(&column)))
        return Column{"<none>", -1, -1};
    return Column{text, column.cx, column.fmt};
}

std::string listText(HWND list, int item, int subItem)
{
    char text[256] = {};
    LVITEM lvi{};
    // The row travels in wParam, while the column is taken from the structure.
    lvi.iSubItem = subItem;
    lvi.pszText = text;
    lvi.cchTextMax = sizeof text;
    SendMessage(list, LVM_GETITEMTEXT, WPARAM(item), reinterpret_cast<LPARAM>(&lvi));
    return text;
}

TEST_F(KnobwellDialogTest, ShowsTheControlsAsTheStartUpFillsThem)
{
    std::string caption, groupText, popupText;
    std::vector<std::string> comboItems;
    // Neither 0 nor CB_ERR, which is -1, so an unset value differs from both a selection and the
    // answer for no selection.
    int comboSelection = -2;
    std::string comboShown;
    std::vector<Column> columns;
    int rows = -1;
    std::string cell00, cell01;
    std::map<int, SEARCH_TYPE> kinds;
    UINT popupMenu = 0;
    bool buttonsPresent = false;
    BOOL answer = runProgram([&] {
        caption = textOf(dialogWindow());
        groupText = textOf(item(IDC_BUTTON_GROUP));
        HWND combo = item(IDC_FLAT_COMBO);
        for (int i = 0; i < int(SendMessage(combo, CB_GETCOUNT, 0, 0)); ++i)
            comboItems.push_back(comboItem(combo, i));
        comboSelection = int(SendMessage(combo, CB_GETCURSEL, 0, 0));
        comboShown = textOf(combo);
        HWND list = item(IDC_FLAT_LIST);
        for (int i = 0; i < 3; ++i)
            columns.push_back(columnOf(list, i));
        rows = int(SendMessage(list, LVM_GETITEMCOUNT, 0, 0));
        cell00 = listText(list, 0, 0);
        cell01 = listText(list, 0, 1);
        popupText = textOf(item(IDC_POPUP_EDIT));
        // The search kinds and the menu id belong to the C++ control objects, so they are read
        // from the dialog's members and not by window message.
        CKnobwellDialog* dlg = mainDialog();
        kinds = {{IDC_POPUP_EDIT, dlg->m_popupEdit.GetSearchType()},
                 {IDC_DIRECTORY_EDIT, dlg->m_directoryEdit.GetSearchType()},
                 {IDC_FILE_EDIT, dlg->m_fileEdit.GetSearchType()}};
        popupMenu = dlg->m_popupEdit.GetMenuId();
        buttonsPresent = dlg->m_popupEdit.GetSearchButton() && dlg->m_directoryEdit.GetSearchButton() &&
                         dlg->m_fileEdit.GetSearchButton();
        EndDialog(dialogWindow(), IDOK);
    });
    // The program answers FALSE even when the dialog was ended with OK.
    EXPECT_FALSE(answer);
    EXPECT_EQ(caption, "Knobwell");
    EXPECT_EQ(groupText, " &Button Group and List with flat header:");
    EXPECT_EQ(comboItems, std::vector<std::string>(3, "combo box string"));
    EXPECT_EQ(comboSelection, 0);
    EXPECT_EQ(comboShown, "combo box string");
    ASSERT_EQ(columns.size(), 3u);
    EXPECT_EQ(columns[0].title, "Name");
    EXPECT_EQ(columns[0].width, 165);
    EXPECT_EQ(columns[0].format, LVCFMT_LEFT);
    EXPECT_EQ(columns[1].title, "Value");
    EXPECT_EQ(columns[1].width, 80);
    EXPECT_EQ(columns[2].title, "<none>");
    EXPECT_EQ(rows, 1);
    EXPECT_EQ(cell00, "List control string.");
    EXPECT_EQ(cell01, "More text.");
    EXPECT_EQ(popupText, "");
    EXPECT_EQ(kinds[IDC_POPUP_EDIT], SEARCH_POPUP);
    EXPECT_EQ(kinds[IDC_DIRECTORY_EDIT], SEARCH_DIRECTORY);
    EXPECT_EQ(kinds[IDC_FILE_EDIT], SEARCH_FILE);
    EXPECT_EQ(popupMenu, UINT(IDR_POPUP_MENU));
    EXPECT_TRUE(buttonsPresent);
}

// The template sits at (0, 0) and the dialog has no owner: it opens in
// the middle of the work area.
TEST_F(KnobwellDialogTest, OpensCentredOnTheWorkArea)
{
    RECT window{}, area{};
    runProgram([&] {
        GetWindowRect(dialogWindow(), &window);
        SystemParametersInfo(SPI_GETWORKAREA, 0, &area, 0);
        EndDialog(dialogWindow(), IDOK);
    });
    // The centre is compared only where there is room on both sides; a dialog wider than the work
    // area could not simply be placed in its middle.
    ASSERT_GT(area.right - area.left, window.right - window.left);
    // One pixel of tolerance covers the integer halving: edges at 101 and 400 sum to 501 and give
    // 250, not 250.5.
    EXPECT_NEAR((window.left + window.right) / 2, (area.left + area.right) / 2, 1);
    EXPECT_NEAR((window.top + window.bottom) / 2, (area.top + area.bottom) / 2, 1);
}

TEST_F(KnobwellDialogTest, EveryWayOfEndingEndsTheProgram)
{
    struct Case {
        const char* how;
        std::function<void()> end;
    };
    // Each entry ends the dialog by a different route, and none calls EndDialog directly, so the
    // program's own handling is what closes it.
    const Case cases[] = {
        {"OK button", [] { click(item(IDOK)); }},
        {"Enter", [] { typeKey(Qt::Key_Return, Qt::NoModifier, "\r"); }},
        {"Esc", [] { typeKey(Qt::Key_Escape, Qt::NoModifier, "\x1b"); }},
        {"close box", [] { QApplication::sendEvent(win::hostWidget(dialogWindow()), new QCloseEvent); }},
        {"system menu Close", [] { SendMessage(dialogWindow(), WM_SYSCOMMAND, SC_CLOSE, 0); }},
    };
    for (const Case& c : cases) {
        bool wasUp = false;
        BOOL answer = runProgram([&] {
            wasUp = IsWindowVisible(dialogWindow()) != FALSE;
            c.end();
        });
        EXPECT_TRUE(wasUp) << c.how;
        EXPECT_FALSE(answer) << c.how;
        // The main window pointer must be cleared by the end of a run, or it would refer to a
        // dialog that is gone.
        EXPECT_EQ(theApp.m_pMainWnd, nullptr) << c.how;
        EXPECT_EQ(visibleWindowTitled("Knobwell"), nullptr) << c.how;
    }
}

// Run directly, the dialog object outlives its window, so the exchange
// back into m_popupText can be seen.
TEST_F(KnobwellDialogTest, PopupTextIsTakenOnOkOnly)
{
    struct Case {
        const char* how;
        UINT command;
        const char* expected;
    };
    // Both cases type the same text, so the command alone accounts for the different result.
    const Case cases[] = {{"OK", IDOK, "typed by hand"}, {"Cancel", IDCANCEL, ""}};
    for (const Case& c : cases) {
        startAfresh();
        CKnobwellDialog dlg;
        theApp.m_pMainWnd = &dlg;
        // The window does not exist until DoModal creates it. The zero timer fires inside the
        // modal loop, when m_hWnd can be used.
        QTimer::singleShot(0, [&] {
            SetWindowText(GetDlgItem(dlg.m_hWnd, IDC_POPUP_EDIT), "typed by hand");
            SendMessage(dlg.m_hWnd, WM_COMMAND, MAKEWPARAM(c.command, BN_CLICKED), 0);
        });
        QObject watchdogScope;  // the watchdog goes with this case
        // If the command fails to end the dialog, this does so after ten seconds and the result
        // check reports it. With watchdogScope as context, the timer is dropped when that object
        // is destroyed at the end of the case.
        QTimer::singleShot(10000, &watchdogScope, [] { endEveryDialog(); });
        EXPECT_EQ(dlg.DoModal(), INT_PTR(c.command)) << c.how;
        EXPECT_EQ(std::string(dlg.m_popupText), c.expected) << c.how;
        // dlg is destroyed at the end of this iteration, so the application must not keep pointing
        // at it.
        theApp.m_pMainWnd = nullptr;
    }
}

TEST_F(KnobwellDialogTest, SystemMenuEndsWithTheAboutEntry)
{
    std::vector<std::pair<UINT, std::string>> items;
    std::vector<UINT> kinds;
    runProgram([&] {
        // FALSE returns this window's own menu, with its additions; TRUE would reset it to the
        // standard one.
        HMENU menu = GetSystemMenu(dialogWindow(), FALSE);
        for (int i = 0; i < GetMenuItemCount(menu); ++i) {
            char text[128] = {};
            GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
            // Separators are recorded too, so that items and kinds share the same index.
            items.emplace_back(GetMenuItemID(menu, i), text);
            MENUITEMINFO info{};
            // Windows uses cbSize to tell which version of the structure it was given, so it is
            // set before the call.
            info.cbSize = sizeof info;
            info.fMask = MIIM_FTYPE;
            GetMenuItemInfo(menu, UINT(i), TRUE, &info);
            kinds.push_back(info.fType);
        }
        EndDialog(dialogWindow(), IDOK);
    });
    // At least one standard item, the separator and the About entry; this also keeps n - 2 below
    // in range.
    ASSERT_GE(items.size(), 3u);
    const std::size_t n = items.size();
    EXPECT_TRUE(kinds[n - 2] & MFT_SEPARATOR);
    EXPECT_EQ(items[n - 1].first, UINT(IDM_SYSTEM_ABOUT));
    EXPECT_EQ(items[n - 1].second, "&About Knobwell...");
    // Exactly one About entry: the standard items come first.
    EXPECT_EQ(std::count_if(items.begin(), items.end(), [](const auto& i) { return i.first == IDM_SYSTEM_ABOUT; }), 1);
}

TEST_F(KnobwellDialogTest, SystemCommandsSixteenToThirtyOneOpenTheAboutBox)
{
    struct Case {
        WPARAM command;
        bool opensAbout;
    };
    // The system keeps the low four bits of a WM_SYSCOMMAND value for itself, so a command stands
    // for sixteen values: 17 and 31 masked with 0xFFF0 both give 16, while 32 stays 32. Both ends
    // of the range are tried, with the first value beyond it.
    const Case cases[] = {{16, true}, {17, true}, {31, true}, {32, false}, {SC_MOVE, false}};
    for (const Case& c : cases) {
        bool opened = false;
        runProgram([&] {
            // Queued before the command is sent, because SendMessage does not return while the
            // About box is open. When no box opens, the timer runs in processEvents below and
            // finds nothing.
            QTimer::singleShot(0, [&] {
                if (HWND about = visibleWindowTitled("About Knobwell")) {
                    opened = true;
                    EndDialog(about, IDOK);
                }
            });
            SendMessage(dialogWindow(), WM_SYSCOMMAND, c.command, 0);
            // Default handling of an unknown or move command leaves the
            // dialog up; the About box, once closed, too.
            QApplication::processEvents();
            // Checked inside the callback, since the question is whether the dialog is still up
            // before it is ended on purpose.
            EXPECT_TRUE(IsWindowVisible(dialogWindow())) << c.command;
            EndDialog(dialogWindow(), IDOK);
        });
        EXPECT_EQ(opened, c.opensAbout) << c.command;
    }
}

TEST_F(KnobwellDialogTest, TheIconsAreTheProgramIcon)
{
    HICON big = nullptr, small = nullptr, drag = nullptr, member = nullptr;
    runProgram([&] {
        big = reinterpret_cast<HICON>(SendMessage(dialogWindow(), WM_GETICON, ICON_BIG, 0));
        small = reinterpret_cast<HICON>(SendMessage(dialogWindow(), WM_GETICON, ICON_SMALL, 0));
        drag = reinterpret_cast<HICON>(SendMessage(dialogWindow(), WM_QUERYDRAGICON, 0, 0));
        member = mainDialog()->m_icon;
        EndDialog(dialogWindow(), IDOK);
    });
    // Four null handles would agree with one another, so the member is checked first.
    EXPECT_NE(member, nullptr);
    EXPECT_EQ(big, member);
    EXPECT_EQ(small, member);
    EXPECT_EQ(drag, member);
}

TEST(IconicIconOrigin, CentresTruncatingTowardZero)
{
    struct Case {
        int width, height, cx, cy;
        int x, y;
    };
    // The expected values follow (size - icon + 1) / 2: 36 gives 5 / 2 = 2, and 100 gives 69 / 2 =
    // 34. Below zero the cut is toward zero, so a width of 0 gives -31 / 2 = -15, where rounding
    // down would give -16.
    const Case cases[] = {
        {36, 36, 32, 32, 2, 2},   {0, 0, 32, 32, -15, -15}, {32, 32, 32, 32, 0, 0},
        {33, 34, 32, 32, 1, 1},   {100, 50, 32, 32, 34, 9}, {1, 2, 32, 32, -15, -14},
        {160, 120, 64, 48, 48, 36},
    };
    for (const Case& c : cases) {
        const CPoint origin = IconicIconOrigin(c.width, c.height, c.cx, c.cy);
        EXPECT_EQ(origin.x, c.x) << c.width << "x" << c.height;
        EXPECT_EQ(origin.y, c.y) << c.width << "x" << c.height;
    }
}

// The templates as the resources hold them: the two dialogs' frames and
// the main dialog's controls, in creation order.
TEST(KnobwellResources, DialogTemplatesAreAsDesigned)
{
    // Locked resource data belongs to the loaded module and is not freed here.
    auto parse = [](UINT id) {
        HRSRC resource = FindResource(nullptr, MAKEINTRESOURCE(id), RT_DIALOG);
        const void* data = LockResource(LoadResource(nullptr, resource));
        return win::parseDialogTemplate(data, SizeofResource(nullptr, resource));
    };
    win::DialogTemplate main = parse(IDD_KNOBWELL_DIALOG);
    EXPECT_TRUE(main.extended);
    EXPECT_EQ(main.style, 0x90C800C0u);
    EXPECT_EQ(main.exStyle, 0x00040000u);
    EXPECT_EQ(main.caption, "Knobwell");
    EXPECT_EQ(main.charset, 1);
    EXPECT_EQ(main.weight, 0);
    EXPECT_EQ(main.pointSize, 8);
    EXPECT_EQ(main.faceName, "MS Sans Serif");
    EXPECT_EQ(main.cx, 275);
    EXPECT_EQ(main.cy, 185);
    // Places and sizes are in dialog units, as the template stores them, not in pixels.
    struct Item {
        int id;
        DWORD style, exStyle;
        short x, y, cx, cy;
    };
    // The rows are compared by position, so their order is part of the check. Tab follows the same
    // order, so moving a row also changes what the keyboard test expects.
    const Item items[] = {
        {-1, 0x50020000, 0, 7, 89, 26, 8},           {1000, 0x50810080, 0, 70, 86, 198, 14},
        {-1, 0x50020000, 0, 7, 107, 43, 8},          {1001, 0x50810080, 0, 70, 104, 198, 14},
        {1002, 0x50020200, 0x20000, 7, 7, 261, 14},  {-1, 0x50020000, 0, 7, 141, 48, 8},
        {1004, 0x50210102, 0, 70, 139, 198, 55},     {1, 0x50010001, 0, 218, 164, 50, 14},
        {1005, 0x50010001, 0x20000, 7, 22, 261, 59}, {-1, 0x50020000, 0, 7, 159, 202, 19},
        {1006, 0x50810080, 0, 70, 121, 198, 14},     {-1, 0x50020000, 0, 7, 124, 44, 8},
    };
    // Stops the test on a different count, because the loop indexes main.items by the length of
    // this table.
    ASSERT_EQ(main.items.size(), std::size(items));
    for (std::size_t i = 0; i < std::size(items); ++i) {
        const win::DialogItemTemplate& t = main.items[i];
        EXPECT_EQ(t.id, items[i].id) << i;
        EXPECT_EQ(t.style, items[i].style) << i;
        EXPECT_EQ(t.exStyle, items[i].exStyle) << i;
        EXPECT_EQ(t.x, items[i].x) << i;
        EXPECT_EQ(t.y, items[i].y) << i;
        EXPECT_EQ(t.cx, items[i].cx) << i;
        EXPECT_EQ(t.cy, items[i].cy) << i;
    }
    win::DialogTemplate about = parse(IDD_ABOUTBOX);
    EXPECT_FALSE(about.extended);
    EXPECT_EQ(about.style, 0x80C800C0u);
    EXPECT_EQ(about.caption, "About Knobwell");
    // Required before the fixed indexes below, which go up to 3.
    ASSERT_EQ(about.items.size(), 4u);
    EXPECT_EQ(about.items[0].style, 0x50000003u);
    EXPECT_EQ(about.items[1].title.text, "Knobwell Version 1.0");
    EXPECT_EQ(about.items[1].style, 0x50020080u);
    EXPECT_EQ(about.items[3].id, IDOK);
    EXPECT_EQ(about.items[3].style, 0x50030001u);
}

}  // namespace

namespace {

using namespace knobwell_testing;

// Minimized by the window manager, the dialog reports it through IsIconic
// and paints the program icon, centred by the iconic rule, in place of its
// controls.
TEST_F(KnobwellDialogTest, AMinimizedDialogPaintsItsIconCentred)
{
    // restored receives IsIconic after the window is put back, so false is the good answer; it
    // starts as true so that an unset value fails.
    bool iconic = false, restored = true;
    QImage painted, icon;
    RECT client{};
    runProgram([&] {
        QWidget* host = win::hostWidget(dialogWindow());
        host->setWindowState(Qt::WindowMinimized);
        QApplication::processEvents();
        iconic = IsIconic(dialogWindow()) != FALSE;
        // Read while the dialog is minimized, because the painting centres the icon in the client
        // area of that moment.
        GetClientRect(dialogWindow(), &client);
        // The dialog's own painting, without the child windows over it.
        painted = QImage(host->size(), QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is cleared before the dialog paints into it.
        painted.fill(Qt::transparent);
        host->render(&painted, QPoint(), QRegion(), QWidget::DrawWindowBackground);
        // Asks for the icon at the system's icon size, so that the copy lines up pixel for pixel
        // with the painted one.
        icon = win::iconImage(mainDialog()->m_icon, QSize(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)))
                   .convertToFormat(QImage::Format_ARGB32);
        host->setWindowState(Qt::WindowNoState);
        QApplication::processEvents();
        restored = IsIconic(dialogWindow()) != FALSE;
        EndDialog(dialogWindow(), IDOK);
    });
    EXPECT_TRUE(iconic);
    EXPECT_FALSE(restored);
    ASSERT_FALSE(icon.isNull());
    // The client rectangle starts at 0, 0, so right and bottom are its width and height.
    const CPoint at = IconicIconOrigin(client.right, client.bottom, icon.width(), icon.height());
    int opaque = 0, matching = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            // A partly transparent pixel is blended with the background when painted, so its
            // colour cannot be compared; only fully opaque ones count.
            if (qAlpha(icon.pixel(x, y)) != 255)
                continue;
            ++opaque;
            // The mask drops the alpha byte and compares red, green and blue alone.
            matching += (painted.pixel(at.x + x, at.y + y) & 0xFFFFFF) == (icon.pixel(x, y) & 0xFFFFFF);
        }
    // Without a minimum, an icon with no opaque pixel would pass as 0 matching out of 0.
    EXPECT_GT(opaque, 100);
    EXPECT_EQ(matching, opaque);
}

}  // namespace

namespace {

using namespace knobwell_testing;

// A COLORREF holds red in its lowest byte and a QRgb holds blue there, so the value is rebuilt and
// not cast: (45, 45, 48) is 0x00302D2D as a COLORREF and 0xFF2D2D30 as a QRgb.
QRgb rgbOf(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }

// Under a dark desktop palette the library's controls draw in its colours:
// the flat buttons' face, the list's body and the search edits' fields.
TEST_F(KnobwellDialogTest, ADarkPaletteDarkensTheFlatControls)
{
    // The palette belongs to the whole application, so the old one is kept and put back after the
    // run.
    const QPalette previous = QApplication::palette();
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    // Set before the program starts, so the dialog is created under the dark colours.
    QApplication::setPalette(dark);
    QImage shot;
    QPoint buttonCorner, listBody, fieldInside;
    QRgb face = 0, base = 0;
    runProgram([&] {
        // Read during the run, while the dark palette is in force; after the restore these calls
        // would no longer describe the picture.
        face = rgbOf(GetSysColor(COLOR_BTNFACE));
        base = rgbOf(GetSysColor(COLOR_WINDOW));
        QWidget* host = win::hostWidget(dialogWindow());
        // Turns an offset within a control into a point in the dialog's picture. A negative offset
        // counts back from the right or bottom edge: dy = -10 is ten pixels above the bottom.
        auto inDialog = [&](HWND hwnd, int dx, int dy) {
            RECT r{};
            GetWindowRect(hwnd, &r);
            MapWindowPoints(nullptr, dialogWindow(), reinterpret_cast<POINT*>(&r), 2);
            return QPoint(dx >= 0 ? r.left + dx : r.right + dx, dy >= 0 ? r.top + dy : r.bottom + dy);
        };
        buttonCorner = inDialog(groupButton(IDC_GROUP_BUTTON1), 1, 1);
        // Near the bottom of the list, which has a single row at its top, so the point shows empty
        // body and no text.
        listBody = inDialog(item(IDC_FLAT_LIST), 200, -10);
        fieldInside = inDialog(item(IDC_FILE_EDIT), 100, 5);
        // RGB32 pixels read back with an alpha of 255, the same as qRgb produces, so whole values
        // can be compared below.
        shot = host->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EndDialog(dialogWindow(), IDOK);
    });
    // Restored before the first ASSERT, which could leave the test early and let the dark palette
    // reach later tests.
    QApplication::setPalette(previous);
    ASSERT_FALSE(shot.isNull());
    // The colours must really be dark, or a light control matching a light system colour would
    // pass. The palette's button colour (60, 60, 64) has a qGray of 60.
    EXPECT_LT(qGray(face), 80);
    EXPECT_LT(qGray(base), 80);
    EXPECT_EQ(shot.pixel(buttonCorner), face);
    EXPECT_EQ(shot.pixel(listBody), base);
    EXPECT_EQ(shot.pixel(fieldInside), base);
}

}  // namespace

namespace {

// Returns the resource's bytes and sets size on every call, so callers can reuse one variable. A
// resource that is not found gives null and a size of 0. The memory belongs to the module and the
// caller must not free it.
const void* resourceData(UINT id, LPCSTR type, std::size_t& size)
{
    HRSRC resource = FindResource(nullptr, MAKEINTRESOURCE(id), type);
    size = resource ? SizeofResource(nullptr, resource) : 0;
    return resource ? LockResource(LoadResource(nullptr, resource)) : nullptr;
}

// The other resources as the program and the desktop read them: the
// strings, the popup menu, the button strip, the icon's two images and the
// version record.
TEST(KnobwellResources, StringsMenuImagesAndVersionAreAsDesigned)
{
    // Ids are written as numbers, so renumbering a string in the resource header fails here even
    // if the program still agrees with itself.
    const std::pair<UINT, const char*> strings[] = {
        {101, "&About Knobwell..."}, {102, "New"}, {103, "Delete (Delete)"}, {104, "Move Item Up (Alt+Up Arrow)"},
        {105, "Move Item Down (Alt+Down Arrow)"}, {106, "Name"}, {107, "Value"},
    };
    for (const auto& [id, text] : strings) {
        // Cleared for each string, so one that fails to load compares as empty and not as the text
        // before it.
        char buffer[256] = {};
        LoadString(nullptr, id, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, text) << id;
    }

    HMENU menu = LoadMenu(nullptr, MAKEINTRESOURCE(IDR_POPUP_MENU));
    ASSERT_NE(menu, nullptr);
    char title[64] = {};
    GetMenuString(menu, 0, title, sizeof title, MF_BYPOSITION);
    EXPECT_STREQ(title, "_POPUP_");
    // The loaded menu is a bar whose first entry holds the popup; the commands are one level down.
    HMENU popup = GetSubMenu(menu, 0);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(GetMenuItemCount(popup), 3);
    // The three commands must have consecutive ids: 32771, 32772 and 32773.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(GetMenuItemID(popup, i), UINT(32771 + i));
    // Destroys the submenu along with the bar, so popup must not be used after this.
    DestroyMenu(menu);

    std::size_t size = 0;
    // A bitmap resource has no file header in front, so its data can be read directly as the info
    // header.
    const auto* bitmap = static_cast<const BITMAPINFOHEADER*>(resourceData(IDB_BUTTON_GROUP, RT_BITMAP, size));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->biWidth, 56);
    EXPECT_EQ(bitmap->biHeight, 12);
    EXPECT_EQ(bitmap->biBitCount, 4);

    const void* groupData = resourceData(IDR_MAINFRAME, RT_GROUP_ICON, size);
    const win::GroupIcon group = win::parseGroupIcon(groupData, size);
    ASSERT_TRUE(group.valid);
    std::vector<std::pair<int, int>> sizes;
    for (const win::GroupIconEntry& entry : group.entries)
        sizes.emplace_back(entry.width, entry.bitCount);
    // The order counts as well as the sizes: the 32-pixel image comes first, then the 16-pixel
    // one.
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{32, 4}, {16, 4}}));

    const void* versionData = resourceData(1, RT_VERSION, size);
    const win::VersionInfo version = win::parseVersionInfo(versionData, size);
    ASSERT_TRUE(version.hasFixedInfo);
    // Each half packs two 16-bit numbers, the higher part first: 0x00010000 is 1 and 0, and
    // 0x00000001 is 0 and 1. Together they give 1, 0, 0, 1, which the FileVersion string below
    // must repeat.
    EXPECT_EQ(version.fileVersionMS, 0x00010000u);
    EXPECT_EQ(version.fileVersionLS, 0x00000001u);
    EXPECT_EQ(version.productVersionMS, 0x00010000u);
    EXPECT_EQ(version.fileFlagsMask, 0x3Fu);
    EXPECT_EQ(version.fileOS, 4u);
    EXPECT_EQ(version.fileType, 1u);
    EXPECT_EQ(version.value("FileVersion"), "1, 0, 0, 1");
    EXPECT_EQ(version.value("ProductVersion"), "1, 0, 0, 1");
    EXPECT_EQ(version.value("CompanyName"), "");
    EXPECT_EQ(version.value("InternalName"), "Knobwell");
    const win::DialogTemplate about = [] {
        std::size_t n = 0;
        const void* data = resourceData(IDD_ABOUTBOX, RT_DIALOG, n);
        return win::parseDialogTemplate(data, n);
    }();
    ASSERT_GE(about.items.size(), 3u);
    EXPECT_EQ(version.value("LegalCopyright"), about.items[2].title.text);
    EXPECT_EQ(version.translations, (std::vector<std::pair<WORD, WORD>>{{0x0409, 0x04B0}}));
}

}  // namespace

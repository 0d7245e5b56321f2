// Ferngrove's compiled resources, read back through the resource API the
// framework and the program use: strings, menus, accelerators, toolbars,
// the About box template, the version record, the icon and the bitmaps.
#include "resource.h"

#include "framework/res/FrameworkResources.h"
#include "win/ResourceFormats.h"
#include "win/ResourceModule.h"
#include "win/Win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

// Style bits that the About box test compares against. The two zero values add nothing when ORed
// in; they only name the kind of control in the expected table.
constexpr DWORD kSsLeft = 0x0000;
constexpr DWORD kSsCenter = 0x0001;
constexpr DWORD kSsBitmap = 0x000E;
constexpr DWORD kBsPushButton = 0x0000;
constexpr DWORD kBsGroupBox = 0x0007;

HINSTANCE program() { return GetModuleHandle(nullptr); }

// Copies the resource out of the program's module. A missing resource records a failure but does
// not stop the test: the caller gets an empty vector, so code that indexes the result has to check
// its size first.
std::vector<BYTE> resourceBytes(UINT id, LPCSTR type)
{
    DWORD size = 0;
    const void* data = win::findResourceData(program(), MAKEINTRESOURCE(id), type, &size);
    EXPECT_NE(data, nullptr) << "resource " << id;
    if (!data)
        return {};
    return std::vector<BYTE>(static_cast<const BYTE*>(data), static_cast<const BYTE*>(data) + size);
}

// Builds the value from little-endian bytes, so it needs neither alignment nor a particular host
// byte order. The bytes 28 00 00 00 give 40. There is no bounds check: offset + 3 must lie inside
// the vector.
DWORD readDword(const std::vector<BYTE>& bytes, std::size_t offset)
{
    return DWORD(bytes[offset]) | DWORD(bytes[offset + 1]) << 8 | DWORD(bytes[offset + 2]) << 16
        | DWORD(bytes[offset + 3]) << 24;
}
// The bytes are promoted to int before the shift, so the high byte is not lost; the cast then
// narrows the sum back to 16 bits. The caller must make sure that offset + 1 is in range.
WORD readWord(const std::vector<BYTE>& bytes, std::size_t offset)
{
    return WORD(bytes[offset] | bytes[offset + 1] << 8);
}

// The fields of a BITMAPINFOHEADER at the start of a DIB resource.
struct DibHeader {
    DWORD size;
    LONG width;
    LONG height;
    WORD planes;
    WORD bitCount;
    DWORD compression;
    DWORD coloursUsed;
};

// Anything shorter than the 40-byte header comes back as all zeros, so the comparisons in the
// tests fail instead of reading past the end.
DibHeader dibHeader(const std::vector<BYTE>& bytes)
{
    if (bytes.size() < 40)
        return {};
    // The casts to LONG keep the sign, since a DIB with top-down rows stores a negative height.
    // Offsets 20 to 31 hold the image size and the two resolutions, which no test here compares.
    return {readDword(bytes, 0), LONG(readDword(bytes, 4)), LONG(readDword(bytes, 8)), readWord(bytes, 12),
            readWord(bytes, 14), readDword(bytes, 16), readDword(bytes, 32)};
}

TEST(FerngroveResources, StringTable)
{
    struct Case {
        UINT id;
        const char* text;
    };
    // In the command strings, the part before the newline is the status bar prompt and the part
    // after it is the tooltip. String 128 is a document template string with seven
    // newline-separated fields; three of them are empty, so its consecutive newlines matter and
    // must not be collapsed.
    const Case cases[] = {
        {103, "Show or hide FileViewBar\nToggle FileViewBar"},
        {105, "Show or hide Output Bar\nToggle Output Bar"},
        {128, "Ferngrove\n\nFern\n\n\nFerngrove.Document\nFern Document"},
        {131, "Back"}, {132, "Forward"}, {133, "Up"}, {134, "Cut"}, {135, "Copy"},
        {136, "Paste"}, {137, "Undo"}, {141, "Delete"}, {142, "Properties"}, {143, "Views"},
        {57344, "Ferngrove"},
        {57345, "Ready"},
        {57600, "Create a new document\nNew"},
        {57616, "Open this document"},
        {57631, "Open this document"},
        {57653, "Split the active window into panes\nSplit"},
        {57665, "Quit the application; prompts to save documents\nExit"},
        {57681, "Switch back to the previous window pane\nPrevious Pane"},
        {59137, "CAP"}, {59139, "SCRL"}, {59141, "REC"},
        {59393, "Show or hide the status bar\nToggle StatusBar"},
        {61190, "Close the active window and prompts to save the documents"},
        {61203, "Activate Task List"},
        {61445, "Close print preview mode\nCancel Preview"},
    };
    for (const Case& c : cases) {
        // Starts out false so that the check after the lookup proves that loadString set it, and
        // did not merely return matching text.
        bool found = false;
        EXPECT_EQ(win::loadString(program(), c.id, &found), c.text) << c.id;
        EXPECT_TRUE(found) << c.id;
    }
    // Ids without a string give empty text instead of an error, so a caller that has to tell a
    // missing string from an empty one needs the found flag used above.
    for (UINT missing : {138u, 139u, 140u, 32790u, 57638u})
        EXPECT_EQ(win::loadString(program(), missing), "") << missing;
}

TEST(FerngroveResources, FrameworkStringsAreFoundThroughANullInstance)
{
    // Comes before the first lookup, so this test does not rely on another one having registered
    // the framework's resources.
    registerResources_platform_framework();
    char buffer[64];
    ASSERT_GT(LoadString(nullptr, AFX_IDS_UNTITLED, buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "Untitled");
    EXPECT_EQ(win::loadString(nullptr, AFX_IDP_FAILED_TO_OPEN_DOC), "Failed to open document.");
    EXPECT_EQ(win::loadString(nullptr, AFX_IDS_ALLFILTER), "All Files (*.*)");
    // The program's own strings win over anything of the framework's.
    EXPECT_EQ(win::loadString(nullptr, AFX_IDS_APP_TITLE), "Ferngrove");
    // The same id that gave "Untitled" through the null instance is empty here: a lookup with the
    // program's own handle does not fall through to the framework's strings.
    EXPECT_EQ(win::loadString(program(), AFX_IDS_UNTITLED), "");
}

// One line per item: indentation for depth, the text, the id, flags.
void describeMenu(HMENU menu, int depth, std::vector<std::string>& lines)
{
    for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        // Two spaces for each level, so an item inside a submenu of a top-level popup, at depth 2,
        // starts with four.
        std::string line(std::size_t(depth) * 2, ' ');
        UINT state = GetMenuState(menu, UINT(i), MF_BYPOSITION);
        char text[128] = {};
        GetMenuString(menu, UINT(i), text, sizeof text, MF_BYPOSITION);
        // Submenus have to be handled before the flags are tested. For an item that opens a
        // submenu, GetMenuState puts the number of its items in the high byte, so a submenu of
        // eight items would give 0x800, which is MF_SEPARATOR.
        if (HMENU sub = GetSubMenu(menu, i)) {
            lines.push_back(line + text + " >");
            // Recursing here, straight after the popup's own line, lists the menu depth first in
            // the order the user sees it.
            describeMenu(sub, depth + 1, lines);
            continue;
        }
        if (state & MF_SEPARATOR) {
            lines.push_back(line + "-");
            continue;
        }
        // Only plain commands get this far, so the id is a real one; GetMenuItemID would return -1
        // for a popup.
        line += std::string(text) + " " + std::to_string(GetMenuItemID(menu, i));
        if (state & MF_GRAYED)
            line += " grey";
        lines.push_back(line);
    }
}

// Loads a menu by id and flattens it into lines that can be compared as a whole. If the menu is
// missing, the failure is recorded and the result is empty, so the caller's comparison fails too.
std::vector<std::string> menuLines(UINT id)
{
    HMENU menu = LoadMenu(program(), MAKEINTRESOURCE(id));
    EXPECT_NE(menu, nullptr) << id;
    std::vector<std::string> lines;
    if (menu) {
        describeMenu(menu, 0, lines);
        // Destroying the top menu also destroys its submenus, so the handles that describeMenu got
        // from GetSubMenu must not be destroyed separately. The lines are copies and outlive the
        // menu.
        DestroyMenu(menu);
    }
    return lines;
}

TEST(FerngroveResources, Menus)
{
    EXPECT_EQ(menuLines(IDR_MAINFRAME), (std::vector<std::string>{
        "&File >",
        "  &New\tCtrl+N 57600",
        "  &Open...\tCtrl+O 57601",
        "  &Save\tCtrl+S 57603",
        "  Save &As... 57604",
        "  -",
        "  &Print...\tCtrl+P 57607",
        "  Print Pre&view 57609",
        "  P&rint Setup... 57606",
        "  -",
        "  Recent File 57616 grey",
        "  -",
        "  E&xit 57665",
        "&Edit >",
        "  &Undo\tCtrl+Z 57643",
        "  -",
        "  Cu&t\tCtrl+X 57635",
        "  &Copy\tCtrl+C 57634",
        "  &Paste\tCtrl+V 57637",
        "&View >",
        "  E&xplorer Bar >",
        "    &All Folders 103",
        "  &Toolbar 59392",
        "  &Status Bar 59393",
        "&Help >",
        "  &About Ferngrove... 57664",
    }));
    EXPECT_EQ(menuLines(IDR_BROWSE_DROPDOWN), (std::vector<std::string>{"YeaBaby! >", "  MFC Rocks! 32774"}));
    EXPECT_EQ(menuLines(IDR_VIEW_MENU), (std::vector<std::string>{
        "DropMenuClick >",
        "  Lar&ge Icons 59409",
        "  S&mall Icons 59408",
        "  &List 59410",
        "  &Details 59411",
        "RightButtonClick >",
        "  &View >",
        "    Lar&ge Icons 59409",
        "    S&mall Icons 59408",
        "    &List 59410",
        "    &Details 59411",
    }));
}

TEST(FerngroveResources, AcceleratorTableInOrder)
{
    HACCEL table = LoadAccelerators(program(), MAKEINTRESOURCE(IDR_MAINFRAME));
    ASSERT_NE(table, nullptr);
    const ACCEL expected[] = {
        {FVIRTKEY | FCONTROL, 'N', 57600}, {FVIRTKEY | FCONTROL, 'O', 57601},
        {FVIRTKEY | FCONTROL, 'S', 57603}, {FVIRTKEY | FCONTROL, 'P', 57607},
        {FVIRTKEY | FCONTROL, 'Z', 57643}, {FVIRTKEY | FCONTROL, 'X', 57635},
        {FVIRTKEY | FCONTROL, 'C', 57634}, {FVIRTKEY | FCONTROL, 'V', 57637},
        {FVIRTKEY | FALT, VK_BACK, 57643},  {FVIRTKEY | FSHIFT, VK_DELETE, 57635},
        {FVIRTKEY | FCONTROL, VK_INSERT, 57634}, {FVIRTKEY | FSHIFT, VK_INSERT, 57637},
        {FVIRTKEY, VK_F6, 57680},           {FVIRTKEY | FSHIFT, VK_F6, 57681},
    };
    // With no buffer the call only returns the number of entries. Asserting that number first
    // means that the vector sized from the expected table holds the whole accelerator table, and
    // that the loop compares every entry.
    ASSERT_EQ(CopyAcceleratorTable(table, nullptr, 0), int(std::size(expected)));
    std::vector<ACCEL> entries(std::size(expected));
    CopyAcceleratorTable(table, entries.data(), int(entries.size()));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(entries[i].fVirt & ~0x80, expected[i].fVirt) << i;  // 0x80 marks the table's end
        EXPECT_EQ(entries[i].key, expected[i].key) << i;
        EXPECT_EQ(entries[i].cmd, expected[i].cmd) << i;
    }
    DestroyAcceleratorTable(table);
}

TEST(FerngroveResources, Toolbars)
{
    std::vector<BYTE> main = resourceBytes(IDR_MAINFRAME, RT_TOOLBAR);
    win::ToolbarResource menuImages = win::parseToolbar(main.data(), main.size());
    ASSERT_TRUE(menuImages.valid);
    EXPECT_EQ(menuImages.width, 16);
    EXPECT_EQ(menuImages.height, 15);
    // A zero stands for a separator, which takes no image. The eight other ids match the bitmap of
    // the same id, whose width the bitmap test expects to be 128, or 8 x 16 pixels.
    EXPECT_EQ(menuImages.ids, (std::vector<UINT>{57600, 57601, 57603, 0, 57635, 57634, 57637, 0, 57607, 0, 57664}));

    std::vector<BYTE> browse = resourceBytes(IDR_BROWSE_TOOLBAR, RT_TOOLBAR);
    win::ToolbarResource flat = win::parseToolbar(browse.data(), browse.size());
    ASSERT_TRUE(flat.valid);
    EXPECT_EQ(flat.version, 1);
    EXPECT_EQ(flat.width, 22);
    EXPECT_EQ(flat.height, 20);
    // Ten buttons and four separators make 14 entries. Ten images of 22 pixels give the width of
    // 220 that the bitmap test expects for this toolbar's pictures.
    EXPECT_EQ(flat.ids, (std::vector<UINT>{32790, 32789, 32788, 0, 32771, 32772, 32773, 0, 32780, 0, 32782,
                                           32783, 0, 32785}));
    // The classic layout, word by word, for readers that take it as it is.
    EXPECT_EQ(browse.size(), 8u + 2 * 14);
    // The version is the first of four header words, before the width, the height and the item
    // count. One word per entry follows, which gives the 8 + 28 = 36 bytes checked above.
    EXPECT_EQ(readWord(browse, 0), 1);
}

TEST(FerngroveResources, AboutBoxTemplate)
{
    std::vector<BYTE> bytes = resourceBytes(IDD_ABOUTBOX, RT_DIALOG);
    win::DialogTemplate dialog = win::parseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog.valid);
    EXPECT_EQ(dialog.style, WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT);
    EXPECT_EQ(dialog.exStyle, 0u);
    // Positions and sizes are in dialog units, which scale with the dialog's font, and not in
    // pixels.
    EXPECT_EQ((std::vector<int>{dialog.x, dialog.y, dialog.cx, dialog.cy}), (std::vector<int>{0, 0, 236, 170}));
    EXPECT_EQ(dialog.caption, "About Ferngrove");
    EXPECT_EQ(dialog.pointSize, 8);
    EXPECT_EQ(dialog.faceName, "MS Sans Serif");
    EXPECT_EQ(dialog.weight, 400);
    EXPECT_FALSE(dialog.italic);
    EXPECT_TRUE(dialog.menu.empty());

    constexpr DWORD child = WS_CHILD | WS_VISIBLE;
    // A null text means that the title is not compared as a string; the picture's title is a
    // resource number and is checked after the loop.
    struct Item {
        int id;
        const char* className;
        const char* text;
        int x, y, cx, cy;
        DWORD style;
        DWORD exStyle;
    };
    // The order is that of the template, which also sets the tab order. The checks after the loop
    // refer to entries by position, 3 for the OK button and 7 for the picture, so they must change
    // if a row is added or moved.
    const Item expected[] = {
        {-1, "Static", "Ferngrove shows how to create an Explorer style IDE, using MFC extensions.",
         15, 95, 206, 20, child | WS_GROUP | kSsLeft, 0},
        {-1, "Static",
         "This program requires comtl32.dll, version 4.71 or later. To get the latest version of comctl32.dll,",
         15, 119, 206, 18, child | WS_GROUP | kSsLeft, 0},
        {1003, "Static", "click here.", 108, 127, 34, 8, child | WS_GROUP | kSsCenter, 0},
        {IDOK, "Button", "OK", 87, 149, 61, 14, child | WS_GROUP | WS_TABSTOP | kBsPushButton, WS_EX_TRANSPARENT},
        {1002, "Static", FERNGROVE_COPYRIGHT_TEXT, 15, 80, 206, 8, child | WS_GROUP | kSsCenter, 0},
        {-1, "Button", "", 7, 70, 222, 72, child | kBsGroupBox, 0},
        {1000, "Static", FERNGROVE_HOMEPAGE_TEXT, 15, 57, 206, 8, child | WS_GROUP | kSsCenter, 0},
        {1004, "Static", nullptr, 59, 7, 117, 49, child | kSsBitmap, WS_EX_DLGMODALFRAME},
    };
    // Has to be an assertion, because the loop and the checks after it index dialog.items without
    // testing its size.
    ASSERT_EQ(dialog.items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const win::DialogItemTemplate& item = dialog.items[i];
        const Item& want = expected[i];
        EXPECT_EQ(item.id, want.id) << i;
        // Window class names do not depend on case, so neither does the comparison.
        EXPECT_EQ(strcasecmp(item.className.c_str(), want.className), 0) << i << " " << item.className;
        if (want.text) {
            EXPECT_EQ(item.title.text, want.text) << i;
        }
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}),
                  (std::vector<int>{want.x, want.y, want.cx, want.cy})) << i;
        EXPECT_EQ(item.style, want.style) << i;
        EXPECT_EQ(item.exStyle, want.exStyle) << i;
    }
    // The picture names bitmap 1001 by number.
    EXPECT_TRUE(dialog.items[7].title.isOrdinal);
    EXPECT_EQ(dialog.items[7].title.ordinal, IDB_LOGO);
    // Only the OK button is a tab stop.
    for (std::size_t i = 0; i < dialog.items.size(); ++i)
        EXPECT_EQ((dialog.items[i].style & WS_TABSTOP) != 0, i == 3) << i;
}

TEST(FerngroveResources, VersionRecord)
{
    std::vector<BYTE> bytes = resourceBytes(1, RT_VERSION);
    win::VersionInfo info = win::parseVersionInfo(bytes.data(), bytes.size());
    ASSERT_TRUE(info.valid);
    // Each half packs two 16-bit numbers, the more significant one in the high word. 0x00010000
    // and 0x00000001 read as 1, 0, 0, 1, the same version as in the strings below.
    EXPECT_EQ(info.fileVersionMS, 0x00010000u);
    EXPECT_EQ(info.fileVersionLS, 0x00000001u);
    EXPECT_EQ(info.productVersionMS, 0x00010000u);
    EXPECT_EQ(info.productVersionLS, 0x00000001u);
    EXPECT_EQ(info.fileFlagsMask, 0x3Fu);
    EXPECT_EQ(info.fileFlags, 0u);
    EXPECT_EQ(info.fileOS, 4u);
    EXPECT_EQ(info.fileType, 1u);
    EXPECT_EQ(info.fileSubtype, 0u);
    ASSERT_EQ(info.stringTables.size(), 1u);
    // Four hex digits of language and four of code page: 0409 and 04B0, which is 1200 in decimal.
    // The translation pair at the end of the test has to name the same two values, as readers use
    // it to build this key.
    EXPECT_EQ(info.stringTables[0].key, "040904B0");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // The values are a vector of pairs and not a map, so their order in the resource is checked
    // along with their text.
    EXPECT_EQ(info.stringTables[0].values, (Pairs{
        {"CompanyName", ""},
        {"FileDescription", "Ferngrove MFC Application"},
        {"FileVersion", "1, 0, 0, 1"},
        {"InternalName", "Ferngrove"},
        {"LegalCopyright", FERNGROVE_COPYRIGHT_TEXT},
        {"LegalTrademarks", ""},
        {"OriginalFilename", "Ferngrove.EXE"},
        {"ProductName", "Ferngrove Application"},
        {"ProductVersion", "1, 0, 0, 1"},
    }));
    EXPECT_EQ(info.translations, (std::vector<std::pair<WORD, WORD>>{{0x0409, 1200}}));
}

TEST(FerngroveResources, ProgramIconHasTwoSixteenColourImages)
{
    std::vector<BYTE> bytes = resourceBytes(IDR_MAINFRAME, RT_GROUP_ICON);
    win::GroupIcon group = win::parseGroupIcon(bytes.data(), bytes.size());
    ASSERT_TRUE(group.valid);
    ASSERT_EQ(group.entries.size(), 2u);
    const int sizes[] = {32, 16};
    // The images are expected in the order of the group's directory, the 32-pixel one first.
    for (std::size_t i = 0; i < 2; ++i) {
        const win::GroupIconEntry& entry = group.entries[i];
        EXPECT_EQ(entry.width, sizes[i]);
        EXPECT_EQ(entry.height, sizes[i]);
        EXPECT_EQ(entry.colorCount, 16);
        EXPECT_EQ(entry.bitCount, 4);
        // The group resource is only a directory. The pixels are in a separate icon resource that
        // the entry names by id, so its real length can be checked against the length the
        // directory gives.
        std::vector<BYTE> image = resourceBytes(entry.id, RT_ICON);
        EXPECT_EQ(image.size(), entry.bytesInRes);
        DibHeader header = dibHeader(image);
        EXPECT_EQ(header.width, sizes[i]);
        // The 32-pixel image therefore gives 64 here, and the 16-pixel one gives 32.
        EXPECT_EQ(header.height, 2 * sizes[i]);  // colour bits and mask
        EXPECT_EQ(header.bitCount, 4);
    }
}

TEST(FerngroveResources, BitmapSizesAndDepths)
{
    struct Case {
        UINT id;
        LONG width;
        LONG height;
        WORD bitCount;
    };
    const Case cases[] = {
        {IDR_MAINFRAME, 128, 15, 4},
        {IDR_BROWSE_TOOLBAR, 220, 20, 4},
        {IDB_BROWSE_HOT, 220, 20, 24},
        {IDB_BROWSE_COLD, 220, 20, 24},
        {IDB_LOGO, 170, 73, 8},
    };
    for (const Case& c : cases) {
        std::vector<BYTE> bytes = resourceBytes(c.id, RT_BITMAP);
        DibHeader header = dibHeader(bytes);
        EXPECT_EQ(header.size, 40u) << c.id;
        EXPECT_EQ(header.width, c.width) << c.id;
        EXPECT_EQ(header.height, c.height) << c.id;  // positive: bottom-up rows
        EXPECT_EQ(header.planes, 1) << c.id;
        EXPECT_EQ(header.bitCount, c.bitCount) << c.id;
        EXPECT_EQ(header.compression, 0u) << c.id;
        // Depths up to 8 bits have a table of four bytes per colour, and a count of zero means the
        // full table: 16 colours, or 64 bytes, at 4 bits. The 24-bit images have none.
        std::size_t palette = c.bitCount <= 8 ? 4u * (header.coloursUsed ? header.coloursUsed : 1u << c.bitCount) : 0;
        // Rows are padded to a multiple of four bytes. For the logo, 170 pixels of 8 bits are 1360
        // bits; (1360 + 31) / 32 is 43 whole units, which makes 172 bytes.
        std::size_t rowBytes = (std::size_t(c.width) * c.bitCount + 31) / 32 * 4;
        // Header, colour table and rows must account for the whole resource, so both a cut-off
        // image and extra bytes at its end fail here.
        EXPECT_EQ(bytes.size(), 40 + palette + rowBytes * std::size_t(c.height)) << c.id;
    }
}

TEST(FerngroveResources, ImageListBitmapsSitOnMagenta)
{
    for (UINT id : {IDB_BROWSE_HOT, IDB_BROWSE_COLD}) {
        std::vector<BYTE> bytes = resourceBytes(id, RT_BITMAP);
        // A row is 220 x 3 = 660 bytes, already a multiple of four, so there is no padding and the
        // loop can step three bytes at a time from the header to the end. The assertion also
        // guards the fixed offsets used further down.
        ASSERT_EQ(bytes.size(), 40u + 220 * 3 * 20) << id;
        int magenta = 0, coloured = 0;
        for (std::size_t pixel = 40; pixel < bytes.size(); pixel += 3) {
            // 24-bit pixels are stored as blue, green, red.
            BYTE b = bytes[pixel], g = bytes[pixel + 1], r = bytes[pixel + 2];
            if (r == 255 && g == 0 && b == 255)
                ++magenta;
            else if (!(r == g && g == b))
                ++coloured;
        }
        // Background on every corner of every image cell's first row.
        for (int cell = 0; cell < 10; ++cell) {
            // Rows are stored from the bottom up, so the top row is the last of the 20 and starts
            // at 40 + 19 x 660 = 12580.
            std::size_t topRow = 40 + 19 * 220 * 3;
            // The top left pixel of the cell. Cells are 22 pixels, or 66 bytes, apart, so cell 3
            // is read at 12580 + 198 = 12778.
            std::size_t at = topRow + std::size_t(cell) * 22 * 3;
            EXPECT_EQ((std::vector<BYTE>{bytes[at], bytes[at + 1], bytes[at + 2]}), (std::vector<BYTE>{255, 0, 255}))
                << id << " cell " << cell;
        }
        EXPECT_GT(magenta, 0) << id;
        if (id == IDB_BROWSE_COLD) {
            // Grey means three equal channels. The magenta background was counted separately, so
            // it does not make the normal images look coloured.
            EXPECT_EQ(coloured, 0) << "the normal images are grey";
        } else {
            EXPECT_GT(coloured, 0) << "the hot images are in colour";
        }
    }
}

}  // namespace

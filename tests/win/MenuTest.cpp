// Menu objects: building, querying and changing item trees by command and by
// position, stale handles, and menus built from templates.
#include "win/Menu.h"
#include "win/Win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Runs the Win32 menu calls on small item trees and checks their return values, reading the menu
// objects behind the handles where the calls do not show enough. Many tests start from a fresh
// SampleMenu, whose destructor releases the tree through its bar. The template tests write
// resource bytes by hand, load them and compare the resulting tree, and count live menus to catch
// leaks. Failed lookups are expected as this constant, which is -1 seen as an unsigned number.
constexpr UINT kNotFound = 0xFFFFFFFF;

// File (New, Open, separator, Recent [grey], Exit) and View > Bars > (Toolbar [checked], Status).
struct SampleMenu {
    HMENU bar = CreateMenu();
    HMENU file = CreatePopupMenu();
    HMENU view = CreatePopupMenu();
    HMENU bars = CreatePopupMenu();

    // Attaching a popup makes it part of its parent's tree, which is why the destructor needs to
    // destroy the bar alone. A test that detaches a popup has to attach it again or destroy it
    // itself.
    SampleMenu()
    {
        AppendMenu(file, MF_STRING, 100, "&New\tCtrl+N");
        AppendMenu(file, MF_STRING, 101, "&Open...");
        AppendMenu(file, MF_SEPARATOR, 0, nullptr);
        AppendMenu(file, MF_STRING | MF_GRAYED, 102, "Recent File");
        AppendMenu(file, MF_STRING, 103, "E&xit");
        AppendMenu(bars, MF_STRING | MF_CHECKED, 200, "&Toolbar");
        AppendMenu(bars, MF_STRING, 201, "&Status Bar");
        AppendMenu(view, MF_POPUP, UINT_PTR(bars), "&Bars");
        AppendMenu(bar, MF_POPUP, UINT_PTR(file), "&File");
        AppendMenu(bar, MF_POPUP, UINT_PTR(view), "&View");
    }
    // Also runs after a test has destroyed the bar; such a test sets the member to null, which
    // DestroyMenu refuses quietly.
    ~SampleMenu() { DestroyMenu(bar); }
};

// GetMenuString returns the length without the terminator, so a missing item gives an empty
// string. Texts longer than 63 characters would come back cut.
std::string menuString(HMENU menu, UINT item, UINT flags)
{
    char buffer[64];
    int n = GetMenuString(menu, item, buffer, sizeof buffer, flags);
    return std::string(buffer, std::size_t(n));
}

// Separators appear as 0 and popups as kNotFound, so a list shows the shape of a menu as well as
// its commands. A dead handle has a count of -1 and gives an empty list.
std::vector<UINT> ids(HMENU menu)
{
    std::vector<UINT> out;
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
        out.push_back(GetMenuItemID(menu, i));
    return out;
}

TEST(Menu, QueriesByPositionReportIdsStatesAndTexts)
{
    SampleMenu m;
    EXPECT_EQ(GetMenuItemCount(m.bar), 2);
    EXPECT_EQ(GetMenuItemCount(m.file), 5);
    EXPECT_EQ(ids(m.file), (std::vector<UINT>{100, 101, 0, 102, 103}));
    EXPECT_EQ(GetMenuItemID(m.bar, 0), kNotFound) << "a popup item has no command id";
    EXPECT_EQ(GetMenuItemID(m.file, 5), kNotFound);
    EXPECT_EQ(GetMenuItemID(m.file, -1), kNotFound);
    EXPECT_EQ(GetSubMenu(m.bar, 1), m.view);
    EXPECT_EQ(GetSubMenu(m.file, 0), nullptr);

    // A popup reports its item count in the high byte.
    EXPECT_EQ(GetMenuState(m.bar, 0, MF_BYPOSITION), (5u << 8) | MF_POPUP);
    EXPECT_EQ(GetMenuState(m.file, 2, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(m.file, 102, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(GetMenuState(m.file, 999, MF_BYCOMMAND), kNotFound);

    EXPECT_EQ(menuString(m.file, 0, MF_BYPOSITION), "&New\tCtrl+N");
    EXPECT_EQ(menuString(m.bar, 1, MF_BYPOSITION), "&View");
    // Four characters of "&New", the tab and six of "Ctrl+N" make 11; the terminator is not
    // counted.
    EXPECT_EQ(GetMenuString(m.file, 100, nullptr, 0, MF_BYCOMMAND), 11) << "no buffer: the length";
    char small[4];
    // Four bytes hold three characters and the terminator, and the return value counts what was
    // copied, not the full length.
    EXPECT_EQ(GetMenuString(m.file, 100, small, sizeof small, MF_BYCOMMAND), 3);
    EXPECT_STREQ(small, "&Ne");
    EXPECT_EQ(GetMenuString(m.file, 999, small, sizeof small, MF_BYCOMMAND), 0);
}

TEST(Menu, CommandLookupsSearchSubMenus)
{
    SampleMenu m;
    // Item 201 lives two levels below the bar; by-command calls on the bar reach it.
    EXPECT_EQ(menuString(m.bar, 201, MF_BYCOMMAND), "&Status Bar");
    // The return value is the state before the call, so checking an unchecked item reports
    // MF_UNCHECKED and the reverse call further down reports MF_CHECKED.
    EXPECT_EQ(CheckMenuItem(m.bar, 201, MF_BYCOMMAND | MF_CHECKED), DWORD(MF_UNCHECKED));
    EXPECT_EQ(GetMenuState(m.bars, 201, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(CheckMenuItem(m.bar, 201, MF_BYCOMMAND | MF_UNCHECKED), DWORD(MF_CHECKED));
    // By position works on the menu itself only.
    EXPECT_EQ(EnableMenuItem(m.bar, 3, MF_BYPOSITION | MF_GRAYED), kNotFound);
    EXPECT_EQ(EnableMenuItem(m.file, 3, MF_BYPOSITION | MF_ENABLED), UINT(MF_GRAYED));
    // The previous state is "enabled" because the line above has just enabled the item. Disabled
    // without grey is a state of its own, as the next line reads back.
    EXPECT_EQ(EnableMenuItem(m.bar, 102, MF_BYCOMMAND | MF_DISABLED), UINT(MF_ENABLED));
    EXPECT_EQ(GetMenuState(m.file, 3, MF_BYPOSITION), MF_DISABLED);
    EXPECT_EQ(EnableMenuItem(m.bar, 999, MF_BYCOMMAND | MF_GRAYED), kNotFound);
}

TEST(Menu, InsertRemoveAndDeleteByCommandAndPosition)
{
    struct Case {
        const char* name;
        UINT position;
        UINT flags;
        BOOL ok;
        std::vector<UINT> expected;  // ids of the File menu afterwards
    };
    // The inserted item has id 7, so its place in the expected list shows where it went. A
    // position past the end is not an error, but an unknown command id is, and it leaves the list
    // as it was.
    const Case cases[] = {
        {"by position at the front", 0, MF_BYPOSITION, TRUE, {7, 100, 101, 0, 102, 103}},
        {"by position past the end appends", 40, MF_BYPOSITION, TRUE, {100, 101, 0, 102, 103, 7}},
        {"by position -1 appends", kNotFound, MF_BYPOSITION, TRUE, {100, 101, 0, 102, 103, 7}},
        {"by command goes before the item", 103, MF_BYCOMMAND, TRUE, {100, 101, 0, 102, 7, 103}},
        {"by command for a missing id fails", 999, MF_BYCOMMAND, FALSE, {100, 101, 0, 102, 103}},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so that one insertion does not shift the positions of the
        // next.
        SampleMenu m;
        // By position on File itself; by command through the bar, two levels up.
        HMENU target = (c.flags & MF_BYPOSITION) ? m.file : m.bar;
        EXPECT_EQ(InsertMenu(target, c.position, c.flags | MF_STRING, 7, "Inserted"), c.ok) << c.name;
        EXPECT_EQ(ids(m.file), c.expected) << c.name;
    }

    SampleMenu m;
    EXPECT_TRUE(RemoveMenu(m.bar, 101, MF_BYCOMMAND));
    EXPECT_TRUE(DeleteMenu(m.file, 1, MF_BYPOSITION));  // the separator, now at 1
    EXPECT_EQ(ids(m.file), (std::vector<UINT>{100, 102, 103}));
    // Three items are left at positions 0 to 2, so 3 is just past the end.
    EXPECT_FALSE(RemoveMenu(m.file, 3, MF_BYPOSITION));
    EXPECT_FALSE(DeleteMenu(m.bar, 101, MF_BYCOMMAND));
}

TEST(Menu, SubMenuLifetimeFollowsTheClassicRules)
{
    SampleMenu m;
    // RemoveMenu detaches a popup and leaves it alive; DeleteMenu destroys it.
    ASSERT_TRUE(RemoveMenu(m.view, 0, MF_BYPOSITION));
    EXPECT_TRUE(IsMenu(m.bars));
    // The detached popup has no parent now; attaching it again lets DeleteMenu reach it, and
    // leaves nothing for the test to clean up.
    ASSERT_TRUE(AppendMenu(m.view, MF_POPUP, UINT_PTR(m.bars), "&Bars"));
    ASSERT_TRUE(DeleteMenu(m.view, 0, MF_BYPOSITION));
    EXPECT_FALSE(IsMenu(m.bars));

    // ModifyMenu that replaces a popup destroys the old one.
    HMENU other = CreatePopupMenu();
    ASSERT_TRUE(ModifyMenu(m.bar, 0, MF_BYPOSITION | MF_POPUP, UINT_PTR(other), "&Other"));
    EXPECT_FALSE(IsMenu(m.file));
    EXPECT_EQ(GetSubMenu(m.bar, 0), other);
    EXPECT_EQ(menuString(m.bar, 0, MF_BYPOSITION), "&Other");
    // Turning a popup item into a plain one drops its popup as well, so this destroys the menu
    // just as a replacement by another popup does.
    ASSERT_TRUE(ModifyMenu(m.bar, 0, MF_BYPOSITION | MF_STRING, 55, "Plain"));
    EXPECT_FALSE(IsMenu(other));
    EXPECT_EQ(GetMenuItemID(m.bar, 0), 55u);

    // DestroyMenu takes the whole tree with it.
    HMENU view = m.view;
    std::size_t before = win::liveMenuCount();
    ASSERT_TRUE(DestroyMenu(m.bar));
    EXPECT_FALSE(IsMenu(view));
    // By now File, Bars and Other are already destroyed and item 0 is plain text, so the tree
    // consists of the bar and View: two menus.
    EXPECT_EQ(win::liveMenuCount(), before - 2);
    // Keeps the destructor from passing on a handle that is already dead.
    m.bar = nullptr;
}

TEST(Menu, RefusesCyclesAndDeadSubMenus)
{
    SampleMenu m;
    // The bar holds View and View holds Bars, so putting the bar under Bars would close a ring. A
    // search through submenus or a recursive destroy would then find no end.
    EXPECT_FALSE(AppendMenu(m.bars, MF_POPUP, UINT_PTR(m.bar), "Loop")) << "the bar lies above Bars";
    EXPECT_FALSE(AppendMenu(m.file, MF_POPUP, UINT_PTR(m.file), "Self"));
    HMENU dead = CreatePopupMenu();
    DestroyMenu(dead);
    EXPECT_FALSE(AppendMenu(m.file, MF_POPUP, UINT_PTR(dead), "Dead"));
    // A refused ModifyMenu leaves the item as it was.
    EXPECT_FALSE(ModifyMenu(m.bar, 1, MF_BYPOSITION | MF_POPUP, UINT_PTR(m.bar), "Loop"));
    EXPECT_EQ(GetSubMenu(m.bar, 1), m.view);
    // Still five items, so neither refused append to File left a half-made entry behind.
    EXPECT_EQ(GetMenuItemCount(m.file), 5);
}

TEST(Menu, StaleAndNullHandlesFailQuietly)
{
    HMENU menu = CreatePopupMenu();
    AppendMenu(menu, MF_STRING, 1, "One");
    ASSERT_TRUE(DestroyMenu(menu));
    // The destroyed handle is not null, so it has to be recognised by lookup; both kinds must give
    // the same answers. The failure value depends on the call: FALSE, -1, kNotFound or null.
    for (HMENU h : {menu, HMENU(nullptr)}) {
        EXPECT_FALSE(IsMenu(h));
        EXPECT_FALSE(DestroyMenu(h));
        EXPECT_EQ(GetMenuItemCount(h), -1);
        EXPECT_EQ(GetMenuItemID(h, 0), kNotFound);
        EXPECT_EQ(GetMenuState(h, 0, MF_BYPOSITION), kNotFound);
        EXPECT_EQ(GetSubMenu(h, 0), nullptr);
        EXPECT_FALSE(AppendMenu(h, MF_STRING, 2, "Two"));
        EXPECT_FALSE(InsertMenu(h, 0, MF_BYPOSITION, 2, "Two"));
        EXPECT_FALSE(ModifyMenu(h, 0, MF_BYPOSITION, 2, "Two"));
        EXPECT_EQ(EnableMenuItem(h, 1, MF_BYCOMMAND), kNotFound);
        EXPECT_EQ(CheckMenuItem(h, 1, MF_BYCOMMAND), kNotFound);
        EXPECT_FALSE(CheckMenuRadioItem(h, 0, 0, 0, MF_BYPOSITION));
        EXPECT_FALSE(SetMenuDefaultItem(h, 0, TRUE));
        EXPECT_EQ(win::menuObject(h), nullptr);
    }
}

TEST(Menu, ItemInfoReadsAndWritesByMask)
{
    SampleMenu m;
    MENUITEMINFO info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_ID | MIIM_STATE | MIIM_SUBMENU | MIIM_FTYPE;
    // TRUE makes the second argument a position; with FALSE, as further down, it is a command id
    // and is also found in submenus.
    ASSERT_TRUE(GetMenuItemInfo(m.file, 0, TRUE, &info));
    EXPECT_EQ(info.cch, 11u) << "no buffer: cch gets the length";
    EXPECT_EQ(info.wID, 100u);
    EXPECT_EQ(info.fState, 0u);
    EXPECT_EQ(info.hSubMenu, nullptr);
    char text[6];
    info.dwTypeData = text;
    // cch works both ways: the buffer size goes in, the number of characters comes out. The call
    // above has overwritten it, so it must be set again before each read. Six bytes give "Recen",
    // five characters and the terminator.
    info.cch = sizeof text;
    ASSERT_TRUE(GetMenuItemInfo(m.bar, 102, FALSE, &info));
    EXPECT_STREQ(text, "Recen");
    EXPECT_EQ(info.cch, 5u);
    EXPECT_EQ(info.fState, UINT(MF_GRAYED));

    MENUITEMINFO change{};
    change.cbSize = sizeof change;
    change.fMask = MIIM_STRING | MIIM_STATE | MIIM_DATA | MIIM_BITMAP | MIIM_ID;
    char newText[] = "&Renamed";
    change.dwTypeData = newText;
    change.fState = MFS_CHECKED | MFS_DEFAULT;
    change.dwItemData = 0xABCD;
    // Not a real bitmap; the value is merely stored and compared.
    change.hbmpItem = reinterpret_cast<HBITMAP>(UINT_PTR(0x51));
    change.wID = 111;
    ASSERT_TRUE(SetMenuItemInfo(m.file, 1, TRUE, &change));
    // A reference into the menu's item list, to be used while the list itself does not change.
    const win::MenuItem& item = win::menuObject(m.file)->items()[1];
    EXPECT_EQ(item.text, "&Renamed");
    EXPECT_TRUE(item.isChecked());
    EXPECT_TRUE(item.isDefault());
    EXPECT_EQ(item.data, 0xABCDu);
    EXPECT_EQ(item.bitmap, change.hbmpItem);
    EXPECT_EQ(item.id, 111u);

    MENUITEMINFO bad = change;
    // The structure size is checked before anything else can count: the mask and values are those
    // that worked just above.
    bad.cbSize = 4;
    EXPECT_FALSE(SetMenuItemInfo(m.file, 1, TRUE, &bad));
    EXPECT_FALSE(GetMenuItemInfo(m.file, 1, TRUE, &bad));
    EXPECT_FALSE(GetMenuItemInfo(m.file, 9, TRUE, &info));
}

TEST(Menu, OwnerDrawConversionKeepsTheTextForDisplay)
{
    // Menu managers turn items owner-drawn with their own data pointer.
    SampleMenu m;
    // Its address serves as a recognisable data pointer; the value is not used.
    static int ownerData = 0;
    // With MF_OWNERDRAW the last argument is the application's data, not a string, so the call
    // must not read text from it. The earlier text stays with the item, which is why the label
    // below is still "&New".
    ASSERT_TRUE(ModifyMenu(m.file, 0, MF_BYPOSITION | MF_OWNERDRAW, 100, reinterpret_cast<LPCSTR>(&ownerData)));
    const win::MenuItem& item = win::menuObject(m.file)->items()[0];
    EXPECT_EQ(item.data, reinterpret_cast<ULONG_PTR>(&ownerData));
    EXPECT_EQ(item.type, UINT(MF_OWNERDRAW));
    EXPECT_EQ(item.label(), "&New");
    EXPECT_EQ(item.id, 100u);
}

TEST(Menu, RadioChecksAndDefaultItems)
{
    HMENU menu = CreatePopupMenu();
    for (UINT id : {10u, 11u, 12u, 13u})
        AppendMenu(menu, MF_STRING, id, "Mode");
    HMENU other = CreatePopupMenu();
    AppendMenu(other, MF_STRING, 20, "Elsewhere");
    AppendMenu(menu, MF_POPUP, UINT_PTR(other), "More");

    ASSERT_TRUE(CheckMenuRadioItem(menu, 10, 13, 12, MF_BYCOMMAND));
    // The first call marks id 12 at index 2, the second marks index 1, id 11. The check leaves
    // index 2, but its radio look remains, so two items have the look and one has the check.
    ASSERT_TRUE(CheckMenuRadioItem(menu, 0, 3, 1, MF_BYPOSITION));
    const win::Menu* object = win::menuObject(menu);
    std::vector<bool> checked, radio;
    for (int i = 0; i < 4; ++i) {
        checked.push_back(object->items()[std::size_t(i)].isChecked());
        radio.push_back(object->items()[std::size_t(i)].isRadioCheck());
    }
    EXPECT_EQ(checked, (std::vector<bool>{false, true, false, false})) << "the mark moves";
    EXPECT_EQ(radio, (std::vector<bool>{false, true, true, false})) << "earlier radio items keep their look";
    // Id 20 can be found through the submenu, but a radio group has to lie within one menu.
    EXPECT_FALSE(CheckMenuRadioItem(menu, 10, 20, 10, MF_BYCOMMAND)) << "range across two menus";
    EXPECT_FALSE(CheckMenuRadioItem(menu, 0, 2, 3, MF_BYPOSITION)) << "check outside the range";

    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), kNotFound);
    ASSERT_TRUE(SetMenuDefaultItem(menu, 11, FALSE));
    // Position 2 is id 12, which takes the default away from id 11.
    ASSERT_TRUE(SetMenuDefaultItem(menu, 2, TRUE));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), 12u) << "one default at a time";
    EXPECT_EQ(GetMenuDefaultItem(menu, TRUE, 0), 2u);
    EXPECT_FALSE(SetMenuDefaultItem(menu, 20, FALSE)) << "only the menu's own items";
    // An item of -1 clears the default instead of naming one.
    ASSERT_TRUE(SetMenuDefaultItem(menu, kNotFound, FALSE));
    EXPECT_EQ(GetMenuDefaultItem(menu, FALSE, 0), kNotFound);

    HBITMAP on = reinterpret_cast<HBITMAP>(UINT_PTR(0x11)), off = reinterpret_cast<HBITMAP>(UINT_PTR(0x21));
    // The bitmap for the unchecked state comes before the one for the checked state, the reverse
    // of how they are declared above.
    ASSERT_TRUE(SetMenuItemBitmaps(menu, 13, MF_BYCOMMAND, off, on));
    EXPECT_EQ(object->items()[3].checkedBitmap, on);
    EXPECT_EQ(object->items()[3].uncheckedBitmap, off);
    EXPECT_FALSE(SetMenuItemBitmaps(menu, 99, MF_BYCOMMAND, off, on));
    DestroyMenu(menu);
}

TEST(Menu, ItemLabelsHintsAndMnemonics)
{
    struct Case {
        const char* text;
        const char* label;
        const char* hint;
        char mnemonic;
    };
    // The tab splits label from hint. The mnemonic is the letter after a single ampersand, in
    // lower case; a double ampersand is a literal one. In "A&&B &C" the pair is passed over and C
    // gives 'c'. A lone ampersand at the end has no letter and gives 0.
    const Case cases[] = {
        {"&New\tCtrl+N", "&New", "Ctrl+N", 'n'},
        {"Save &As...", "Save &As...", "", 'a'},
        {"Tom && Jerry", "Tom && Jerry", "", 0},
        {"A&&B &C", "A&&B &C", "", 'c'},
        {"&Close\tAlt+F4", "&Close", "Alt+F4", 'c'},
        {"Trailing&", "Trailing&", "", 0},
    };
    for (const Case& c : cases) {
        win::MenuItem item;
        item.text = c.text;
        EXPECT_EQ(item.label(), c.label) << c.text;
        EXPECT_EQ(item.shortcutHint(), c.hint) << c.text;
        EXPECT_EQ(item.mnemonic(), c.mnemonic) << c.text;
    }
}

// Little-endian template writer for hand-built menu resources.
struct TemplateWriter {
    std::vector<unsigned char> bytes;
    // The low byte goes first, whatever the machine's own byte order.
    void word(unsigned v)
    {
        bytes.push_back(static_cast<unsigned char>(v & 0xFF));
        bytes.push_back(static_cast<unsigned char>((v >> 8) & 0xFF));
    }
    void dword(unsigned v)
    {
        word(v & 0xFFFF);
        word(v >> 16);
    }
    // Writes UTF-16 units and a zero word. A character beyond U+FFFF takes two words, as the leaf
    // emoji does below.
    void text(const std::u16string& s)
    {
        for (char16_t c : s)
            word(c);
        word(0);
    }
    // Pads relative to the start of the buffer, so the result fits when an item begins at a
    // multiple of four there.
    void align4()
    {
        while (bytes.size() % 4)
            bytes.push_back(0);
    }
};

// File: "&Öffnen\tCtrl+O" 1, separator, "Grey" (grey) 2, "&Recent" > ("&One" 3, "Fern 🌿" 4 [last]) [last]
// Help: "&About" 9 (last) - the whole Help popup is the last top-level item.
std::vector<unsigned char> classicTemplate()
{
    TemplateWriter t;
    t.word(0);
    t.word(0);
    t.word(MF_POPUP);
    t.text(u"&File");
    t.word(0), t.word(1), t.text(u"&\u00D6ffnen\tCtrl+O");
    // A separator is written as zero flags, zero id and an empty text.
    t.word(0), t.word(0), t.text(u"");
    t.word(MF_GRAYED), t.word(2), t.text(u"Grey");
    t.word(MF_POPUP | MF_END), t.text(u"&Recent");
    t.word(MF_CHECKED), t.word(3), t.text(u"&One");
    t.word(MF_END), t.word(4), t.text(u"Fern \U0001F33F");
    t.word(MF_POPUP | MF_END);
    t.text(u"&Help");
    t.word(MF_END), t.word(9), t.text(u"&About");
    return t.bytes;
}

TEST(MenuTemplate, ClassicTemplateBuildsTheTree)
{
    std::vector<unsigned char> data = classicTemplate();
    HMENU menu = LoadMenuIndirect(data.data());
    ASSERT_TRUE(IsMenu(menu));
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    EXPECT_EQ(menuString(menu, 0, MF_BYPOSITION), "&File");
    EXPECT_EQ(ids(file), (std::vector<UINT>{1, 0, 2, kNotFound}));
    // The text comes back as UTF-8, where U+00D6 is C3 96. The literal is split because the hex
    // escape would otherwise take in the following "ff".
    EXPECT_EQ(menuString(file, 0, MF_BYPOSITION), "&\xC3\x96" "ffnen\tCtrl+O");
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_GRAYED);
    HMENU recent = GetSubMenu(file, 3);
    EXPECT_EQ(ids(recent), (std::vector<UINT>{3, 4}));
    EXPECT_EQ(GetMenuState(recent, 3, MF_BYCOMMAND), MF_CHECKED);
    EXPECT_EQ(menuString(recent, 4, MF_BYCOMMAND), "Fern \xF0\x9F\x8C\xBF");
    EXPECT_EQ(ids(GetSubMenu(menu, 1)), (std::vector<UINT>{9}));
    // The top level is loaded as a menu bar, the levels below it as popups.
    EXPECT_FALSE(win::menuObject(menu)->isPopup());
    EXPECT_TRUE(win::menuObject(file)->isPopup());
    DestroyMenu(menu);
}

TEST(MenuTemplate, ExtendedTemplateBuildsTheTree)
{
    TemplateWriter t;
    t.word(1);  // version
    t.word(4);  // offset to the items, after the help id
    t.dword(0);
    // Each extended item has 32-bit type, state and id, a flags word and its text, padded so that
    // the next one starts on a multiple of four.
    auto item = [&](unsigned type, unsigned state, unsigned id, unsigned flags, const std::u16string& text) {
        t.dword(type), t.dword(state), t.dword(id), t.word(flags), t.text(text), t.align4();
    };
    // Flag 0x01 announces a popup: a help id follows, then the children. Flag 0x80 marks the last
    // item of a level, so List ends View and Wide ends the bar.
    item(0, 0, 0, 0x01, u"&View");
    t.dword(0);  // help id of the popup
    item(MFT_RADIOCHECK, MFS_CHECKED, 59409, 0, u"Lar&ge Icons");
    item(MFT_SEPARATOR, 0, 0, 0, u"");
    item(0, MFS_GRAYED, 59410, 0x80, u"&List");
    item(0, 0, 70000, 0x80, u"&Wide");
    // The resource compiler leaves out the padding after the last item.
    t.bytes.resize(t.bytes.size() - 2);
    HMENU menu = win::menuFromTemplate(t.bytes.data(), t.bytes.size());
    ASSERT_TRUE(IsMenu(menu));
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    // Cut to 16 bits, the id would read 4464.
    EXPECT_EQ(GetMenuItemID(menu, 1), 70000u) << "extended ids are 32 bits";
    HMENU view = GetSubMenu(menu, 0);
    EXPECT_EQ(ids(view), (std::vector<UINT>{59409, 0, 59410}));
    EXPECT_EQ(GetMenuState(view, 0, MF_BYPOSITION), MFT_RADIOCHECK | MF_CHECKED);
    EXPECT_EQ(GetMenuState(view, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(view, 2, MF_BYPOSITION), MFS_GRAYED);
    EXPECT_EQ(menuString(view, 0, MF_BYPOSITION), "Lar&ge Icons");
    DestroyMenu(menu);
}

TEST(MenuTemplate, TruncatedOrUnknownTemplatesFailWithoutLeaks)
{
    std::vector<unsigned char> data = classicTemplate();
    std::size_t before = win::liveMenuCount();
    // Tries each length short of the full one, from 0 up, so the cut falls inside headers, ids and
    // texts. Menus built before the cut is noticed must be freed again, which the count afterwards
    // proves.
    for (std::size_t size = 0; size < data.size(); ++size)
        EXPECT_EQ(win::menuFromTemplate(data.data(), size), nullptr) << "cut at " << size;
    EXPECT_EQ(win::liveMenuCount(), before);

    std::vector<unsigned char> future = data;
    // The first byte is the low half of the version word.
    future[0] = 7;  // unknown version
    EXPECT_EQ(win::menuFromTemplate(future.data(), future.size()), nullptr);
    EXPECT_EQ(LoadMenuIndirect(nullptr), nullptr);
}

TEST(MenuTemplate, LoadMenuReadsTheCompiledResource)
{
    // Menu 500 of the test resources, as the resource compiler wrote it.
    HMENU menu = LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(500));
    ASSERT_TRUE(IsMenu(menu));
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU file = GetSubMenu(menu, 0);
    EXPECT_EQ(ids(file), (std::vector<UINT>{57600, 0, 57616}));
    EXPECT_EQ(GetMenuState(file, 1, MF_BYPOSITION), MF_SEPARATOR);
    EXPECT_EQ(GetMenuState(file, 57616, MF_BYCOMMAND), MF_GRAYED);
    EXPECT_EQ(menuString(file, 0, MF_BYPOSITION), "&New\tCtrl+N");
    // The second top-level menu begins with an item that is a popup itself, hence the nested call.
    HMENU explorer = GetSubMenu(GetSubMenu(menu, 1), 0);
    EXPECT_EQ(menuString(GetSubMenu(menu, 1), 0, MF_BYPOSITION), "E&xplorer Bar");
    EXPECT_EQ(ids(explorer), (std::vector<UINT>{103}));
    DestroyMenu(menu);
    EXPECT_EQ(LoadMenu(GetModuleHandle(nullptr), MAKEINTRESOURCE(501)), nullptr);
}

}  // namespace

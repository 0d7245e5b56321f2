// Readers of dialog templates, toolbars, version records and group icons,
// on resources of the fixture script and on hand-made bytes.
#include "win/ResourceFormats.h"
#include "win/ResourceModule.h"
#include "win/Win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <strings.h>
#include <vector>

namespace {

// Control styles used by the fixture (the classic values).
constexpr DWORD kEsAutoHScroll = 0x0080;
constexpr DWORD kLvsReport = 0x0001;
constexpr DWORD kBsDefPushButton = 0x0001;
constexpr DWORD kCbsDropDownList = 0x0003;
constexpr DWORD kSbsVert = 0x0001;
constexpr DWORD kSsBitmap = 0x000E;
constexpr DWORD kLbsNotify = 0x0001;

// Copies the resource out of the program module, so a test can cut or patch the bytes without
// touching the original. A missing resource records a failure naming the id and gives an empty
// vector.
std::vector<BYTE> fixtureBytes(UINT id, LPCSTR type)
{
    DWORD size = 0;
    const void* data = win::findResourceData(GetModuleHandle(nullptr), MAKEINTRESOURCE(id), type, &size);
    EXPECT_NE(data, nullptr) << id;
    if (!data)
        return {};
    const BYTE* bytes = static_cast<const BYTE*>(data);
    return std::vector<BYTE>(bytes, bytes + size);
}

// Window class names compare without case, so the spelling used in the script doesn't matter.
bool sameClass(const std::string& a, const char* b) { return strcasecmp(a.c_str(), b) == 0; }

// Every proper prefix of a resource must be rejected.
template <typename Parse>
void expectEveryPrefixInvalid(const std::vector<BYTE>& bytes, Parse parse)
{
    // The range stops one short of the full size, since the complete resource is the valid case.
    // Length 0 is included, so an empty vector has to be rejected as well.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        // The copy holds exactly length bytes, so the reader can't pick up the cut part from
        // behind the end.
        std::vector<BYTE> prefix(bytes.begin(), bytes.begin() + std::ptrdiff_t(length));
        EXPECT_FALSE(parse(prefix.data(), prefix.size()).valid) << "prefix of " << length << " bytes";
    }
}

TEST(DialogTemplate, ExtendedTemplateWithEveryOptionalField)
{
    std::vector<BYTE> bytes = fixtureBytes(200, RT_DIALOG);
    win::DialogTemplate dialog = win::parseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog.valid);
    EXPECT_TRUE(dialog.extended);
    EXPECT_EQ(dialog.helpId, 77u);
    // The whole style is compared, including DS_SETFONT, the bit that says font fields follow the
    // caption.
    EXPECT_EQ(dialog.style, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION);
    EXPECT_EQ(dialog.exStyle, WS_EX_CONTEXTHELP);
    EXPECT_EQ((std::vector<int>{dialog.x, dialog.y, dialog.cx, dialog.cy}), (std::vector<int>{10, 20, 200, 100}));
    EXPECT_TRUE(dialog.menu.isOrdinal);
    EXPECT_EQ(dialog.menu.ordinal, 128);
    EXPECT_TRUE(sameClass(dialog.windowClass.text, "FixtureClass"));
    EXPECT_EQ(dialog.caption, "Extended");
    EXPECT_TRUE(dialog.hasFont);
    EXPECT_EQ(dialog.pointSize, 9);
    EXPECT_EQ(dialog.weight, 700);
    EXPECT_TRUE(dialog.italic);
    EXPECT_EQ(dialog.charset, 2);
    EXPECT_EQ(dialog.faceName, "Segoe UI");

    struct Item {
        int id;
        const char* className;
        DWORD style;
        DWORD exStyle;
        DWORD helpId;
        int x, y, cx, cy;
    };
    // Listed in template order, because the loop below pairs entries by index. The id -1 is
    // compared as a signed int, so a reader that widened it without sign would fail here.
    const Item expected[] = {
        {-1, "Static", WS_CHILD | WS_VISIBLE, 0, 5, 1, 2, 30, 8},
        {1001, "Edit", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | kEsAutoHScroll, WS_EX_CLIENTEDGE, 0, 40, 2, 100, 12},
        {1002, "SysListView32", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | kLvsReport, 0, 0, 1, 20, 180, 60},
        {1003, "Button", WS_CHILD | WS_VISIBLE, 0, 0, 1, 90, 40, 10},
        {1004, "Static", WS_CHILD | WS_VISIBLE | kSsBitmap, 0, 0, 150, 2, 20, 20},
    };
    // This must stop the test on a mismatch, since the loop indexes dialog.items up to the size of
    // the expected table.
    ASSERT_EQ(dialog.items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const win::DialogItemTemplate& item = dialog.items[i];
        const Item& want = expected[i];
        EXPECT_EQ(item.id, want.id) << i;
        EXPECT_TRUE(sameClass(item.className, want.className)) << i << " " << item.className;
        EXPECT_EQ(item.style, want.style) << i;
        EXPECT_EQ(item.exStyle, want.exStyle) << i;
        EXPECT_EQ(item.helpId, want.helpId) << i;
        EXPECT_EQ((std::vector<int>{item.x, item.y, item.cx, item.cy}), (std::vector<int>{want.x, want.y, want.cx, want.cy})) << i;
    }
    EXPECT_EQ(dialog.items[0].title.text, "Name");
    // The Edit control is stored as predefined class 0x81, and the reader fills in both the
    // ordinal and the name that the loop compared.
    EXPECT_EQ(dialog.items[1].classOrdinal, 0x81);
    // Creation data stays as raw bytes in stored order: the words 0x1234 and 0x5678 appear low
    // byte first as 34 12 78 56. Item 4 is read correctly only if exactly these bytes were
    // skipped.
    EXPECT_EQ(dialog.items[3].creationData, (std::vector<BYTE>{0x34, 0x12, 0x78, 0x56}));
    // A bitmap static names its picture in the title field, here by ordinal 1001 instead of by
    // text.
    EXPECT_TRUE(dialog.items[4].title.isOrdinal);
    EXPECT_EQ(dialog.items[4].title.ordinal, 1001);

    // Optional fields are all present here, so the cuts fall inside menu, class, font, item and
    // creation data alike.
    expectEveryPrefixInvalid(bytes, win::parseDialogTemplate);
}

TEST(DialogTemplate, StandardTemplateWithPredefinedClasses)
{
    std::vector<BYTE> bytes = fixtureBytes(201, RT_DIALOG);
    win::DialogTemplate dialog = win::parseDialogTemplate(bytes.data(), bytes.size());
    ASSERT_TRUE(dialog.valid);
    EXPECT_FALSE(dialog.extended);
    EXPECT_FALSE(dialog.hasFont);
    EXPECT_TRUE(dialog.menu.empty());
    EXPECT_TRUE(dialog.windowClass.empty());
    EXPECT_EQ(dialog.caption, "Plain");

    struct Item {
        int id;
        WORD ordinal;
        const char* className;
        DWORD styleBits;
    };
    // The ordinals are the predefined window classes. The template holds just the number, so
    // className is the name the reader supplies for it, and the loop compares that with exact
    // case.
    const Item expected[] = {
        {2001, 0x85, "ComboBox", kCbsDropDownList | WS_VSCROLL},
        {2002, 0x83, "ListBox", kLbsNotify},
        {2003, 0x84, "ScrollBar", kSbsVert},
        {IDOK, 0x80, "Button", kBsDefPushButton | WS_TABSTOP},
    };
    ASSERT_EQ(dialog.items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(dialog.items[i].id, expected[i].id) << i;
        EXPECT_EQ(dialog.items[i].classOrdinal, expected[i].ordinal) << i;
        EXPECT_EQ(dialog.items[i].className, expected[i].className) << i;
        // Only the listed bits are required, so other styles on the control don't matter. Each
        // listed bit must be set: for the combo box both bits of 0x0003 and WS_VSCROLL.
        EXPECT_EQ(dialog.items[i].style & expected[i].styleBits, expected[i].styleBits) << i;
    }
    EXPECT_EQ(dialog.items[3].title.text, "OK");
    expectEveryPrefixInvalid(bytes, win::parseDialogTemplate);
}

TEST(DialogTemplate, ImpossibleItemCountIsRejected)
{
    std::vector<BYTE> bytes = fixtureBytes(201, RT_DIALOG);
    // The count follows two DWORDs, style and extended style, hence offset 8. Low byte 0xFF and
    // high byte 0x7F make 0x7FFF, or 32767 items, far more than the remaining bytes can hold.
    bytes[8] = 0xFF;  // cdit of a standard template
    bytes[9] = 0x7F;
    EXPECT_FALSE(win::parseDialogTemplate(bytes.data(), bytes.size()).valid);
    // A null pointer is rejected even though the size claims 40 bytes.
    EXPECT_FALSE(win::parseDialogTemplate(nullptr, 40).valid);
}

TEST(ToolbarResource, BothLayoutsReadAlike)
{
    std::vector<BYTE> classic = fixtureBytes(300, RT_TOOLBAR);
    win::ToolbarResource words = win::parseToolbar(classic.data(), classic.size());
    ASSERT_TRUE(words.valid);
    EXPECT_EQ(words.version, 1);
    EXPECT_EQ(words.width, 16);
    EXPECT_EQ(words.height, 15);
    // The 0 between the two commands is a separator. It keeps its place in the list, so an index
    // into ids counts separators too.
    EXPECT_EQ(words.ids, (std::vector<UINT>{0xE100, 0, 0xE101}));

    std::vector<BYTE> wide = fixtureBytes(301, RT_TOOLBAR);
    win::ToolbarResource dwords = win::parseToolbar(wide.data(), wide.size());
    ASSERT_TRUE(dwords.valid);
    EXPECT_EQ(dwords.width, 24);
    EXPECT_EQ(dwords.height, 22);
    // Ids come out as plain UINT values here as well, so a caller need not know which layout was
    // stored.
    EXPECT_EQ(dwords.ids, (std::vector<UINT>{0xE103, 0, 0xE140}));

    expectEveryPrefixInvalid(classic, win::parseToolbar);
    expectEveryPrefixInvalid(wide, win::parseToolbar);
    // Patched in a copy so that classic stays intact. The version is the first field, low byte
    // first, and only its low byte changes from 1 to 2.
    std::vector<BYTE> version2 = classic;
    version2[0] = 2;
    EXPECT_FALSE(win::parseToolbar(version2.data(), version2.size()).valid);
}

TEST(VersionInfo, FixedPartStringsAndTranslations)
{
    std::vector<BYTE> bytes = fixtureBytes(1, RT_VERSION);
    win::VersionInfo info = win::parseVersionInfo(bytes.data(), bytes.size());
    ASSERT_TRUE(info.valid);
    ASSERT_TRUE(info.hasFixedInfo);
    EXPECT_EQ(info.signature, 0xFEEF04BDu);
    EXPECT_EQ(info.fileVersionMS, 0x00020003u);
    EXPECT_EQ(info.fileVersionLS, 0x00040005u);
    EXPECT_EQ(info.productVersionMS, 0x00060007u);
    EXPECT_EQ(info.productVersionLS, 0x00080009u);
    EXPECT_EQ(info.fileFlagsMask, 0x3Fu);
    EXPECT_EQ(info.fileFlags, 0x2u);
    EXPECT_EQ(info.fileOS, 0x40004u);
    EXPECT_EQ(info.fileType, 2u);

    ASSERT_EQ(info.stringTables.size(), 1u);
    // The key is language and code page in hex: 0x0407 and 0x04E4, which is 1252. It matches the
    // first translation pair checked below.
    EXPECT_EQ(info.stringTables[0].key, "040704E4");
    using Pairs = std::vector<std::pair<std::string, std::string>>;
    // Pairs keep their stored order, an empty value stays in the list, and the UTF-16 text arrives
    // as UTF-8.
    EXPECT_EQ(info.stringTables[0].values,
              (Pairs{{"CompanyName", "Fixture Company"}, {"Comments", ""}, {"Umlaut", "Größe"}}));
    // An empty value and a missing one both come back as an empty string, so only this flag tells
    // them apart. It is left true by the first lookup, so the second passes only if value() writes
    // false itself.
    bool found = false;
    EXPECT_EQ(info.value("Comments", &found), "");
    EXPECT_TRUE(found);
    info.value("ProductName", &found);
    EXPECT_FALSE(found);
    using Translations = std::vector<std::pair<WORD, WORD>>;
    EXPECT_EQ(info.translations, (Translations{{0x407, 1252}, {0x409, 1200}}));

    expectEveryPrefixInvalid(bytes, win::parseVersionInfo);
}

TEST(VersionInfo, CorruptRecordsAreRejected)
{
    std::vector<BYTE> bytes = fixtureBytes(1, RT_VERSION);
    struct Corruption {
        const char* what;
        std::size_t offset;
        BYTE value;
    };
    // The root record starts with three words, so its key begins at offset 6. The 15 characters
    // and NUL of VS_VERSION_INFO end at 38, padding brings the fixed part to 40, and its 52 bytes
    // put the first child at 92. Setting the high byte of that child's length to 0x7F claims at
    // least 32512 bytes.
    const Corruption corruptions[] = {
        {"root key", 6, 'X'},
        {"fixed-info signature", 40, 0x00},
        {"child longer than the record", 92 + 1, 0x7F},
    };
    for (const Corruption& c : corruptions) {
        // Each round starts from a fresh copy, so a rejection is due to that one changed byte.
        std::vector<BYTE> bad = bytes;
        bad[c.offset] = c.value;
        EXPECT_FALSE(win::parseVersionInfo(bad.data(), bad.size()).valid) << c.what;
    }
}

// A group-icon directory: header, then 14-byte entries.
std::vector<BYTE> groupDirectory(WORD type, const std::vector<std::vector<BYTE>>& entries)
{
    // Three words, low byte first: reserved, type and entry count. The high bytes are fixed at 0,
    // so type and count must stay below 256.
    std::vector<BYTE> out = {0, 0, BYTE(type), 0, BYTE(entries.size()), 0};
    for (const std::vector<BYTE>& entry : entries)
        out.insert(out.end(), entry.begin(), entry.end());
    return out;
}

TEST(GroupIcon, EntriesOfIconAndCursorDirectories)
{
    // An icon entry is width, height, colour count and a reserved byte, then words for planes and
    // bit count, a DWORD size and a word id.
    std::vector<BYTE> icons = groupDirectory(1, {
        {32, 32, 16, 0, 1, 0, 4, 0, 0xE8, 0x02, 0, 0, 1, 0},
        {0, 0, 0, 0, 1, 0, 32, 0, 0x10, 0x27, 0, 0, 9, 0},  // 0 means 256
    });
    win::GroupIcon group = win::parseGroupIcon(icons.data(), icons.size());
    ASSERT_TRUE(group.valid);
    EXPECT_EQ(group.type, 1);
    ASSERT_EQ(group.entries.size(), 2u);
    EXPECT_EQ(group.entries[0].width, 32);
    EXPECT_EQ(group.entries[0].colorCount, 16);
    EXPECT_EQ(group.entries[0].bitCount, 4);
    // The stored bytes E8 02 00 00 read low byte first give 0x2E8, which is 744.
    EXPECT_EQ(group.entries[0].bytesInRes, 744u);
    EXPECT_EQ(group.entries[0].id, 1);
    EXPECT_EQ(group.entries[1].width, 256);
    EXPECT_EQ(group.entries[1].height, 256);
    EXPECT_EQ(group.entries[1].id, 9);

    // In a cursor entry width and height are words rather than bytes. The stored height covers
    // both masks, so 64 is reported as 32.
    std::vector<BYTE> cursors = groupDirectory(2, {{32, 0, 64, 0, 1, 0, 1, 0, 0x30, 1, 0, 0, 3, 0}});
    win::GroupIcon cursor = win::parseGroupIcon(cursors.data(), cursors.size());
    ASSERT_TRUE(cursor.valid);
    EXPECT_EQ(cursor.entries[0].width, 32);
    EXPECT_EQ(cursor.entries[0].height, 32);
    EXPECT_EQ(cursor.entries[0].id, 3);

    // A cut after 20 bytes leaves the header and one complete entry, yet it is still invalid
    // because the header promises two.
    expectEveryPrefixInvalid(icons, win::parseGroupIcon);
    // Only 1 for icons and 2 for cursors are accepted as type.
    std::vector<BYTE> badType = icons;
    badType[2] = 3;
    EXPECT_FALSE(win::parseGroupIcon(badType.data(), badType.size()).valid);
    // The first word is reserved and has to be 0.
    std::vector<BYTE> badReserved = icons;
    badReserved[0] = 1;
    EXPECT_FALSE(win::parseGroupIcon(badReserved.data(), badReserved.size()).valid);
}

}  // namespace

// Readers of dialog templates, toolbar resources, version records,
// group-icon directories and menu templates. All reading goes through ByteReader, so a short
// or inconsistent resource fails the reader and the result stays invalid.
#include "win/ResourceFormats.h"

#include "win/ByteReader.h"
#include "win/WinUser.h"

#include <algorithm>

namespace win {
namespace {

// Turns the bytes of one resource into a plain struct, with one parse function per format. Dialogs
// and menus are read front to back: the helpers share one reader by reference, so each starts
// where the last one stopped and the order of the reads is the layout of the format. The version
// record is a tree instead, and forEachChild gives every node a reader limited to its own length.
// Helpers report trouble by returning false or by leaving the reader failed; the parse function
// then returns a fresh default struct, so half-read data does not reach the caller.
constexpr WORD kExtendedSignature = 0xFFFF;
constexpr WORD kNormalWeight = 400;    // FW_NORMAL
constexpr BYTE kDefaultCharset = 1;    // DEFAULT_CHARSET
constexpr DWORD kFixedInfoSignature = 0xFEEF04BD;
constexpr std::size_t kFixedInfoSize = 52;
constexpr std::size_t kVersionNodeHeader = 6;  // wLength, wValueLength, wType
constexpr WORD kToolbarVersion = 1;

// A sz_Or_Ord field of a template: 0x0000 none, 0xFFFF plus an ordinal, or
// a NUL-terminated UTF-16 string.
ResourceName readNameOrOrdinal(ByteReader& reader)
{
    WORD first = reader.word();
    if (first == 0)
        return {};
    if (first == 0xFFFF)
        return ResourceName::fromOrdinal(reader.word());
    // The word just read was already the first character of the string, so the reader steps back
    // over it before the text is read as a whole.
    reader.seek(reader.offset() - 2);
    return ResourceName::fromText(reader.utf16z());
}

void readItemClass(ByteReader& reader, DialogItemTemplate& item)
{
    ResourceName name = readNameOrOrdinal(reader);
    if (name.isOrdinal) {
        // The ordinal is kept beside the name because predefinedClassName gives an empty string
        // for ordinals it does not know; the number is then all that identifies the class.
        item.classOrdinal = name.ordinal;
        item.className = predefinedClassName(name.ordinal);
    } else {
        item.className = name.text;
    }
}

void readCreationData(ByteReader& reader, DialogItemTemplate& item)
{
    // The count excludes the count word itself.
    WORD count = reader.word();
    // The count comes from the resource, so it is checked before it is used to form the end
    // pointer of the copy. Failing the reader is how the error gets back to parseDialogTemplate,
    // which tests ok() after each item.
    if (count > reader.remaining()) {
        reader.fail();
        return;
    }
    item.creationData.assign(reader.current(), reader.current() + count);
    reader.skip(count);
}

DialogItemTemplate readStandardItem(ByteReader& reader)
{
    DialogItemTemplate item;
    // Items start on DWORD boundaries, while the creation data or strings before them can end
    // anywhere, so the padding is skipped first.
    reader.align(4);
    item.style = reader.dword();
    item.exStyle = reader.dword();
    item.x = reader.shortValue();
    item.y = reader.shortValue();
    item.cx = reader.shortValue();
    item.cy = reader.shortValue();
    WORD id = reader.word();
    // The standard form has a 16-bit id, so 0xFFFF has to be mapped to -1 by hand; other values
    // stay unsigned, 0x8000 giving 32768.
    item.id = id == 0xFFFF ? -1 : int(id);
    readItemClass(reader, item);
    item.title = readNameOrOrdinal(reader);
    readCreationData(reader, item);
    return item;
}

DialogItemTemplate readExtendedItem(ByteReader& reader)
{
    DialogItemTemplate item;
    reader.align(4);
    // The extended layout is not the standard one with fields added: the help id comes first, the
    // extended style precedes the style, and the id is a DWORD.
    item.helpId = reader.dword();
    item.exStyle = reader.dword();
    item.style = reader.dword();
    item.x = reader.shortValue();
    item.y = reader.shortValue();
    item.cx = reader.shortValue();
    item.cy = reader.shortValue();
    item.id = int(LONG(reader.dword()));
    readItemClass(reader, item);
    item.title = readNameOrOrdinal(reader);
    readCreationData(reader, item);
    return item;
}

// A node of the version record: header, key, value bytes, children. The
// reader covers exactly the node's wLength bytes.
struct VersionNode {
    std::string key;
    WORD valueLength = 0;
    WORD type = 0;           // 1 text, 0 binary
    std::size_t valueOffset = 0;
    std::size_t childrenOffset = 0;
};

// Expects a reader on one node with the wLength word already skipped, as forEachChild and
// parseVersionInfo leave it. Offsets are counted from the start of the node, and on return the
// reader stands at the aligned value.
bool readVersionNode(ByteReader& reader, VersionNode& node)
{
    node.valueLength = reader.word();
    node.type = reader.word();
    node.key = reader.utf16z();
    reader.align(4);
    node.valueOffset = reader.offset();
    return reader.ok();
}

// Calls fn(childReader) for each child node laid out from offset to the end.
template <typename Fn>
bool forEachChild(ByteReader& parent, std::size_t offset, Fn fn)
{
    std::size_t position = offset;
    while (position + kVersionNodeHeader <= parent.size()) {
        // The probe only fetches the length; the child reader made from it ends with the node, so
        // a callback cannot run on into the next sibling.
        ByteReader probe(parent.data() + position, parent.size() - position);
        WORD length = probe.word();
        // A length below the header size is refused, which also keeps the loop moving: a zero
        // length would leave position where it is for ever.
        if (length < kVersionNodeHeader || length > parent.size() - position)
            return false;
        ByteReader child(parent.data() + position, length);
        child.skip(2);
        if (!fn(child))
            return false;
        position += length;
        // Siblings start on DWORD boundaries, but wLength leaves the padding out: a node of 30
        // bytes at position 0 puts the next one at 32.
        position = (position + 3) & ~std::size_t(3);
    }
    return true;
}

// A string value: UTF-16 up to its NUL or the end of the node. Some
// compilers write wValueLength in bytes, some in characters; the node's end
// is the reliable bound.
std::string readVersionText(ByteReader& node, const VersionNode& header)
{
    if (header.valueOffset >= node.size())
        return {};
    node.seek(header.valueOffset);
    std::u16string text;
    while (node.remaining() >= 2) {
        WORD unit = node.word();
        if (unit == 0)
            break;
        text.push_back(char16_t(unit));
    }
    return ByteReader::toUtf8(text);
}

bool readStringTable(ByteReader& tableReader, VersionInfo& info)
{
    VersionNode table;
    if (!readVersionNode(tableReader, table))
        return false;
    VersionStringTable strings;
    strings.key = table.key;
    // A string table has no value of its own, so its entries begin where the value would be.
    bool ok = forEachChild(tableReader, table.valueOffset, [&](ByteReader& entryReader) {
        VersionNode entry;
        if (!readVersionNode(entryReader, entry))
            return false;
        strings.values.emplace_back(entry.key, readVersionText(entryReader, entry));
        return true;
    });
    // The table is stored even if an entry failed; the false result makes parseVersionInfo drop
    // the whole record.
    info.stringTables.push_back(std::move(strings));
    return ok;
}

bool readTranslations(ByteReader& varReader, VersionInfo& info)
{
    VersionNode var;
    if (!readVersionNode(varReader, var))
        return false;
    // A node with another key is no error; it is passed over and the walk goes on.
    if (var.key != "Translation")
        return true;
    varReader.seek(var.valueOffset);
    // The length is in bytes and each pair takes two words, so 4 bytes give one pair and a tail
    // shorter than 4 is ignored. The smaller of the stated length and the bytes left is used, so a
    // length that is too large cannot lead past the node.
    std::size_t pairs = std::min<std::size_t>(var.valueLength, varReader.remaining()) / 4;
    for (std::size_t i = 0; i < pairs; ++i) {
        WORD language = varReader.word();
        WORD codePage = varReader.word();
        info.translations.emplace_back(language, codePage);
    }
    return varReader.ok();
}

bool readFixedInfo(ByteReader& reader, VersionInfo& info)
{
    info.signature = reader.dword();
    info.structVersion = reader.dword();
    info.fileVersionMS = reader.dword();
    info.fileVersionLS = reader.dword();
    info.productVersionMS = reader.dword();
    info.productVersionLS = reader.dword();
    info.fileFlagsMask = reader.dword();
    info.fileFlags = reader.dword();
    info.fileOS = reader.dword();
    info.fileType = reader.dword();
    info.fileSubtype = reader.dword();
    info.fileDateMS = reader.dword();
    info.fileDateLS = reader.dword();
    return reader.ok() && info.signature == kFixedInfoSignature;
}

// Classic items: WORD flags, WORD id unless a popup, text; MF_END ends a level.
bool readClassicMenuItems(ByteReader& reader, std::vector<MenuTemplateItem>& items, int depth)
{
    // The top level has depth 0, so levels 0 to 32 are accepted. The limit bounds the recursion,
    // whose depth is otherwise set by the resource.
    if (depth > kMaxMenuTemplateDepth)
        return false;
    for (;;) {
        MenuTemplateItem item;
        WORD flags = reader.word();
        item.popup = flags & MF_POPUP;
        item.id = item.popup ? 0 : reader.word();
        item.text = reader.utf16z();
        item.flags = flags & ~(MF_POPUP | MF_END);
        // Tested before descending or looping again, because without an MF_END a failed read is
        // what ends the loop.
        if (!reader.ok())
            return false;
        // The items of a popup follow its text directly, so the recursion reads them from the same
        // reader and leaves it at the popup's next sibling.
        if (item.popup && !readClassicMenuItems(reader, item.children, depth + 1))
            return false;
        items.push_back(std::move(item));
        // Tests the raw flags, since MF_END has been removed from item.flags, and only after the
        // children are read: a last item that is a popup still has its own level behind it.
        if (flags & MF_END)
            return true;
    }
}

// Extended items: DWORD type, state, id; WORD flags (0x80 last, 0x01 popup);
// text; DWORD alignment; a popup adds a help id and its items.
bool readExtendedMenuItems(ByteReader& reader, std::vector<MenuTemplateItem>& items, int depth)
{
    constexpr WORD popupFlag = 0x01;
    if (depth > kMaxMenuTemplateDepth)
        return false;
    for (;;) {
        MenuTemplateItem item;
        item.type = reader.dword();
        item.state = reader.dword();
        item.id = reader.dword();
        WORD flags = reader.word();
        item.text = reader.utf16z();
        // The padding after the last item may lie past the end of the resource.
        reader.alignWithin(4);
        if (!reader.ok())
            return false;
        item.popup = flags & popupFlag;
        if (item.popup) {
            reader.dword();  // help id
            // The help id read above has no check of its own; if it ran past the end, the check in
            // the nested call catches it.
            if (!readExtendedMenuItems(reader, item.children, depth + 1))
                return false;
        }
        items.push_back(std::move(item));
        if (flags & MF_END)
            return true;
    }
}

}  // namespace

std::string predefinedClassName(WORD ordinal)
{
    switch (ordinal) {
    case 0x80: return "Button";
    case 0x81: return "Edit";
    case 0x82: return "Static";
    case 0x83: return "ListBox";
    case 0x84: return "ScrollBar";
    case 0x85: return "ComboBox";
    default: return {};
    }
}

DialogTemplate parseDialogTemplate(const void* data, std::size_t size)
{
    DialogTemplate dialog;
    ByteReader reader(data, size);
    WORD version = reader.word();
    WORD signature = reader.word();
    // An extended template opens with the words 1 and 0xFFFF. In a standard one the same four
    // bytes are the style, so the other branch goes back to 0 and reads them again.
    dialog.extended = version == 1 && signature == kExtendedSignature;
    WORD count = 0;
    if (dialog.extended) {
        dialog.helpId = reader.dword();
        dialog.exStyle = reader.dword();
        dialog.style = reader.dword();
    } else {
        reader.seek(0);
        dialog.style = reader.dword();
        dialog.exStyle = reader.dword();
    }
    count = reader.word();
    dialog.x = reader.shortValue();
    dialog.y = reader.shortValue();
    dialog.cx = reader.shortValue();
    dialog.cy = reader.shortValue();
    dialog.menu = readNameOrOrdinal(reader);
    dialog.windowClass = readNameOrOrdinal(reader);
    dialog.caption = reader.utf16z();

    dialog.hasFont = (dialog.style & DS_SETFONT) != 0;
    if (dialog.hasFont) {
        dialog.pointSize = reader.word();
        // Standard templates store only the point size and the face name; weight and charset get
        // fixed defaults so that callers can treat both forms alike.
        if (dialog.extended) {
            dialog.weight = reader.word();
            dialog.italic = reader.byte() != 0;
            dialog.charset = reader.byte();
        } else {
            dialog.weight = kNormalWeight;
            dialog.charset = kDefaultCharset;
        }
        dialog.faceName = reader.utf16z();
    }
    if (!reader.ok())
        return DialogTemplate{};

    // Each item needs at least 18 bytes; a count beyond that is corrupt.
    if (count > reader.remaining() / 18)
        return DialogTemplate{};
    // Reserving is held back until the count has been checked against the bytes left, so a corrupt
    // count cannot ask for a large allocation.
    dialog.items.reserve(count);
    for (WORD i = 0; i < count; ++i) {
        dialog.items.push_back(dialog.extended ? readExtendedItem(reader) : readStandardItem(reader));
        if (!reader.ok())
            return DialogTemplate{};
    }
    dialog.valid = true;
    return dialog;
}

// The classic resource compiler writes WORD fields (version 1, width,
// height, count, ids); GNU windres's TOOLBAR statement writes the same
// fields as DWORDs without the version. Both read alike.
ToolbarResource parseToolbar(const void* data, std::size_t size)
{
    ToolbarResource toolbar;
    ByteReader words(data, size);
    toolbar.version = words.word();
    toolbar.width = words.word();
    toolbar.height = words.word();
    WORD count = words.word();
    // The WORD form is tried first and tolerates bytes after the ids.
    if (words.ok() && toolbar.version == kToolbarVersion && words.remaining() >= std::size_t(count) * 2) {
        for (WORD i = 0; i < count; ++i)
            toolbar.ids.push_back(words.word());
        toolbar.valid = true;
        return toolbar;
    }

    // Starts again from the first byte. A DWORD resource with width 16 and height 15 reads as the
    // words 16, 0, 15, 0, so its apparent version is 16 and the first attempt turns it down.
    ByteReader dwords(data, size);
    DWORD width = dwords.dword();
    DWORD height = dwords.dword();
    DWORD wideCount = dwords.dword();
    // The count is limited by division before it is multiplied, so the product cannot wrap. With
    // no version field to go by, the ids must fill the rest exactly: 3 buttons need 12 bytes after
    // the header.
    if (!dwords.ok() || width > 0xFFFF || height > 0xFFFF || wideCount > dwords.remaining() / 4
        || dwords.remaining() != wideCount * 4)
        return ToolbarResource{};
    ToolbarResource wide;
    wide.version = kToolbarVersion;
    wide.width = WORD(width);
    wide.height = WORD(height);
    for (DWORD i = 0; i < wideCount; ++i)
        wide.ids.push_back(dwords.dword());
    wide.valid = true;
    return wide;
}

// Searches the tables in record order and stops at the first match. Passing found lets a caller
// tell a key with an empty value from a missing one.
std::string VersionInfo::value(const std::string& key, bool* found) const
{
    for (const VersionStringTable& table : stringTables)
        for (const auto& [name, text] : table.values)
            if (name == key) {
                if (found)
                    *found = true;
                return text;
            }
    if (found)
        *found = false;
    return {};
}

VersionInfo parseVersionInfo(const void* data, std::size_t size)
{
    VersionInfo info;
    ByteReader outer(data, size);
    WORD length = outer.word();
    // The record may be shorter than the resource but not longer; the root reader is then cut to
    // this length, so bytes behind the record are ignored.
    if (!outer.ok() || length < kVersionNodeHeader || length > size)
        return VersionInfo{};
    ByteReader root(data, length);
    root.skip(2);
    VersionNode header;
    if (!readVersionNode(root, header) || header.key != "VS_VERSION_INFO")
        return VersionInfo{};

    std::size_t childrenOffset = header.valueOffset;
    if (header.valueLength != 0) {
        // The fixed part is thirteen DWORDs, 52 bytes. A longer value is accepted, and the offset
        // below steps over its extra bytes.
        if (header.valueLength < kFixedInfoSize || !readFixedInfo(root, info))
            return VersionInfo{};
        info.hasFixedInfo = true;
        // The six header bytes and the 32 of the key end at 38, so the value starts at 40; with 52
        // bytes of value the children start at 92.
        childrenOffset = (header.valueOffset + header.valueLength + 3) & ~std::size_t(3);
    }

    bool ok = forEachChild(root, childrenOffset, [&](ByteReader& blockReader) {
        VersionNode block;
        if (!readVersionNode(blockReader, block))
            return false;
        if (block.key == "StringFileInfo")
            return forEachChild(blockReader, block.valueOffset,
                                [&](ByteReader& table) { return readStringTable(table, info); });
        if (block.key == "VarFileInfo")
            return forEachChild(blockReader, block.valueOffset,
                                [&](ByteReader& var) { return readTranslations(var, info); });
        // Blocks with other keys are skipped without failing the record.
        return true;
    });
    if (!ok)
        return VersionInfo{};
    info.valid = true;
    return info;
}

GroupIcon parseGroupIcon(const void* data, std::size_t size)
{
    GroupIcon group;
    ByteReader reader(data, size);
    WORD reserved = reader.word();
    group.type = reader.word();
    WORD count = reader.word();
    // Both kinds of entry take 14 bytes: an icon has four single bytes where a cursor has two
    // words, and the remaining 10 bytes are laid out alike.
    if (!reader.ok() || reserved != 0 || (group.type != 1 && group.type != 2)
        || reader.remaining() < std::size_t(count) * 14)
        return GroupIcon{};
    for (WORD i = 0; i < count; ++i) {
        GroupIconEntry entry;
        if (group.type == 1) {
            BYTE width = reader.byte();
            BYTE height = reader.byte();
            // A byte cannot hold 256, so the format stores that size as 0.
            entry.width = width == 0 ? 256 : width;
            entry.height = height == 0 ? 256 : height;
            entry.colorCount = reader.byte();
            reader.byte();
        } else {
            // Cursor directories store 16-bit sizes, the height doubled for the mask.
            entry.width = reader.word();
            entry.height = reader.word() / 2;
        }
        entry.planes = reader.word();
        entry.bitCount = reader.word();
        entry.bytesInRes = reader.dword();
        entry.id = reader.word();
        group.entries.push_back(entry);
    }
    group.valid = reader.ok();
    return group.valid ? group : GroupIcon{};
}

MenuTemplate parseMenuTemplate(const void* data, std::size_t size)
{
    MenuTemplate menu;
    ByteReader reader(data, size);
    WORD version = reader.word();
    WORD offset = reader.word();
    if (!reader.ok() || version > 1)
        return MenuTemplate{};
    // The offset counts from the end of the two header words: 0 puts the first item at byte 4, and
    // 4 puts it at byte 8.
    reader.seek(4 + std::size_t(offset));
    menu.extended = version == 1;
    bool read = menu.extended ? readExtendedMenuItems(reader, menu.items, 0)
                              : readClassicMenuItems(reader, menu.items, 0);
    if (!read)
        return MenuTemplate{};
    menu.valid = true;
    return menu;
}

}  // namespace win

// Readers for the binary resource formats that are plain records: dialog
// templates (standard and extended), toolbar resources, the version record
// and group-icon directories. Each takes the bytes of one resource (as
// LockResource/SizeofResource give them) and returns a plain struct; data
// that is truncated or does not add up gives a result with valid == false,
// never a read outside the bytes.
#pragma once

#include "win/ResourceName.h"
#include "win/WinTypes.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace win {

// One control of a dialog template.
struct DialogItemTemplate {
    DWORD helpId = 0;          // extended templates only
    DWORD exStyle = 0;
    DWORD style = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    int id = 0;                // 0xFFFF (standard) and 0xFFFFFFFF (extended) read as -1
    std::string className;     // predefined ordinals become "Button", "Edit", "Static", ...
    WORD classOrdinal = 0;     // the ordinal when the template gave one, else 0
    ResourceName title;        // text, or an ordinal (an image id of SS_BITMAP / SS_ICON)
    std::vector<BYTE> creationData;
};

struct DialogTemplate {
    bool valid = false;
    bool extended = false;     // DLGTEMPLATEEX
    DWORD helpId = 0;
    DWORD style = 0;
    DWORD exStyle = 0;
    SHORT x = 0, y = 0, cx = 0, cy = 0;
    ResourceName menu;         // empty when the dialog has no menu
    ResourceName windowClass;  // empty for the standard dialog class
    std::string caption;
    bool hasFont = false;      // DS_SETFONT (or DS_SHELLFONT) was given
    WORD pointSize = 0;
    WORD weight = 0;           // standard templates carry no weight: FW_NORMAL
    bool italic = false;
    BYTE charset = 0;          // standard templates: DEFAULT_CHARSET
    std::string faceName;
    std::vector<DialogItemTemplate> items;
};

DialogTemplate parseDialogTemplate(const void* data, std::size_t size);

// Name of a predefined control class ordinal (0x80 "Button" ... 0x85
// "ComboBox"); empty for other values.
std::string predefinedClassName(WORD ordinal);

// The framework's toolbar resource: button size and one command id per
// button, 0 for a separator.
struct ToolbarResource {
    bool valid = false;
    WORD version = 0;
    WORD width = 0;
    WORD height = 0;
    std::vector<UINT> ids;
};

ToolbarResource parseToolbar(const void* data, std::size_t size);

// The version record: the fixed part, the string tables and translations.
struct VersionStringTable {
    std::string key;  // language and code page in hex, e.g. "040904B0"
    std::vector<std::pair<std::string, std::string>> values;  // in record order
};

struct VersionInfo {
    bool valid = false;
    bool hasFixedInfo = false;
    DWORD signature = 0;       // 0xFEEF04BD
    DWORD structVersion = 0;
    DWORD fileVersionMS = 0, fileVersionLS = 0;
    DWORD productVersionMS = 0, productVersionLS = 0;
    DWORD fileFlagsMask = 0;
    DWORD fileFlags = 0;
    DWORD fileOS = 0;
    DWORD fileType = 0;
    DWORD fileSubtype = 0;
    DWORD fileDateMS = 0, fileDateLS = 0;
    std::vector<VersionStringTable> stringTables;
    std::vector<std::pair<WORD, WORD>> translations;  // language, code page

    // A value of the first string table that has the key; empty when none.
    std::string value(const std::string& key, bool* found = nullptr) const;
};

VersionInfo parseVersionInfo(const void* data, std::size_t size);

// One image of a group icon (or group cursor) directory.
struct GroupIconEntry {
    int width = 0;             // a stored 0 means 256
    int height = 0;
    BYTE colorCount = 0;       // 0 for 256 colours or more
    WORD planes = 0;
    WORD bitCount = 0;
    DWORD bytesInRes = 0;
    WORD id = 0;               // the RT_ICON (or RT_CURSOR) resource holding the image
};

struct GroupIcon {
    bool valid = false;
    WORD type = 0;             // 1 icon, 2 cursor
    std::vector<GroupIconEntry> entries;
};

GroupIcon parseGroupIcon(const void* data, std::size_t size);

// A menu template, classic (version 0) or extended (version 1). Classic
// items keep their AppendMenu flags in `flags`; extended items carry their
// MFT_* type and MFS_* state. A popup item has its items in `children`.
struct MenuTemplateItem {
    UINT flags = 0;            // classic: MF_* flags without MF_POPUP and MF_END
    DWORD type = 0;            // extended: MFT_* bits
    DWORD state = 0;           // extended: MFS_* bits
    DWORD id = 0;              // 0 for popups in classic templates
    bool popup = false;
    std::string text;
    std::vector<MenuTemplateItem> children;
};

struct MenuTemplate {
    bool valid = false;
    bool extended = false;
    std::vector<MenuTemplateItem> items;
};

// Deeper menu trees than this are refused.
constexpr int kMaxMenuTemplateDepth = 32;

MenuTemplate parseMenuTemplate(const void* data, std::size_t size);

}  // namespace win

// Accelerator tables and their translation. A virtual-key entry matches a
// key-down message for its key with exactly its set of Shift, Ctrl and Alt;
// a character entry matches the character message for its character.
#include "win/Accelerator.h"

#include "win/HandleTable.h"
#include "win/Menu.h"
#include "win/SystemMenu.h"
#include "win/Win32.h"

#include <algorithm>

namespace win {

namespace {

struct AcceleratorTable {
    std::vector<ACCEL> entries;
};

HandleTable<AcceleratorTable, HACCEL>& acceleratorTable()
{
    // Built on first use and shared by every function here that adds, finds or removes a table.
    static HandleTable<AcceleratorTable, HACCEL> table;
    return table;
}

constexpr BYTE kModifierMask = FSHIFT | FCONTROL | FALT;
constexpr WORD kLastEntryFlag = 0x80;
constexpr std::size_t kResourceEntrySize = 8;

bool keyDown(int virtualKey)
{
    // The high bit means held; the low bit is the toggle state and must not count.
    return (GetKeyState(virtualKey) & 0x8000) != 0;
}

bool isKeyDownMessage(UINT message)
{
    return message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
}

bool isCharMessage(UINT message)
{
    return message == WM_CHAR || message == WM_SYSCHAR;
}

// Alt as the classic translation sees it: held, or flagged by a system key message.
bool altDown(const MSG& msg)
{
    bool systemMessage = msg.message == WM_SYSKEYDOWN || msg.message == WM_SYSCHAR;
    // The lParam flag covers a system key message whose Alt key GetKeyState doesn't report as
    // held.
    return keyDown(VK_MENU) || (systemMessage && (msg.lParam & KF_ALTDOWN_LPARAM));
}

bool matchesVirtualKey(const ACCEL& entry, const MSG& msg)
{
    if (!(entry.fVirt & FVIRTKEY) || entry.key != WORD(msg.wParam))
        return false;
    BYTE held = 0;
    if (keyDown(VK_SHIFT))
        held |= FSHIFT;
    if (keyDown(VK_CONTROL))
        held |= FCONTROL;
    if (altDown(msg))
        held |= FALT;
    // Equality, not a subset test: an entry for Ctrl+S has FCONTROL, while Ctrl+Shift+S gives
    // FCONTROL and FSHIFT and doesn't match. The mask keeps FVIRTKEY and other flags out of the
    // comparison.
    return held == (entry.fVirt & kModifierMask);
}

bool matchesCharacter(const ACCEL& entry, const MSG& msg)
{
    // Only the low bytes are compared, so characters that differ just above them count as equal.
    if ((entry.fVirt & FVIRTKEY) || (entry.key & 0xFF) != (msg.wParam & 0xFF))
        return false;
    // The character already carries Shift and Ctrl; only Alt tells entries apart.
    return bool(entry.fVirt & FALT) == altDown(msg);
}

// A command that the window's system menu carries goes out as a system command.
bool isSystemCommand(HWND hwnd, WORD command)
{
    HMENU systemMenu = existingSystemMenu(hwnd);
    return systemMenu && findMenuItem(systemMenu, command, MF_BYCOMMAND);
}

}  // namespace

const std::vector<ACCEL>* acceleratorEntries(HACCEL table)
{
    // The pointer refers to the table's own vector, so it must not be used after the table is
    // destroyed.
    const AcceleratorTable* object = acceleratorTable().get(table);
    return object ? &object->entries : nullptr;
}

std::vector<ACCEL> parseAcceleratorResource(const void* data, std::size_t size)
{
    std::vector<ACCEL> entries;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (!bytes)
        return entries;
    // Only whole entries are read: with 20 bytes, offsets 0 and 8 qualify, and 16 doesn't because
    // it would need 24. Each holds little-endian words for flags, key and command; the last two
    // bytes are ignored.
    for (std::size_t offset = 0; offset + kResourceEntrySize <= size; offset += kResourceEntrySize) {
        auto word = [&](std::size_t at) { return WORD(bytes[offset + at] | (bytes[offset + at + 1] << 8)); };
        WORD flags = word(0);
        // The end mark belongs to the resource format and is stripped from the stored flags.
        entries.push_back({BYTE(flags & ~kLastEntryFlag), word(2), word(4)});
        if (flags & kLastEntryFlag)
            return entries;
    }
    // No end mark inside the data: the table is truncated.
    return {};
}

const ACCEL* matchAccelerator(const std::vector<ACCEL>& entries, const MSG& msg)
{
    bool keyMessage = isKeyDownMessage(msg.message);
    if (!keyMessage && !isCharMessage(msg.message))
        return nullptr;
    // Table order decides: of several entries that match, the first wins.
    for (const ACCEL& entry : entries)
        if (keyMessage ? matchesVirtualKey(entry, msg) : matchesCharacter(entry, msg))
            return &entry;
    return nullptr;
}

}  // namespace win

HACCEL LoadAccelerators(HINSTANCE instance, LPCSTR name)
{
    HRSRC resource = FindResource(instance, name, RT_ACCELERATOR);
    if (!resource)
        return nullptr;
    HGLOBAL data = LoadResource(instance, resource);
    const void* bytes = data ? LockResource(data) : nullptr;
    std::vector<ACCEL> entries = win::parseAcceleratorResource(bytes, SizeofResource(instance, resource));
    // Covers a resource that couldn't be loaded as well as a malformed one, since the parser
    // returns no entries for null data.
    if (entries.empty())
        return nullptr;
    auto table = std::make_unique<win::AcceleratorTable>();
    table->entries = std::move(entries);
    return win::acceleratorTable().add(std::move(table));
}

HACCEL CreateAcceleratorTable(const ACCEL* entries, int count)
{
    if (!entries || count <= 0)
        return nullptr;
    auto table = std::make_unique<win::AcceleratorTable>();
    // The entries are copied, so the caller may release its array afterwards.
    table->entries.assign(entries, entries + count);
    return win::acceleratorTable().add(std::move(table));
}

BOOL DestroyAcceleratorTable(HACCEL table)
{
    return win::acceleratorTable().remove(table) ? TRUE : FALSE;
}

int CopyAcceleratorTable(HACCEL table, ACCEL* entries, int count)
{
    const std::vector<ACCEL>* source = win::acceleratorEntries(table);
    if (!source)
        return 0;
    // Without a destination the result is the number of entries, which lets a caller size its
    // buffer first.
    if (!entries)
        return int(source->size());
    // With 5 entries and a count of 3, three are copied and 3 is returned; a negative count copies
    // nothing and returns 0.
    int copied = std::min(count, int(source->size()));
    for (int i = 0; i < copied; ++i)
        entries[i] = (*source)[std::size_t(i)];
    return copied > 0 ? copied : 0;
}

int TranslateAccelerator(HWND hwnd, HACCEL table, LPMSG msg)
{
    const std::vector<ACCEL>* entries = win::acceleratorEntries(table);
    if (!entries || !msg || !IsWindow(hwnd))
        return 0;
    const ACCEL* entry = win::matchAccelerator(*entries, *msg);
    if (!entry)
        return 0;
    // The 1 in the high word of WM_COMMAND marks an accelerator as the source. Nothing reads the
    // entry after the send, which matters because a handler may destroy the table.
    if (win::isSystemCommand(hwnd, entry->cmd))
        SendMessage(hwnd, WM_SYSCOMMAND, entry->cmd, 0);
    else
        SendMessage(hwnd, WM_COMMAND, MAKEWPARAM(entry->cmd, 1), 0);
    // Reports the message as translated whatever the handler returned, so the caller should not
    // dispatch it again.
    return 1;
}

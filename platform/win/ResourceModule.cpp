// The registry of embedded resource modules and the classic resource API
// over it. Handles: an HINSTANCE names a registered module, an HRSRC one of
// its entries. Resources never need loading (they are part of the program's
// image), so the HGLOBAL that LoadResource returns carries the HRSRC's value
// and LockResource resolves it back to the entry's bytes.
#include "win/ResourceModule.h"

#include "win/ByteReader.h"
#include "win/HandleTable.h"
#include "win/Win32.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unistd.h>

namespace win {
namespace {

constexpr WORD kUsEnglish = 0x0409;
constexpr WORD kStringsPerBlock = 16;
constexpr std::size_t kMinimumEntryHeader = 32;  // two ordinals plus the fixed fields

// One HRSRC: the module and the index of the entry in it.
struct ResourceRef {
    HINSTANCE module;
    int index;
};

struct Registry {
    HandleTable<ResourceModule, HINSTANCE> modules;
    HandleTable<ResourceRef, HRSRC> resources;
    std::vector<HINSTANCE> order;                         // registration order
    std::map<HINSTANCE, std::vector<HRSRC>> entryHandles; // per module, parallel to its entries
};

// Function-local so registration during static initialisation finds it
// constructed, whatever order the translation units initialise in.
Registry& registry()
{
    static Registry instance;
    return instance;
}

bool equalsNoCase(const std::string& a, const char* b)
{
    std::size_t length = std::strlen(b);
    if (a.size() != length)
        return false;
    for (std::size_t i = 0; i < length; ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z')
            x = char(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z')
            y = char(y - 'a' + 'A');
        if (x != y)
            return false;
    }
    return true;
}

// A TYPE or NAME field of an entry header: 0xFFFF then an ordinal, or a
// NUL-terminated UTF-16 string.
ResourceName readHeaderName(ByteReader& reader)
{
    WORD first = reader.word();
    if (first == 0xFFFF)
        return ResourceName::fromOrdinal(reader.word());
    if (first == 0)
        return ResourceName::fromText({});
    std::u16string text(1, char16_t(first));
    for (;;) {
        WORD unit = reader.word();
        if (!reader.ok() || unit == 0)
            break;
        text.push_back(char16_t(unit));
    }
    return ResourceName::fromText(ByteReader::toUtf8(text));
}

// Reads one entry starting at the reader's offset and leaves the reader at
// the next entry. False when the entry does not fit the blob.
bool readEntry(ByteReader& reader, const BYTE* base, ResourceEntry& entry)
{
    std::size_t start = reader.offset();
    DWORD dataSize = reader.dword();
    DWORD headerSize = reader.dword();
    if (!reader.ok() || headerSize < kMinimumEntryHeader || headerSize > reader.size() - start
        || dataSize > reader.size() - start - headerSize)
        return false;

    ByteReader header(base + start, headerSize);
    header.skip(8);
    entry.type = readHeaderName(header);
    entry.name = readHeaderName(header);
    header.align(4);
    entry.dataVersion = header.dword();
    entry.memoryFlags = header.word();
    entry.language = header.word();
    entry.version = header.dword();
    entry.characteristics = header.dword();
    if (!header.ok())
        return false;

    entry.data = base + start + headerSize;
    entry.size = dataSize;
    // Entries start on DWORD boundaries; the last one may end without its padding.
    std::size_t end = start + headerSize + dataSize;
    std::size_t next = (end + 3) & ~std::size_t(3);
    reader.seek(std::min(next, reader.size()));
    return true;
}

bool isEmptyEntry(const ResourceEntry& entry)
{
    return entry.size == 0 && entry.type.isOrdinal && entry.type.ordinal == 0;
}

const ResourceEntry* entryOf(HRSRC resource, ResourceModule** moduleOut = nullptr)
{
    Registry& reg = registry();
    const ResourceRef* ref = reg.resources.get(resource);
    if (!ref)
        return nullptr;
    ResourceModule* module = reg.modules.get(ref->module);
    if (!module)
        return nullptr;
    if (moduleOut)
        *moduleOut = module;
    return &module->entries()[std::size_t(ref->index)];
}

// Copies UTF-8 text into a caller's buffer, cutting only at a character
// boundary, and returns the number of bytes copied (without the NUL).
int copyTruncated(const std::string& text, char* buffer, int bufferSize)
{
    std::size_t count = std::min(text.size(), std::size_t(bufferSize - 1));
    if (count < text.size())
        while (count > 0 && (BYTE(text[count]) & 0xC0) == 0x80)
            --count;
    std::memcpy(buffer, text.data(), count);
    buffer[count] = '\0';
    return int(count);
}

}  // namespace

bool parseResFile(const void* data, std::size_t size, std::vector<ResourceEntry>& entries)
{
    entries.clear();
    ByteReader reader(data, size);
    const BYTE* base = static_cast<const BYTE*>(data);
    std::vector<ResourceEntry> parsed;

    // A .res file opens with an empty entry that identifies the format.
    ResourceEntry first;
    if (!readEntry(reader, base, first) || !isEmptyEntry(first))
        return false;
    while (!reader.atEnd()) {
        ResourceEntry entry;
        if (!readEntry(reader, base, entry))
            return false;
        if (!isEmptyEntry(entry))
            parsed.push_back(entry);
    }
    entries = std::move(parsed);
    return true;
}

ResourceModule::ResourceModule(std::string name, ModuleKind kind, std::vector<ResourceEntry> entries)
    : m_name(std::move(name)), m_kind(kind), m_entries(std::move(entries))
{
}

int ResourceModule::find(LPCSTR name, LPCSTR type) const
{
    if (!name || !type)
        return -1;
    int found = -1;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const ResourceEntry& entry = m_entries[i];
        if (!entry.type.matches(type) || !entry.name.matches(name))
            continue;
        if (entry.language == kUsEnglish)
            return int(i);
        if (found < 0)
            found = int(i);
    }
    return found;
}

const std::string* ResourceModule::string(UINT id)
{
    if (id > 0xFFFF)
        return nullptr;
    WORD block = WORD(id / kStringsPerBlock + 1);
    if (!m_decodedBlocks.count(block))
        decodeStringBlock(block);
    auto it = m_strings.find(id);
    return it == m_strings.end() ? nullptr : &it->second;
}

// A string block holds sixteen counted UTF-16 strings, ids (block-1)*16 on.
// A block cut short keeps the strings that fit.
void ResourceModule::decodeStringBlock(WORD block)
{
    m_decodedBlocks.insert(block);
    int index = find(MAKEINTRESOURCE(block), RT_STRING);
    if (index < 0)
        return;
    const ResourceEntry& entry = m_entries[std::size_t(index)];
    ByteReader reader(entry.data, entry.size);
    UINT firstId = UINT(block - 1) * kStringsPerBlock;
    for (UINT i = 0; i < kStringsPerBlock; ++i) {
        WORD length = reader.word();
        std::string text = reader.utf16(length);
        if (!reader.ok())
            return;
        if (!text.empty())
            m_strings[firstId + i] = std::move(text);
    }
}

HINSTANCE registerModule(const char* name, const unsigned char* data, std::size_t size, ModuleKind kind)
{
    if (!name)
        return nullptr;
    if (HINSTANCE existing = findModule(name))
        return existing;
    std::vector<ResourceEntry> entries;
    if (!parseResFile(data, size, entries))
        return nullptr;

    Registry& reg = registry();
    std::size_t count = entries.size();
    HINSTANCE module = reg.modules.add(std::make_unique<ResourceModule>(name, kind, std::move(entries)));
    std::vector<HRSRC>& handles = reg.entryHandles[module];
    for (std::size_t i = 0; i < count; ++i)
        handles.push_back(reg.resources.add(std::make_unique<ResourceRef>(ResourceRef{module, int(i)})));
    reg.order.push_back(module);
    return module;
}

bool unregisterModule(HINSTANCE module)
{
    Registry& reg = registry();
    if (!reg.modules.contains(module))
        return false;
    for (HRSRC handle : reg.entryHandles[module])
        reg.resources.remove(handle);
    reg.entryHandles.erase(module);
    reg.order.erase(std::remove(reg.order.begin(), reg.order.end(), module), reg.order.end());
    reg.modules.remove(module);
    return true;
}

ResourceModule* moduleObject(HINSTANCE module) { return registry().modules.get(module); }

HINSTANCE findModule(const char* name)
{
    if (!name)
        return nullptr;
    Registry& reg = registry();
    for (HINSTANCE module : reg.order)
        if (equalsNoCase(reg.modules.get(module)->name(), name))
            return module;
    return nullptr;
}

std::vector<HINSTANCE> moduleSearchOrder()
{
    Registry& reg = registry();
    std::vector<HINSTANCE> order;
    for (ModuleKind kind : {ModuleKind::Program, ModuleKind::Library})
        for (HINSTANCE module : reg.order)
            if (reg.modules.get(module)->kind() == kind)
                order.push_back(module);
    return order;
}

const void* findResourceData(HINSTANCE module, LPCSTR name, LPCSTR type, DWORD* size, HINSTANCE* foundIn)
{
    HRSRC resource = FindResource(module, name, type);
    const ResourceEntry* entry = entryOf(resource);
    if (!entry)
        return nullptr;
    if (size)
        *size = entry->size;
    if (foundIn)
        *foundIn = registry().resources.get(resource)->module;
    return entry->data;
}

std::string loadString(HINSTANCE module, UINT id, bool* found)
{
    std::vector<HINSTANCE> modules = module ? std::vector<HINSTANCE>{module} : moduleSearchOrder();
    for (HINSTANCE candidate : modules) {
        ResourceModule* object = moduleObject(candidate);
        if (!object)
            continue;
        if (const std::string* text = object->string(id)) {
            if (found)
                *found = true;
            return *text;
        }
    }
    if (found)
        *found = false;
    return {};
}

}  // namespace win

using win::registry;

HINSTANCE GetModuleHandle(LPCSTR name)
{
    if (name)
        return win::findModule(name);
    for (HINSTANCE module : win::moduleSearchOrder())
        if (win::moduleObject(module)->kind() == win::ModuleKind::Program)
            return module;
    return nullptr;
}

HRSRC FindResource(HINSTANCE instance, LPCSTR name, LPCSTR type)
{
    if (instance && !win::moduleObject(instance)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    std::vector<HINSTANCE> modules = instance ? std::vector<HINSTANCE>{instance} : win::moduleSearchOrder();
    for (HINSTANCE module : modules) {
        int index = win::moduleObject(module)->find(name, type);
        if (index >= 0)
            return registry().entryHandles[module][std::size_t(index)];
    }
    SetLastError(ERROR_RESOURCE_NOT_FOUND);
    return nullptr;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC resource)
{
    if (!win::entryOf(resource)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    return reinterpret_cast<HGLOBAL>(resource);
}

LPVOID LockResource(HGLOBAL data)
{
    const win::ResourceEntry* entry = win::entryOf(reinterpret_cast<HRSRC>(data));
    return entry ? const_cast<BYTE*>(entry->data) : nullptr;
}

DWORD SizeofResource(HINSTANCE, HRSRC resource)
{
    const win::ResourceEntry* entry = win::entryOf(resource);
    return entry ? entry->size : 0;
}

int LoadString(HINSTANCE instance, UINT id, LPSTR buffer, int bufferSize)
{
    if (!buffer || bufferSize <= 0)
        return 0;
    bool found = false;
    std::string text = win::loadString(instance, id, &found);
    if (!found) {
        buffer[0] = '\0';
        SetLastError(ERROR_RESOURCE_NOT_FOUND);
        return 0;
    }
    return win::copyTruncated(text, buffer, bufferSize);
}

DWORD GetModuleFileName(HINSTANCE instance, LPSTR buffer, DWORD size)
{
    if (!buffer || size == 0 || (instance && !win::moduleObject(instance))) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    // Every module is part of the running executable.
    char path[4096];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length < 0)
        return 0;
    path[length] = '\0';
    int copied = win::copyTruncated(path, buffer, int(std::min<DWORD>(size, 0x7FFFFFFF)));
    return DWORD(copied) == DWORD(length) ? DWORD(copied) : size;
}

/*
 * Runs the window system's resource readers over one input and drops what they return. Input that
 * parses as a .res blob is split into entries, each read by its type, and the whole blob is then
 * registered as a module for its string tables. Input that does not parse goes whole to every
 * reader.
 */
#include "ReadResources.h"

#include "win/Accelerator.h"
#include "win/Bitmap.h"
#include "win/Icon.h"
#include "win/ResourceFormats.h"
#include "win/ResourceModule.h"
#include "win/Win32.h"

#include <QImage>

#include <vector>

namespace fuzzing {
namespace {

using Bytes = std::vector<unsigned char>;

void readImage(const Bytes& bytes, bool icon)
{
    QImage image;
    int bitsPerPixel = 0;
    if (icon)
        win::decodeIconImage(bytes.data(), bytes.size(), image);
    else
        win::decodeDib(bytes.data(), bytes.size(), image, &bitsPerPixel);
}

// The reader of one kind; false for a kind that has none.
bool readAs(UINT_PTR type, const Bytes& bytes)
{
    const unsigned char* data = bytes.data();
    const std::size_t size = bytes.size();
    switch (type) {
    case RT_DIALOG_ID: win::parseDialogTemplate(data, size); return true;
    case RT_MENU_ID: win::parseMenuTemplate(data, size); return true;
    case RT_ACCELERATOR_ID: win::parseAcceleratorResource(data, size); return true;
    case RT_BITMAP_ID: readImage(bytes, false); return true;
    case RT_ICON_ID:
    case RT_CURSOR_ID: readImage(bytes, true); return true;
    case RT_GROUP_ICON_ID:
    case RT_GROUP_CURSOR_ID: win::parseGroupIcon(data, size); return true;
    case RT_VERSION_ID: {
        const win::VersionInfo info = win::parseVersionInfo(data, size);
        info.value("FileVersion");
        return true;
    }
    case RT_TOOLBAR_ID: win::parseToolbar(data, size); return true;
    default: return false;
    }
}

void readWithEveryReader(const Bytes& bytes)
{
    // The cursor types are left out because readAs sends them to the same readers as the icon
    // types.
    for (UINT_PTR type : {RT_DIALOG_ID, RT_MENU_ID, RT_ACCELERATOR_ID, RT_BITMAP_ID, RT_ICON_ID, RT_GROUP_ICON_ID,
                          RT_VERSION_ID, RT_TOOLBAR_ID})
        readAs(type, bytes);
    QImage image;
    win::decodeBmpFile(bytes.data(), bytes.size(), image);
}

// String tables go through the module's decoder, block by block, and the
// classic call with a buffer that may be too small.
void readStrings(const unsigned char* data, std::size_t size, const std::vector<win::ResourceEntry>& entries)
{
    HINSTANCE module = win::registerModule("fuzzed resources", data, size, win::ModuleKind::Library);
    if (!module)
        return;
    for (const win::ResourceEntry& entry : entries) {
        if (!entry.type.isOrdinal || entry.type.ordinal != RT_STRING_ID || !entry.name.isOrdinal)
            continue;
        // Block n holds ids (n - 1) * 16 onwards, so block 2 gives 16 to 31. For block 0 the
        // unsigned arithmetic wraps: first + 16 becomes 0 and the loop never runs.
        const UINT first = (UINT(entry.name.ordinal) - 1) * 16;
        for (UINT id = first; id < first + 16; ++id) {
            win::loadString(module, id);
            // Room for seven characters and the terminator, so longer strings have to be cut.
            char small[8];
            LoadString(module, id, small, int(sizeof small));
        }
    }
    // Undone for each input, so that registrations do not pile up over repeated calls.
    win::unregisterModule(module);
}

}  // namespace

void readResources(const unsigned char* data, std::size_t size)
{
    std::vector<win::ResourceEntry> entries;
    if (!win::parseResFile(data, size, entries)) {
        readWithEveryReader(Bytes(data, data + size));
        return;
    }
    for (const win::ResourceEntry& entry : entries) {
        const Bytes bytes(entry.data, entry.data + entry.size);
        // A type given by name has no ordinal to switch on. String tables also land here, as
        // readAs has no case for them.
        if (!entry.type.isOrdinal || !readAs(entry.type.ordinal, bytes))
            readWithEveryReader(bytes);
    }
    readStrings(data, size, entries);
}

}  // namespace fuzzing

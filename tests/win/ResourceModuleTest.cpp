// The resource registry and the classic resource API: the fixture script
// compiled into this test program (fixtures/test.rc), plus small .res blobs
// built here to show search order and malformed input.
#include "win/ResourceModule.h"
#include "win/Win32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Builds .res blobs: the leading empty entry, then each entry's header and
// DWORD-padded data.
class ResBuilder {
public:
    // With ordinals 0 and no data this comes to exactly 32 bytes: 8 for the two sizes, 8 for type
    // and name, 16 for the fixed fields. parseResFile requires it but doesn't list it among the
    // entries.
    ResBuilder() { add(0, 0, {}); }

    // Returns the builder, so calls can be chained on a temporary.
    ResBuilder& add(WORD type, WORD name, std::vector<BYTE> data)
    {
        return addEntry(ordinal(type), ordinal(name), std::move(data));
    }
    ResBuilder& addNamed(const std::u16string& type, const std::u16string& name, std::vector<BYTE> data)
    {
        return addEntry(text(type), text(name), std::move(data));
    }

    // Returns a copy, so the blob outlives the temporary builder it is usually taken from.
    std::vector<BYTE> bytes() const { return m_bytes; }

    // A string block: 16 counted UTF-16 strings, missing ones empty.
    static std::vector<BYTE> stringBlock(const std::vector<std::pair<int, std::u16string>>& strings)
    {
        // All 16 slots are written because a string is found by counting through the block. An
        // index must lie in 0 to 15.
        std::vector<std::u16string> blockStrings(16);
        for (const auto& [index, value] : strings)
            blockStrings[std::size_t(index)] = value;
        std::vector<BYTE> out;
        for (const std::u16string& value : blockStrings) {
            // The count is in UTF-16 units, so a character outside the basic plane counts as two.
            // No NUL follows the text.
            putWord(out, WORD(value.size()));
            for (char16_t unit : value)
                putWord(out, WORD(unit));
        }
        return out;
    }

private:
    // Writes the low byte first, whatever the byte order of the host.
    static void putWord(std::vector<BYTE>& out, WORD value)
    {
        out.push_back(BYTE(value & 0xFF));
        out.push_back(BYTE(value >> 8));
    }
    static void putDword(std::vector<BYTE>& out, DWORD value)
    {
        putWord(out, WORD(value & 0xFFFF));
        putWord(out, WORD(value >> 16));
    }
    // The leading 0xFFFF marks a number instead of a name, so type 6 becomes FF FF 06 00.
    static std::vector<BYTE> ordinal(WORD value)
    {
        std::vector<BYTE> out;
        putWord(out, 0xFFFF);
        putWord(out, value);
        return out;
    }
    // A name has no count and ends at the zero word, so "T" becomes 54 00 00 00.
    static std::vector<BYTE> text(const std::u16string& value)
    {
        std::vector<BYTE> out;
        for (char16_t unit : value)
            putWord(out, WORD(unit));
        putWord(out, 0);
        return out;
    }

    // The header is built apart from m_bytes because its total size must be written in front of
    // it. The order of the fields is the .res format itself.
    ResBuilder& addEntry(const std::vector<BYTE>& type, const std::vector<BYTE>& name, std::vector<BYTE> data)
    {
        std::vector<BYTE> header;
        header.insert(header.end(), type.begin(), type.end());
        header.insert(header.end(), name.begin(), name.end());
        // The fixed fields must begin on a DWORD boundary, and the 8 stands for the two size
        // fields that come first. A 6-byte name after a 4-byte type gives 18, so two zero bytes
        // are added.
        while ((header.size() + 8) % 4)
            header.push_back(0);
        putDword(header, 0);       // data version
        putWord(header, 0x1030);   // memory flags
        putWord(header, 0x0409);   // language
        putDword(header, 0);       // version
        putDword(header, 0);       // characteristics
        // The unpadded size, so a reader has to round up itself to find the next entry.
        putDword(m_bytes, DWORD(data.size()));
        // The header size counts the two size fields as well: with ordinals for type and name that
        // is 24 + 8 = 32.
        putDword(m_bytes, DWORD(header.size() + 8));
        m_bytes.insert(m_bytes.end(), header.begin(), header.end());
        m_bytes.insert(m_bytes.end(), data.begin(), data.end());
        // Padding the whole buffer is enough to align the next entry, because each entry starts on
        // a DWORD boundary.
        while (m_bytes.size() % 4)
            m_bytes.push_back(0);
        return *this;
    }

    std::vector<BYTE> m_bytes;
};

// A library module registered for one test and removed after it.
class ScopedModule {
public:
    // The blob is moved into m_bytes first and registered from there. This depends on m_bytes
    // being declared before m_module, since members are initialised in declaration order.
    ScopedModule(const char* name, std::vector<BYTE> bytes, win::ModuleKind kind)
        : m_bytes(std::move(bytes)), m_module(win::registerModule(name, m_bytes.data(), m_bytes.size(), kind))
    {
    }
    // Members are destroyed after this body, so the blob still exists while the module is being
    // unregistered.
    ~ScopedModule() { win::unregisterModule(m_module); }
    HINSTANCE get() const { return m_module; }

private:
    std::vector<BYTE> m_bytes;
    HINSTANCE m_module;
};

// Calls LoadString with a buffer filled with 'x', so the terminating NUL has to come from the
// call. It also checks that the returned length leaves out that NUL.
std::string classicLoadString(HINSTANCE module, UINT id, int bufferSize = 256)
{
    std::vector<char> buffer(std::size_t(bufferSize) + 1, 'x');
    int length = LoadString(module, id, buffer.data(), bufferSize);
    EXPECT_EQ(std::strlen(buffer.data()), std::size_t(length));
    return std::string(buffer.data(), std::size_t(length));
}

TEST(ResourceModule, ProgramModuleIsTheFixture)
{
    HINSTANCE program = GetModuleHandle(nullptr);
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(win::moduleObject(program)->name(), "win_tests");
    // Module names compare without case.
    EXPECT_EQ(GetModuleHandle("WIN_TESTS"), program);
    EXPECT_EQ(GetModuleHandle("no such module"), nullptr);
}

TEST(ResourceModule, StringsDecodeFromUtf16)
{
    struct Case {
        UINT id;
        const char* text;
    };
    // String id n sits in block n / 16 + 1 at slot n % 16, so 15 is the last slot of block 1 and
    // 16 the first of block 2. The clef in 17 needs a surrogate pair in UTF-16 and four bytes in
    // UTF-8.
    const Case cases[] = {
        {1, "one"},
        {15, "last of block 1"},
        {16, "first of block 2"},
        {17, "Grüße, 𝄞 clef"},
        {18, "tab\there\nnew line"},
        {42, "He said \"hi\" \\ and left"},  // DEFINES and STRINGS from CMake
    };
    for (const Case& c : cases) {
        bool found = false;
        EXPECT_EQ(win::loadString(nullptr, c.id, &found), c.text) << c.id;
        EXPECT_TRUE(found) << c.id;
        EXPECT_EQ(classicLoadString(GetModuleHandle(nullptr), c.id), c.text) << c.id;
    }
}

TEST(ResourceModule, MissingStringsAreReportedAsMissing)
{
    // Blocks 1 and 2 exist, since strings 1, 15 and 16 do, so 0, 2, 14 and 19 are empty slots in
    // them. An empty slot counts as a missing string.
    for (UINT id : {0u, 2u, 14u, 19u, 60000u}) {
        // Starts as true so that the call has to clear it.
        bool found = true;
        EXPECT_EQ(win::loadString(GetModuleHandle(nullptr), id, &found), "") << id;
        EXPECT_FALSE(found) << id;
        // Prefilled, so the check below shows that a failed load still writes an empty string.
        char buffer[8] = "junk";
        EXPECT_EQ(LoadString(nullptr, id, buffer, sizeof buffer), 0) << id;
        EXPECT_EQ(buffer[0], '\0');
    }
}

TEST(ResourceModule, LoadStringTruncatesAtCharacterBoundaries)
{
    HINSTANCE program = GetModuleHandle(nullptr);
    // The size is in bytes and includes the NUL, so 3 leaves room for two letters of "one".
    EXPECT_EQ(classicLoadString(program, 1, 3), "on");
    EXPECT_EQ(classicLoadString(program, 1, 1), "");
    // "Grüße": 'ü' takes two bytes, so a 4-byte buffer holds "Gr" and the NUL.
    EXPECT_EQ(classicLoadString(program, 17, 4), "Gr");
    // One byte more than above: G, r, two bytes for 'ü' and the NUL make 5.
    EXPECT_EQ(classicLoadString(program, 17, 5), "Grü");
    char buffer[4] = "abc";
    // With size 0 there is no room even for a NUL, so nothing may be written and the buffer keeps
    // "abc".
    EXPECT_EQ(LoadString(program, 1, buffer, 0), 0);
    EXPECT_EQ(LoadString(program, 1, nullptr, 10), 0);
    EXPECT_STREQ(buffer, "abc");
}

TEST(ResourceModule, FindResourceByOrdinalAndByName)
{
    HINSTANCE program = GetModuleHandle(nullptr);
    struct Case {
        LPCSTR name;
        LPCSTR type;
        // Just the leading bytes of the resource, which may be longer.
        std::vector<BYTE> start;
    };
    const Case cases[] = {
        {"NAMED_DATA", RT_RCDATA, {'a', 'b', 'c'}},
        {"named_data", RT_RCDATA, {'a', 'b', 'c'}},       // names compare without case
        {MAKEINTRESOURCE(7), "custom_type", {1, 0, 2, 0, 3, 0}},
        {"#7", "CUSTOM_TYPE", {1, 0, 2, 0, 3, 0}},        // "#n" is the ordinal n
    };
    for (const Case& c : cases) {
        // A null module must find the same resource as the program's own handle.
        for (HINSTANCE module : {program, HINSTANCE(nullptr)}) {
            HRSRC resource = FindResource(module, c.name, c.type);
            ASSERT_NE(resource, nullptr);
            HGLOBAL loaded = LoadResource(module, resource);
            const BYTE* data = static_cast<const BYTE*>(LockResource(loaded));
            ASSERT_NE(data, nullptr);
            // Checked before the comparison, which reads start.size() bytes from data.
            ASSERT_GE(SizeofResource(module, resource), c.start.size());
            EXPECT_EQ(std::vector<BYTE>(data, data + c.start.size()), c.start);
        }
    }
}

TEST(ResourceModule, FindResourceFailures)
{
    HINSTANCE program = GetModuleHandle(nullptr);
    EXPECT_EQ(FindResource(program, "NAMED", RT_RCDATA), nullptr);        // prefix of a name
    EXPECT_EQ(FindResource(program, "NAMED_DATA", RT_BITMAP), nullptr);   // wrong type
    EXPECT_EQ(FindResource(program, MAKEINTRESOURCE(8), "CUSTOM_TYPE"), nullptr);
    EXPECT_EQ(FindResource(program, "#x", "CUSTOM_TYPE"), nullptr);
    // Reads the error left by the "#x" lookup directly above, so no other call may come between
    // them.
    EXPECT_EQ(GetLastError(), ERROR_RESOURCE_NOT_FOUND);
    EXPECT_EQ(LockResource(nullptr), nullptr);
    EXPECT_EQ(SizeofResource(program, nullptr), 0u);
}

TEST(ResourceModule, NullInstanceSearchesProgramThenLibraries)
{
    // Type 6 is the string table. 4000 / 16 + 1 is block 251, where slot 0 is string 4000 and slot
    // 1 is 4001, so the library overlaps a block the program also has.
    std::vector<BYTE> library = ResBuilder()
        .add(6, 4000 / 16 + 1, ResBuilder::stringBlock({{0, u"library's"}, {1, u"library only"}}))
        .bytes();
    ScopedModule module("fixture-library", library, win::ModuleKind::Library);
    ASSERT_NE(module.get(), nullptr);

    EXPECT_EQ(win::loadString(nullptr, 4000), "program's own");
    // The program has block 251 but nothing in slot 1, so a null-module search must go on to the
    // libraries for each string and not stop at the first matching block.
    EXPECT_EQ(win::loadString(nullptr, 4001), "library only");
    EXPECT_EQ(win::loadString(module.get(), 4000), "library's");
    // An explicit module confines the search to that module.
    EXPECT_EQ(win::loadString(GetModuleHandle(nullptr), 4001), "");
    EXPECT_EQ(GetModuleHandle(nullptr), win::findModule("win_tests"));

    HINSTANCE foundIn = nullptr;
    // A raw lookup does stop at the first block it meets, the program's. The size pointer may be
    // null.
    EXPECT_NE(win::findResourceData(nullptr, MAKEINTRESOURCE(4000 / 16 + 1), RT_STRING, nullptr, &foundIn),
              nullptr);
    EXPECT_EQ(foundIn, GetModuleHandle(nullptr));
}

TEST(ResourceModule, LaterProgramModulesDoNotTakeOverGetModuleHandle)
{
    // A blob with only the leading empty entry is a valid module without resources.
    ScopedModule second("second-program", ResBuilder().bytes(), win::ModuleKind::Program);
    ASSERT_NE(second.get(), nullptr);
    EXPECT_EQ(GetModuleHandle(nullptr), win::findModule("win_tests"));
    EXPECT_EQ(win::moduleSearchOrder().front(), GetModuleHandle(nullptr));
}

TEST(ResourceModule, RegisteringANameTwiceKeepsTheFirstModule)
{
    std::vector<BYTE> first = ResBuilder().add(10, 1, {'1'}).bytes();
    std::vector<BYTE> second = ResBuilder().add(10, 1, {'2'}).bytes();
    ScopedModule module("twice", first, win::ModuleKind::Library);
    // The name matches without case, so the existing handle is returned and the second blob is not
    // used. There is nothing extra to unregister.
    EXPECT_EQ(win::registerModule("TWICE", second.data(), second.size()), module.get());
    DWORD size = 0;
    const BYTE* data = static_cast<const BYTE*>(win::findResourceData(module.get(), MAKEINTRESOURCE(1), RT_RCDATA, &size));
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(size, 1u);
    EXPECT_EQ(data[0], '1');
}

TEST(ResourceModule, UnregisteredModuleHandlesGoStale)
{
    std::vector<BYTE> bytes = ResBuilder().addNamed(u"KIND", u"ITEM", {9, 8, 7}).bytes();
    HINSTANCE module = win::registerModule("transient", bytes.data(), bytes.size(), win::ModuleKind::Library);
    ASSERT_NE(module, nullptr);
    HRSRC resource = FindResource(module, "item", "kind");
    ASSERT_NE(resource, nullptr);
    EXPECT_EQ(SizeofResource(module, resource), 3u);

    EXPECT_TRUE(win::unregisterModule(module));
    // A second removal reports false, as the handle no longer names a module.
    EXPECT_FALSE(win::unregisterModule(module));
    EXPECT_EQ(win::moduleObject(module), nullptr);
    // A resource handle obtained earlier goes stale with its module: it yields size 0 and no data.
    EXPECT_EQ(SizeofResource(module, resource), 0u);
    EXPECT_EQ(LockResource(LoadResource(module, resource)), nullptr);
    EXPECT_EQ(FindResource(module, "item", "kind"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    // The null-module search no longer reaches the removed library either.
    EXPECT_EQ(FindResource(nullptr, "item", "kind"), nullptr);
}

TEST(ResourceModule, MalformedBlobsRegisterNothing)
{
    // The leading entry takes 32 bytes. The string entry has its data at 64 to 97, and the named
    // entry starts at 100 with its data at 132 to 136. With padding the blob is 140 bytes long.
    std::vector<BYTE> good = ResBuilder()
        .add(6, 1, ResBuilder::stringBlock({{1, u"x"}}))
        .addNamed(u"T", u"N", {1, 2, 3, 4, 5})
        .bytes();
    std::vector<win::ResourceEntry> entries;
    ASSERT_TRUE(win::parseResFile(good.data(), good.size(), entries));
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].type.text, "T");
    EXPECT_EQ(entries[1].language, 0x0409);

    // Every cut inside an entry is detected; cuts on entry boundaries are
    // simply shorter files.
    // The padding after an entry's data may be missing.
    std::vector<std::size_t> boundaries = {32};
    for (const win::ResourceEntry& entry : std::vector<win::ResourceEntry>(entries)) {
        // An entry's data points into the blob it was parsed from, so the subtraction gives its
        // offset.
        std::size_t end = std::size_t(entry.data - good.data()) + entry.size;
        // For the string entry end is 98 and rounds up to 100, so cuts at 98, 99 and 100 are
        // accepted. For the named entry the range is 137 to 140.
        for (std::size_t cut = end; cut <= ((end + 3) & ~std::size_t(3)); ++cut)
            boundaries.push_back(cut);
    }
    for (std::size_t length = 0; length < good.size(); ++length) {
        bool boundary = std::find(boundaries.begin(), boundaries.end(), length) != boundaries.end();
        EXPECT_EQ(win::parseResFile(good.data(), length, entries), boundary) << length;
    }

    struct Corruption {
        const char* what;
        std::size_t offset;
        BYTE value;
    };
    // Offsets 32 and 36 are the data size and header size of the string entry. 0xF0 claims 240
    // data bytes in a 140-byte blob, and 0x40 at offset 37 turns header size 0x20 into 0x4020.
    const Corruption corruptions[] = {
        {"first entry not empty", 0, 1},
        {"header smaller than its fields", 36, 8},
        {"data size past the end", 32, 0xF0},
        {"header size past the end", 37, 0x40},
    };
    for (const Corruption& c : corruptions) {
        std::vector<BYTE> bad = good;
        bad[c.offset] = c.value;
        EXPECT_FALSE(win::parseResFile(bad.data(), bad.size(), entries)) << c.what;
        // The last cut above parsed successfully and filled entries, so a failed parse has to
        // clear the list and not just leave it alone.
        EXPECT_TRUE(entries.empty()) << c.what;
        EXPECT_EQ(win::registerModule(c.what, bad.data(), bad.size()), nullptr) << c.what;
    }
    EXPECT_FALSE(win::parseResFile(nullptr, 100, entries));
}

TEST(ResourceModule, TruncatedStringBlockKeepsTheStringsThatFit)
{
    std::vector<BYTE> block = ResBuilder::stringBlock({{0, u"whole"}, {1, u"cut short"}});
    block.resize(2 + 10 + 2 + 4);  // "whole", then the second string's count and two units
    // The entry is written with the shortened size, so the .res structure is sound and the module
    // registers. Only the string data inside is cut.
    std::vector<BYTE> bytes = ResBuilder().add(6, 1, block).bytes();
    ScopedModule module("short-strings", bytes, win::ModuleKind::Library);
    ASSERT_NE(module.get(), nullptr);
    EXPECT_EQ(win::loadString(module.get(), 0), "whole");
    bool found = true;
    // The second string claims 9 units but only 2 are there. It is reported as missing, not
    // returned as "cu".
    EXPECT_EQ(win::loadString(module.get(), 1, &found), "");
    EXPECT_FALSE(found);
}

TEST(ResourceModule, ModuleFileNameIsTheExecutable)
{
    char expected[PATH_MAX] = {};
    // readlink adds no NUL, so the zeroed array and the size less one keep the path terminated.
    ASSERT_GT(readlink("/proc/self/exe", expected, sizeof expected - 1), 0);
    char buffer[PATH_MAX];
    DWORD length = GetModuleFileName(nullptr, buffer, sizeof buffer);
    EXPECT_EQ(std::string(buffer, length), expected);
    EXPECT_EQ(GetModuleFileName(GetModuleHandle(nullptr), buffer, sizeof buffer), length);

    char small[5];
    // A return value equal to the buffer size signals truncation. The buffer then holds four
    // characters and the NUL.
    EXPECT_EQ(GetModuleFileName(nullptr, small, sizeof small), DWORD(sizeof small));
    EXPECT_EQ(std::string(small), std::string(expected).substr(0, 4));
}

}  // namespace

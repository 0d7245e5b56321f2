// Embedded resource modules: each is a compiled .res blob registered under a
// module name (the build step add_rc_resources does it at start-up). The
// classic resource API (FindResource, LoadResource, LoadString, ...) in
// Win32.h reads them; this header adds the C++ accessors under it.
//
// Search order: GetModuleHandle(nullptr) is the first program module that
// was registered. A null HINSTANCE passed to FindResource or LoadString
// searches every module, program modules first (in registration order),
// then library modules such as the framework's, so framework code finds the
// program's strings before its own defaults.
#pragma once

#include "win/ResourceName.h"
#include "win/WinTypes.h"

#include <cstddef>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace win {

enum class ModuleKind {
    Program,  // the program's own resources
    Library,  // resources of a library (searched after every program module)
};

// One resource of a .res blob. data points into the blob, which outlives it.
struct ResourceEntry {
    ResourceName type;
    ResourceName name;
    WORD language = 0;
    WORD memoryFlags = 0;
    DWORD dataVersion = 0;
    DWORD version = 0;
    DWORD characteristics = 0;
    const BYTE* data = nullptr;
    DWORD size = 0;
};

// Splits a .res blob into its entries. A blob that is truncated or whose
// headers do not add up yields false and no entries.
bool parseResFile(const void* data, std::size_t size, std::vector<ResourceEntry>& entries);

// A registered module: its entries, in file order, and the decoded strings.
class ResourceModule {
public:
    ResourceModule(std::string name, ModuleKind kind, std::vector<ResourceEntry> entries);

    const std::string& name() const { return m_name; }
    ModuleKind kind() const { return m_kind; }
    const std::vector<ResourceEntry>& entries() const { return m_entries; }

    // Index of the entry of that type and name, or -1. Among languages the
    // US English one wins, else the first in the file.
    int find(LPCSTR name, LPCSTR type) const;

    // The string with that id from the string table, decoded to UTF-8 on
    // first use of its block; null when absent or empty.
    const std::string* string(UINT id);

private:
    void decodeStringBlock(WORD block);

    std::string m_name;
    ModuleKind m_kind;
    std::vector<ResourceEntry> m_entries;
    std::set<WORD> m_decodedBlocks;        // string blocks already in m_strings
    std::map<UINT, std::string> m_strings; // non-empty strings by id
};

// Registers a .res blob (not copied; it must outlive the registration).
// Registering a name again returns the existing module. A malformed blob
// registers nothing and yields null.
HINSTANCE registerModule(const char* name, const unsigned char* data, std::size_t size,
                         ModuleKind kind = ModuleKind::Program);
// Removes a module; its HINSTANCE and HRSRC handles become stale.
bool unregisterModule(HINSTANCE module);

ResourceModule* moduleObject(HINSTANCE module);
// The module registered under name (compared without case), or null.
HINSTANCE findModule(const char* name);
// Modules in the order a null HINSTANCE searches them.
std::vector<HINSTANCE> moduleSearchOrder();

// The bytes of a resource; a null module searches every module. Sets
// *size and *foundIn when given. Null when there is no such resource.
const void* findResourceData(HINSTANCE module, LPCSTR name, LPCSTR type, DWORD* size = nullptr,
                             HINSTANCE* foundIn = nullptr);

// A string of the string table as UTF-8; a null module searches every
// module. *found tells a missing string from an empty result.
std::string loadString(HINSTANCE module, UINT id, bool* found = nullptr);

}  // namespace win

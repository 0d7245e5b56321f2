// Stands the program's resources in for one test without some of them: the
// program's resource module is replaced by a copy that lacks the named
// entries, and a whole copy takes its place again afterwards.
#pragma once

#include "app/Ferngrove.h"

#include "win/ResourceModule.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace ferngrove_testing {

class ProgramResourcesWithout {
public:
    struct Missing {
        LPCSTR type;
        UINT name;
    };

    explicit ProgramResourcesWithout(std::vector<Missing> missing)
    {
        HINSTANCE program = ::GetModuleHandle(nullptr);
        const win::ResourceModule* module = win::moduleObject(program);
        if (!module) {
            ADD_FAILURE() << "the program has no resource module";
            return;
        }
        m_name = module->name();
        m_entries = module->entries();
        m_reduced = blobOf(missing);
        swapIn(program, m_reduced);
    }

    ~ProgramResourcesWithout()
    {
        if (m_name.empty())
            return;
        // The whole copy lives as long as the process, as the original did.
        static std::vector<std::vector<BYTE>> wholeCopies;
        wholeCopies.push_back(blobOf({}));
        swapIn(::GetModuleHandle(nullptr), wholeCopies.back());
    }

    ProgramResourcesWithout(const ProgramResourcesWithout&) = delete;
    ProgramResourcesWithout& operator=(const ProgramResourcesWithout&) = delete;

private:
    void swapIn(HINSTANCE current, const std::vector<BYTE>& blob)
    {
        win::unregisterModule(current);
        HINSTANCE replacement = win::registerModule(m_name.c_str(), blob.data(), blob.size());
        ASSERT_TRUE(replacement);
        // The application keeps its module handle; it names the new module now.
        if (theApp.m_hInstance == current)
            theApp.m_hInstance = replacement;
    }

    static bool isMissing(const win::ResourceEntry& entry, const std::vector<Missing>& missing)
    {
        for (const Missing& m : missing)
            if (entry.type.matches(m.type) && entry.name.matches(MAKEINTRESOURCE(m.name)))
                return true;
        return false;
    }

    std::vector<BYTE> blobOf(const std::vector<Missing>& missing) const
    {
        std::vector<BYTE> out;
        // The .res format opens with an empty entry.
        appendEntry(out, win::ResourceEntry{win::ResourceName::fromOrdinal(0), win::ResourceName::fromOrdinal(0)});
        for (const win::ResourceEntry& entry : m_entries)
            if (!isMissing(entry, missing))
                appendEntry(out, entry);
        return out;
    }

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
    static void putName(std::vector<BYTE>& out, const win::ResourceName& name)
    {
        if (name.isOrdinal) {
            putWord(out, 0xFFFF);
            putWord(out, name.ordinal);
            return;
        }
        for (char c : name.text)  // the program's names are ASCII
            putWord(out, WORD(static_cast<unsigned char>(c)));
        putWord(out, 0);
    }
    static void appendEntry(std::vector<BYTE>& out, const win::ResourceEntry& entry)
    {
        std::vector<BYTE> header;
        putName(header, entry.type);
        putName(header, entry.name);
        while ((header.size() + 8) % 4)
            header.push_back(0);
        putDword(header, entry.dataVersion);
        putWord(header, entry.memoryFlags);
        putWord(header, entry.language);
        putDword(header, entry.version);
        putDword(header, entry.characteristics);
        putDword(out, entry.size);
        putDword(out, DWORD(header.size() + 8));
        out.insert(out.end(), header.begin(), header.end());
        out.insert(out.end(), entry.data, entry.data + entry.size);
        while (out.size() % 4)
            out.push_back(0);
    }

    std::string m_name;
    std::vector<win::ResourceEntry> m_entries;
    std::vector<BYTE> m_reduced;
};

}  // namespace ferngrove_testing

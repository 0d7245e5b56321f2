// File types as the file list shows them (see FileType), remembered so that
// a listing asks the MIME database a handful of times however many names
// it holds, and the program's shared file-icon lists with one picture per
// icon.
//
// A name's type depends only on its suffix (from its first dot on) and its
// mode unless one of the database's few whole-name patterns ("Makefile",
// "README*", "*~") can match it, so the answer is kept per suffix. Hidden
// names and names such a pattern may match are typed one by one.
#pragma once

#include "framework/CString.h"
#include "win/WinTypes.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace win {
class FileType;
}

class FileTypeCache {
public:
    struct Entry {
        int iconIndex = -1;     // in both shared image lists
        CString description;    // the Type column's text
    };

    // The program's cache over its shared image lists. The lists belong to
    // the program and live until it exits.
    static FileTypeCache& instance();

    FileTypeCache(const FileTypeCache&) = delete;
    FileTypeCache& operator=(const FileTypeCache&) = delete;
    ~FileTypeCache();

    // The same answer as FileType::of(name, folder, mode); mode is the
    // entry's st_mode (0 when unknown). The entry lives as long as the cache.
    const Entry& typeOf(std::string_view name, bool folder, unsigned mode);

    HIMAGELIST smallImages() const { return m_small; }
    HIMAGELIST largeImages() const { return m_large; }

    // The names typed from scratch so far: tests see the cache work.
    int databaseLookups() const { return m_lookups; }

private:
    FileTypeCache();

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    // What a suffix says: a type, "the mode decides", or "ask per name".
    struct SuffixAnswer {
        const Entry* entry = nullptr;
        bool byMode = false;
        bool perName = false;
    };

    bool suffixProbe(std::string_view name, std::string& probe) const;
    SuffixAnswer answerForProbe(const std::string& probe);
    const Entry& typeOfName(std::string_view name, unsigned mode);
    const Entry& typeByMode(unsigned mode);
    const Entry& entryFor(const win::FileType& type);
    int iconFor(const win::FileType& type);

    bool mayMatchWholeNamePattern(std::string_view name) const;
    bool suffixPatternMatchesAll(std::string_view tail) const;
    void loadWholeNamePatterns();
    void addWholeNamePattern(std::string pattern);

    HIMAGELIST m_small;
    HIMAGELIST m_large;
    std::unordered_map<std::string, Entry> m_types;   // by type key; nodes keep their place
    std::unordered_map<std::string, int> m_images;    // by icon name
    std::unordered_map<std::string, SuffixAnswer, StringHash, std::equal_to<>> m_bySuffix;  // by stand-in name
    const Entry* m_folder = nullptr;
    const Entry* m_program = nullptr;
    const Entry* m_plain = nullptr;
    // The database's patterns that are not "*.suffix", lower case, by the
    // byte that any name they match must begin (or, for "*x", end) with.
    bool m_patternsLoaded = false;
    std::vector<std::string> m_patternsByFirst[256];
    std::vector<std::string> m_patternsByLast[256];
    std::vector<std::string> m_otherPatterns;
    // The "*.suffix" patterns' suffixes, lower case: plain ones to look up,
    // the few with wildcards to try.
    std::unordered_set<std::string, StringHash, std::equal_to<>> m_plainSuffixes;
    std::vector<std::string> m_wildSuffixes;
    int m_lookups = 0;
};

// File types by name, and the program's shared file-icon lists that hold
// one picture per type.
//
// The type is the MIME database's answer for the name alone (its globs),
// never for a file's contents. A name's answer depends only on its suffix
// (from its first dot on) unless one of the database's few whole-name
// patterns ("Makefile", "README*", "*~") can match it, so the database is
// asked once per suffix and a listing of a million names asks it a
// handful of times. Dotfiles and names such a pattern may match are asked
// about one by one, as before.
#pragma once

#include "framework/CString.h"
#include "win/WinTypes.h"

#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QMimeDatabase;
class QMimeType;

class FileTypeCache {
public:
    struct FileType {
        int iconIndex = -1;     // in both shared image lists
        CString description;    // "Folder", or the MIME type's comment
    };

    // The program's cache over its shared image lists. The lists belong to
    // the program and live until it exits.
    static FileTypeCache& instance();

    FileTypeCache(const FileTypeCache&) = delete;
    FileTypeCache& operator=(const FileTypeCache&) = delete;
    ~FileTypeCache();

    // The type of a folder, or of a file by its name.
    const FileType& typeOf(std::string_view name, bool folder);

    HIMAGELIST smallImages() const { return m_small; }
    HIMAGELIST largeImages() const { return m_large; }

    // The MIME database's questions asked so far: tests see the cache work.
    int databaseLookups() const { return m_lookups; }

private:
    FileTypeCache();

    struct StringHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };
    using TypeMap = std::unordered_map<std::string, const FileType*, StringHash, std::equal_to<>>;

    const FileType& typeOfSuffix(std::string_view name, std::string_view suffix);
    const FileType& typeFromDatabase(std::string_view name);
    const FileType& knownType(const QMimeType& type);
    const FileType& makeType(int iconIndex, CString description);
    int addIcon(const QMimeType* type);

    bool mayMatchWholeNamePattern(std::string_view name) const;
    void loadWholeNamePatterns();
    void addWholeNamePattern(std::string pattern);

    QMimeDatabase& database();

    HIMAGELIST m_small;
    HIMAGELIST m_large;
    std::unique_ptr<QMimeDatabase> m_database;
    std::deque<FileType> m_types;   // stable addresses for the maps below
    TypeMap m_bySuffix;             // ".tar.gz" -> type, case kept; null: ask per name
    TypeMap m_byMimeName;           // "text/plain" -> type
    const FileType* m_folder = nullptr;
    // The database's patterns that are not "*.suffix", lower case, by the
    // byte that any name they match must begin (or, for "*x", end) with.
    bool m_patternsLoaded = false;
    std::vector<std::string> m_patternsByFirst[256];
    std::vector<std::string> m_patternsByLast[256];
    std::vector<std::string> m_otherPatterns;
    int m_lookups = 0;
};

// A file's type as a file browser names it, from its name and its mode
// alone (no file data is read): a type the MIME database knows by name, an
// unknown extension, a program (executable, no extension), a plain file or
// a folder. Each type has one key, so descriptions and icons can be cached
// per type rather than per file.
#pragma once

#include <string>
#include <vector>

namespace win {

class FileType {
public:
    // mode: the POSIX st_mode bits (0 when unknown).
    static FileType of(const std::string& name, bool isFolder, unsigned mode);

    // The same for every file of the type.
    const std::string& key() const { return m_key; }
    // The text of the Type column: "File Folder", the database's comment
    // in title case ("Plain Text Document"), "XYZ File", "Program" or "File".
    std::string description() const;
    // The icon theme's names for the type's icon, the best first.
    std::vector<std::string> iconNames() const;
    bool isFolder() const { return m_kind == Kind::Folder; }

    // The comment's words capitalised, short joining words aside.
    static std::string titleCase(const std::string& text);

private:
    enum class Kind { Folder, Known, Extension, Program, Plain };

    Kind m_kind = Kind::Plain;
    std::string m_key;
    std::string m_mimeName;   // a known type's name in the database
    std::string m_extension;  // an unknown extension, in capitals
};

}  // namespace win

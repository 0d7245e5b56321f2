/*
 * Keeps the paths in m_arrNames, which the methods here hold at exactly m_nSize slots with the
 * empty ones last, and records beside it what this run added and removed. Add and Remove update
 * the slots and both records. ReadList refills the slots from the store, while WriteList applies
 * the records to whatever the store holds by then. UpdateMenu stops at the first empty slot, so
 * code that edits the slots must leave no gap.
 */
#include "framework/CRecentFileList.h"

#include "win/Menu.h"
#include "win/Profile.h"
#include "win/Win32.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace {

constexpr const char* ellipsis = "...";

// Absolute and lexically clean ("a/./b/../c" is "a/c"), without resolving
// links, so the path the user opened is the path the list shows.
CString fullPath(LPCTSTR path)
{
    std::filesystem::path p(path);
    if (p.is_relative()) {
        std::error_code error;
        std::filesystem::path cwd = std::filesystem::current_path(error);
        // If the current folder can't be read, the path stays relative.
        if (!error)
            p = cwd / p;
    }
    std::string text = p.lexically_normal().string();
    // Normalizing keeps a trailing slash, so "/a/b/" would differ from "/a/b" in the exact
    // comparisons; the size test spares the root "/".
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return CString(text);
}

// Moves or puts 'name' at the head of 'names', dropping any other copy.
void putFirst(std::vector<CString>& names, const CString& name)
{
    // 'name' must not refer to an element of 'names', since erasing shifts the elements while it
    // is compared.
    std::erase(names, name);
    names.insert(names.begin(), name);
}

bool contains(const std::vector<CString>& names, const CString& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

CString fileNameOf(const CString& path) { return path.Mid(path.ReverseFind('/') + 1); }

// Shortens a path to at most maxLength bytes as "/.../dir/name", dropping
// whole folders after the root; the bare name when no folder fits.
CString abbreviate(const CString& path, int maxLength, BOOL atLeastName)
{
    if (path.GetLength() <= maxLength)
        return path;
    CString name = fileNameOf(path);
    if (name.GetLength() > maxLength)
        return atLeastName ? name : CString();
    CString root = path.Left(1) == "/" ? CString("/") : CString();
    int start = path.Find('/', root.GetLength());
    // Each round drops one more leading folder. "/home/ann/docs/a.txt" with a limit of 16 first
    // gives "/.../ann/docs/a.txt" (19 bytes, too long), then "/.../docs/a.txt" (15 bytes), which
    // is returned.
    for (int slash = start; slash >= 0; slash = path.Find('/', slash + 1)) {
        CString candidate = root + ellipsis + path.Mid(slash);
        if (candidate.GetLength() <= maxLength)
            return candidate;
    }
    return name;
}

// Menu texts treat '&' as the mnemonic marker; doubling shows it as it is.
CString escapeAmpersands(const CString& text)
{
    CString escaped(text);
    escaped.Replace("&", "&&");
    return escaped;
}

CString currentFolderWithSlash()
{
    char cwd[MAX_PATH];
    if (!::getcwd(cwd, sizeof cwd))
        return CString();
    CString folder(cwd);
    if (folder.Right(1) != "/")
        folder += '/';
    return folder;
}

}  // namespace

// A negative size counts as 0, which turns Add into a no-op and makes UpdateMenu show the
// placeholder.
CRecentFileList::CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int maxDisplayLength)
    : m_nStart(start),
      m_strSectionName(section),
      m_strEntryFormat(entryFormat),
      m_nSize(std::max(size, 0)),
      m_nMaxDisplayLength(maxDisplayLength),
      m_arrNames(std::size_t(std::max(size, 0)))
{
}

void CRecentFileList::Add(LPCTSTR pathName)
{
    if (!pathName || !*pathName || m_nSize == 0)
        return;
    CString path = fullPath(pathName);
    // Stop at the existing entry, or at the last slot, whose entry drops off.
    int i = 0;
    while (i < m_nSize - 1 && m_arrNames[std::size_t(i)] != path)
        ++i;
    // Shifting ends at the slot found, so entries behind it keep their places. In a list of three
    // holding a, b, c, adding b gives b, a, c; adding d instead stops at the last slot and gives
    // d, a, b.
    for (; i > 0; --i)
        m_arrNames[std::size_t(i)] = m_arrNames[std::size_t(i - 1)];
    m_arrNames[0] = path;
    putFirst(m_added, path);
    if (m_added.size() > std::size_t(m_nSize))
        m_added.pop_back();
    // Adding a path again cancels its earlier removal.
    std::erase(m_removed, path);
}

void CRecentFileList::Remove(int index)
{
    if (index < 0 || index >= m_nSize)
        return;
    if (const CString& path = m_arrNames[std::size_t(index)]; !path.IsEmpty()) {
        std::erase(m_added, path);
        // The removal is remembered because the store may still hold the path, and WriteList would
        // otherwise merge it back in.
        if (!contains(m_removed, path))
            m_removed.push_back(path);
    }
    m_arrNames.erase(m_arrNames.begin() + index);
    // An empty slot at the end restores the length to m_nSize.
    m_arrNames.emplace_back();
}

BOOL CRecentFileList::GetDisplayName(CString& name, int index, LPCTSTR curDir, int curDirLength, BOOL atLeastName) const
{
    if (index < 0 || index >= m_nSize || m_arrNames[std::size_t(index)].IsEmpty())
        return FALSE;
    const CString& path = m_arrNames[std::size_t(index)];
    CString folder(curDir, curDirLength);
    // The last test admits only files directly in the folder. With "/home/ann/", the path
    // "/home/ann/a.txt" becomes "a.txt", but "/home/ann/docs/b.txt" is not cut here.
    if (!folder.IsEmpty() && path.Left(curDirLength) == folder && path.Find('/', curDirLength) < 0) {
        name = path.Mid(curDirLength);
        return TRUE;
    }
    name = m_nMaxDisplayLength > 0 ? abbreviate(path, m_nMaxDisplayLength, atLeastName) : path;
    return TRUE;
}

BOOL CRecentFileList::UpdateMenu(HMENU menu, UINT firstId, UINT& index, UINT& indexMax)
{
    // The text must be taken before the first entries go in, since the first of them reuses
    // firstId and the placeholder is deleted.
    if (m_strOriginal.IsEmpty()) {
        char text[256];
        if (GetMenuString(menu, firstId, text, int(sizeof text), MF_BYCOMMAND) > 0)
            m_strOriginal = text;
    }

    if (m_nSize == 0 || m_arrNames[0].IsEmpty()) {
        // Back to the single grey placeholder: drop the other entries of an
        // earlier update and give the first item its original text.
        for (int i = 1; i < m_nSize; ++i)
            DeleteMenu(menu, firstId + UINT(i), MF_BYCOMMAND);
        if (!m_strOriginal.IsEmpty())
            ModifyMenu(menu, firstId, MF_BYCOMMAND | MF_STRING, firstId, m_strOriginal);
        EnableMenuItem(menu, firstId, MF_BYCOMMAND | MF_GRAYED);
        indexMax = UINT(std::max(GetMenuItemCount(menu), 0));
        return FALSE;
    }

    // Ids firstId to firstId + m_nSize - 1 belong to the list; ids not in the menu at the moment
    // are covered too, as the last update may have shown fewer entries.
    for (int i = 0; i < m_nSize; ++i)
        DeleteMenu(menu, firstId + UINT(i), MF_BYCOMMAND);

    CString folder = currentFolderWithSlash();
    CString name;
    for (int i = 0; i < m_nSize; ++i) {
        if (!GetDisplayName(name, i, folder, folder.GetLength()))
            break;
        char mnemonic[16];
        // The number is taken modulo 10 so that the mnemonic is a single digit: with m_nStart 0,
        // the tenth entry gets "&0 ".
        std::snprintf(mnemonic, sizeof mnemonic, "&%u ", (UINT(i) + 1 + m_nStart) % 10);
        CString text = CString(mnemonic) + escapeAmpersands(name);
        InsertMenu(menu, index++, MF_STRING | MF_BYPOSITION, firstId + UINT(i), text);
        // A shortened entry shows its whole path as its tooltip.
        if (name != m_arrNames[std::size_t(i)])
            win::setMenuItemTip(menu, firstId + UINT(i), MF_BYCOMMAND, m_arrNames[std::size_t(i)].str());
    }
    // The first slot is known to be filled, so at least one item went in. Three entries from
    // position 4 take 4, 5 and 6, leaving 7 to step back to 6.
    --index;  // the last item added
    indexMax = UINT(std::max(GetMenuItemCount(menu), 0));
    return TRUE;
}

CString CRecentFileList::entryName(int index) const
{
    char entry[64];
    std::snprintf(entry, sizeof entry, m_strEntryFormat, index + 1);
    return CString(entry);
}

std::vector<CString> CRecentFileList::storedNames() const
{
    std::vector<CString> names;
    for (int i = 0; i < m_nSize; ++i) {
        // Missing entries are skipped, so File1 and File3 alone yield two adjacent names.
        CString path(win::getProfileString(m_strSectionName.str(), entryName(i).str()));
        if (!path.IsEmpty())
            names.push_back(path);
    }
    return names;
}

std::vector<CString> CRecentFileList::mergedWith(const std::vector<CString>& stored) const
{
    // With three slots, d added, b removed and a, b, c stored, the merge is d, a, c. Additions
    // come first, so the final resize cuts the oldest stored names, or pads a short list with
    // empty slots.
    std::vector<CString> names = m_added;
    for (const CString& path : stored)
        if (!contains(names, path) && !contains(m_removed, path))
            names.push_back(path);
    names.resize(std::size_t(m_nSize));
    return names;
}

void CRecentFileList::ReadList()
{
    std::vector<CString> names = storedNames();
    names.resize(std::size_t(m_nSize));
    m_arrNames = std::move(names);
}

void CRecentFileList::WriteList()
{
    win::updateProfile([this] {
        // The stored names have to be read before the writes below replace them.
        m_arrNames = mergedWith(storedNames());
        win::writeProfileString(m_strSectionName.str(), nullptr, nullptr);
        for (int i = 0; i < m_nSize; ++i) {
            const CString& path = m_arrNames[std::size_t(i)];
            if (!path.IsEmpty())
                win::writeProfileString(m_strSectionName.str(), entryName(i), path);
        }
    });
}

// The most-recently-used file list: a fixed number of paths, newest first,
// stored in the settings store as section/"File1".."FileN" and shown in a
// menu in place of its "Recent File" placeholder item. Paths compare
// exactly (POSIX names are case-sensitive).
#pragma once

#include "framework/CString.h"

#include <vector>

// The classic display limit for abbreviated paths, for callers that want one.
constexpr int AFX_ABBREV_FILENAME_LEN = 30;

class CRecentFileList {
public:
    // 'start' offsets the menu mnemonics (&1 for the first entry with 0);
    // 'entryFormat' makes entry names from 1-based numbers ("File%d");
    // 'maxDisplayLength' > 0 abbreviates long paths in the menu.
    CRecentFileList(UINT start, LPCTSTR section, LPCTSTR entryFormat, int size, int maxDisplayLength = 0);
    virtual ~CRecentFileList() = default;

    int GetSize() const { return m_nSize; }
    CString& operator[](int index) { return m_arrNames[index]; }
    const CString& operator[](int index) const { return m_arrNames[index]; }

    // Puts the path (made absolute) at the head; an entry already in the
    // list moves there, and the oldest entry falls off a full list.
    virtual void Add(LPCTSTR pathName);
    virtual void Remove(int index);

    // The menu text of an entry before '&' escaping: the bare name for a file
    // in 'curDir' (which ends with '/', 'curDirLength' bytes), else the path,
    // abbreviated to the display limit as "/.../dir/name" when one is set.
    // With 'atLeastName' the file name is kept whole even past the limit.
    // FALSE for an empty entry.
    BOOL GetDisplayName(CString& name, int index, LPCTSTR curDir, int curDirLength, BOOL atLeastName = TRUE) const;

    // The menu part of the command-UI update. 'menu' holds the list's items
    // at position 'index': the placeholder (id 'firstId') or the entries of
    // the last update. Replaces them with one item "&<n> <name>" per entry,
    // ids firstId, firstId+1, ..., '&' in names doubled; then 'index' is the
    // position of the last item added and 'indexMax' the menu's item count.
    // With an empty list the placeholder stays (its text restored), greyed.
    // An entry shown shortened has its whole path as its tooltip.
    // Returns TRUE when it inserted entries (they are enabled).
    BOOL UpdateMenu(HMENU menu, UINT firstId, UINT& index, UINT& indexMax);

    // Load and save through the settings store (win/Profile.h). ReadList
    // closes gaps left by missing entries. WriteList merges with what the
    // store holds by then, as another instance of the program may have
    // written since: this run's own additions first (most recent first), then
    // the stored entries less those this run removed, each once, at most
    // GetSize(); the list becomes that merge. The merge runs under the
    // store's update lock, so two writers cannot interleave.
    virtual void ReadList();
    virtual void WriteList();

    UINT m_nStart;
    CString m_strSectionName;
    CString m_strEntryFormat;
    int m_nSize;
    int m_nMaxDisplayLength;
    CString m_strOriginal;  // the placeholder's text, taken from the menu
    std::vector<CString> m_arrNames;

private:
    CString entryName(int index) const;
    std::vector<CString> storedNames() const;
    std::vector<CString> mergedWith(const std::vector<CString>& stored) const;

    std::vector<CString> m_added;    // this run's additions, most recent first
    std::vector<CString> m_removed;  // entries this run removed
};

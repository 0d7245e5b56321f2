// The common dialogs and message boxes, behind one seam: the classic calls
// go to the installed DialogSeam, which shows Qt dialogs by default and
// which tests replace so they never block on a real dialog.
#pragma once

#include "win/WinTypes.h"

#include <string>
#include <vector>

// Flags of OPENFILENAME that the framework uses.
constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
constexpr DWORD OFN_EXPLORER = 0x00080000;
constexpr DWORD OFN_ENABLESIZING = 0x00800000;

// The ANSI OPENFILENAME subset; lpstrFilter is the classic list of
// NUL-separated description/pattern pairs ending in a double NUL.
struct OPENFILENAME {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
};

BOOL GetOpenFileName(OPENFILENAME* ofn);
BOOL GetSaveFileName(OPENFILENAME* ofn);
// MessageBox is declared in Win32.h.

namespace win {

// What a file dialog asks for, in plain terms.
struct FileDialogRequest {
    HWND owner = nullptr;
    bool save = false;
    std::string title;
    std::string initialPath;                                   // folder or file
    std::vector<std::pair<std::string, std::string>> filters;  // description, patterns ("*.txt;*.md")
    std::string defaultExtension;
    bool fileMustExist = false;
    bool overwritePrompt = false;
};

// What a folder picker asks for.
struct FolderDialogRequest {
    HWND owner = nullptr;
    std::string title;
    std::string initialPath;  // the folder shown first; empty for the current folder
};

// The seam. Implementations return false/IDCANCEL when the user cancels.
class DialogSeam {
public:
    virtual ~DialogSeam() = default;
    virtual bool chooseFile(const FileDialogRequest& request, std::string& chosenPath) = 0;
    // A seam that knows no folder picker cancels it.
    virtual bool chooseFolder(const FolderDialogRequest& request, std::string& chosenPath);
    virtual int messageBox(HWND owner, const std::string& text, const std::string& caption, UINT type) = 0;
};

// Installs a seam (not owned) and returns the previous one; null restores the Qt dialogs.
DialogSeam* setDialogSeam(DialogSeam* seam);
DialogSeam& dialogSeam();

// Lets the user pick a folder through the seam; false when cancelled.
bool chooseFolder(const FolderDialogRequest& request, std::string& chosenPath);

}  // namespace win

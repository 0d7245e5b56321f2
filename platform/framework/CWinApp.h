// The application object: one global instance, constructed before the
// entry point runs. It owns the document templates (through the document
// manager), the recent-file list and the settings store, handles the
// application-wide commands (new, open, exit, recent files) and runs the
// message loop.
#pragma once

#include "framework/CString.h"
#include "framework/CWinThread.h"

#include <memory>

class CCommandLineInfo;
class CDC;
class CDocManager;
class CPrintDialog;
class CDocTemplate;
class CDocument;
class CRecentFileList;
struct PRINTDLG;
namespace win {
struct PrinterSettings;
}

class CWinApp : public CWinThread {
    DECLARE_DYNAMIC(CWinApp)
public:
    // Registers this object as the application. Without a name the name
    // comes from string AFX_IDS_APP_TITLE.
    explicit CWinApp(LPCTSTR appName = nullptr);
    ~CWinApp() override;

    // Saves the recent-file list and the settings; returns the exit code.
    int ExitInstance() override;
    BOOL OnIdle(LONG count) override;

    // --- Settings ---
    void SetRegistryKey(LPCTSTR key);
    void SetRegistryKey(UINT keyStringId);
    void LoadStdProfileSettings(UINT maxMRU = 4);
    CString GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue = nullptr);
    UINT GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue);
    BOOL WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value);
    BOOL WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value);

    // --- Documents ---
    void AddDocTemplate(CDocTemplate* docTemplate);
    virtual CDocument* OpenDocumentFile(LPCTSTR fileName);
    virtual void AddToRecentFileList(LPCTSTR pathName);
    // The file dialog of File Open and Save As, through the document manager.
    BOOL DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFile, CDocTemplate* docTemplate);
    int GetOpenDocumentCount();
    virtual BOOL SaveAllModified();
    void CloseAllDocuments(BOOL endSession);
    void HideApplication();

    // --- Start-up ---
    void ParseCommandLine(CCommandLineInfo& info);
    // Carries out the command line's request. FALSE when the program
    // should end: no main window after File New, or a failed File Open.
    BOOL ProcessShellCommand(CCommandLineInfo& info);
    // No-ops kept for the classic start-up sequence; Enable3dControls
    // answers TRUE.
    BOOL Enable3dControls() { return TRUE; }

    virtual int DoMessageBox(LPCTSTR prompt, UINT type, UINT helpId);

    // --- Printing ---
    // The run's printer: the default one until Print Setup or a print
    // dialog chooses another. It lasts for the run and is never stored.
    // Fills the block's settings with it; a PDF file not yet named is named
    // after the active document.
    BOOL GetPrinterDeviceDefaults(PRINTDLG* pd);
    // Shows the dialog starting from the run's printer; on OK the choice
    // becomes the run's printer.
    virtual INT_PTR DoPrintDialog(CPrintDialog* dialog);
    // A DC on the run's printer.
    BOOL CreatePrinterDC(CDC& dc);
    // The command line being carried out (print to a named printer), while
    // ProcessShellCommand runs; null otherwise.
    CCommandLineInfo* m_pCmdInfo = nullptr;

    // --- Command handlers (public, so derived maps can name them) ---
    void OnFileNew();
    void OnFileOpen();
    // Print Setup: the printer, paper and orientation for the next prints.
    void OnFilePrintSetup();
    void OnAppExit();
    // The framework's help command. No help system belongs to these
    // programs: it shows nothing and leaves the program as it was.
    void OnHelp();
    void OnUpdateRecentFileMenu(CCmdUI* cmdUI);
    BOOL OnOpenRecentFile(UINT id);

    // The command line the entry point received.
    static void SetCommandLine(int argc, char** argv);

    LPCTSTR m_pszAppName = nullptr;
    LPCTSTR m_pszRegistryKey = nullptr;
    LPCTSTR m_pszProfileName = nullptr;
    LPCTSTR m_pszExeName = nullptr;
    HINSTANCE m_hInstance = nullptr;
    int m_nCmdShow = SW_SHOWNORMAL;
    CDocManager* m_pDocManager = nullptr;
    CRecentFileList* m_pRecentFileList = nullptr;
    UINT m_nNumPreviewPages = 0;

protected:
    void SaveStdProfileSettings();

    DECLARE_MESSAGE_MAP()

private:
    void setAppName(const CString& name);
    win::PrinterSettings& runPrinter();
    void nameUnnamedPdf(win::PrinterSettings& settings);

    std::unique_ptr<win::PrinterSettings> m_printer;  // the run's printer, made on first use

    CString m_strAppName;      // storage behind m_pszAppName
    CString m_strRegistryKey;  // storage behind m_pszRegistryKey
    CString m_strProfileName;  // storage behind m_pszProfileName
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
LPCTSTR AfxGetAppName();
HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
// The module that holds the resource: the program's first, then the framework's.
HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type);
// Makes sure the framework's own resources (strings, templates) are registered.
void AfxRegisterFrameworkResources();

int AfxMessageBox(LPCTSTR text, UINT type = MB_OK, UINT helpId = 0);
int AfxMessageBox(UINT promptId, UINT type = MB_OK, UINT helpId = UINT(-1));
// Replaces "%1" in the string 'formatId' by 'text'.
void AfxFormatString1(CString& result, UINT formatId, LPCTSTR text);
void AfxFormatString2(CString& result, UINT formatId, LPCTSTR text1, LPCTSTR text2);
void AfxPostQuitMessage(int exitCode);
// Our programs host no ActiveX controls: nothing to switch on.
inline void AfxEnableControlContainer() {}

// The classic entry point's work: start-up, loop and exit (see AppMain.cpp).
int AfxWinMain(int argc, char** argv);

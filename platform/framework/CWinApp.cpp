/*
 * Keeps the one application object and the global functions that reach it, and passes document,
 * settings and printing work on to helpers. The constructor registers the object, SetCommandLine
 * later supplies the arguments and any name still lacking, and ProcessShellCommand acts on the
 * parsed request. Document calls go to a manager made on demand, settings to the profile store,
 * and print dialogs share one set of printer settings for the run. ExitInstance writes the recent
 * files and settings back.
 */
#include "framework/CWinApp.h"

#include "framework/CCmdUI.h"
#include "framework/CCommandLineInfo.h"
#include "framework/CDC.h"
#include "framework/CDocManager.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CMenu.h"
#include "framework/CPrintDialog.h"
#include "framework/CRecentFileList.h"
#include "framework/CWnd.h"
#include "framework/res/FrameworkResources.h"
#include "framework/res/afxres.h"
#include "win/Profile.h"
#include "win/ResourceModule.h"

#include <vector>

IMPLEMENT_DYNAMIC(CWinApp, CWinThread)

BEGIN_MESSAGE_MAP(CWinApp, CWinThread)
    ON_COMMAND(ID_APP_EXIT, OnAppExit)
    ON_UPDATE_COMMAND_UI(ID_FILE_MRU_FILE1, OnUpdateRecentFileMenu)
    ON_COMMAND_EX_RANGE(ID_FILE_MRU_FILE1, ID_FILE_MRU_FILE16, OnOpenRecentFile)
END_MESSAGE_MAP()

namespace {

// A static inside a function is initialised on first use. The application is itself a global
// object, so its constructor may run before this file's own globals would be ready.
CWinApp*& currentApp()
{
    static CWinApp* app = nullptr;
    return app;
}

struct CommandLine {
    int argc = 0;
    char** argv = nullptr;
};

// Holds only the pointers from the entry point, not copies of the strings, so argv must stay valid
// until ParseCommandLine has run.
CommandLine& commandLine()
{
    static CommandLine line;
    return line;
}

constexpr const char kRecentFileSection[] = "Recent File List";
constexpr const char kRecentFileEntry[] = "File%d";
constexpr const char kSettingsSection[] = "Settings";
constexpr const char kPreviewPagesEntry[] = "PreviewPages";

}  // namespace

// --- Global access ---

CWinApp* AfxGetApp() { return currentApp(); }

// Goes through the current thread, so it gives null where there is no thread object or it has no
// main window.
CWnd* AfxGetMainWnd()
{
    CWinThread* thread = AfxGetThread();
    return thread ? thread->m_pMainWnd : nullptr;
}

// Gives an empty string rather than null, so callers can use the result without a check.
LPCTSTR AfxGetAppName()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_pszAppName ? app->m_pszAppName : "";
}

HINSTANCE AfxGetInstanceHandle()
{
    CWinApp* app = AfxGetApp();
    return app && app->m_hInstance ? app->m_hInstance : ::GetModuleHandle(nullptr);
}

HINSTANCE AfxGetResourceHandle() { return AfxGetInstanceHandle(); }

// Registers the framework's resources first so that the search can find them. A resource found
// nowhere still yields the application's handle, so the result does not prove that it exists.
HINSTANCE AfxFindResourceHandle(LPCTSTR name, LPCTSTR type)
{
    AfxRegisterFrameworkResources();
    HINSTANCE foundIn = nullptr;
    if (win::findResourceData(nullptr, name, type, nullptr, &foundIn))
        return foundIn;
    return AfxGetResourceHandle();
}

void AfxRegisterFrameworkResources() { registerResources_platform_framework(); }

void AfxPostQuitMessage(int exitCode) { ::PostQuitMessage(exitCode); }

int AfxMessageBox(LPCTSTR text, UINT type, UINT helpId)
{
    // With an application present, boxes go through its virtual DoMessageBox, which a derived
    // class can replace. Without one, for example before it is constructed, the box has no owner.
    if (CWinApp* app = AfxGetApp())
        return app->DoMessageBox(text, type, helpId);
    return ::MessageBox(nullptr, text, nullptr, type);
}

int AfxMessageBox(UINT promptId, UINT type, UINT helpId)
{
    CString prompt;
    prompt.LoadString(promptId);
    // A help ID of -1 means none was given, and the string's ID serves instead.
    return AfxMessageBox(prompt, type, helpId == UINT(-1) ? promptId : helpId);
}

void AfxFormatString1(CString& result, UINT formatId, LPCTSTR text)
{
    result.LoadString(formatId);
    result.Replace("%1", text ? text : "");
}

void AfxFormatString2(CString& result, UINT formatId, LPCTSTR text1, LPCTSTR text2)
{
    result.LoadString(formatId);
    result.Replace("%1", text1 ? text1 : "");
    result.Replace("%2", text2 ? text2 : "");
}

// --- The application object ---

CWinApp::CWinApp(LPCTSTR appName)
{
    // Set first, since the global functions find the application through it.
    currentApp() = this;
    AfxRegisterFrameworkResources();
    if (appName) {
        setAppName(appName);
    } else {
        // The program's resources may not be registered yet during static
        // initialisation; the entry point tries again.
        CString title;
        if (title.LoadString(AFX_IDS_APP_TITLE))
            setAppName(title);
    }
}

CWinApp::~CWinApp()
{
    delete m_pDocManager;
    m_pDocManager = nullptr;
    delete m_pRecentFileList;
    m_pRecentFileList = nullptr;
    // Clears the pointer only if it still refers to this object, so a later registered application
    // is not lost.
    if (currentApp() == this)
        currentApp() = nullptr;
}

void CWinApp::setAppName(const CString& name)
{
    // m_pszAppName points into this string, so it must be set again after every change of the
    // string; assigning m_strAppName alone could leave it pointing at freed text.
    m_strAppName = name;
    m_pszAppName = m_strAppName;
}

void CWinApp::SetCommandLine(int argc, char** argv)
{
    // Stored before the check for an application, so the arguments are kept even if there is none
    // yet.
    commandLine() = CommandLine{argc, argv};
    CWinApp* app = AfxGetApp();
    if (!app)
        return;
    if (!app->m_hInstance)
        app->m_hInstance = ::GetModuleHandle(nullptr);
    // A name from the constructor wins. Only a missing or empty one is looked up again, now that
    // the program's resources can be registered.
    if (!app->m_pszAppName || !*app->m_pszAppName) {
        CString title;
        if (title.LoadString(AFX_IDS_APP_TITLE)) {
            app->setAppName(title);
        } else if (argc > 0 && argv[0]) {
            // The classic fallback: the executable's name.
            CString exe(argv[0]);
            // "/usr/bin/editor" has its last slash at 8, so Mid(9) gives "editor"; a name without
            // a slash is used whole.
            app->setAppName(exe.Mid(exe.ReverseFind('/') + 1));
        }
    }
}

int CWinApp::ExitInstance()
{
    SaveStdProfileSettings();
    // The loop ends on WM_QUIT, whose wParam carries the code given to PostQuitMessage.
    return int(m_msgCur.wParam);
}

BOOL CWinApp::OnIdle(LONG count) { return CWinThread::OnIdle(count); }

// --- Settings ---

void CWinApp::SetRegistryKey(LPCTSTR key)
{
    // The store's location is made from this key and the application name as it is now, so the
    // name must be set before. Call this ahead of LoadStdProfileSettings, or the settings are read
    // from another place.
    m_strRegistryKey = key ? key : "";
    m_pszRegistryKey = m_strRegistryKey;
    m_strProfileName = m_pszAppName ? m_pszAppName : "";
    m_pszProfileName = m_strProfileName;
    win::setProfileLocation(m_strRegistryKey.str(), m_strProfileName.str());
}

void CWinApp::SetRegistryKey(UINT keyStringId)
{
    CString key;
    key.LoadString(keyStringId);
    SetRegistryKey(key);
}

void CWinApp::LoadStdProfileSettings(UINT maxMRU)
{
    // With 0 no list is made, and the recent-file methods cope with that; the preview page count
    // is read either way. A repeated call replaces the earlier list.
    if (maxMRU != 0) {
        delete m_pRecentFileList;
        // Menu entries show long paths shortened, the file name kept whole.
        m_pRecentFileList =
            new CRecentFileList(0, kRecentFileSection, kRecentFileEntry, int(maxMRU), AFX_ABBREV_FILENAME_LEN);
        m_pRecentFileList->ReadList();
    }
    m_nNumPreviewPages = GetProfileInt(kSettingsSection, kPreviewPagesEntry, 0);
}

void CWinApp::SaveStdProfileSettings()
{
    if (m_pRecentFileList)
        m_pRecentFileList->WriteList();
    // Zero stands for "not set" and is not written.
    if (m_nNumPreviewPages != 0)
        WriteProfileInt(kSettingsSection, kPreviewPagesEntry, int(m_nNumPreviewPages));
    // Comes last, so that it covers the list and the page count written just above.
    win::flushProfile();
}

CString CWinApp::GetProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR defaultValue)
{
    return CString(win::getProfileString(section, entry, defaultValue ? defaultValue : ""));
}

UINT CWinApp::GetProfileInt(LPCTSTR section, LPCTSTR entry, int defaultValue)
{
    return UINT(win::getProfileInt(section, entry, defaultValue));
}

BOOL CWinApp::WriteProfileString(LPCTSTR section, LPCTSTR entry, LPCTSTR value)
{
    return win::writeProfileString(section, entry, value);
}

BOOL CWinApp::WriteProfileInt(LPCTSTR section, LPCTSTR entry, int value)
{
    return win::writeProfileInt(section, entry, value);
}

// --- Documents ---

void CWinApp::AddDocTemplate(CDocTemplate* docTemplate)
{
    // The manager is made with the first template. A program that adds none works without it, and
    // most document methods then do nothing or return an empty answer.
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    m_pDocManager->AddDocTemplate(docTemplate);
}

CDocument* CWinApp::OpenDocumentFile(LPCTSTR fileName)
{
    return m_pDocManager ? m_pDocManager->OpenDocumentFile(fileName) : nullptr;
}

void CWinApp::AddToRecentFileList(LPCTSTR pathName)
{
    if (!m_pRecentFileList)
        return;
    m_pRecentFileList->Add(pathName);
    // Written at once, not only at exit: what the menu shows survives a
    // crash, a kill or a lost display.
    m_pRecentFileList->WriteList();
}

BOOL CWinApp::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFile,
                               CDocTemplate* docTemplate)
{
    if (!m_pDocManager)
        m_pDocManager = new CDocManager;
    return m_pDocManager->DoPromptFileName(fileName, titleId, flags, openFile, docTemplate);
}

int CWinApp::GetOpenDocumentCount() { return m_pDocManager ? m_pDocManager->GetOpenDocumentCount() : 0; }

// Without a manager there are no documents to save, so the answer is TRUE and the caller may go
// on.
BOOL CWinApp::SaveAllModified() { return m_pDocManager ? m_pDocManager->SaveAllModified() : TRUE; }

void CWinApp::CloseAllDocuments(BOOL endSession)
{
    if (m_pDocManager)
        m_pDocManager->CloseAllDocuments(endSession);
}

void CWinApp::HideApplication()
{
    if (m_pMainWnd && m_pMainWnd->m_hWnd)
        m_pMainWnd->ShowWindow(SW_HIDE);
}

void CWinApp::OnFileNew()
{
    if (m_pDocManager)
        m_pDocManager->OnFileNew();
}

void CWinApp::OnFileOpen()
{
    if (m_pDocManager)
        m_pDocManager->OnFileOpen();
}

void CWinApp::OnFilePrintSetup()
{
    // TRUE asks for the setup form of the dialog. The result can be ignored, since DoPrintDialog
    // itself stores the choice on OK.
    CPrintDialog dialog(TRUE);
    DoPrintDialog(&dialog);
}

// --- Printing ---

win::PrinterSettings& CWinApp::runPrinter()
{
    // The default printer is looked up once, on first use; later changes to the system's default
    // are not noticed during the run.
    if (!m_printer)
        m_printer = std::make_unique<win::PrinterSettings>(win::defaultPrinterSettings());
    return *m_printer;
}

void CWinApp::nameUnnamedPdf(win::PrinterSettings& settings)
{
    // Real printers and PDF files that already have a name are left unchanged.
    if (!settings.toPdf() || !settings.outputFile.empty())
        return;
    // The application name is the fallback; a non-empty title of the main frame's active document
    // replaces it. With no document open in "Editor", the file is named after "Editor".
    CString name = m_pszAppName ? m_pszAppName : "";
    if (auto* frame = dynamic_cast<CFrameWnd*>(m_pMainWnd))
        if (CDocument* doc = frame->GetActiveDocument(); doc && !doc->GetTitle().IsEmpty())
            name = doc->GetTitle();
    settings.outputFile = win::freshPdfPath(name.str());
}

BOOL CWinApp::GetPrinterDeviceDefaults(PRINTDLG* pd)
{
    if (!pd || !pd->lpSettings)
        return FALSE;
    *pd->lpSettings = runPrinter();
    // The name goes into the caller's copy; this call leaves the run's own settings as they were.
    nameUnnamedPdf(*pd->lpSettings);
    return TRUE;
}

INT_PTR CWinApp::DoPrintDialog(CPrintDialog* dialog)
{
    // Must precede DoModal, so that the dialog opens with the run's printer.
    GetPrinterDeviceDefaults(&dialog->m_pd);
    const INT_PTR result = dialog->DoModal();
    if (result == IDOK)
        runPrinter() = dialog->m_settings;
    return result;
}

BOOL CWinApp::CreatePrinterDC(CDC& dc)
{
    // Works on a copy, so a file name made up for this DC does not stick to the run's printer and
    // get used again for the next one.
    win::PrinterSettings settings = runPrinter();
    nameUnnamedPdf(settings);
    return dc.Attach(win::createPrinterDC(settings));
}

void CWinApp::OnHelp() {}

void CWinApp::OnAppExit()
{
    // Sent to the window rather than quitting directly, so Exit takes the same course as closing
    // the main window.
    if (m_pMainWnd)
        m_pMainWnd->SendMessage(WM_CLOSE);
}

void CWinApp::OnUpdateRecentFileMenu(CCmdUI* cmdUI)
{
    if (!m_pRecentFileList) {
        cmdUI->Enable(FALSE);
        return;
    }
    if (!cmdUI->m_pMenu) {
        // Outside a menu there is nothing to fill: enabled while entries exist.
        cmdUI->Enable(!(*m_pRecentFileList)[0].IsEmpty());
        return;
    }
    // UpdateMenu works on local copies that are written back, so the menu update carries on from
    // the position and item count that hold after the entries were put in.
    UINT index = cmdUI->m_nIndex;
    UINT indexMax = cmdUI->m_nIndexMax;
    m_pRecentFileList->UpdateMenu(cmdUI->m_pMenu->m_hMenu, cmdUI->m_nID, index, indexMax);
    cmdUI->m_nIndex = index;
    cmdUI->m_nIndexMax = indexMax;
    // The list set the items' states itself.
    cmdUI->m_bEnableChanged = TRUE;
}

BOOL CWinApp::OnOpenRecentFile(UINT id)
{
    if (!m_pRecentFileList)
        return FALSE;
    // The third entry's ID gives index 2. An ID below the first one turns negative in the cast and
    // is turned away by the check below, as is an empty slot.
    const int index = int(id - ID_FILE_MRU_FILE1);
    if (index < 0 || index >= m_pRecentFileList->GetSize() || (*m_pRecentFileList)[index].IsEmpty())
        return FALSE;
    // The failed open has shown its message; the entry goes.
    const CString path = (*m_pRecentFileList)[index];
    // Uses the copied path, because opening a file can change the list while the call is running.
    if (!OpenDocumentFile(path)) {
        m_pRecentFileList->Remove(index);
        m_pRecentFileList->WriteList();
    }
    // TRUE even after a failed open: the command was handled and needs no further routing.
    return TRUE;
}

// --- Start-up ---

void CWinApp::ParseCommandLine(CCommandLineInfo& info)
{
    ParseCommandLineArgs(info, commandLine().argc, commandLine().argv);
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info)
{
    switch (info.m_nShellCommand) {
    case CCommandLineInfo::FileNew:
        // The message maps get the first chance, so a program's own File New handler replaces the
        // default one.
        if (!OnCmdMsg(ID_FILE_NEW, 0, nullptr, nullptr))
            OnFileNew();
        // Success is judged by the main window, which opening the new document is expected to
        // create.
        return m_pMainWnd != nullptr;
    case CCommandLineInfo::FileOpen:
        return OpenDocumentFile(info.m_strFileName) != nullptr;
    case CCommandLineInfo::FilePrint:
    case CCommandLineInfo::FilePrintTo:
        // The classic course: open hidden, print without the dialog (to the
        // printer named for "print to"), and end the program.
        m_nCmdShow = SW_HIDE;
        m_pCmdInfo = &info;
        // SendMessage returns only when printing is over, so m_pCmdInfo is still set when
        // DoPreparePrinting reads it. A posted message would arrive after the pointer is cleared
        // and bring up the print dialog.
        if (OpenDocumentFile(info.m_strFileName) && m_pMainWnd)
            m_pMainWnd->SendMessage(WM_COMMAND, ID_FILE_PRINT_DIRECT);
        m_pCmdInfo = nullptr;
        // FALSE even when the print succeeded, because the program ends after it.
        return FALSE;
    case CCommandLineInfo::FileDDE:
    case CCommandLineInfo::AppUnregister:
        // No shell conversation or registration on this platform.
        return FALSE;
    // Any other request needs nothing done here, and the program carries on.
    default:
        return TRUE;
    }
}

int CWinApp::DoMessageBox(LPCTSTR prompt, UINT type, UINT)
{
    // The classic icons for boxes that name none.
    if ((type & MB_ICONMASK) == 0) {
        // MB_YESNO gets the question mark and MB_OK the exclamation mark; a type that already
        // names an icon, such as MB_OK with MB_ICONSTOP, never gets here.
        switch (type & MB_TYPEMASK) {
        case MB_YESNO:
        case MB_YESNOCANCEL: type |= MB_ICONQUESTION; break;
        default: type |= MB_ICONEXCLAMATION; break;
        }
    }
    HWND owner = m_pMainWnd ? m_pMainWnd->m_hWnd : nullptr;
    // A hidden main window, as during a print from the command line, is not used as owner; the box
    // then stands on its own.
    if (owner && !::IsWindowVisible(owner))
        owner = nullptr;
    return ::MessageBox(owner, prompt, m_pszAppName ? m_pszAppName : "", type);
}

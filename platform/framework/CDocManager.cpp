/*
 * Keeps the list of document templates and carries out the file commands through it. New goes to
 * the first template. Open asks for a path and hands it to the application, while OpenDocumentFile
 * turns a path into a full one and lets the templates bid for it. The prompt builds its filters
 * from the same list, so the order in which templates are added decides the default for new files,
 * the default extension and the winner of a tied bid.
 */
#include "framework/CDocManager.h"

#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CRecentFileList.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/res/afxres.h"
#include "win/CommonDialogs.h"

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <unistd.h>

IMPLEMENT_DYNAMIC(CDocManager, CObject)

namespace {

// Tries HOME, then the user's account entry, then the root, so there is always a folder to return.
// An empty HOME counts as unset.
std::string homeFolder()
{
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    return "/";
}

// Where the file dialogs start for a name without a folder: the folder of
// the most recent document while it still exists, else the user's home,
// as desktop users expect; never the process's working folder.
std::string startFolder()
{
    CWinApp* app = AfxGetApp();
    CRecentFileList* recent = app ? app->m_pRecentFileList : nullptr;
    if (recent && recent->GetSize() > 0 && !(*recent)[0].IsEmpty()) {
        const std::filesystem::path folder = std::filesystem::path((*recent)[0].str()).parent_path();
        std::error_code error;
        // The error_code form answers false for a folder that can't be examined, where the plain
        // form would throw.
        if (folder.is_absolute() && std::filesystem::is_directory(folder, error))
            return folder.string();
    }
    return homeFolder();
}

// The dialog's first path: a name that carries its folder as it is, a bare
// name (a new document's) in the start folder.
std::string initialPathFor(const std::string& name)
{
    // Any slash counts, so "notes/a.txt" is kept as given, while "a.txt" becomes the start folder
    // followed by "/a.txt".
    if (name.find('/') != std::string::npos)
        return name;
    const std::string folder = startFolder();
    // Joining an empty name would leave a slash at the end of the folder.
    if (name.empty())
        return folder;
    return (std::filesystem::path(folder) / name).string();
}

}  // namespace

CDocManager::~CDocManager()
{
    // The manager owns its templates: each must come from new, be added once and not be deleted
    // elsewhere.
    for (CDocTemplate* docTemplate : m_templateList)
        delete docTemplate;
    m_templateList.clear();
}

void CDocManager::AddDocTemplate(CDocTemplate* docTemplate)
{
    docTemplate->LoadTemplate();
    m_templateList.push_back(docTemplate);
}

int CDocManager::GetOpenDocumentCount() const
{
    int count = 0;
    // GetNextDoc is called only to move pos on; the document it returns isn't needed for the
    // count.
    for (CDocTemplate* docTemplate : m_templateList)
        for (POSITION pos = docTemplate->GetFirstDocPosition(); pos; docTemplate->GetNextDoc(pos))
            ++count;
    return count;
}

void CDocManager::OnFileNew()
{
    // The check must come first, as front() on an empty list is undefined.
    if (m_templateList.empty()) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return;
    }
    // With several templates the classic framework asks which; ours have one.
    m_templateList.front()->OpenDocumentFile(nullptr);
}

void CDocManager::OnFileOpen()
{
    CString name;
    if (!DoPromptFileName(name, AFX_IDS_OPENFILE, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, TRUE, nullptr))
        return;
    if (CWinApp* app = AfxGetApp())
        app->OpenDocumentFile(name);
}

// fileName goes in as the suggestion and comes out as the choice. It changes only when the answer
// is TRUE, so a cancelled dialog leaves the caller's name intact.
BOOL CDocManager::DoPromptFileName(CString& fileName, UINT titleId, DWORD flags, BOOL openFile,
                                   CDocTemplate* docTemplate)
{
    win::FileDialogRequest request;
    CWnd* main = AfxGetMainWnd();
    request.owner = main ? main->m_hWnd : nullptr;
    request.save = !openFile;
    CString title;
    title.LoadString(titleId);
    request.title = title.str();
    request.initialPath = initialPathFor(fileName.str());
    // The one flag read here. The overwrite prompt depends on openFile instead.
    request.fileMustExist = (flags & OFN_FILEMUSTEXIST) != 0;
    request.overwritePrompt = !openFile;

    // The templates' own filters (only the given one when saving), then all files.
    for (CDocTemplate* candidate : m_templateList) {
        if (docTemplate && candidate != docTemplate)
            continue;
        CString filterName, filterExt;
        // A template lacking either a filter name or an extension adds no filter, though it can
        // still bid for a file.
        if (candidate->GetDocString(filterName, CDocTemplate::filterName) && !filterName.IsEmpty() &&
            candidate->GetDocString(filterExt, CDocTemplate::filterExt) && !filterExt.IsEmpty()) {
            request.filters.emplace_back(filterName.str(), "*" + filterExt.str());
            // The first usable filter sets the default extension, without its dot: for ".txt" Find
            // gives 0 and Mid(1) gives "txt". With no dot, Find gives -1 and Mid(0) keeps the
            // whole text.
            if (request.defaultExtension.empty())
                request.defaultExtension = filterExt.Mid(filterExt.Find('.') + 1).str();
        }
    }
    CString allFilter;
    allFilter.LoadString(AFX_IDS_ALLFILTER);
    request.filters.emplace_back(allFilter.str(), "*");

    std::string chosen;
    if (!win::dialogSeam().chooseFile(request, chosen))
        return FALSE;
    fileName = CString(chosen);
    return TRUE;
}

CDocument* CDocManager::OpenDocumentFile(LPCTSTR fileName)
{
    std::error_code error;
    // Gives the templates one spelling to match: from /home, "a/../b.txt" becomes "/home/b.txt".
    // The tidying is purely textual and doesn't resolve symbolic links. fileName must not be null,
    // unlike the null that OnFileNew gives a template.
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(fileName), error);
    const std::string path = error ? std::string(fileName) : absolute.lexically_normal().string();

    // The template most confident it can open the file.
    CDocTemplate* best = nullptr;
    // Starting at noAttempt with a strict comparison means a template that declines is never
    // picked, and equal bids go to the one added earlier.
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* openDoc = nullptr;
    for (CDocTemplate* docTemplate : m_templateList) {
        CDocument* match = nullptr;
        const CDocTemplate::Confidence confidence = docTemplate->MatchDocType(path.c_str(), match);
        if (confidence > bestMatch) {
            bestMatch = confidence;
            best = docTemplate;
        }
        // No later template could do better, so the search stops here.
        if (confidence == CDocTemplate::yesAlreadyOpen) {
            openDoc = match;
            break;
        }
    }
    if (openDoc) {
        // Already open: bring its frame forward instead of reading it again.
        POSITION pos = openDoc->GetFirstViewPosition();
        // A document without a view or frame is still returned, with nothing brought forward.
        if (CView* view = pos ? openDoc->GetNextView(pos) : nullptr)
            if (CFrameWnd* frame = view->GetParentFrame())
                frame->ActivateFrame();
        return openDoc;
    }
    if (!best) {
        AfxMessageBox(AFX_IDP_FAILED_TO_OPEN_DOC);
        return nullptr;
    }
    return best->OpenDocumentFile(path.c_str());
}

BOOL CDocManager::SaveAllModified()
{
    // Stops at the first template that answers FALSE, so later ones aren't asked. Documents
    // handled before that aren't rolled back.
    for (CDocTemplate* docTemplate : m_templateList)
        if (!docTemplate->SaveAllModified())
            return FALSE;
    return TRUE;
}

// Asks nothing about unsaved changes itself, so a caller that wants them kept runs SaveAllModified
// first and stops if it answers FALSE.
void CDocManager::CloseAllDocuments(BOOL endSession)
{
    for (CDocTemplate* docTemplate : m_templateList)
        docTemplate->CloseAllDocuments(endSession);
}

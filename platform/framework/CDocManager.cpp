#include "framework/CDocManager.h"

#include "framework/CDocTemplate.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CView.h"
#include "framework/CWinApp.h"
#include "framework/res/afxres.h"
#include "win/CommonDialogs.h"

#include <filesystem>

IMPLEMENT_DYNAMIC(CDocManager, CObject)

CDocManager::~CDocManager()
{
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
    for (CDocTemplate* docTemplate : m_templateList)
        for (POSITION pos = docTemplate->GetFirstDocPosition(); pos; docTemplate->GetNextDoc(pos))
            ++count;
    return count;
}

void CDocManager::OnFileNew()
{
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
    request.initialPath = fileName.str();
    request.fileMustExist = (flags & OFN_FILEMUSTEXIST) != 0;
    request.overwritePrompt = !openFile;

    // The templates' own filters (only the given one when saving), then all files.
    for (CDocTemplate* candidate : m_templateList) {
        if (docTemplate && candidate != docTemplate)
            continue;
        CString filterName, filterExt;
        if (candidate->GetDocString(filterName, CDocTemplate::filterName) && !filterName.IsEmpty() &&
            candidate->GetDocString(filterExt, CDocTemplate::filterExt) && !filterExt.IsEmpty()) {
            request.filters.emplace_back(filterName.str(), "*" + filterExt.str());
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
    const std::filesystem::path absolute = std::filesystem::absolute(std::filesystem::path(fileName), error);
    const std::string path = error ? std::string(fileName) : absolute.lexically_normal().string();

    // The template most confident it can open the file.
    CDocTemplate* best = nullptr;
    CDocTemplate::Confidence bestMatch = CDocTemplate::noAttempt;
    CDocument* openDoc = nullptr;
    for (CDocTemplate* docTemplate : m_templateList) {
        CDocument* match = nullptr;
        const CDocTemplate::Confidence confidence = docTemplate->MatchDocType(path.c_str(), match);
        if (confidence > bestMatch) {
            bestMatch = confidence;
            best = docTemplate;
        }
        if (confidence == CDocTemplate::yesAlreadyOpen) {
            openDoc = match;
            break;
        }
    }
    if (openDoc) {
        // Already open: bring its frame forward instead of reading it again.
        POSITION pos = openDoc->GetFirstViewPosition();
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
    for (CDocTemplate* docTemplate : m_templateList)
        if (!docTemplate->SaveAllModified())
            return FALSE;
    return TRUE;
}

void CDocManager::CloseAllDocuments(BOOL endSession)
{
    for (CDocTemplate* docTemplate : m_templateList)
        docTemplate->CloseAllDocuments(endSession);
}

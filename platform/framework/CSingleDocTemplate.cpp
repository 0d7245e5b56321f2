#include "framework/CSingleDocTemplate.h"

#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"
#include "framework/CWinApp.h"
#include "framework/res/afxres.h"

IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

namespace {

// The one position of a template's single document.
const POSITION kOnlyDocPosition = reinterpret_cast<POSITION>(std::uintptr_t(1));

}  // namespace

CSingleDocTemplate::CSingleDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                                       CRuntimeClass* viewClass)
    : CDocTemplate(resourceId, docClass, frameClass, viewClass)
{
}

CSingleDocTemplate::~CSingleDocTemplate()
{
    // A document still open goes with its template.
    if (CDocument* doc = m_pOnlyDoc) {
        m_pOnlyDoc = nullptr;
        doc->m_pDocTemplate = nullptr;
        delete doc;
    }
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const { return m_pOnlyDoc ? kOnlyDocPosition : nullptr; }

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& position) const
{
    CDocument* doc = position == kOnlyDocPosition ? m_pOnlyDoc : nullptr;
    position = nullptr;
    return doc;
}

void CSingleDocTemplate::AddDocument(CDocument* doc)
{
    m_pOnlyDoc = doc;
    CDocTemplate::AddDocument(doc);
}

void CSingleDocTemplate::RemoveDocument(CDocument* doc)
{
    if (m_pOnlyDoc == doc)
        m_pOnlyDoc = nullptr;
    CDocTemplate::RemoveDocument(doc);
}

void CSingleDocTemplate::SetDefaultTitle(CDocument* doc)
{
    CString name;
    if (!GetDocString(name, docName) || name.IsEmpty())
        name.LoadString(AFX_IDS_UNTITLED);
    doc->SetTitle(name);
}

CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR pathName, BOOL makeVisible)
{
    CDocument* doc = nullptr;
    CFrameWnd* frame = nullptr;
    bool created = false;
    if (m_pOnlyDoc) {
        // The one document (and the main frame showing it) is reused.
        doc = m_pOnlyDoc;
        if (!doc->SaveModified())
            return nullptr;
        CWnd* main = AfxGetMainWnd();
        frame = main && main->IsFrameWnd() ? static_cast<CFrameWnd*>(main) : nullptr;
    } else {
        doc = CreateNewDocument();
        created = true;
    }
    if (!doc) {
        AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
        return nullptr;
    }
    if (!frame) {
        // The document must survive a frame that fails half-way.
        const BOOL autoDelete = doc->m_bAutoDelete;
        doc->m_bAutoDelete = FALSE;
        frame = CreateNewFrame(doc, nullptr);
        doc->m_bAutoDelete = autoDelete;
        if (!frame) {
            AfxMessageBox(AFX_IDP_FAILED_TO_CREATE_DOC);
            if (created)
                delete doc;
            return nullptr;
        }
    }

    if (!pathName) {
        SetDefaultTitle(doc);
        if (!makeVisible)
            doc->m_bEmbedded = TRUE;
        if (!doc->OnNewDocument()) {
            if (created)
                frame->DestroyWindow();  // takes the document with it
            return nullptr;
        }
    } else {
        const BOOL wasModified = doc->IsModified();
        doc->SetModifiedFlag(FALSE);
        if (!doc->OnOpenDocument(pathName)) {
            if (created) {
                frame->DestroyWindow();
            } else if (!doc->IsModified()) {
                // The old contents are untouched.
                doc->SetModifiedFlag(wasModified);
            } else {
                // The old contents are lost: fall back to a new document.
                SetDefaultTitle(doc);
                doc->OnNewDocument();
            }
            return nullptr;
        }
        doc->SetPathName(pathName);
    }

    // The frame becomes the main window only now, after its creation.
    CWinThread* thread = AfxGetThread();
    if (created && thread && !thread->m_pMainWnd)
        thread->m_pMainWnd = frame;
    InitialUpdateFrame(frame, doc, makeVisible);
    return doc;
}

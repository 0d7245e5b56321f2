/*
 * Creates documents and frames from the runtime classes a template holds, and judges how well a
 * path fits the template. CreateNewDocument makes a document and links it to the template;
 * CreateNewFrame then hands that document and the view class to the new frame through a
 * CCreateContext. Walks over the open documents rest on GetFirstDocPosition and GetNextDoc, which
 * derived templates supply.
 */
#include "framework/CDocTemplate.h"

#include "framework/CCreateContext.h"
#include "framework/CDocument.h"
#include "framework/CFrameWnd.h"

#include <filesystem>

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)

CDocTemplate::CDocTemplate(UINT resourceId, CRuntimeClass* docClass, CRuntimeClass* frameClass,
                           CRuntimeClass* viewClass)
    : m_nIDResource(resourceId), m_pDocClass(docClass), m_pFrameClass(frameClass), m_pViewClass(viewClass)
{
}

CDocTemplate::~CDocTemplate() = default;

void CDocTemplate::LoadTemplate()
{
    if (m_strDocStrings.IsEmpty())
        m_strDocStrings.LoadString(m_nIDResource);
}

BOOL CDocTemplate::GetDocString(CString& string, DocStringIndex index) const
{
    // The string loads on first use, even from a const call, hence the cast. While it stays empty,
    // each call tries to load it again.
    if (m_strDocStrings.IsEmpty())
        const_cast<CDocTemplate*>(this)->LoadTemplate();
    return AfxExtractSubString(string, m_strDocStrings, int(index));
}

// Sets only the back pointer; a derived template that keeps a list of documents must add to it
// itself.
void CDocTemplate::AddDocument(CDocument* doc) { doc->m_pDocTemplate = this; }

void CDocTemplate::RemoveDocument(CDocument* doc) { doc->m_pDocTemplate = nullptr; }

CDocument* CDocTemplate::CreateNewDocument()
{
    // This check is what makes the static_cast below valid.
    if (!m_pDocClass || !m_pDocClass->IsDerivedFrom(RUNTIME_CLASS(CDocument)))
        return nullptr;
    auto* doc = static_cast<CDocument*>(m_pDocClass->CreateObject());
    if (doc)
        AddDocument(doc);
    return doc;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* doc, CFrameWnd* other)
{
    if (!m_pFrameClass || !m_pFrameClass->IsDerivedFrom(RUNTIME_CLASS(CFrameWnd)))
        return nullptr;
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = doc;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    auto* frame = static_cast<CFrameWnd*>(m_pFrameClass->CreateObject());
    if (!frame)
        return nullptr;
    // A failed frame deletes itself in PostNcDestroy.
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* doc, BOOL makeVisible)
{
    frame->InitialUpdateFrame(doc, makeVisible);
}

CDocTemplate::Confidence CDocTemplate::MatchDocType(LPCTSTR pathName, CDocument*& match)
{
    match = nullptr;
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        CDocument* doc = GetNextDoc(pos);
        std::error_code error;
        // Compares the files themselves, not the spelling, so a path through a symbolic link
        // matches too. With the error argument, a missing file gives false instead of an
        // exception.
        if (doc && !doc->GetPathName().IsEmpty() &&
            std::filesystem::equivalent(doc->GetPathName().str(), pathName, error)) {
            match = doc;
            return yesAlreadyOpen;
        }
    }
    CString extension;
    if (GetDocString(extension, filterExt) && !extension.IsEmpty()) {
        const CString path(pathName);
        // The case is ignored: "/tmp/A.TXT" with the extension ".txt" compares its last four
        // characters and matches.
        if (path.GetLength() >= extension.GetLength() && path.Right(extension.GetLength()).CompareNoCase(extension) == 0)
            return yesAttemptNative;
    }
    return yesAttemptForeign;
}

BOOL CDocTemplate::SaveAllModified()
{
    // Stops at the first document that refuses; those saved before it stay saved.
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (CDocument* doc = GetNextDoc(pos); doc && !doc->SaveModified())
            return FALSE;
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL)
{
    // OnCloseDocument deletes an auto-delete document, so doc must not be used after the call.
    for (POSITION pos = GetFirstDocPosition(); pos;)
        if (CDocument* doc = GetNextDoc(pos))
            doc->OnCloseDocument();
}

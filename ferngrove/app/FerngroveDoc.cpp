#include "app/FerngroveDoc.h"

IMPLEMENT_DYNCREATE(CFerngroveDoc, CDocument)

BEGIN_MESSAGE_MAP(CFerngroveDoc, CDocument)
END_MESSAGE_MAP()

CFerngroveDoc::CFerngroveDoc() = default;

CFerngroveDoc::~CFerngroveDoc() = default;

BOOL CFerngroveDoc::OnNewDocument()
{
    return CDocument::OnNewDocument() ? TRUE : FALSE;
}

// Nothing is stored and nothing is read: a saved document is an empty file.
void CFerngroveDoc::Serialize(CArchive&) {}

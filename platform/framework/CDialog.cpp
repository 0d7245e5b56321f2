// Dialogs: template lookup, the modal and modeless runs, the framework's
// attachment before WM_INITDIALOG, and the standard OK/Cancel handling.
#include "framework/CDialog.h"

#include "framework/CDataExchange.h"
#include "framework/CWinApp.h"
#include "controls/CommCtrl.h"
#include "win/Dialog.h"
#include "win/ResourceFormats.h"
#include "win/WindowHost.h"


IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_MESSAGE(WM_INITDIALOG, HandleInitDialog)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

namespace {

struct TemplateFacts {
    bool valid = false;     // the template reads whole within its resource
    bool atOrigin = false;  // x and y are 0: the framework centres the dialog
    bool child = false;     // WS_CHILD: a page or pane, never centred
};

// Read within the resource's size: a damaged template is no dialog.
TemplateFacts factsOf(const void* data, std::size_t size)
{
    const win::DialogTemplate dialog = win::parseDialogTemplate(data, size);
    return TemplateFacts{dialog.valid, dialog.x == 0 && dialog.y == 0, (dialog.style & WS_CHILD) != 0};
}

struct LoadedTemplate {
    LPCDLGTEMPLATE data = nullptr;
    std::size_t size = 0;
};

// The template resource, from the program's module first, then the framework's.
LoadedTemplate loadTemplate(LPCTSTR name, HINSTANCE& instance)
{
    instance = AfxFindResourceHandle(name, RT_DIALOG);
    HRSRC resource = ::FindResource(instance, name, RT_DIALOG);
    if (!resource)
        return {};
    HGLOBAL data = ::LoadResource(instance, resource);
    if (!data)
        return {};
    return LoadedTemplate{static_cast<LPCDLGTEMPLATE>(::LockResource(data)), ::SizeofResource(instance, resource)};
}

// A popup can't be owned by a child window: the owner is the first
// ancestor that is not a child.
HWND popupOwnerOf(HWND hwnd)
{
    while (hwnd && (DWORD(::GetWindowLong(hwnd, GWL_STYLE)) & WS_CHILD))
        hwnd = ::GetParent(hwnd);
    return hwnd;
}

}  // namespace

INT_PTR AfxDlgProc(HWND, UINT message, WPARAM, LPARAM)
{
    // The framework's window procedure handles every message first; what
    // reaches the dialog procedure is left to the dialog manager.
    return message == WM_INITDIALOG ? TRUE : FALSE;
}

CDialog::CDialog() = default;

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCE(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent)
{
}

CDialog::CDialog(LPCTSTR templateName, CWnd* parent) : m_pParentWnd(parent)
{
    if (IS_INTRESOURCE(templateName)) {
        m_lpszTemplateName = templateName;
        m_nIDHelp = UINT(reinterpret_cast<UINT_PTR>(templateName));
    } else {
        m_templateNameText = templateName;
        m_lpszTemplateName = m_templateNameText;
    }
}

CDialog::~CDialog()
{
    // A modeless dialog still open goes with its object.
    if (m_hWnd && CWnd::FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
}

HWND CDialog::ownerForModal() const
{
    if (m_pParentWnd && m_pParentWnd->GetSafeHwnd())
        return popupOwnerOf(m_pParentWnd->m_hWnd);
    CWnd* main = AfxGetMainWnd();
    return main ? popupOwnerOf(main->GetSafeHwnd()) : nullptr;
}

HWND CDialog::createFromTemplate(HWND owner, bool modal)
{
    HINSTANCE instance = nullptr;
    const LoadedTemplate loaded = m_lpszTemplateName ? loadTemplate(m_lpszTemplateName, instance) : LoadedTemplate{};
    const LPCDLGTEMPLATE dialogTemplate = loaded.data;
    if (!dialogTemplate)
        return nullptr;
    const TemplateFacts facts = factsOf(dialogTemplate, loaded.size);
    if (!facts.valid)
        return nullptr;
    m_autoCenter = facts.atOrigin && !facts.child;
    m_modal = modal;
    // Templates name the built-in control classes.
    InitCommonControls();
    // The object takes the dialog window before its first message, so
    // WM_INITDIALOG and everything before it reach the message map.
    bool hooked = false;
    win::hookNextWindowCreate([this, &hooked](HWND hwnd) {
        hooked = true;
        SubclassWindow(hwnd);
    });
    HWND dialog = nullptr;
    if (modal)
        m_modalResult = ::DialogBoxIndirectParam(instance, dialogTemplate, owner, &AfxDlgProc, 0);
    else
        dialog = ::CreateDialogIndirectParam(instance, dialogTemplate, owner, &AfxDlgProc, 0);
    if (!hooked)
        win::hookNextWindowCreate(nullptr);
    m_autoCenter = false;
    return dialog;
}

INT_PTR CDialog::DoModal()
{
    if (m_hWnd)
        return -1;
    m_modalResult = -1;
    CWinThread* thread = AfxGetThread();
    const bool hooked = thread && thread->HookPreTranslate();
    createFromTemplate(ownerForModal(), true);
    if (hooked)
        thread->UnhookPreTranslate();
    m_modal = false;
    // The window is gone; its WM_NCDESTROY detached this object.
    if (m_hWnd)
        Detach();
    return m_modalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) { return Create(MAKEINTRESOURCE(templateId), parent); }

BOOL CDialog::Create(LPCTSTR templateName, CWnd* parent)
{
    if (m_hWnd)
        return FALSE;
    if (templateName != m_lpszTemplateName) {
        if (IS_INTRESOURCE(templateName)) {
            m_lpszTemplateName = templateName;
            if (!m_nIDHelp)
                m_nIDHelp = UINT(reinterpret_cast<UINT_PTR>(templateName));
        } else {
            m_templateNameText = templateName;
            m_lpszTemplateName = m_templateNameText;
        }
    }
    if (parent)
        m_pParentWnd = parent;
    HWND owner = m_pParentWnd ? m_pParentWnd->GetSafeHwnd() : nullptr;
    if (!owner)
        if (CWnd* main = AfxGetMainWnd())
            owner = main->GetSafeHwnd();
    HWND dialog = createFromTemplate(owner, false);
    return dialog != nullptr && m_hWnd == dialog;
}

void CDialog::EndDialog(int result)
{
    if (m_hWnd)
        ::EndDialog(m_hWnd, result);
}

LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM)
{
    // A template placed at (0, 0) asks to be centred over its owner, or on
    // the work area when it has none (a dialog program's main dialog).
    if (m_autoCenter)
        win::centerWindowOver(m_hWnd, ::GetWindow(m_hWnd, GW_OWNER));
    return OnInitDialog();
}

BOOL CDialog::OnInitDialog()
{
    UpdateData(FALSE);
    return TRUE;
}

void CDialog::OnOK()
{
    // A value that fails validation keeps the dialog open.
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::UpdateData(BOOL saveAndValidate)
{
    CDataExchange dx(this, saveAndValidate);
    try {
        DoDataExchange(&dx);
    } catch (CUserException* e) {
        // The user was told; Fail has put the focus on the control.
        e->Delete();
        return FALSE;
    }
    return TRUE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg)
{
    // A modal dialog's loop already gives its messages to the dialog
    // manager; a modeless one gets its keyboard interface here.
    if (m_modal || !m_hWnd || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST)
        return FALSE;
    return ::IsDialogMessage(m_hWnd, msg);
}

void CDialog::NextDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 0, 0); }

void CDialog::PrevDlgCtrl() const { SendMessage(WM_NEXTDLGCTL, 1, 0); }

void CDialog::GotoDlgCtrl(CWnd* control)
{
    if (control && control->GetSafeHwnd())
        SendMessage(WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control->m_hWnd), TRUE);
}

void CDialog::SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }

DWORD CDialog::GetDefID() const { return DWORD(SendMessage(DM_GETDEFID)); }

void CDialog::MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

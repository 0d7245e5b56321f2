/*
 * Frees auto-delete exceptions on request and supplies the empty default message for derived
 * classes.
 */
#include "framework/CException.h"

void CException::Delete()
{
    if (m_bAutoDelete)
        delete this;
}

BOOL CException::GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext)
{
    if (helpContext)
        *helpContext = 0;
    if (error && maxError > 0)
        *error = '\0';
    return FALSE;
}

// The root of the framework's exceptions. Exceptions are thrown as heap
// pointers, the classic way; the handler that catches one calls Delete().
#pragma once

#include "win/WinTypes.h"

class CException {
public:
    explicit CException(BOOL autoDelete = TRUE) : m_bAutoDelete(autoDelete) {}
    virtual ~CException() = default;
    CException(const CException&) = delete;
    CException& operator=(const CException&) = delete;

    // Frees an auto-delete exception; a static one is left alone.
    void Delete();

    // Fills 'error' with a readable message; FALSE when there is none.
    virtual BOOL GetErrorMessage(LPTSTR error, UINT maxError, UINT* helpContext = nullptr);

    BOOL m_bAutoDelete;
};

/*
 * Links the runtime-class records into one list during static initialisation, and later searches
 * that list by name or follows a record's bases to test kinds.
 */
#include "framework/CObject.h"

#include <cstring>

namespace {

// Head of the list of registered records; records are static, so the list
// lives as long as the program.
CRuntimeClass*& firstClass()
{
    static CRuntimeClass* first = nullptr;
    return first;
}

}  // namespace

// The schema 0xFFFF marks the class as not serializable, and the null base function is what ends
// every walk up the bases.
CRuntimeClass CObject::classCObject = {"CObject", int(sizeof(CObject)), 0xFFFF, nullptr, nullptr, nullptr};
static const AFX_CLASSINIT _init_CObject(&CObject::classCObject);

AFX_CLASSINIT::AFX_CLASSINIT(CRuntimeClass* record)
{
    // New records go to the head, so of two with the same name the later one is found.
    record->m_pNextClass = firstClass();
    firstClass() = record;
}

CObject* CRuntimeClass::CreateObject() const
{
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* base) const
{
    // The walk starts at the record itself, so a class counts as derived from itself.
    for (const CRuntimeClass* record = this; record; record = record->GetBaseClass())
        if (record == base)
            return TRUE;
    return FALSE;
}

CRuntimeClass* CRuntimeClass::FromName(LPCSTR className)
{
    if (!className)
        return nullptr;
    for (CRuntimeClass* record = firstClass(); record; record = record->m_pNextClass)
        if (std::strcmp(record->m_lpszClassName, className) == 0)
            return record;
    return nullptr;
}

CObject* CRuntimeClass::CreateObject(LPCSTR className)
{
    CRuntimeClass* record = FromName(className);
    return record ? record->CreateObject() : nullptr;
}

CRuntimeClass* CObject::GetRuntimeClass() const { return &CObject::classCObject; }

BOOL CObject::IsKindOf(const CRuntimeClass* record) const
{
    return GetRuntimeClass()->IsDerivedFrom(record);
}

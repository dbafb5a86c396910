// Object base class, runtime-class records and the exception classes.
#include "zfcfw.h"

// Classes are told apart by the address of their one static record, not by its name text; the
// base-class functions link the records into the chain that IsDerivedFrom walks.
const CRuntimeClass CObject::classCObject = {
    "CObject", sizeof(CObject), 0xFFFF, nullptr, CObject::_GetBaseClass, nullptr};

// Null marks the root and ends that walk.
CRuntimeClass* __stdcall CObject::_GetBaseClass() { return nullptr; }
CRuntimeClass* CObject::GetRuntimeClass() const { return RUNTIME_CLASS(CObject); }
void CObject::Serialize(void*) {}
void CObject::AssertValid() const {}
void CObject::Dump(void*) const {}

// GetRuntimeClass is virtual, so the search starts at the object's actual class, not at the type
// of the pointer used.
BOOL CObject::IsKindOf(const CRuntimeClass* pClass) const {
    return GetRuntimeClass()->IsDerivedFrom(pClass);
}

void* CObject::operator new(size_t n) { return AfxAlloc(n); }
void* CObject::operator new[](size_t n) { return AfxAlloc(n); }
void CObject::operator delete(void* p) { AfxFree(p); }
void CObject::operator delete[](void* p) { AfxFree(p); }

// Null means the record has no creation function, or that the function itself returned null, as
// the FW_IMPLEMENT_DYNCREATE one does after catching a CException.
CObject* CRuntimeClass::CreateObject() {
    return m_pfnCreateObject ? m_pfnCreateObject() : nullptr;
}

BOOL CRuntimeClass::IsDerivedFrom(const CRuntimeClass* pBaseClass) const {
    // A class counts as derived from itself. For CMemoryException asked about CException, the
    // second step matches; a null pBaseClass gives FALSE.
    for (const CRuntimeClass* c = this; c; c = c->m_pfnGetBaseClass ? c->m_pfnGetBaseClass() : nullptr)
        if (c == pBaseClass) return TRUE;
    return FALSE;
}

CRuntimeClass* __stdcall CException::_GetBaseClass() { return RUNTIME_CLASS(CObject); }
const CRuntimeClass CException::classCException = {
    "CException", sizeof(CException), 0xFFFF, nullptr, CException::_GetBaseClass, nullptr};
CRuntimeClass* CException::GetRuntimeClass() const { return RUNTIME_CLASS(CException); }

// The static memory exception is built with FALSE, so handlers can call this on every caught
// CException without freeing it.
void CException::Delete() {
    if (m_bAutoDelete) delete this;
}

CRuntimeClass* __stdcall CMemoryException::_GetBaseClass() { return RUNTIME_CLASS(CException); }
const CRuntimeClass CMemoryException::classCMemoryException = {
    "CMemoryException", sizeof(CMemoryException), 0xFFFF, nullptr,
    CMemoryException::_GetBaseClass, nullptr};
CRuntimeClass* CMemoryException::GetRuntimeClass() const {
    return RUNTIME_CLASS(CMemoryException);
}

void AfxThrowMemoryException() {
    // A static instance: raising it must not need memory.
    static CMemoryException s_memoryException;
    // Thrown as the base pointer type, so catch (CException*) receives it; IsKindOf still
    // identifies the memory exception.
    throw static_cast<CException*>(&s_memoryException);
}

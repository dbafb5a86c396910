// The application-framework layer the manager is written against: object base
// class with runtime-class records, extension-module registration, exception
// base and memory exception, and the allocator whose failure raises the memory
// exception.  Compiled into each module that uses it (a static library), so a
// C++ exception is always thrown and caught inside one module: 32-bit mingw
// cannot unwind across DLLs that each carry a static runtime.
#pragma once
#include <windows.h>
#include <stddef.h>

struct CRuntimeClass;
class CObject;

// A runtime-class record.  Field order is the one the framework's records use
// and callers rely on: name, object size, schema, creation, base-class link,
// next class.
struct CRuntimeClass {
    LPCSTR m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                              // 0xFFFF: not serialisable
    CObject* (__stdcall* m_pfnCreateObject)();   // null: no dynamic creation
    CRuntimeClass* (__stdcall* m_pfnGetBaseClass)();
    CRuntimeClass* m_pNextClass;

    CObject* CreateObject();
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;
};

// The object base class: runtime-class query and destructor first, then three
// slots whose defaults do nothing (they stand for serialisation and the two
// diagnostic hooks of the framework).
class CObject {
public:
    virtual CRuntimeClass* GetRuntimeClass() const;
    virtual ~CObject() {}
    virtual void Serialize(void* pArchive);
    virtual void AssertValid() const;
    virtual void Dump(void* pDumpContext) const;

    BOOL IsKindOf(const CRuntimeClass* pClass) const;

    static const CRuntimeClass classCObject;
    static CRuntimeClass* __stdcall _GetBaseClass();

    // Objects come from the framework's allocator, so that a failed
    // allocation raises the memory exception.
    static void* operator new(size_t n);
    static void* operator new[](size_t n);
    static void operator delete(void* p);
    static void operator delete[](void* p);

protected:
    CObject() {}

private:
    CObject(const CObject&) = delete;
    void operator=(const CObject&) = delete;
};

#define RUNTIME_CLASS(cls) (const_cast<CRuntimeClass*>(&cls::class##cls))

// Exceptions are thrown as pointers; whoever catches one calls Delete().
class CException : public CObject {
public:
    explicit CException(BOOL bAutoDelete = TRUE) : m_bAutoDelete(bAutoDelete) {}
    ~CException() override {}
    CRuntimeClass* GetRuntimeClass() const override;
    void Delete();
    static const CRuntimeClass classCException;
    static CRuntimeClass* __stdcall _GetBaseClass();
protected:
    BOOL m_bAutoDelete;
};

class CMemoryException : public CException {
public:
    CMemoryException() : CException(FALSE) {}   // the one static instance is never freed
    CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCMemoryException;
    static CRuntimeClass* __stdcall _GetBaseClass();
};

// Raises the memory exception (a pointer to the static instance).
[[noreturn]] void AfxThrowMemoryException();

// The framework's allocator: never returns null, raises CMemoryException*.
void* AfxAlloc(size_t n);
void AfxFree(void* p);

// Allocation fault injection for tests: when the main executable exports
// "ZfcfwAllocHook" (int __cdecl (size_t)), a non-zero answer fails the
// allocation.  Looked up once per module; costs nothing otherwise.
typedef int (__cdecl* ZFCFW_ALLOC_HOOK)(size_t n);

// Extension-module registration.
struct AFX_EXTENSION_MODULE {
    BOOL bInitialized;
    HMODULE hModule;
    HMODULE hResource;
    CRuntimeClass* pFirstSharedClass;
};

BOOL AfxInitExtensionModule(AFX_EXTENSION_MODULE& state, HMODULE hModule);
void AfxTermExtensionModule(AFX_EXTENSION_MODULE& state, BOOL bAll = FALSE);

// Entry of an extension module into the framework's chain of libraries whose
// resources and classes are searched.
class CDynLinkLibrary : public CObject {
public:
    explicit CDynLinkLibrary(AFX_EXTENSION_MODULE& state, BOOL bSystem = FALSE);
    ~CDynLinkLibrary() override;
    CRuntimeClass* GetRuntimeClass() const override;
    static const CRuntimeClass classCDynLinkLibrary;
    static CRuntimeClass* __stdcall _GetBaseClass();

    HMODULE m_hModule;
    HMODULE m_hResource;
    BOOL m_bSystem;
    CDynLinkLibrary* m_pNextDLL;
};

CDynLinkLibrary* AfxGetFirstDynLinkLibrary();

// The raw entry hook of an extension module: runs before the module's static
// initialisation (the module's entry point calls it first).
BOOL WINAPI AfxRawDllMainHook(HINSTANCE hInstance, DWORD dwReason, LPVOID lpReserved);

// Declares/implements a dynamically creatable class (runtime record, base
// link, creation function, GetRuntimeClass).
#define FW_DECLARE_DYNCREATE(cls)                         \
public:                                                   \
    static const CRuntimeClass class##cls;                \
    CRuntimeClass* GetRuntimeClass() const override;      \
    static CObject* __stdcall CreateObject();             \
protected:                                                \
    static CRuntimeClass* __stdcall _GetBaseClass();      \
public:

#define FW_IMPLEMENT_DYNCREATE(cls, base)                                     \
    CRuntimeClass* __stdcall cls::_GetBaseClass() { return RUNTIME_CLASS(base); } \
    const CRuntimeClass cls::class##cls = {                                   \
        #cls, sizeof(cls), 0xFFFF, cls::CreateObject, cls::_GetBaseClass, nullptr}; \
    CRuntimeClass* cls::GetRuntimeClass() const { return RUNTIME_CLASS(cls); } \
    CObject* __stdcall cls::CreateObject() {                                  \
        try { return new cls; } catch (CException* e) { e->Delete(); return nullptr; } \
    }

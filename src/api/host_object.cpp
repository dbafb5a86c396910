// The host object: runtime-class record, constructor and destructor.  Apart
// from the module handle cache all state is process-wide; the constructor
// resets the shared catalog state because the editor uses one object at a time.
#include "zfctxeff.h"
#include "api/lifecycle.h"

FW_IMPLEMENT_DYNCREATE(CzTxEffect, CObject)

CzTxEffect::CzTxEffect() : m_nModules(0) {
    zfc::ForgetProductState();
}

CzTxEffect::~CzTxEffect() {
    zfc::EndHostObject();
    for (LONG i = 0; i < m_nModules; ++i) FreeLibrary(m_hModules[i]);
    m_nModules = 0;
}

extern "C" {

// The C editor's host object is made and ended like the class's own.
ZFCTXHOST* vxCreateHost(void) { return static_cast<CzTxEffect*>(CzTxEffect::CreateObject()); }

int vxDestroyHost(ZFCTXHOST* pHost) {
    if (!pHost) return 0;
    delete pHost;
    return 1;
}

}  // extern "C"

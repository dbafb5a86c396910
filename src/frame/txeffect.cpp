// The host object: runtime-class record, constructor and destructor.  Apart
// from the module handle cache all state is process-wide; the constructor
// resets the shared catalog state because the editor uses one object at a time.
#include "zfctxeff.h"

FW_IMPLEMENT_DYNCREATE(CzTxEffect, CObject)

CzTxEffect::CzTxEffect() : m_nModules(0) {
}

CzTxEffect::~CzTxEffect() {
    for (LONG i = 0; i < m_nModules; ++i) FreeLibrary(m_hModules[i]);
    m_nModules = 0;
}

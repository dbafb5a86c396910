// The host object: runtime-class record, constructor and destructor.  Apart
// from the module handle cache all state is process-wide; the constructor
// resets the shared catalog state because the editor uses one object at a time.
#include "zfctxeff.h"
#include "catalog/catalog_startup.h"
#include "catalog/effect_table.h"
#include "image/default_dibs.h"
#include "image/dib.h"
#include "image/mask_cache.h"
#include "render/frame_mask.h"

FW_IMPLEMENT_DYNCREATE(CzTxEffect, CObject)

namespace {
const int kDestructorReleaseOrder[] = {1, 0, zfc::kDefaultMaskSlot, 3, 2, 4, 5};
}

CzTxEffect::CzTxEffect() : m_nModules(0) {
    zfc::ForgetEffectTable();
    zfc::ForgetLuminanceTables();   // forgotten, not freed, like the table
    zfc::ForgetHostArguments();
}

CzTxEffect::~CzTxEffect() {
    zfc::ReleaseEffectTable();
    zfc::ReleaseLuminanceTables();
    zfc::ReleaseMaskCache();
    zfc::ReleaseFrameMask();
    zfc::ReleaseDefaultDIBs(kDestructorReleaseOrder,
                            sizeof kDestructorReleaseOrder / sizeof kDestructorReleaseOrder[0]);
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

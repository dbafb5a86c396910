// The product's lifecycle, written down once.  Each subsystem starts and ends
// its own state; the order is this file's:
//
// vxInit
//   1. catalog admission: records the host option and the compare setting
//      and refuses a second start-up before anything is built;
//   2. image: the seven default DIBs (a missing bitmap fails the start-up
//      with the DIBs built so far kept until the end);
//   3. render: the apply pool, created after the pictures so that a start-up
//      they fail leaves no pool behind;
//   4. catalog scan: the host folder text, the effect folder paths and the
//      effect table, last because only it loads effect modules; a start-up
//      that sorts the table ends by emptying the module cache.
//
// vxEnd (the reverse direction, render first: its apply states and frame
// masks refer to the pictures and effects released after them)
//   1. render: the handle pools, with the states of renders still running;
//   2. the run's images (below): the frame mask blocks, then the default
//      DIBs in vxEnd's order 3, 2, 1, 0, 5, 4, mask;
//   3. catalog: the effect table;
//   4. module cache: the effect module kept for renders and options.
//
// Destructor (whether vxEnd ran or not; it leaves the pools to the next
// start-up, which finds pool 300 still registered)
//   1. catalog: the effect table;
//   2. image: the luminance tables;
//   3. the run's images: the frame mask blocks, then the default DIBs in the
//      destructor's order 1, 0, mask, 3, 2, 4, 5;
//   4. image: the mask cache;
//   5. the host object itself then frees its cached module handles.
//
// The two default DIB orders are the editor's: each end releases the same
// pictures, in the order that end has always used.
#include "lifecycle.h"
#include "scan/catalog_startup.h"
#include "catalog/effect_table.h"
#include "image/default_dibs.h"
#include "image/dib.h"
#include "image/mask_cache.h"
#include "render/frame_mask.h"
#include "module_cache/module_cache.h"
#include "render/render_state.h"

namespace zfc {

namespace {

const int kEndReleaseOrder[] = {3, 2, 1, 0, 5, 4, kDefaultMaskSlot};
const int kDestructorReleaseOrder[] = {1, 0, kDefaultMaskSlot, 3, 2, 4, 5};

// What both ends release of a run's pictures, each in its own DIB order.
template <int N>
void releaseRunImages(const int (&dibOrder)[N]) {
    ReleaseFrameMask();
    ReleaseDefaultDIBs(dibOrder, N);
}

}  // namespace

int StartProduct(const char* hostFolder, int hostOption) {
    bool compare = false;
    if (!AdmitCatalogStart(hostOption, &compare)) return 0;
    if (!BuildDefaultDIBs()) return 0;
    if (!StartRender()) return 0;
    return StartCatalog(hostFolder, compare);
}

void EndProduct() {
    EndRender();
    releaseRunImages(kEndReleaseOrder);
    EndCatalog();
    ReleaseRenderCacheModule();
}

void ForgetProductState() {
    ForgetEffectTable();
    ForgetLuminanceTables();   // forgotten, not freed, like the table
    ForgetHostArguments();
}

void EndHostObject() {
    ReleaseEffectTable();
    ReleaseLuminanceTables();
    releaseRunImages(kDestructorReleaseOrder);
    ReleaseMaskCache();
}

}  // namespace zfc

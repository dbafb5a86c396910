#include "render_state.h"
#include "library/handle_pool.h"

namespace zfc {

render::State g_render;

// The same repeated start-up finds the apply pool still registered: a
// second pool 300 could never be reached (look-ups find the first) and
// would only fill the registry.
bool StartRender() {
    return hpFindPool(kApplyPoolId) || hpCreatePool(kApplyPoolId, kApplyStateSize);
}

void EndRender() { hpDestroyAll(); }

}  // namespace zfc

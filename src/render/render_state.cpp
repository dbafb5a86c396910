#include "render_state.h"

namespace zfc {

render::State g_render;

}  // namespace zfc

#include "image_state.h"

namespace zfc {

image::State g_image;

}  // namespace zfc

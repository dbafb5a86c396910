// What the push's parameter means, and its presets.
#include "txe_params.h"

TXE_SLIDE_PARAMS("slide", "Push")

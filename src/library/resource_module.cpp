/*
 * Wraps LoadStringA so that a failed load still leaves a terminated, empty buffer.
 */
#include "resource_module.h"

namespace zfc {

int LoadResString(UINT id, char* buffer, int size) {
    if (size <= 0) return 0;
    int n = LoadStringA(g_library.hResourceModule, id, buffer, size);
    if (n <= 0) buffer[0] = 0;
    return n > 0 ? n : 0;
}

}  // namespace zfc

// svcCommon's error record for the native build: one thread.
#include "svcCommon.h"

namespace {
// Code, flag, module, area and site, in the order both the setter and the getter index them.
DWORD g_error[5];
bool g_errorSet = false;
}  // namespace

int SetModuleErrorInfo(DWORD, DWORD code, DWORD flag, DWORD module, DWORD area, DWORD site) {
    g_error[0] = code, g_error[1] = flag, g_error[2] = module, g_error[3] = area, g_error[4] = site;
    g_errorSet = true;
    return 1;
}

int ResetModuleErrorInfo(void) {
    // The old values stay in g_error, but the getter returns 0 before reading them and leaves its
    // outputs untouched.
    g_errorSet = false;
    return 1;
}

int GetModuleErrorInfo(DWORD* code, DWORD* flag, DWORD* module, DWORD* area, DWORD* site) {
    if (!g_errorSet) return 0;
    *code = g_error[0], *flag = g_error[1], *module = g_error[2], *area = g_error[3], *site = g_error[4];
    return 1;
}

/* Loads the DLL named by argv[1] from the probe's own folder search order.
 * With LOADPROBE_FAIL_ALLOCATIONS set, every allocation of the framework
 * layer fails while the DLL attaches (ZfcfwAllocHook below); the probe then
 * answers 4 when the DLL loaded without asking the hook at all. */
#include <windows.h>
#include <stdlib.h>

static int g_hookCalls = 0;

__declspec(dllexport) int __cdecl ZfcfwAllocHook(size_t n) {
    (void)n;
    ++g_hookCalls;
    return getenv("LOADPROBE_FAIL_ALLOCATIONS") != NULL;
}

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (!LoadLibraryA(argv[1])) return 1;
    if (getenv("LOADPROBE_FAIL_ALLOCATIONS") && g_hookCalls == 0) return 4;
    return 0;
}

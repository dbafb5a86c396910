/*
 * A library entry point that needs no set-up or clean-up.
 */
#include <windows.h>
BOOL WINAPI ResEntry(HINSTANCE h, DWORD r, LPVOID p) {
    (void)h; (void)r; (void)p;
    /* FALSE at process attach would make the load fail. */
    return TRUE;
}

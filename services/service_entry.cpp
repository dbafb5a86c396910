// Entry point of the service libraries that need no runtime start-up code:
// nothing to set up or tear down, so a binding loads them cheaply.
#include <windows.h>

extern "C" BOOL WINAPI SvcEntry(HINSTANCE, DWORD, LPVOID) { return TRUE; }

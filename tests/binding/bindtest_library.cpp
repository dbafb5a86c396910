// A small library for the binding tests, built under several names.  Each
// copy answers LibraryTag with its own letter (BINDTEST_TAG), so a test can
// tell which file a binding reached; Combine shows that a stub passes its
// caller's arguments on intact.
#include <windows.h>

extern "C" BOOL WINAPI TestLibraryEntry(HINSTANCE, DWORD, LPVOID) { return TRUE; }

extern "C" int LibraryTag() { return BINDTEST_TAG; }

extern "C" int Combine(int a, int b, int c) {
    return BINDTEST_TAG * 1000000 + a * 10000 + b * 100 + c;
}

// Exported by ordinal 7 only (see the .def file).
extern "C" int OrdinalSeven() { return 7000 + BINDTEST_TAG; }

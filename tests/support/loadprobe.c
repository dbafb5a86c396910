/* Loads the DLL named by argv[1] from the probe's own folder search order. */
#include <windows.h>
int main(int argc, char** argv) {
    if (argc < 2) return 2;
    return LoadLibraryA(argv[1]) ? 0 : 1;
}

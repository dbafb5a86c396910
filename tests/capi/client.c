/* An editor in C built by the other compiler ABI (clang for the MSVC target,
 * linked by lld-link against the SDK's import library): the session of
 * session.h through the plain exports, its transcript on stdout.  It uses
 * no C runtime, so kernel32 is all it links besides the manager.  Exit code
 * 0 when every check of the session held. */
#include "session.h"

static void WriteLine(void* pContext, const char* pszLine) {
    HANDLE out = *(HANDLE*)pContext;
    DWORD n = 0, written;
    while (pszLine[n]) ++n;
    WriteFile(out, pszLine, n, &written, NULL);
    WriteFile(out, "\n", 1, &written, NULL);
}

/* The process entry (the linker's /entry): it ends the process itself. */
int main(void) {
    SESSION_OPS ops;
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    SessionExportOps(&ops);
    ExitProcess(RunSession(&ops, WriteLine, &out) == 0 ? 0 : 1);
    return 1;
}

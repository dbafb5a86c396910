// Runs one vxInit in a process of its own and writes what came of it to the
// file named by its argument:
//   <result> <error set> <code> <flag> <area> <site> <DIBs 0..5 and mask as 0/1> <effects>
//   <fixture modules loaded> <handle pools> <apply pool's capacity, -1 for none>
#include <stdio.h>
#include "catalog_state.h"
#include "test_support.h"
#include "zfctxeff.h"

// A start-up that an effect module takes down ends the process at once,
// without the system's debugger or crash report.
static LONG WINAPI endAtOnce(EXCEPTION_POINTERS*) { return EXCEPTION_EXECUTE_HANDLER; }

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    SetUnhandledExceptionFilter(endAtOnce);
    CzTxEffect* fx = new CzTxEffect;
    char host[] = "";
    zfctest::ClearError();
    zfctest::ResetFixtureLoads();
    int result = fx->vxInit(host, 0);
    const zfctest::RecordedError e = zfctest::CurrentError();
    ZFCCATALOGSTATE s = zfctest::CatalogState();
    char dibs[8];
    for (int i = 0; i < 6; ++i) dibs[i] = s.pDefaultDIB[i] ? '1' : '0';
    dibs[6] = s.pDefaultMask ? '1' : '0';
    dibs[7] = 0;
    FILE* out = fopen(argv[1], "w");
    if (!out) return 3;
    fprintf(out, "%d %d %lu %lu %lu %lu %s %u %d %d %d\n", result, e.set ? 1 : 0, e.code, e.flag, e.area,
            e.site, dibs, (unsigned)s.nEffects, zfctest::FixtureLoads(), (int)s.nPools,
            (int)s.nApplyPoolCapacity);
    fclose(out);
    fx->vxEnd();
    delete fx;
    return 0;
}

// zfctx.h on its own as C++: the same declarations, with C linkage, and the
// handle as the class itself.
#include "zfctx.h"

typedef int (ZFCTX_CALL* INIT_FN)(ZFCTXHOST*, const char*, int);

int HeaderCxx(CzTxEffect* host, GETEFF* eff) {
    INIT_FN init = vxInit;
    DSEFFFOLDER* tree = nullptr;
    int n = init(host, "C:\\", 0);
    n += vxCreateFolderInfo(host, &tree) + vxPack(host, eff, nullptr);
    return n + vxApplyBegin(eff, 25);
}

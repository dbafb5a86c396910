/* zfctx.h on its own in strict C89: the records, the handle type and the
 * function types an editor in C stores. */
#include "zfctx.h"

typedef int (ZFCTX_CALL* INIT_FN)(ZFCTXHOST*, char*, int);

int HeaderC89(ZFCTXHOST* host, GETEFF* eff) {
    INIT_FN init = vxInit;
    DSEFFFOLDER* tree = NULL;
    int n = init(host, "C:\\", 0);
    n += vxCreateFolderInfo(host, &tree) + vxPack(host, eff, NULL);
    return n + vxApplyBegin(eff, 25);
}

/* zfctx.h on its own in strict C89: the records, the handle type and the
 * function types an editor in C stores. */
#include "zfctx.h"

typedef int (ZFCTX_CALL* INIT_FN)(ZFCTXHOST*, const char*, int);

/* The buffers sized by the header's own names, the input texts const. */
int HeaderC89(ZFCTXHOST* host, GETEFF* eff) {
    INIT_FN init = vxInit;
    DSEFFFOLDER* tree = NULL;
    const char* folder = "C:\\";
    char title[VX_JOINED_TITLE_SIZE], group[VX_GROUP_SIZE], text[VX_DESCRIPTION_SIZE];
    char preview[VX_TITLE_SIZE];
    const BYTE stream[4] = {0, 0, 0, 0};
    int n = init(host, folder, 0), found = -1;
    n += vxCreateFolderInfo(host, &tree) + vxPack(host, eff, NULL);
    n += vxGetEffectTitle(host, eff, title, group) + vxGetEffDescription(host, eff, text);
    n += vxGetPreviewTitle(host, 0, preview) + vxGetEffectIDByName(host, &found, "WIPE");
    n += vxGetEffectNo(host, &found, "Wipes", "Wipe") + vxUnpack(host, eff, stream, 4);
    n += VXERR_MODULE_OVERRUN + VXAREA_MODULE_LOAD + VX_MASK_PATH_SIZE;
    return n + vxApplyBegin(eff, 25) == VX_INIT_NO_EFFECTS ? VX_OK : VX_FAILED;
}

// TEMPORARY: link stand-ins for the catalog start-up, which lands on main
// separately.  Removed when that is merged.
#include "catalog/effect_modules.h"
#include "image/default_dibs.h"
#include "image/dib.h"

namespace zfc {
char g_szEffectFolder[kEffectPathMax];
char g_szEffectFolderBare[kEffectPathMax];
LONG g_nRenderCacheEffect = -1;
HMODULE g_hRenderCacheModule = nullptr;
BITMAPINFOHEADER* g_pDefaultDIB[kDefaultPreviews];
BITMAPINFOHEADER* g_pDefaultMask;
HMODULE LoadEffectModule(const char*, const char*) { return nullptr; }
BITMAPINFOHEADER* BitmapToDIB(HBITMAP, int) { return nullptr; }
}  // namespace zfc

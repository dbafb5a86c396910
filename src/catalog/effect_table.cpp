#include "effect_table.h"

namespace zfc {

HGLOBAL g_hEffectTable = nullptr;
WORD g_nEffects = 0;

void ReleaseEffectTable() {
    if (g_hEffectTable) GlobalFree(g_hEffectTable);
    g_hEffectTable = nullptr;
    g_nEffects = 0;
}

void ForgetEffectTable() {
    g_hEffectTable = nullptr;
    g_nEffects = 0;
}

}  // namespace zfc

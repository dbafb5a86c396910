#include "query_helpers.h"

namespace qtest {

GETEFF Instance(int effectNo, const char* fileName, const char* storedTitle) {
    GETEFF eff{};
    eff.nEffectNo = effectNo;
    strncpy(eff.szFileName, fileName, sizeof eff.szFileName - 1);
    strncpy(eff.szTitle, storedTitle, sizeof eff.szTitle - 1);
    return eff;
}

int EffectNumberOf(CzTxEffect& fx, const char* fileName) {
    int n = -1;
    // A full 8.3 name is its own longest prefix; the dot keeps "ABC" from
    // matching "ABCD".
    return fx.vxGetEffectIDByName(&n, const_cast<char*>(fileName)) ? n : -1;
}

}  // namespace qtest

// How a plain export of zfctx.h reaches its member: it calls the member of
// the same name on the host object behind the handle, so the two cannot
// answer differently.  A null handle fails (0, or null for a handle result)
// without calling anything, and no exception may go on into a C caller.
#pragma once
#include "zfctxeff.h"

namespace zfc {

template <class Result, class... Params, class... Args>
Result CallHost(ZFCTXHOST* host, Result (CzTxEffect::*member)(Params...), Args... args) {
    if (!host) return Result();
    try {
        return (host->*member)(args...);
    } catch (...) {
        return Result();
    }
}

}  // namespace zfc

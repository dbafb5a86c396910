// The render module cache: one effect module kept loaded from one options
// call or frame to the next, until another effect needs it.  Shared by
// rendering and the options call; emptied by vxInit's end and by vxEnd.
#pragma once
#include <windows.h>

namespace zfc {

namespace module_cache {

struct State {
    LONG effectNo = -1;         // the effect whose module is held; -1: empty
    HMODULE module = nullptr;   // null when empty
};

}  // namespace module_cache

extern module_cache::State g_moduleCache;

// The cached module of effect `effectNo`, loading `fileName` from the effect
// folder (and caching it) when the cache holds another effect or nothing.
// Null when it cannot be loaded (the loader reports); the cache is then
// empty.
HMODULE RenderCacheModule(LONG effectNo, const char* fileName);

// Empties the cache without freeing its module (the end of vxInit).
void ForgetRenderCacheModule();

// Frees the cached module (if any) and empties the cache (vxEnd).
void ReleaseRenderCacheModule();

}  // namespace zfc

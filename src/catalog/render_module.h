// The render module cache: one effect module kept loaded from one options
// call or frame to the next, until another effect needs it.
#pragma once
#include <windows.h>

namespace zfc {

// The cached module of effect `effectNo`, loading `fileName` from the effect
// folder (and caching it) when the cache holds another effect or nothing.
// Null when it cannot be loaded (the loader reports); the cache is then
// empty.
HMODULE RenderCacheModule(LONG effectNo, const char* fileName);

}  // namespace zfc

// Variants of the Wipes group.
#include "module_registry.h"

using fxtest::Params;
using fxtest::RegisterModule;

namespace {

std::vector<Params> straightWipes() {
    std::vector<Params> all;
    for (DWORD direction : {0u, 1u, 2u, 3u})
        for (DWORD softness : {0u, 5u, 400u}) all.push_back({direction, softness});
    return all;
}

RegisterModule wipe({"WIPE.TXE", "Wipes", "Wipe", 2, 0, straightWipes()});

}  // namespace

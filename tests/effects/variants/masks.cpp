// Variants of the Masks group (the luma wipe): dark or bright areas first, hard and soft
// edges, with and without a border.  The harness hands mask modules its
// test mask.
#include "module_registry.h"

using fxtest::Params;
using fxtest::RegisterModule;

namespace {

std::vector<Params> maskWipes() {
    std::vector<Params> all;
    for (DWORD sense : {0u, 1u})
        for (DWORD softness : {0u, 20u, 255u})
            for (DWORD border : {0xFF00u, 0x08FF0000u, 0x30FFFFFFu}) {
                Params p;
                p.dwParam0 = sense;
                p.dwParam1 = border;
                p.dwParam2 = softness;
                all.push_back(p);
            }
    return all;
}

RegisterModule maskWipe({"MASKLUMA.TXE", "Masks", "Luma Wipe", 6, TXE_EF_MASK, maskWipes()});

}  // namespace

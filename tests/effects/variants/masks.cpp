// The Masks group; the variants come from the description (each order, the
// border's and the softness's ranges), with borders and softness together.
#include "module_registry.h"

using fxtest::Params;
using fxtest::RegisterModule;

namespace {

std::vector<Params> maskWipes() {
    std::vector<Params> all;
    for (DWORD sense : {0u, 1u})
        for (DWORD border : {0x08FF0000u, 0x30FFFFFFu}) {
            Params p;
            p.dwParam0 = sense;
            p.dwParam1 = border;
            p.dwParam2 = 20;
            all.push_back(p);
        }
    return all;
}

RegisterModule maskWipe({"MASKLUMA.TXE", "Masks", "Luma Wipe", 6, TXE_EF_MASK, maskWipes()});

}  // namespace

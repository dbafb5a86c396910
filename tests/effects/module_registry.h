// The table of shipped transition modules that the harness runs over: what
// each must say about itself and the variants (sets of instance parameters)
// it is rendered with.  The variants come from the module's own
// description (every choice, each range's ends, middle and values just
// outside it, every preset), after any the entry adds that the description
// cannot give (soft edges stored as pixels, an off-centre centre).  A group
// of modules adds its entries in a file of its own under variants/ (see
// variants/dissolves.cpp):
//
//     static fxtest::RegisterModule entry({"DISSOLVE.TXE", "Dissolves",
//         "Cross Dissolve", 1, 0});
#pragma once
#include <windows.h>
#include <ostream>
#include <vector>
#include "effect_harness.h"

namespace fxtest {

// What a module does that limits the checks it can pass.
enum ModuleTraits : unsigned {
    // Reads pixels of the sources outside the pixel it writes (a slide, a
    // blur, a zoom).  Rendering in place over a source is exact as one tile;
    // across tiles a tile may need source pixels that an earlier tile of the
    // same frame has already overwritten, so in place is not checked there.
    kReadsNeighbours = 1u << 0,
};

struct ModuleEntry {
    const char* file;          // upper-case 8.3 name in EFFECTS
    const char* group;         // szGroupName (the gallery folder)
    const char* title;         // szTitle
    LONG type;                 // nTEType
    DWORD effectFlags;         // dwEffectFlags (TXE_EF_MASK for a mask transition)
    std::vector<Params> variants = {};   // every variant rendered; the first is a new instance's
    unsigned traits = 0;
    float previewProgress = 0.5f;   // where bitmap 104 shows the transition
    // Soft edges stored as pixels (the form before the fraction) that every
    // choice of dwParam0 is rendered with too.
    std::vector<DWORD> pixelSoftness = {};
};

// gtest names a failing module by its file.
inline void PrintTo(const ModuleEntry& entry, std::ostream* os) { *os << entry.file; }

// Every registered module, sorted by file name.
const std::vector<ModuleEntry>& ShippedModules();

// A variant's parameters: dwParam0, dwParam2 and dwParam1, the rest a new
// instance's.
inline Params Variant(DWORD param0, DWORD param2 = 0, DWORD param1 = 0xFF00) {
    Params p;
    p.dwParam0 = param0;
    p.dwParam1 = param1;
    p.dwParam2 = param2;
    return p;
}

// Adds a module at program start.
struct RegisterModule {
    explicit RegisterModule(ModuleEntry entry);
};

// The mask a mask module is rendered with in the harness (TestMask), or
// nothing for the other modules.
std::vector<BYTE> MaskFor(const ModuleEntry& entry, LONG width, LONG height);

// dwDefaultParam0 of the module's descriptor and the rest of a new instance:
// the parameters bitmap 104 is rendered with.
Params InstanceDefaults(const Module& m);

// Renders the module's bitmap 104: the preview scenes at the entry's preview
// progress with the instance defaults.  False when the render fails.
bool RenderPreview(const ModuleEntry& entry, const Module& m, Image& sceneA, Image& sceneB,
                   Image& out);

}  // namespace fxtest

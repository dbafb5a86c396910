// How txhost finds the effect a person names, the same way in every command
// (info, render, gallery): a name with its extension ("DISTANCE.TXE") is
// always the module file; otherwise a preset of exactly that name (any
// letter case) wins, so "distance" is the preset that carries xfade's name
// even where a module's file is DISTANCE.TXE; then the module file name
// without ".TXE" (exact, then any case), a module title in any case, an
// effect number, a preset title in any case, and an unambiguous start of a
// file name or title.  A name that fits more than one effect is refused with the
// candidates.  The manager's own vxGetEffectIDByName is not used: it matches
// the start of a file name byte for byte and takes the first fit silently.
#pragma once
#include <string>
#include <vector>
#include "views.h"
#include "zfctxeff.h"

namespace txhost {

struct EffectName {
    int effectNo = -1;
    std::string fileName;   // "WIPE.TXE"
    std::string title;      // "Wipe"
};

struct NameMatch {
    enum Kind { Found, NotFound, Ambiguous } kind = NotFound;
    int effectNo = -1;
    std::string fileName;
    std::string preset;                  // the preset's own name when a preset matched
    std::string how;                     // "file name", "title", "effect number", ...
    std::vector<EffectName> candidates;  // Ambiguous: every effect that fits
};

// The installed effects in the gallery tree's order (modules that have gone
// left out).
std::vector<EffectName> InstalledEffects(CzTxEffect& fx);

// A preset of the catalog: its name (lower case), title and effect.
struct PresetName {
    std::string name;    // "wipeleft"
    std::string title;   // "Wipe to the left"
    int effectNo = -1;
};
// Presets in the catalog's order of effects; where two modules claim one
// name the first (the lower effect number) is the one that name finds, as
// vxFindPreset finds it.
using PresetList = std::vector<PresetName>;

// `name` against `effects` and `presets`, in the order of the header
// comment; each rule is tried only when the ones before it found nothing.
// A preset's match says how = "preset" (or "preset title") and names the
// preset in `preset`.
NameMatch MatchEffectName(const std::vector<EffectName>& effects, const std::string& name,
                          const PresetList& presets = {});

// Why `name` found nothing or too much, with the known names (presets
// among them, for the "did you mean") or the candidates; the exit code to
// end with in `exitCode` (2 for both).
ErrorView NameError(const std::vector<EffectName>& effects, const std::string& name, const NameMatch& match,
                    int& exitCode, const PresetList& presets = {});

}  // namespace txhost

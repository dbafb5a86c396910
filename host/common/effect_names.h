// How txhost finds the effect a person names: by module file name (exact,
// with or without ".TXE"), by file name in any letter case, by title in any
// case, by effect number, and by an unambiguous start of a file name or
// title.  A name that fits more than one effect is refused with the
// candidates.  The manager's own vxGetEffectIDByName is not used: it matches
// the start of a file name byte for byte and takes the first fit silently.
#pragma once
#include <functional>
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
    std::string how;                     // "file name", "title", "effect number", ...
    std::vector<EffectName> candidates;  // Ambiguous: every effect that fits
};

// The installed effects in the gallery tree's order (modules that have gone
// left out).
std::vector<EffectName> InstalledEffects(CzTxEffect& fx);

// A preset look-up: the effect number of the preset named `name`, or false.
using PresetLookup = std::function<bool(const std::string& name, int& effectNo)>;

// `name` against `effects`, in the order of the header comment; each rule
// is tried only when the ones before it found nothing.  A preset name (with
// `presets` given) counts as a whole name, after the effect number and
// before the starts of names; its match says how = "preset".
NameMatch MatchEffectName(const std::vector<EffectName>& effects, const std::string& name,
                          const PresetLookup& presets = nullptr);

// Why `name` found nothing or too much, with the known names or the
// candidates; the exit code to end with in `exitCode` (2 for both).
ErrorView NameError(const std::vector<EffectName>& effects, const std::string& name, const NameMatch& match,
                    int& exitCode);

}  // namespace txhost

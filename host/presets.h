// Presets in txhost: a name resolved to its effect and field values (for
// `render`, `gallery` and any command that takes an effect), and
// `txhost presets`, every preset of the catalog with its module.
#pragma once
#include <string>
#include "host_views.h"
#include "zfctxeff.h"

namespace txhost {

// A started catalog's preset of that name (exact, lower case): its effect
// number and the fields it sets.  False when no effect carries it.
bool ResolvePreset(const std::string& name, VXPRESET& preset);

// An effect named by the start of its module file name (as
// vxGetEffectIDByName matches it) or, failing that, by a preset name: the
// effect number, and the preset's name (empty for a file name).
bool ResolveEffectOrPreset(CzTxEffect& fx, const std::string& name, int& effectNo, std::string& preset);

// Effect `effectNo`'s parameters and presets as `info` prints them, and as
// members of a JSON object (params_view.h).
std::string EffectParamsText(int effectNo);
std::string EffectParamsJson(int effectNo, int indent);

// The catalog's JSON with a member "effectParameters" added: for every effect
// of the view, its number, file name, parameters and presets.
std::string WithEffectParams(const std::string& catalogJson, const CatalogView& view);

// txhost presets [--json]: exit 0, 1 when the catalog cannot be started.
int PresetsCommand(bool json);

}  // namespace txhost

// Presets in txhost: a name resolved to its effect and field values (for
// `render`, `gallery` and any command that takes an effect), and
// `txhost presets`, every preset of the catalog with its module.
#pragma once
#include <string>
#include "effect_names.h"
#include "views.h"
#include "zfctxeff.h"

namespace txhost {

// A started catalog's preset of that name (exact, lower case): its effect
// number and the fields it sets.  False when no effect carries it.
bool ResolvePreset(const std::string& name, VXPRESET& preset);

// The presets of `effects` (every installed effect) as MatchEffectName
// looks them up, in the effects' order of numbers.
PresetList CatalogPresets(const std::vector<EffectName>& effects);

// An effect named as every command takes names (effect_names.h), a preset's
// name or title among them: the match, and in `preset` the preset's own
// name when a preset matched (else empty).  On no match, `error` and
// `exitCode` say why (NameError, with the presets for "did you mean").
NameMatch MatchEffectOrPreset(CzTxEffect& fx, const std::string& name, std::string& preset,
                              ErrorView* error = nullptr, int* exitCode = nullptr);

// Effect `effectNo`'s parameters and presets as `info` prints them, and as
// members of a JSON object (params_view.h).
std::string EffectParamsText(int effectNo);
std::string EffectParamsJson(int effectNo, int indent);

// The catalog's JSON with a member "effectParameters" added: for every effect
// of the view, its number, file name, parameters and presets.
std::string WithEffectParams(const std::string& catalogJson, const CatalogView& view);

}  // namespace txhost

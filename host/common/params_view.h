// A module's parameter description as txhost shows and uses it: read through
// vxGetEffectParams into plain records, printed for `info`, written as JSON
// for `info --json` and `catalog --json`, and the values `--set NAME=VALUE`
// puts into an instance's fields.
#pragma once
#include <windows.h>
#include <string>
#include <utility>
#include <vector>
#include "zfctxeff.h"

namespace txhost {

struct ParamInfo {
    TXEPARAM raw;
    std::vector<TXECHOICE> choices;
};

struct ParamsInfo {
    int result = VXPARAMS_NONE;   // vxGetEffectParams's answer
    std::vector<ParamInfo> params;
    std::vector<TXEPRESET> presets;
};

// The records of a checked description block.
ParamsInfo ParamsFromBlock(const BYTE* block);
// Effect `effectNo`'s description (result VXPARAMS_OK) or why there is none.
ParamsInfo ReadEffectParams(int effectNo);

// "dwParam0", "dwParam2 bits 0-15", "fParam1", "option data at byte 8".
std::string FieldName(const TXEPARAM& p);
// A parameter's value as the instance's fields hold it, and in words
// ("left", "0.05 of the diagonal", "#FF8000").
double ParamValue(const TXEPARAM& p, const GETEFF& fields);
std::string ValueWords(const ParamInfo& p, double value);
// The parameters a preset sets, each with the value it gives it.
std::vector<std::pair<const ParamInfo*, double>> PresetValues(const ParamsInfo& info, const TXEPRESET& preset);
// "direction=left soft=0": a preset's values as --set takes them.
std::string PresetSettings(const ParamsInfo& info, const TXEPRESET& preset);

// The parameter table and the presets, for `info`; a line saying why there
// are none when the module has no (good) description.
std::string ParamsText(const ParamsInfo& info);
// `"parameters": [...], "presets": [...]` (members of an enclosing object,
// indented by `indent` spaces), or `"parameters": null, ...` with the reason.
std::string ParamsJsonMembers(const ParamsInfo& info, int indent);

// --set NAME=VALUE: the parameter found by name, the value in its unit (a
// choice by name or number, a colour as #RRGGBB or 0xRRGGBB) checked
// against its range or choices, and written into `fields`.  False with
// `error` saying what is allowed.
bool ApplySetting(const ParamsInfo& info, const std::string& assignment, GETEFF& fields, std::string& error);

}  // namespace txhost

/*
 * Connects preset names and parameter descriptions to the commands. Name lookups go through
 * vxFindPreset, and the text and JSON come from params_view, which reads the module's description
 * afresh on each call.
 */
#include "presets.h"
#include <stdio.h>
#include "report.h"
#include "text.h"
#include "params_view.h"

namespace txhost {

bool ResolvePreset(const std::string& name, VXPRESET& preset) {
    return vxFindPreset(name.c_str(), &preset) == VXPARAMS_OK;
}

PresetLookup CatalogPresets() {
    return [](const std::string& name, int& effectNo) {
        VXPRESET found;
        if (!ResolvePreset(name, found)) return false;
        effectNo = found.nEffectNo;
        return true;
    };
}

NameMatch MatchEffectOrPreset(CzTxEffect& fx, const std::string& name, std::string& preset) {
    NameMatch match = MatchEffectName(InstalledEffects(fx), name, CatalogPresets());
    // Filled only when the match came through a preset; a match by another route clears it, so no
    // old value stays behind.
    preset = match.kind == NameMatch::Found && match.how == "preset" ? name : "";
    return match;
}

std::string EffectParamsText(int effectNo) { return ParamsText(ReadEffectParams(effectNo)); }

std::string EffectParamsJson(int effectNo, int indent) {
    return ParamsJsonMembers(ReadEffectParams(effectNo), indent);
}

std::string WithEffectParams(const std::string& catalogJson, const CatalogView& view) {
    // CatalogJson indents its inner braces, so the last newline directly followed by a brace
    // closes the outer object. The new member goes in before it.
    const size_t end = catalogJson.rfind("\n}");
    if (end == std::string::npos) return catalogJson;
    std::string members = ",\n  \"effectParameters\": [";
    int n = 0;
    for (const FolderView& folder : view.folders)
        for (const ItemView& item : folder.items) {
            // A placeholder's module is gone, so there is nothing to ask for parameters.
            if (item.placeholder) continue;
            members += std::string(n++ ? ",\n" : "\n") + "    {\"effectNo\": " + std::to_string(item.effectNo) +
                       ", \"fileName\": " + JsonString(item.fileName) + ",\n" +
                       EffectParamsJson(item.effectNo, 6) + "}";
        }
    members += n ? "\n  ]" : "]";
    return catalogJson.substr(0, end) + members + catalogJson.substr(end);
}

}  // namespace txhost

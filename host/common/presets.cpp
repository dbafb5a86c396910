#include "presets.h"
#include <stdio.h>
#include <algorithm>
#include "report.h"
#include "text.h"
#include "params_view.h"

namespace txhost {

bool ResolvePreset(const std::string& name, VXPRESET& preset) {
    return vxFindPreset(name.c_str(), &preset) == VXPARAMS_OK;
}

PresetList CatalogPresets(const std::vector<EffectName>& effects) {
    std::vector<const EffectName*> byNumber;
    for (const EffectName& e : effects) byNumber.push_back(&e);
    std::sort(byNumber.begin(), byNumber.end(),
              [](const EffectName* a, const EffectName* b) { return a->effectNo < b->effectNo; });
    PresetList list;
    for (const EffectName* e : byNumber)
        for (const TXEPRESET& s : ReadEffectParams(e->effectNo).presets)
            list.push_back({s.szName, s.szTitle, e->effectNo});
    return list;
}

NameMatch MatchEffectOrPreset(CzTxEffect& fx, const std::string& name, std::string& preset, ErrorView* error,
                              int* exitCode) {
    const std::vector<EffectName> effects = InstalledEffects(fx);
    const PresetList presets = CatalogPresets(effects);
    NameMatch match = MatchEffectName(effects, name, presets);
    preset = match.kind == NameMatch::Found ? match.preset : "";
    if (match.kind != NameMatch::Found && error) {
        int code = 1;
        *error = NameError(effects, name, match, code, presets);
        if (exitCode) *exitCode = code;
    }
    return match;
}

std::string EffectParamsText(int effectNo) { return ParamsText(ReadEffectParams(effectNo)); }

std::string EffectParamsJson(int effectNo, int indent) {
    return ParamsJsonMembers(ReadEffectParams(effectNo), indent);
}

std::string WithEffectParams(const std::string& catalogJson, const CatalogView& view) {
    const size_t end = catalogJson.rfind("\n}");
    if (end == std::string::npos) return catalogJson;
    std::string members = ",\n  \"effectParameters\": [";
    int n = 0;
    for (const FolderView& folder : view.folders)
        for (const ItemView& item : folder.items) {
            if (item.placeholder) continue;
            members += std::string(n++ ? ",\n" : "\n") + "    {\"effectNo\": " + std::to_string(item.effectNo) +
                       ", \"fileName\": " + JsonString(item.fileName) + ",\n" +
                       EffectParamsJson(item.effectNo, 6) + "}";
        }
    members += n ? "\n  ]" : "]";
    return catalogJson.substr(0, end) + members + catalogJson.substr(end);
}

}  // namespace txhost

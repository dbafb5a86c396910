/*
 * Looks up presets by name and writes the parameters and presets of the catalog's effects as text
 * or JSON. The look-up is packed as a function that the name matching can call, so effect names
 * and preset names are resolved in one step. The listings walk the folders of a CatalogView, pass
 * over placeholders and read each effect's description through ReadEffectParams.
 */
#include "presets.h"
#include <stdio.h>
#include "host_catalog.h"
#include "host_report.h"
#include "host_text.h"
#include "params_view.h"

namespace txhost {

bool ResolvePreset(const std::string& name, VXPRESET& preset) {
    return vxFindPreset(name.c_str(), &preset) == VXPARAMS_OK;
}

// The returned function holds no state of its own and asks for the preset at each call. It sets
// effectNo only when the name is found.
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
    // The typed name can serve as the preset's name because presets match exactly. In every other
    // case preset is emptied, so no earlier value stays in it.
    preset = match.kind == NameMatch::Found && match.how == "preset" ? name : "";
    return match;
}

std::string EffectParamsText(int effectNo) { return ParamsText(ReadEffectParams(effectNo)); }

std::string EffectParamsJson(int effectNo, int indent) {
    return ParamsJsonMembers(ReadEffectParams(effectNo), indent);
}

std::string WithEffectParams(const std::string& catalogJson, const CatalogView& view) {
    // Finds the brace that closes the outermost object, where the new member goes in; a text
    // without one is returned unchanged. The member starts with a comma, so the object must
    // already hold another.
    const size_t end = catalogJson.rfind("\n}");
    if (end == std::string::npos) return catalogJson;
    std::string members = ",\n  \"effectParameters\": [";
    int n = 0;
    for (const FolderView& folder : view.folders)
        for (const ItemView& item : folder.items) {
            if (item.placeholder) continue;
            // n++ is tested before it counts, so the first entry gets only a line break and later
            // ones a comma before it.
            members += std::string(n++ ? ",\n" : "\n") + "    {\"effectNo\": " + std::to_string(item.effectNo) +
                       ", \"fileName\": " + JsonString(item.fileName) + ",\n" +
                       EffectParamsJson(item.effectNo, 6) + "}";
        }
    // With no effects the list closes at once as [], otherwise on a line of its own.
    members += n ? "\n  ]" : "]";
    return catalogJson.substr(0, end) + members + catalogJson.substr(end);
}

// Builds the whole listing first and prints it in one go. Failure to start or to read the catalog
// gives 1, with the error as JSON on stdout or as text on stderr, so a reader of the JSON finds it
// in the usual place.
int PresetsCommand(bool json) {
    Catalog catalog;
    ErrorView error;
    CatalogView view;
    if (!catalog.start(error) || !catalog.read(view, error)) {
        if (json) fputs(ErrorJson(error).c_str(), stdout);
        else fputs(ErrorText(error).c_str(), stderr);
        return 1;
    }
    std::string out = json ? "{\n  \"presets\": [" : "";
    int listed = 0;
    for (const FolderView& folder : view.folders)
        for (const ItemView& item : folder.items) {
            if (item.placeholder) continue;
            const ParamsInfo info = ReadEffectParams(item.effectNo);
            for (const TXEPRESET& s : info.presets) {
                const std::string settings = PresetSettings(info, s);
                if (json)
                    out += std::string(listed ? ",\n" : "\n") + "    {\"name\": " + JsonString(s.szName) +
                           ", \"title\": " + JsonString(s.szTitle) + ", \"effectNo\": " +
                           std::to_string(item.effectNo) + ", \"fileName\": " + JsonString(item.fileName) +
                           ", \"settings\": " + JsonString(settings) + "}";
                else
                    out += Fmt("%-16s %-30s %-12s %s\n", s.szName, s.szTitle, item.fileName.c_str(), settings.c_str());
                ++listed;
            }
        }
    if (json) out += listed ? "\n  ]\n}\n" : "]\n}\n";
    else out += Fmt("\n%d presets: txhost render NAME renders one, txhost info MODULE shows its parameters.\n", listed);
    fputs(out.c_str(), stdout);
    return 0;
}

}  // namespace txhost

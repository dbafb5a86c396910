// txhost presets [--json]: every preset of the catalog with its module and
// settings; 1 when the catalog cannot be started.
#include <stdio.h>
#include <string>
#include "command_line.h"
#include "commands.h"
#include "session/catalog.h"
#include "common/params_view.h"
#include "common/report.h"
#include "common/text.h"

namespace txhost {

// The whole listing is gathered in one string and written at the end, so when the catalog fails to
// start or be read, no half-finished JSON has reached stdout.
int PresetsCommand(const CommandHelp&, const ParsedLine& line) {
    const bool json = line.has("--json");
    Catalog catalog;
    ErrorView error;
    CatalogView view;
    // The catalog is read only once it has started; either failure leaves through ReportError,
    // whose result is the exit code.
    if (!catalog.start(error) || !catalog.read(view, error)) return ReportError(error, json);
    std::string out = json ? "{\n  \"presets\": [" : "";
    int listed = 0;
    for (const FolderView& folder : view.folders)
        for (const ItemView& item : folder.items) {
            // Placeholder items are passed over before their parameters are read, so they add
            // nothing to the count.
            if (item.placeholder) continue;
            const ParamsInfo info = ReadEffectParams(item.effectNo);
            for (const TXEPRESET& s : info.presets) {
                const std::string settings = PresetSettings(info, s);
                // `listed` also places the commas: the first preset opens with a bare newline and
                // later ones with a comma and newline, so it must be raised after the entry is
                // written.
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
    // With no presets the bracket closes on the line that opened it, giving "presets": [].
    if (json) out += listed ? "\n  ]\n}\n" : "]\n}\n";
    else out += Fmt("\n%d presets: txhost render NAME renders one, txhost info MODULE shows its parameters.\n", listed);
    fputs(out.c_str(), stdout);
    return 0;
}

}  // namespace txhost

// txhost info EFFECT [--json]: one effect's descriptor, parameters and
// presets; EFFECT is a file name, title, number or preset.
#include <stdio.h>
#include "command_line.h"
#include "commands.h"
#include "session/catalog.h"
#include "common/presets.h"
#include "common/report.h"

namespace txhost {

namespace {

// The catalog lives until this returns, so its destructor ends the manager after the output is
// written.
int info(const char* name, bool json) {
    Catalog catalog;
    ErrorView error;
    if (!catalog.start(error)) return ReportError(error, json);
    EffectView view;
    int code = 1;
    // describe puts its own exit code in `code`, 2 for an ambiguous name; the comma drops
    // ReportError's result in favour of it.
    if (!catalog.describe(name, view, error, &code)) return ReportError(error, json), code;
    // Parameters are looked up by the number describe resolved, so this has to follow it.
    if (json) view.paramsJson = EffectParamsJson(view.effectNo, 2);
    else view.paramsText = EffectParamsText(view.effectNo);
    fputs((json ? EffectJson(view) : EffectText(view)).c_str(), stdout);
    return 0;
}

}  // namespace

int InfoCommand(const CommandHelp&, const ParsedLine& line) {
    return info(line.arguments[0].c_str(), line.has("--json"));
}

}  // namespace txhost

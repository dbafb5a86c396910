// txhost catalog [--json] [--retry NAME]: start the manager and print the
// gallery tree and the modules set aside.
#include <stdio.h>
#include "command_line.h"
#include "commands.h"
#include "session/catalog.h"
#include "common/presets.h"
#include "common/report.h"
#include "session/set_aside.h"

namespace txhost {

namespace {

int catalog(bool json) {
    Catalog catalog;
    ErrorView startError, error;
    bool started = catalog.start(startError);
    // A start-up that found module files but no effect still has a tree
    // worth showing (modules that have gone); a failed one has not.
    if (!started && catalog.startResult() != 2) return ReportError(startError, json);
    CatalogView view;
    if (!catalog.read(view, error)) return ReportError(error, json);
    if (!json || started) fputs((json ? WithEffectParams(CatalogJson(view), view) : CatalogText(view)).c_str(), stdout);
    if (!json) fputs(SetAsideText(ReadSetAside(SetAsideListPath())).c_str(), stdout);
    return started ? 0 : ReportError(startError, json);
}

// Clears NAME's set-aside entry, then starts the catalog as `catalog` does.
int retry(const char* name, bool json) {
    if (!RetrySetAside(SetAsideListPath(), name)) {
        fprintf(stderr, "txhost: %s is not set aside (txhost catalog lists those that are)\n", name);
        return 1;
    }
    if (!json) printf("%s is no longer set aside: this start-up loads it again\n", name);
    return catalog(json);
}

}  // namespace

int CatalogCommand(const CommandHelp&, const ParsedLine& line) {
    const bool json = line.has("--json");
    return line.has("--retry") ? retry(line.text("--retry").c_str(), json) : catalog(json);
}

}  // namespace txhost

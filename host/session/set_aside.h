// The manager's set-aside list as txhost shows it: effect modules that ended
// the process during a start-up's scan and that later start-ups pass over
// (zfctxeff.h has the file's layout), and the retry that clears an entry.
#pragma once
#include <string>
#include <vector>
#include "zfctxeff.h"

namespace txhost {

// The list file beside the catalog cache file.
std::string SetAsideListPath();

// Its entries; none when the file is absent or cannot be read whole (the
// manager then treats it as empty too).
std::vector<TXASIDE> ReadSetAside(const std::string& path);

// Removes the entry of module file `name` (letter case ignored), so that the
// next start-up loads the module again.  False when no entry names it or
// the list cannot be written.
bool RetrySetAside(const std::string& path, const std::string& name);

// Each entry with what the scan was doing when the process ended and the
// command that tries it again; "" for no entries.
std::string SetAsideText(const std::vector<TXASIDE>& entries);

// The module the catalog scan has in hand, in words, from the scan marker
// (TXSCAN.DAT beside the list); "" when no module is in hand.  For a crash
// report: the module that takes the process down is named by it.
std::string ModuleInHand();

}  // namespace txhost

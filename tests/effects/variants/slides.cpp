// The Slides group; every direction and mode comes from the modules'
// descriptions.
#include "module_registry.h"

using fxtest::RegisterModule;

namespace {

const unsigned kMoves = fxtest::kReadsNeighbours;
RegisterModule push({"PUSH.TXE", "Slides", "Push", 3, 0, {}, kMoves, 0.35f});
RegisterModule cover({"COVER.TXE", "Slides", "Cover", 3, 0, {}, kMoves, 0.35f});
RegisterModule reveal({"REVEAL.TXE", "Slides", "Reveal", 3, 0, {}, kMoves, 0.35f});
RegisterModule split({"SPLIT.TXE", "Slides", "Centre Split", 3, 0, {}, kMoves});
RegisterModule squeeze({"SQUEEZE.TXE", "Slides", "Squeeze", 3, 0, {}, kMoves});

}  // namespace

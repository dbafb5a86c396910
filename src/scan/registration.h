// Registration of one effect module file into the effect table.
#pragma once

namespace zfc {

// 1 registered or dropped as a duplicate; 0 skipped; -1 out of memory (the
// effect table has been emptied).
int RegisterEffectModule(const char* fileName);

}  // namespace zfc

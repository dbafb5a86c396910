// Parameter description blocks (TXEPARAMS of zfctxmodule.h): the check and
// the records of a checked block.
#pragma once
#include <windows.h>
#include "zfctxmodule.h"

namespace zfc {

// Largest description a module may answer; anything bigger is refused.
constexpr DWORD kMaxParamsSize = 256 * 1024;

// True when the cb bytes at p are a well-formed description: header,
// versions and record sizes, counts that end exactly at cbSize, terminated
// texts, names, fields and bit ranges, choices, defaults within range and
// every preset's values valid.  Otherwise false with the first fault in
// words in why (cchWhy bytes, terminated; may be null).  Reads no byte at
// or past p + cb.
bool CheckParamBlock(const void* p, DWORD cb, char* why, DWORD cchWhy);

// The records of a checked block.
struct ParamView {
    const TXEPARAMS* header;
    const TXEPARAM* params;
    const TXECHOICE* choices;
    const TXEPRESET* presets;
};
ParamView ViewParamBlock(const void* checkedBlock);

// The preset named `name` (byte for byte) in a checked block, or null.
const TXEPRESET* FindPresetIn(const ParamView& view, const char* name);

}  // namespace zfc

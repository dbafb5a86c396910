// Parameter description blocks (TXEPARAMS of zfctxmodule.h): the check and
// the records of a checked block.
#pragma once
#include <windows.h>
#include "zfctxmodule.h"

namespace zfc {

// Largest description a module may answer; anything bigger is refused.
constexpr DWORD kMaxParamsSize = TXE_PARAMS_MAX_SIZE;

// True when the cb bytes at p are a well-formed description: header,
// versions and record sizes, counts that end exactly at cbSize, terminated
// texts, names, fields and bit ranges, choices (each FLAGS value one bit),
// defaults within range (a CHOICE's one of its values and a FLAGS one a sum
// of them, as whole numbers that fit the bits), every preset's values valid
// and the size at most kMaxParamsSize.  Otherwise false with the first fault in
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

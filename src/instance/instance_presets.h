// Presets applied to an instance record.
#pragma once
#include "zfctxeff.h"

namespace zfc {

// Sets the fields that preset `name` of the instance's own effect names and
// leaves every other byte of the record as it was.  Answers VXPARAMS_OK,
// VXPARAMS_UNKNOWN (no such preset), or what reading the description
// answered (VXPARAMS_FAILED, VXPARAMS_NONE, VXPARAMS_MALFORMED).
int ApplyPreset(GETEFF* eff, const char* name);

// The fields of `preset` that its dwFields names, put into the record.
void PutPresetFields(GETEFF* eff, const TXEPRESET& preset);

}  // namespace zfc

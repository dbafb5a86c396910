// The rendering points of txhost check: the render entry at 720 x 576 on
// tilings 1 x 1, 4 x 3 and 7 x 5, both ends in both directions, progress
// out of range and NaN, and the time of a 1080p frame.  Every call is
// watched: its answer, the stack, the control state, guard bytes, and that
// nothing outside its tile or in the sources and the mask changed.
#pragma once
#include <functional>
#include <string>
#include <vector>
#include "effect_module.h"

namespace txhost {

// What one render entry call needs besides the images.
struct RenderContext {
    const EffectModule* module = nullptr;
    const void* render = nullptr;
    EFFDESC desc{};
    bool maskName = false;               // base name begins with "MASK"
    std::vector<BYTE> options;           // the defaults entry's block, or empty
    bool hasOptions = false;
};

typedef std::function<void(const std::string& name, bool pass, const std::string& detail)> PointReport;

void CheckRenderPoints(const RenderContext& context, const PointReport& point);
void CheckSpeedPoint(const RenderContext& context, const PointReport& point);

}  // namespace txhost

// The parts of a render job (render_job.h), each in its own file:
// render_instance.cpp sets up the instance and its sources,
// render_outputs.cpp plans and checks the outputs, render_job.cpp runs the
// frame loop around them.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "render_job.h"
#include "imaging/images.h"
#include "render/frame_outputs.h"
#include "render/frame_source.h"
#include "zfctxeff.h"

namespace txhost {

// The failure `what` with `detail` on stderr; 1.
int FailImage(const std::string& what, const std::string& detail);

// The two sources of a render: opened files, or the default pictures.
struct Sources {
    std::unique_ptr<FrameSource> a, b;
    Picture stillA, stillB;
};

// Instance set-up.
bool LoadSources(CzTxEffect& fx, Imaging& imaging, RenderOptions& o, Sources& sources, std::string& error);
bool ApplySettings(const RenderOptions& o, GETEFF& instance);
bool ApplyNamedSettings(const std::vector<std::string>& sets, GETEFF& instance, std::string& error);
std::vector<TRACKKEY> TrackKeys(const GETEFF& instance, DWORD& trackFrames);
void WarnAboutMask(const RenderOptions& o, const GETEFF& instance);

// Outputs.  With the opened sources, the Y4M stream takes the first moving
// one's rate, aspect and tags.
OutputPlan PlanOf(const RenderOptions& o, const Sources* sources = nullptr);
bool CheckOutputs(const RenderOptions& o, std::string& error);
bool CheckMemory(const RenderOptions& o, std::string& error);
bool PrepareFrameFolder(const std::string& folder, DWORD frames, std::string& error);
// The summary --json prints: the effect, preset, the instance's parameters
// as rendered, the outputs.
std::string RenderJson(const RenderOptions& o, int effectNo, const std::string& preset, const GETEFF& instance);

}  // namespace txhost

// txhost --effects FOLDER: the manager started on a module author's folder
// instead of the installation's EFFECTS folder, with a catalog cache of its
// own, so that trying a module never disturbs the installed catalog.
#pragma once
#include <string>

namespace txhost {

// Points this process's manager, and txhost's own look-ups, at `folder`
// (relative to the current folder): ZFCTX_EFFECTS_DIR names it, and
// ZFCTX_APPDATA_DIR becomes an application data folder of its own below
// the usual one, Folders\<8 hex digits>\ (TrialDataFolder).  False with the
// reason in words when it is not a folder or its path is longer than the
// manager takes.
bool UseEffectFolder(const std::string& folder, std::string& error);

// The application data folder of an effect folder tried: `base` (the usual
// one, with its closing backslash) + "Folders\" + 8 hex digits of the
// effect folder's full path, letter case ignored, + "\".
std::string TrialDataFolder(const std::string& base, const std::string& effectFolder);

}  // namespace txhost

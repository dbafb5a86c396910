// Source pictures for txhost render read the way the manager reads mask
// files: the file's bytes through svcFile.dll, decoded by svcImage.dll's
// ReadImageFile (BMP, PNG, JPEG, GIF, PBM/PGM/PPM, TIFF), then scaled.  A
// refusal gives the reason the library recorded, in words.
#pragma once
#include <string>
#include "imaging/images.h"

namespace txhost {

// The image file as a 24-bit picture of width x height (0 x 0: its own
// size).  Grey images become grey colour pictures.
bool ReadSourceImage(Imaging& imaging, const std::string& path, LONG width, LONG height, Picture& out,
                     std::string& error);

}  // namespace txhost

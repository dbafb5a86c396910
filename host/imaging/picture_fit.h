// A source picture of another shape than the frames, made to fit them:
// letterboxed (the whole picture, undistorted, on black bars), cropped (the
// middle, undistorted, filling the frame) or stretched.
#pragma once
#include <string>
#include "images.h"

namespace txhost {

enum class Fit { Letterbox, Crop, Stretch };

// "letterbox", "crop", "stretch".
bool ParseFit(const std::string& word, Fit& fit);
const char* FitName(Fit fit);
// The word --fit takes for it: "letterbox", "crop", "stretch".
const char* FitWord(Fit fit);

// The rectangle of `in` (crop) or of the frame (letterbox) the picture
// takes: x, y, width, height.  Same shape (within a pixel): the whole.
// The same shape within a pixel either way.
bool SameShape(LONG inW, LONG inH, LONG outW, LONG outH);

struct FitBox {
    LONG x = 0, y = 0, width = 0, height = 0;
};
FitBox FitBoxOf(LONG inW, LONG inH, LONG outW, LONG outH, Fit fit);

// `in` fitted to width x height into `out`.
bool FitPicture(Imaging& imaging, const Picture& in, LONG width, LONG height, Fit fit, Picture& out,
                std::string& error);

}  // namespace txhost

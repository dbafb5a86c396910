/*
 * Fits a picture of one shape into a frame of another. FitBoxOf does the arithmetic; FitPicture
 * then either cuts its rectangle out of the source and scales that, or scales the source first and
 * places the result on the frame. The rectangle is in source pixels for a crop and in frame pixels
 * otherwise, measured from the top, while rows in memory run from the bottom.
 */
#include "picture_fit.h"
#include <stdlib.h>
#include <string.h>
#include <algorithm>

namespace txhost {

// The match is exact and case-sensitive; an unknown word leaves fit as it was.
bool ParseFit(const std::string& word, Fit& fit) {
    if (word == "letterbox") fit = Fit::Letterbox;
    else if (word == "crop") fit = Fit::Crop;
    else if (word == "stretch") fit = Fit::Stretch;
    else return false;
    return true;
}

const char* FitWord(Fit fit) {
    return fit == Fit::Letterbox ? "letterbox" : fit == Fit::Crop ? "crop" : "stretch";
}

const char* FitName(Fit fit) {
    return fit == Fit::Letterbox ? "letterboxed" : fit == Fit::Crop ? "cropped" : "stretched";
}

bool SameShape(LONG inW, LONG inH, LONG outW, LONG outH) {
    // Cross products compare the ratios without division, in 64 bits so that large sizes do not
    // overflow. 1920 x 1080 into 854 x 480 gives 921600 and 922320: 720 apart, within 1080, so the
    // same shape.
    const long long wide = (long long)inW * outH, tall = (long long)outW * inH;
    return llabs(wide - tall) <= std::max<long long>(inH, outH);
}

FitBox FitBoxOf(LONG inW, LONG inH, LONG outW, LONG outH, Fit fit) {
    const long long wide = (long long)inW * outH, tall = (long long)outW * inH;
    if (fit == Fit::Stretch || SameShape(inW, inH, outW, outH)) return fit == Fit::Crop ? FitBox{0, 0, inW, inH} : FitBox{0, 0, outW, outH};
    FitBox b;
    // 640 x 480 into 1280 x 720 has wide 460800 below tall 614400, so the letterbox is 960 x 720
    // at x 160; a crop would take 640 x 360 at y 60.
    if (fit == Fit::Letterbox) {
        // The whole source inside the frame: bars top and bottom, or at the sides.
        b.width = wide > tall ? outW : (LONG)((long long)inW * outH / inH);
        b.height = wide > tall ? (LONG)((long long)inH * outW / inW) : outH;
        // The division rounds down, so a very thin picture could otherwise get a side of 0.
        b.width = b.width < 1 ? 1 : b.width;
        b.height = b.height < 1 ? 1 : b.height;
        b.x = (outW - b.width) / 2;
        b.y = (outH - b.height) / 2;
    } else {
        // The middle of the source with the frame's shape.
        b.width = wide > tall ? (LONG)((long long)outW * inH / outH) : inW;
        b.height = wide > tall ? inH : (LONG)((long long)outH * inW / outW);
        b.width = b.width < 1 ? 1 : b.width;
        b.height = b.height < 1 ? 1 : b.height;
        b.x = (inW - b.width) / 2;
        b.y = (inH - b.height) / 2;
    }
    return b;
}

bool FitPicture(Imaging& imaging, const Picture& in, LONG width, LONG height, Fit fit, Picture& out,
                std::string& error) {
    const LONG inW = in.header.biWidth, inH = in.header.biHeight;
    const FitBox b = FitBoxOf(inW, inH, width, height, fit);
    if (fit == Fit::Crop) {
        // Rows are bottom-up: row y of the box from the top is row inH - 1 - (b.y + y).
        Picture part;
        part.resize(b.width, b.height);
        for (LONG y = 0; y < b.height; ++y)
            memcpy(&part.bits[(size_t)(b.height - 1 - y) * part.stride()],
                   &in.bits[(size_t)(inH - 1 - (b.y + y)) * in.stride() + (size_t)b.x * 3], (size_t)b.width * 3);
        return imaging.scale(part, width, height, out, error);
    }
    // Without bars the box is the frame itself, and no second copy is needed.
    if (b.width == width && b.height == height) return imaging.scale(in, width, height, out, error);
    Picture inner;
    if (!imaging.scale(in, b.width, b.height, inner, error)) return false;
    out.resize(width, height);   // black
    for (LONG y = 0; y < b.height; ++y)
        memcpy(&out.bits[(size_t)(height - 1 - (b.y + y)) * out.stride() + (size_t)b.x * 3],
               &inner.bits[(size_t)(b.height - 1 - y) * inner.stride()], (size_t)b.width * 3);
    return true;
}

}  // namespace txhost

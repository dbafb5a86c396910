// The placeholder picture that the build compiles in as bitmap 104 of a
// module whose own picture is not made yet (the SDK's cmake/placeholder.bmp),
// as a BMP file; generated from it at configure time.
#pragma once

namespace txhost {

extern const unsigned char kPlaceholderPicture[];
extern const unsigned long kPlaceholderPictureSize;

}  // namespace txhost

// The native build has no system imaging component: a TIFF is checked for
// structure, then refused as the component would be missing.
#include "image_record.h"

namespace svcimage {

SVCIMAGE* ReadWithWic(const BYTE* data, size_t size, Failure& f) {
    TiffLayout layout;
    if (CheckTiff(data, size, layout, f)) Unsupported(f, kSvcAreaTiff, kSvcSiteImagingRefused, 0);
    return nullptr;
}

}  // namespace svcimage

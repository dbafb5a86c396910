// 24-bit DIBs of the resource module's bitmaps, as BitmapToDIB(LoadBitmapA(...),
// 24) gives them, without the device-bitmap round trip where it changes
// nothing.
#pragma once
#include <windows.h>

namespace zfc {

class ResourceBitmapReader {
public:
    // Looks at the screen once: the direct copy is exact only when a
    // device bitmap keeps 24-bit colour unchanged.
    ResourceBitmapReader();

    // The DIB of bitmap `id` of `module`, or null.  *missing tells that the
    // bitmap cannot be loaded at all (nothing is then reported); any other
    // null result has been reported by BitmapToDIB.
    BITMAPINFOHEADER* read(HMODULE module, UINT id, bool* missing) const;

private:
    bool trueColourScreen_;
};

// The DIB BitmapToDIB(bitmap, 24) gives for a device bitmap made from this
// packed DIB on a true-colour screen: InitDIBHeader's header and the rows,
// with zero row padding.  Null when the packed DIB is not an uncompressed,
// bottom-up, 24-bit one without colour table that fits `size` bytes, or the
// block cannot be had (nothing is reported: the caller takes the GDI way).
BITMAPINFOHEADER* CopyPackedDIB24(const void* packed, DWORD size);

}  // namespace zfc

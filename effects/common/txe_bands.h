// Equal bands across an extent of whole pixels (slats, slices, cells): band
// k covers [start(k), start(k + 1)) with start(k) = floor(k x extent / count),
// so bands differ by at most a pixel and meet without gaps in every tile.
#pragma once
#include <windows.h>
#include <stdint.h>

struct TxeBands {
    LONG extent, count;

    // count clamped to 1 .. extent.
    TxeBands(LONG extent_, DWORD count_)
        : extent(extent_), count(count_ < 1 ? 1 : count_ > (DWORD)extent_ ? extent_ : (LONG)count_) {}

    LONG start(LONG k) const { return (LONG)((int64_t)k * extent / count); }
    // The band holding pixel i.
    LONG of(LONG i) const {
        LONG k = (LONG)((int64_t)i * count / extent);
        while (k + 1 < count && start(k + 1) <= i) ++k;
        while (k > 0 && start(k) > i) --k;
        return k;
    }
    // The widest band, in pixels.
    LONG widest() const { return (LONG)((extent + count - 1) / count); }
};

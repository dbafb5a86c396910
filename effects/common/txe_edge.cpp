#include "txe_edge.h"

int64_t TxeTravel(float progress, int64_t span) {
    // progress is already clamped to 0..1; double keeps every q8 step exact.
    return (int64_t)((double)progress * (double)span + 0.5);
}

TxeRamp::TxeRamp(float progress, TxeQ8 dmin, TxeQ8 dmax, DWORD softness, bool smooth) : smooth_(smooth) {
    const DWORD s = softness > kTxeMaxSoftness ? kTxeMaxSoftness : softness;
    width_ = s ? (int32_t)s * kTxeQ8One : kTxeQ8One;
    const int64_t span = (int64_t)dmax - dmin + width_;
    front_ = (int64_t)dmin + TxeTravel(progress, span > 0 ? span : 0);
    inverse_ = ((uint64_t)1 << 40) / (uint64_t)width_;
}

TxeStep::TxeStep(float progress, TxeQ8 dmin, TxeQ8 dmax) {
    // Past dmax by one 256th at progress 1, so the farthest centre is covered.
    const int64_t span = (int64_t)dmax - dmin + 1;
    front_ = (int64_t)dmin + TxeTravel(progress, span > 0 ? span : 0);
}

LONG TxeFirstCentreFrom(int64_t d, LONG extent) {
    // centre(i) = 256 i + 128 >= d  <=>  i >= ceil((d - 128) / 256)
    const int64_t num = d - kTxeQ8One / 2;
    const int64_t i = num <= 0 ? 0 : (num + kTxeQ8One - 1) / kTxeQ8One;
    return i > extent ? extent : (LONG)i;
}

DWORD TxeSoftPixels(DWORD stored, double reference) {
    // Only 0x8000nnnn and 0xC000nnnn are relative: every other value keeps
    // its old meaning (pixels, anything above 65535 acting as 65535).
    const DWORD form = stored & 0xFFFF0000u;
    if (form != kTxeSoftFraction && form != (kTxeSoftFraction | kTxeSoftSmooth)) return stored;
    // A share above the whole length acts as the whole (the row's range).
    const DWORD share = (stored & 0xFFFF) > kTxeSoftWhole ? kTxeSoftWhole : (stored & 0xFFFF);
    const double pixels = share / 10000.0 * reference + 0.5;
    return pixels >= kTxeMaxSoftness ? kTxeMaxSoftness : (DWORD)pixels;
}

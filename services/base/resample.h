// The 8-bit resampler of svcBase.dll.  Separable: each source row needed is
// scaled horizontally into 16-bit intermediate values (Q7, value x 128),
// then target rows are weighted sums of intermediate rows.  Weights are Q14
// (16384 = 1), summing to exactly 16384 per target pixel, so a single tap of
// weight 16384 reproduces its source value exactly.
//   enlarging: bilinear, pixel centres aligned, edges clamped;
//   shrinking: area average, each source pixel weighted by its overlap;
//   same size: one tap of weight 16384 (a plain copy when both axes are).
// Two taps are computed as a blend from the nearer sample, base + (other -
// base) x f / 65536 with f = 4 x the farther weight (at most 32767), which
// fits 16-bit lanes; within 1 of the weighted sum, and exact at weight 0.
#pragma once
#include <windows.h>
#include <stdint.h>

namespace svcbase {

// Job limits: each side 1..16384 pixels and at most 2^25 pixels, as for
// decoded images (svcImage.h).
constexpr DWORD kMaxSide = 16384;
constexpr DWORD kMaxPixels = 1u << 25;
// Rows of the ring in banded mode: two bands of eight.
constexpr DWORD kBandRows = 8, kBandRing = 16;
// Vertical taps kept as scaled rows at once (a shrink by more than 7 adds
// rows one at a time instead).
constexpr DWORD kRingTaps = 8;

// Taps of one axis: target i reads source samples start[i] .. start[i] +
// taps - 1 with weights weight[i * taps + k].  start never lets a tap fall
// outside the source (unused taps have weight 0).
struct Axis {
    DWORD source, target, taps;
    DWORD* start;
    int16_t* weight;
};

// Kernel levels of the passes: plain code, SSE2, and SSE2 with the AVX2
// row blend.  Every level gives the same bytes.
enum Level : int { kPlain = 0, kSse2 = 1, kAvx2 = 2 };

struct Plan {
    Axis x, y;
    Level level;                       // of the kernels that run the plan
    DWORD sourceWidth, sourceHeight;   // of the job's source header
    bool topDown;                      // source rows stored top row first
    int16_t* ring;                     // ringRows intermediate rows
    DWORD ringRows;                    // y.taps, or 1 beyond kRingTaps taps
    DWORD ringStride;                  // int16_t per ring row (multiple of 8)
    int32_t* sums;                     // target-wide sums beyond kRingTaps taps, else null
    // Banded mode (SSE2, two taps across, at most kRingTaps down): eight
    // source rows at a time are turned into columns of eight, scaled across
    // as whole columns and turned back into rows of a 16-row ring.
    bool banded;
    // With two taps across and at most kRingTaps down (banded or not), each
    // target column is a blend from its nearer source column, as the
    // two-tap rows are (see BlendFor): base + (other - base) x f / 65536.
    // Null otherwise.
    DWORD* nearer;      // per target column: nearer and farther source column
    int16_t* fraction;  // per target column: f, eight times over
    int16_t* columns;   // per source column: eight Q7 samples, one per band row
    int16_t* band;      // per target column: eight scaled samples
    const int16_t** rows;              // y.taps row pointers, rebuilt per target row
};

// A plan for source w x h (h < 0: top-down rows) to target W x H at a
// level, in one block of the process heap; null for sizes beyond the limits
// or no memory.
Plan* NewPlan(DWORD w, LONG h, DWORD W, DWORD H, Level level);
void FreePlan(Plan* plan);

// Scales source rows (stride from the source width, 8 bits, rows padded to
// 4 bytes) into target rows (stride (W + 3) & ~3).  Padding bytes of the
// target are not written.
void RunPlan(Plan* plan, const BYTE* source, BYTE* target);

// The processor's best level, capped by the environment variable
// ZFCTX_TXE_KERNELS ("scalar", "sse2" or "avx2") as the effect modules' is;
// asked for each job, so that one process can compare the levels.
Level KernelLevel();

// A plan for these sizes at KernelLevel(): the spare one when it matches,
// else a new one.
Plan* PlanFor(DWORD w, LONG h, DWORD W, DWORD H);
// Keeps an ended plan as the spare (freeing the one before); null frees it.
void RetirePlan(Plan* plan);

// Job registry: a plan per job address between ResampleInit and ResampleEnd.
void AttachPlan(const void* job, Plan* plan);   // replaces (and frees) an earlier one
Plan* FindPlan(const void* job);
Plan* DetachPlan(const void* job);

}  // namespace svcbase

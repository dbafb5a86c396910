// Pixelize: the picture breaks into blocks that grow to the midpoint and
// shrink again, while source 1 dissolves into source 2.
//
// The parameters are the table below (kParams).  The sampled blocks are sized
// in steps of fiftieths, on a grid from the top-left (as users know xfade's
// pixelize; the block size unused).  The block size is 1 + (size - 1) x (1 -
// |2 progress - 1|), rounded; a block shows the mean of source 1 over it and
// the mean of source 2, dissolved by the progress.  The grid is centred on
// the frame, so the picture breaks up symmetrically, and blocks at the
// frame's edge average the part inside it.  Progress 0 and 1 have blocks of
// one pixel: exactly the sources.
//
// In place: a row of blocks is summed whole before any of its pixels is
// written.  A block that spans tiles reads source pixels of its neighbour
// tiles, so in place across tiles is not exact.
#include <math.h>
#include "txe_module.h"
#include "txe_params.h"
#include "txe_scratch.h"
#include "txe_kernels.h"
#include "txe_fork.h"

namespace {

const TxeDescription kDescription = {
    .group = "Stylised",
    .title = "Pixelize",
    .description = "The picture breaks into blocks that grow to the midpoint and shrink again as the clips dissolve.",
    .nTEType = TXE_TYPE_STYLISED,
    .dwDefaultParam0 = 0,  // not used
};

constexpr LONG kMaxBlock = 256;
constexpr LONG kChunk = 1024;   // pixels of column sums at a time (whole blocks)

long long floorDiv(long long a, long long b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }

LONG blockSize(float progress, DWORD request, LONG width, LONG height) {
    LONG top = request ? (LONG)request : (width < height ? width : height) / 20;
    if (top < 2) top = 2;
    const double rise = 1.0 - (2.0 * progress - 1.0 >= 0 ? 2.0 * progress - 1.0 : 1.0 - 2.0 * progress);
    return 1 + (LONG)((top - 1) * rise + 0.5);
}

// A grid of b-pixel blocks along a line of n pixels, one block centred.
struct Grid {
    LONG b, origin;   // block k covers [origin + k b, origin + (k + 1) b)
    Grid(LONG size, LONG n) : b(size), origin(n / 2 - size / 2 - (LONG)floorDiv(n / 2 - size / 2, size) * size) {}
    // Start of the block holding pixel i (may lie before 0).
    LONG startOf(LONG i) const { return origin + (LONG)floorDiv(i - origin, b) * b; }
};

// Column sums of at most 256 rows of bytes fit 16 bits (255 x 256), which
// lets the vector levels add twice as many a step.
TXE_INLINE void accumulate(uint16_t* acc, const BYTE* s, size_t n) {
    for (size_t i = 0; i < n; ++i) acc[i] = (uint16_t)(acc[i] + s[i]);
}
TXE_KERNEL(accumulate, (uint16_t * acc, const BYTE* s, size_t n), (acc, s, n))

void sumRows(uint16_t* acc, const TxeImageRows& src, LONG c0, size_t n, LONG r0, LONG r1) {
    for (size_t i = 0; i < n; ++i) acc[i] = 0;
    for (LONG y = r0; y < r1; ++y) TXE_RUN(accumulate, (acc, src.pixel(c0, y), n));
}

// One row of blocks, rows [r0, r1) of the frame, columns [c0, c1) of whole
// blocks (clipped to the frame): the block colours into `pattern`.
void blockColours(const TxeTile& t, LONG c0, LONG c1, LONG r0, LONG r1, const Grid& g, unsigned w,
                  BYTE* pattern) {
    uint16_t sumA[kChunk * 3], sumB[kChunk * 3];
    const size_t n = (size_t)(c1 - c0) * 3;
    sumRows(sumA, t.src1, c0, n, r0, r1);
    sumRows(sumB, t.src2, c0, n, r0, r1);
    for (LONG x = c0; x < c1;) {
        const LONG end = g.startOf(x) + g.b < c1 ? g.startOf(x) + g.b : c1;
        const uint32_t count = (uint32_t)(end - x) * (uint32_t)(r1 - r0);
        for (int c = 0; c < 3; ++c) {
            uint32_t a = 0, b = 0;
            for (LONG i = x; i < end; ++i) {
                a += sumA[(i - c0) * 3 + c];
                b += sumB[(i - c0) * 3 + c];
            }
            const unsigned ma = (a + count / 2) / count, mb = (b + count / 2) / count;
            const BYTE v = (BYTE)((ma * (256 - w) + mb * w + 128) >> 8);
            for (LONG i = x; i < end; ++i) pattern[(i - c0) * 3 + c] = v;
        }
        x = end;
    }
}

// The sampled variant (dwParam0 1, as users know xfade's pixelize): blocks
// of 2 s / 20 of the shorter side, s = min(progress, 1 - progress) rounded
// up to fiftieths, on a grid from the top-left corner, each showing the
// pixel at its middle, dissolved by the progress.  Every row of a block row
// is the same row of block colours: it is worked out once (a blend a block,
// from the column each block samples, found once a call) and copied.  Its
// sample row lies inside the block row, so a target that is a source is
// read before any row of the block row is written.
void sampledBlocks(const TxeTile& t) {
    const float d = t.progress < 1.0f - t.progress ? t.progress : 1.0f - t.progress;
    const float share = ceilf(d * 50.0f) / 50.0f;
    const float block = 2.0f * share * (float)(t.frameWidth < t.frameHeight ? t.frameWidth : t.frameHeight) / 20.0f;
    const unsigned w = TxeWeight256(t.progress);
    const LONG n = t.x1 - t.x0;
    const size_t rowBytes = ((size_t)n * 3 + 15) & ~(size_t)15;
    BYTE* row = block >= 1.0f ? TxeScratch(rowBytes + (size_t)n * sizeof(LONG)) : nullptr;
    if (!row) {   // blocks of a pixel (or no memory): the dissolve
        TxeForEachRow(t, [&](LONG, BYTE* dst, const BYTE* a, const BYTE* b) { TxeBlendBytes(dst, a, b, (size_t)n * 3, w); });
        return;
    }
    // The middle is rounded to float before it is cut to a pixel, so the
    // x87 unit's wider intermediate values pick the same pixel as SSE does.
    auto sample = [&](LONG i, LONG last) {
        volatile float middle = (floorf((float)i / block) + 0.5f) * block;
        const LONG s = (LONG)middle;
        return s < last ? s : last;
    };
    LONG* columns = reinterpret_cast<LONG*>(row + rowBytes);
    for (LONG x = t.x0; x < t.x1; ++x) columns[x - t.x0] = sample(x, t.frameWidth - 1);
    auto sampleRow = [&](LONG y) { return t.frameHeight - 1 - sample(t.frameHeight - 1 - y, t.frameHeight - 1); };
    for (LONG y = t.y0; y < t.y1;) {
        const LONG sy = sampleRow(y);
        LONG end = y + 1;
        while (end < t.y1 && sampleRow(end) == sy) ++end;
        for (LONG i = 0; i < n;) {
            const LONG sx = columns[i];
            BYTE colour[3];
            TxeBlendBytes(colour, t.src1.pixel(sx, sy), t.src2.pixel(sx, sy), 3, w);
            do {
                row[i * 3] = colour[0];
                row[i * 3 + 1] = colour[1];
                row[i * 3 + 2] = colour[2];
            } while (++i < n && columns[i] == sx);
        }
        for (; y < end; ++y) TxeCopyBytes(t.target.pixel(t.x0, y), row, (size_t)n * 3);
    }
}

enum PixelizeMode : DWORD { kMeans = 0, kSampled = 1 };

struct PixelizeParams {
    PixelizeMode mode;
    DWORD block;   // pixels at the midpoint; 0 a twentieth of the shorter side
};

constexpr TxeChoiceDef kModes[] = {
    {kMeans, "mean", "Block means, centred"},
    {kSampled, "sampled", "Middle pixels, from the corner"},
};

constexpr TxeParamDef kParams[] = {
    TxeChoiceParam("mode", "Blocks", "What a block shows, and where the grid starts", TXE_FIELD_PARAM0, kModes,
                   kMeans, TXE_MEMBER(PixelizeParams, mode)),
    TxeIntParam("block", "Block size", "Block size at the midpoint (0: a twentieth of the shorter side)",
                TXE_FIELD_PARAM2, TXE_UNIT_PIXELS, 0, 0, kMaxBlock, TXE_MEMBER(PixelizeParams, block),
                kTxeOutsideClamp),
};

constexpr TxePresetSettings kPresets[] = {
    {.name = "pixelize", .title = "Pixelize", .set = {{"mode", "sampled"}, {"block", 0}}},
    {.name = "pixelizemean", .title = "Pixelize, block means", .set = {{"mode", "mean"}, {"block", 0}}},
    {.name = "pixelizebig", .title = "Pixelize, big blocks", .set = {{"mode", "mean"}, {"block", 96}}},
};

constexpr auto kTable = TxeTableOf<PixelizeParams>(kParams, kPresets);

// The block means of a tile: pieces of a row of blocks (at most kChunk
// pixels of whole blocks) summed whole, then copied into the tile's rows.
struct BlockPieces {
    const TxeTile* tile;
    unsigned w;
    LONG b, perChunk;
    Grid across, up;
    LONG firstRow, firstColumn, stop;   // the grid's first row and column in the tile; its last column's end
    LONG columnPieces;
    BlockPieces(const TxeTile& t, unsigned weight, LONG size)
        : tile(&t), w(weight), b(size), perChunk((kChunk / size) * size), across(size, t.frameWidth),
          up(size, t.frameHeight), firstRow(up.startOf(t.y0)), firstColumn(across.startOf(t.x0)) {
        // Whole blocks from the one holding the tile's first column to the
        // one holding its last, no further.
        const LONG lastEnd = across.startOf(t.x1 - 1) + b;
        stop = lastEnd < t.frameWidth ? lastEnd : t.frameWidth;
        columnPieces = (stop - firstColumn + perChunk - 1) / perChunk;
    }
    LONG rowsOfBlocks() const { return (tile->y1 - firstRow + b - 1) / b; }

    // Piece `column` of the row of blocks starting at frame row r.
    void render(LONG r, LONG column) const {
        const TxeTile& t = *tile;
        const LONG r0 = r < 0 ? 0 : r, r1 = r + b < t.frameHeight ? r + b : t.frameHeight;
        const LONG w0 = r0 > t.y0 ? r0 : t.y0, w1 = r1 < t.y1 ? r1 : t.y1;   // rows written
        const LONG c = firstColumn + column * perChunk;
        const LONG c0 = c < 0 ? 0 : c;
        const LONG cEnd = c + perChunk < stop ? c + perChunk : stop;
        BYTE pattern[kChunk * 3];
        blockColours(t, c0, cEnd, r0, r1, across, w, pattern);
        const LONG x0 = c0 > t.x0 ? c0 : t.x0, x1 = cEnd < t.x1 ? cEnd : t.x1;
        for (LONG y = w0; y < w1; ++y)
            TxeCopyBytes(t.target.pixel(x0, y), pattern + (size_t)(x0 - c0) * 3, (size_t)(x1 - x0) * 3);
    }
};

// Bands of pieces (the "rows" of the band are piece numbers, row of blocks
// by row of blocks): a band of pixel rows would sum again every row of
// blocks it shares with the next band.
void renderPieces(const TxeTile& band, const void* context) {
    const BlockPieces& g = *static_cast<const BlockPieces*>(context);
    for (LONG k = band.y0; k < band.y1; ++k) g.render(g.firstRow + k / g.columnPieces * g.b, k % g.columnPieces);
}

void renderTile(const TxeTile& t, const PixelizeParams& p) {
    if (p.mode == kSampled) {
        // Its rows of blocks are copied from one sample row, which costs
        // nothing to redo: plain bands.
        if (t.target.bits == t.src1.bits || t.target.bits == t.src2.bits) return sampledBlocks(t);
        return TxeRenderBands(t, [](const TxeTile& band, const void*) { sampledBlocks(band); }, nullptr, 1);
    }
    const unsigned w = TxeWeight256(t.progress);
    const LONG b = blockSize(t.progress, p.block, t.frameWidth, t.frameHeight);
    if (b == 1) {   // blocks of one pixel: a dissolve
        const size_t n = (size_t)(t.x1 - t.x0) * 3;
        TxeForEachRow(t, [&](LONG, BYTE* d, const BYTE* a, const BYTE* s) { TxeBlendBytes(d, a, s, n, w); });
        return;
    }
    const BlockPieces g(t, w, b);
    const LONG pieces = g.rowsOfBlocks() * g.columnPieces;
    if (t.target.bits == t.src1.bits || t.target.bits == t.src2.bits) {
        // In place, in order: a row of blocks is summed before it is written.
        for (LONG k = 0; k < pieces; ++k) g.render(g.firstRow + k / g.columnPieces * b, k % g.columnPieces);
        return;
    }
    // The band runner sees the pieces as rows of as many pixels as the tile
    // has, so that it wakes the threads the tile is worth.
    TxeTile units = t;
    units.y0 = 0;
    units.y1 = pieces;
    units.x0 = 0;
    units.x1 = (LONG)((long long)(t.x1 - t.x0) * (t.y1 - t.y0) / pieces);
    TxeRenderBands(units, renderPieces, &g);
}

}  // namespace

TXE_MODULE(kDescription, kTable, renderTile, kTxeCutsOwnBands)

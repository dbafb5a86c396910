// Tile geometry.  The edges are rounded from single-precision column widths
// and row heights, so that tiles of one frame meet without gap or overlap
// and the last edge is the frame's own.
#include "tiles.h"

namespace zfc {

namespace {

constexpr LONG kMinTileExtent = 10;

// The count after taking away one tile at a time while the extent is below
// 10 pixels and more than one tile is left.  Done in one step: the largest
// count not above `count` whose extent is at least 10 is extent / 10
// (integer division; at least 1), and a count that needs no reduction is
// kept.  A loop of single steps would run for billions of passes on a count
// from a corrupted record.
LONG ReducedCount(LONG extent, LONG count) {
    if (count <= 1 || extent >= kMinTileExtent * static_cast<long long>(count)) return count;
    LONG fit = extent / kMinTileExtent;
    return fit > 1 ? fit : 1;
}

// trunc(k * size + 0.5), never past the frame's edge.  Only the size is
// single precision: the product and the sum are exact in double, so an edge
// such as 3 x 10.833333 (65 / 6) stays below 32.5 instead of being rounded
// up to it, whatever precision the compiler evaluates floats in.
LONG Edge(LONG k, float size, LONG extent) {
    LONG e = static_cast<LONG>(static_cast<double>(k) * size + 0.5);
    return e < extent ? e : extent;
}

// extent / count rounded to single precision.  The x87 may keep a float in
// a register at a wider precision; the store through a volatile rounds it.
float TileExtent(LONG extent, LONG count) {
    if (count <= 0) return 0.0f;
    volatile float size = static_cast<float>(extent) / static_cast<float>(count);
    return size;
}

}  // namespace

TileGrid::TileGrid(LONG width, LONG height, LONG columns, LONG rows)
    : width_(width), height_(height),
      columns_(ReducedCount(width, columns)), rows_(ReducedCount(height, rows)),
      columnWidth_(TileExtent(width, columns_)), rowHeight_(TileExtent(height, rows_)) {}

TileRect TileGrid::at(LONG i, LONG j) const {
    LONG x0 = Edge(i - 1, columnWidth_, width_), x1 = Edge(i, columnWidth_, width_);
    LONG y0 = Edge(j - 1, rowHeight_, height_), y1 = Edge(j, rowHeight_, height_);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<TileRect> TileGrid::all() const {
    std::vector<TileRect> tiles;
    if (columns_ < 1 || rows_ < 1) return tiles;
    tiles.reserve(static_cast<size_t>(columns_) * static_cast<size_t>(rows_));
    for (LONG i = 1; i <= columns_; ++i)
        for (LONG j = 1; j <= rows_; ++j) tiles.push_back(at(i, j));
    return tiles;
}

void PlaceImages(VXAPPLYPARAM& block, BITMAPINFOHEADER* target, void* targetBits, BITMAPINFOHEADER* src1,
                 void* src1Bits, BITMAPINFOHEADER* src2, void* src2Bits) {
    block.pTargetHeader = target;
    block.pTargetBits = targetBits;
    block.pSrc1Header = src1;
    block.pSrc1Bits = src1Bits;
    block.pSrc2Header = src2;
    block.pSrc2Bits = src2Bits;
}

void PlaceTile(VXAPPLYPARAM& block, const TileRect& tile) {
    block.nTileX = tile.x;
    block.nTileY = tile.y;
    block.nTileWidth = tile.width;
    block.nTileHeight = tile.height;
}

}  // namespace zfc

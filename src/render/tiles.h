// The division of a frame into tiles for the render entry: columns outer,
// rows inner, each tile at least 10 pixels in both directions unless the
// count is 1 or less.  One unit for everything that drives a module as the
// manager does (the render path, txhost check, the tests, the benchmarks),
// so that none of them lays tiles out by a copy that rounds differently.
#pragma once
#include <windows.h>
#include <vector>
#include "zfctxmodule.h"

namespace zfc {

struct TileRect {
    LONG x, y, width, height;
};

class TileGrid {
public:
    // A frame of width x height pixels (both at least 1) in at most
    // `columns` x `rows` tiles.  A count of 0 or less gives no tiles.
    TileGrid(LONG width, LONG height, LONG columns, LONG rows);
    LONG columns() const { return columns_; }
    LONG rows() const { return rows_; }
    // Tile (i, j), 1-based: column i, row j.
    TileRect at(LONG i, LONG j) const;
    // Every tile in call order: columns outer, rows inner.
    std::vector<TileRect> all() const;
private:
    LONG width_, height_, columns_, rows_;
    float columnWidth_, rowHeight_;
};

// Points a render block at one tile.
void PlaceTile(VXAPPLYPARAM& block, const TileRect& tile);

// Points a render block at its target and its two sources, in the order the
// module is to see them (packed DIB header and pixels each).
void PlaceImages(VXAPPLYPARAM& block, BITMAPINFOHEADER* target, void* targetBits, BITMAPINFOHEADER* src1,
                 void* src1Bits, BITMAPINFOHEADER* src2, void* src2Bits);

}  // namespace zfc

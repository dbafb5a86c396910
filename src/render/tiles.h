// The division of a frame into tiles for the render entry: columns outer,
// rows inner, each tile at least 10 pixels in both directions unless the
// count is 1 or less.
#pragma once
#include <windows.h>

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
private:
    LONG width_, height_, columns_, rows_;
    float columnWidth_, rowHeight_;
};

}  // namespace zfc

// Tile layouts worked out by hand, columns outer: the cases every driver of
// a module (the render path, txhost check, the effect harness) must lay out
// alike, above all where a single-precision edge rounds the other way.
#pragma once
#include <windows.h>
#include <string>
#include <vector>

namespace zfctest {

struct TileRectCase { LONG x, y, w, h; };

struct TileCase {
    const char* what;
    LONG width, height, tilesX, tilesY;
    std::vector<TileRectCase> expected;
};

inline std::vector<TileRectCase> TileColumns(LONG n, LONG width, LONG height) {
    std::vector<TileRectCase> r;
    for (LONG i = 0; i < n; ++i) r.push_back({i * width, 0, width, height});
    return r;
}

inline std::vector<TileCase> TileCases() {
    return {
        {"1 x 1", 720, 576, 1, 1, {{0, 0, 720, 576}}},
        {"4 x 3", 720, 576, 4, 3,
         {{0, 0, 180, 192}, {0, 192, 180, 192}, {0, 384, 180, 192},
          {180, 0, 180, 192}, {180, 192, 180, 192}, {180, 384, 180, 192},
          {360, 0, 180, 192}, {360, 192, 180, 192}, {360, 384, 180, 192},
          {540, 0, 180, 192}, {540, 192, 180, 192}, {540, 384, 180, 192}}},
        {"100 columns on 720 fall to 72", 720, 16, 100, 1, TileColumns(72, 10, 16)},
        {"3 columns on 100", 100, 12, 3, 1, {{0, 0, 33, 12}, {33, 0, 34, 12}, {67, 0, 33, 12}}},
        {"7 pixels wide", 7, 12, 1, 1, {{0, 0, 7, 12}}},
        // 65 / 6 = 10.833333 in single precision, a little below 65 / 6:
        // the third edge is trunc(32.499999 + 0.5) = 32, not 33.
        {"6 columns on 65", 65, 12, 6, 1,
         {{0, 0, 11, 12}, {11, 0, 11, 12}, {22, 0, 10, 12}, {32, 0, 11, 12}, {43, 0, 11, 12},
          {54, 0, 11, 12}}},
        {"6 rows on 65", 12, 65, 1, 6,
         {{0, 0, 12, 11}, {0, 11, 12, 11}, {0, 22, 12, 10}, {0, 32, 12, 11}, {0, 43, 12, 11},
          {0, 54, 12, 11}}},
        // 109 / 10 = 10.8999996: the fifth edge is trunc(54.499998 + 0.5) = 54.
        {"10 columns on 109", 109, 12, 10, 1,
         {{0, 0, 11, 12}, {11, 0, 11, 12}, {22, 0, 11, 12}, {33, 0, 11, 12}, {44, 0, 10, 12},
          {54, 0, 11, 12}, {65, 0, 11, 12}, {76, 0, 11, 12}, {87, 0, 11, 12}, {98, 0, 11, 12}}},
        {"12 rows on 25 fall to 2", 30, 25, 1, 12, {{0, 0, 30, 13}, {0, 13, 30, 12}}},
        {"0 columns", 720, 576, 0, 1, {}},
        {"negative rows", 720, 576, 2, -3, {}},
        {"a count from a corrupted record", 40, 20, 0x7FFFFFFF, 1, TileColumns(4, 10, 20)},
    };
}

// "" when `got` (any record with x, y, width, height) is `c`'s layout, else
// the first difference.
template <typename Rects>
std::string TileLayoutDifference(const TileCase& c, const Rects& got) {
    if (got.size() != c.expected.size())
        return std::string(c.what) + ": " + std::to_string(got.size()) + " tiles, expected " +
               std::to_string(c.expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const TileRectCase& e = c.expected[i];
        if (got[i].x != e.x || got[i].y != e.y || got[i].width != e.w || got[i].height != e.h)
            return std::string(c.what) + ": tile " + std::to_string(i) + " is (" +
                   std::to_string(got[i].x) + ", " + std::to_string(got[i].y) + ", " +
                   std::to_string(got[i].width) + " x " + std::to_string(got[i].height) + ")";
    }
    return "";
}

}  // namespace zfctest

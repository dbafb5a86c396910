// Random blocks: the frame is cut into blocks that switch to the second clip
// one by one in a fixed pseudo-random order.
//
// Instance parameters:
//   dwParam1  blocks across the frame, 1 .. 256; other values (a new
//             instance's 0xFF00 among them) give 16.  The rows of blocks are
//             as many as keep them nearest to square.
//   dwParam2  how long each block takes to fade across, in 256ths of the
//             transition: 0 a hard switch (the default), 256 a fade as long
//             as the transition; larger values act as 256.
// Blocks are whole pixels, so a hard switch needs no anti-aliasing.  Block
// turns come from a hash of the block's column and row, so tiles and repeats
// agree; a block with turn h (0 .. 65535) fades from h x (1 + f) / 65536 on.
#include "txe_bands.h"
#include "txe_module.h"
#include "txe_rows.h"

namespace {

const TxeDescription kBlocks = {
    .group = "Wipes",
    .title = "Random Blocks",
    .description = "The second clip appears block by block in a random order.",
    .nTEType = TXE_TYPE_WIPE,
};

constexpr uint32_t kSeed = 0x626C6B73;
constexpr int64_t kTurns = 65536;

void renderTile(const TxeTile& t, const VXAPPLYPARAM& p) {
    const TxeBands columns(t.frameWidth, TxeCountParam(p.dwParam1, 256, 16));
    const DWORD rowCount = (DWORD)(((int64_t)t.frameHeight * columns.count + t.frameWidth / 2) / t.frameWidth);
    const TxeBands rows(t.frameHeight, rowCount);
    const int64_t fade = (int64_t)(p.dwParam2 > 256 ? 256 : p.dwParam2) * 256;
    const int64_t front = TxeTravel(t.progress, kTurns + fade);
    auto weightOf = [&](LONG c, LONG r) -> uint16_t {
        const int64_t num = front - (TxeHash((uint32_t)c, (uint32_t)r, kSeed) >> 16);
        if (num <= 0) return 0;
        if (num >= fade) return 256;   // also every started block of a hard switch
        return (uint16_t)(num * 256 / fade);
    };
    TxeRenderWeightRows(t, [&](LONG y, LONG x, LONG n, uint16_t* w) {
        const LONG r = rows.of(y);
        for (LONG i = 0; i < n;) {
            const LONG c = columns.of(x + i);
            const LONG end = columns.start(c + 1) - x < n ? columns.start(c + 1) - x : n;
            const uint16_t v = weightOf(c, r);
            for (; i < end; ++i) w[i] = v;
        }
    });
}

}  // namespace

TXE_MODULE_ENTRIES(kBlocks, renderTile)

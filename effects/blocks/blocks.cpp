// Random blocks: the frame is cut into blocks that switch to the second clip
// one by one in a fixed pseudo-random order.
//
// The parameters are the table below (kParams); the rows of blocks are as
// many as keep them nearest to square.  Blocks are whole pixels, so a hard
// switch needs no anti-aliasing.  Block turns come from a hash of the block's
// column and row, so tiles and repeats agree; a block with turn h (0 ..
// 65535) fades from h x (1 + f) / 65536 on.
#include "txe_bands.h"
#include "txe_module.h"
#include "txe_params.h"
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

struct BlocksParams {
    DWORD blocks;   // across the frame
    DWORD fade;     // in 256ths of the transition
};

constexpr TxeParamDef kParams[] = {
    TxeIntParam("blocks", "Blocks across", "Blocks across the frame; rows as many as keep them square",
                TXE_FIELD_PARAM1, TXE_UNIT_NONE, 16, 1, 256, TXE_MEMBER(BlocksParams, blocks)),
    {.name = "fade", .title = "Block fade",
     .help = "How long each block takes to change, as a share of the transition (0 a switch)",
     .field = TXE_FIELD_PARAM2, .kind = TXE_KIND_FRACTION, .unit = TXE_UNIT_DURATION, .max = 1.0f, .step = 1.0f / 256,
     .outside = kTxeOutsideClamp, .to = TXE_MEMBER(BlocksParams, fade)},
};

constexpr TxePresetSettings kPresets[] = {
    {.name = "randomblocks", .title = "Random blocks", .set = {{"blocks", 16}, {"fade", 0}}},
    {.name = "fineblocks", .title = "Fine random blocks", .set = {{"blocks", 48}, {"fade", 0}}},
    {.name = "fadingblocks", .title = "Fading random blocks", .set = {{"blocks", 16}, {"fade", 0.25}}},
};

constexpr auto kTable = TxeTableOf<BlocksParams>(kParams, kPresets);

void renderTile(const TxeTile& t, const BlocksParams& p) {
    const TxeBands columns(t.frameWidth, p.blocks);
    const DWORD rowCount = (DWORD)(((int64_t)t.frameHeight * columns.count + t.frameWidth / 2) / t.frameWidth);
    const TxeBands rows(t.frameHeight, rowCount);
    const int64_t fade = (int64_t)p.fade * 256;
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

TXE_MODULE(kBlocks, kTable, renderTile)

/*
 * Walks a GIF block by block and copies it into a new buffer, setting the delay of every image and
 * putting one loop extension right after the global colour table. The position moves from block to
 * block by the lengths stored in the file, so each length is checked against the buffer before it
 * is followed. The input is replaced only once the trailer has been reached.
 */
#include "gif_timing.h"
#include <string.h>

namespace txhost {

namespace {

constexpr BYTE kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B;
constexpr BYTE kControlLabel = 0xF9, kApplicationLabel = 0xFF;

// The low three bits n stand for 2^(n + 1) colours of 3 bytes each: flags 0xF7 give 3 * 256 = 768
// bytes. Without the top bit there is no table.
size_t colourTableBytes(BYTE flags) { return (flags & 0x80) ? 3u * (2u << (flags & 7)) : 0; }

// The end of the data sub-blocks starting at `at` (past their zero block),
// or 0 when they run past the end.
size_t subBlocksEnd(const std::vector<BYTE>& b, size_t at) {
    while (at < b.size()) {
        if (b[at] == 0) return at + 1;
        at += 1 + (size_t)b[at];
    }
    // 0 can serve as the failure value because a real end is at least 1.
    return 0;
}

bool isLoopExtension(const std::vector<BYTE>& b, size_t at) {
    return at + 14 <= b.size() && b[at + 1] == kApplicationLabel && b[at + 2] == 11 &&
           memcmp(&b[at + 3], "NETSCAPE2.0", 11) == 0;
}

void append(std::vector<BYTE>& out, const std::vector<BYTE>& b, size_t from, size_t to) {
    out.insert(out.end(), b.begin() + (long)from, b.begin() + (long)to);
}

}  // namespace

bool SetGifTiming(std::vector<BYTE>& b, unsigned delayCs, std::string& error) {
    if (b.size() < 13 || memcmp(b.data(), "GIF8", 4) != 0) {
        error = "not a GIF file";
        return false;
    }
    const BYTE delayLo = (BYTE)(delayCs & 0xFF), delayHi = (BYTE)((delayCs >> 8) & 0xFF);
    // The signature (6 bytes) and screen descriptor (7) come first; byte 10 holds the flags of the
    // global table.
    size_t at = 13 + colourTableBytes(b[10]);
    if (at > b.size()) {
        error = "the GIF's colour table is cut short";
        return false;
    }
    std::vector<BYTE> out;
    append(out, b, 0, at);
    static const BYTE loop[] = {kExtension, kApplicationLabel, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E',
                                '2', '.', '0', 3, 1, 0, 0, 0};
    out.insert(out.end(), loop, loop + sizeof loop);
    bool control = false;   // a graphic control extension precedes the next image
    while (at < b.size() && b[at] != kTrailer) {
        if (b[at] == kExtension && at + 2 <= b.size()) {
            const size_t end = subBlocksEnd(b, at + 2);
            if (!end) break;
            if (isLoopExtension(b, at)) {
                at = end;   // ours replaces it
                continue;
            }
            const size_t first = out.size();
            append(out, b, at, end);
            // A control block is 8 bytes: introducer, label, size 4, flags, two delay bytes,
            // transparent index and terminator. Only the delay at offsets 4 and 5 changes, so
            // disposal and transparency survive.
            if (b[at + 1] == kControlLabel && end - at == 8) {
                out[first + 4] = delayLo;
                out[first + 5] = delayHi;
                control = true;
            }
            at = end;
        } else if (b[at] == kImage && at + 10 <= b.size()) {
            // The image descriptor takes 10 bytes with its flags last, then comes an optional
            // local table. The byte at data is the LZW code size, so the sub-blocks start one
            // further on.
            const size_t data = at + 10 + colourTableBytes(b[at + 9]);
            const size_t end = data < b.size() ? subBlocksEnd(b, data + 1) : 0;
            if (!end) break;
            if (!control) {
                const BYTE gce[] = {kExtension, kControlLabel, 4, 0, delayLo, delayHi, 0, 0};
                out.insert(out.end(), gce, gce + sizeof gce);
            }
            append(out, b, at, end);
            // A control block covers one image only, so the next image needs its own.
            control = false;
            at = end;
        } else {
            break;
        }
    }
    // After a break, at still points to the block that could not be followed, and that is the
    // offset reported.
    if (at >= b.size() || b[at] != kTrailer) {
        error = "the GIF's blocks cannot be followed to its end (byte " + std::to_string(at) + ")";
        return false;
    }
    out.push_back(kTrailer);
    b.swap(out);
    return true;
}

}  // namespace txhost

// JPEG structure: marker segments by their lengths up to the end-of-image
// marker, the frame's kind and size, tables defined before the scans that
// use them, the restart markers each scan needs, and scans that code every
// component (and, progressive, every coefficient to its last bit).
// Thumbnails sit inside APPn segments and are skipped with them.  Whether
// each scan's coded data covers its blocks is known only by decoding it:
// stb's decoder reports that (see stb_image.patch).
#include "format_checks.h"

namespace svcimage {

namespace {

constexpr DWORD area = kSvcAreaJpeg;

struct Component {
    BYTE id, h, v, tq;
    bool coded;          // in a scan (sequential)
    uint64_t finished;   // coefficients coded down to bit 0 (progressive)
};

struct Frame {
    bool seen = false, progressive = false;
    DWORD width = 0, height = 0, count = 0, hmax = 1, vmax = 1;
    Component c[4] = {};
};

struct Tables {
    bool quant[4] = {}, dc[4] = {}, ac[4] = {};
    DWORD restart = 0;
};

// The frame header (SOFn) at `at`, its segment `length` bytes.
bool ReadFrame(const BYTE* d, size_t at, DWORD length, BYTE marker, Frame& fr, Failure& f) {
    if (marker == 0xC3) return Unsupported(f, area, kSvcSiteLossless, marker);
    if (marker == 0xC5 || marker == 0xC6 || marker == 0xC7) return Unsupported(f, area, kSvcSiteHierarchical, marker);
    if (marker >= 0xC9) return Unsupported(f, area, kSvcSiteArithmetic, marker);
    if (fr.seen) return Damaged(f, area, kSvcSiteStructure, at);
    const BYTE* p = d + at + 4;
    if (length < 8) return Damaged(f, area, kSvcSiteBadField, at);
    if (p[0] != 8) return Unsupported(f, area, kSvcSiteBitDepth, p[0]);
    fr.height = Be16(p + 1);
    fr.width = Be16(p + 3);
    fr.count = p[5];
    if (fr.height == 0) return Unsupported(f, area, kSvcSiteDelayedHeight, 0);
    if (!SizeAllowed(fr.width, fr.height, area, at + 7, f)) return false;
    if (fr.count == 2 || fr.count > 4) return Unsupported(f, area, kSvcSiteComponents, fr.count);
    if (fr.count == 0 || length != 8 + 3 * fr.count) return Damaged(f, area, kSvcSiteBadField, at);
    for (DWORD i = 0; i < fr.count; ++i) {
        Component& c = fr.c[i];
        c = Component{p[6 + 3 * i], BYTE(p[7 + 3 * i] >> 4), BYTE(p[7 + 3 * i] & 15), p[8 + 3 * i], false, 0};
        if (c.h < 1 || c.h > 4 || c.v < 1 || c.v > 4 || c.tq > 3) return Damaged(f, area, kSvcSiteBadField, at + 10 + 3 * i);
        if (c.h > fr.hmax) fr.hmax = c.h;
        if (c.v > fr.vmax) fr.vmax = c.v;
    }
    fr.seen = true;
    fr.progressive = marker == 0xC2;
    return true;
}

// Huffman (DHT) or quantisation (DQT) tables: each table inside the segment.
bool ReadTables(const BYTE* d, size_t at, DWORD length, BYTE marker, Tables& t, Failure& f) {
    size_t p = at + 4;
    const size_t end = at + 2 + length;
    while (p < end) {
        const BYTE kind = d[p] >> 4, slot = d[p] & 15;
        if (slot > 3) return Damaged(f, area, kSvcSiteBadField, p);
        size_t bytes;
        if (marker == 0xDB) {
            if (kind > 1) return Damaged(f, area, kSvcSiteBadField, p);
            bytes = 1 + 64 * (kind + 1);
            t.quant[slot] = true;
        } else {
            if (kind > 1 || p + 17 > end) return Damaged(f, area, kSvcSiteBadField, p);
            DWORD n = 0;
            for (int i = 1; i <= 16; ++i) n += d[p + i];
            if (n > 256) return Damaged(f, area, kSvcSiteBadField, p);
            bytes = 17 + n;
            (kind ? t.ac : t.dc)[slot] = true;
        }
        if (p + bytes > end) return Damaged(f, area, kSvcSiteBadField, p);
        p += bytes;
    }
    return true;
}

// Blocks of component c in a scan of it alone, or MCUs of an interleaved
// scan: what the restart markers must count.
DWORD ScanUnits(const Frame& fr, const Component& c, bool alone) {
    if (!alone) {
        const DWORD mw = 8 * fr.hmax, mh = 8 * fr.vmax;
        return ((fr.width + mw - 1) / mw) * ((fr.height + mh - 1) / mh);
    }
    const DWORD w = (fr.width * c.h + fr.hmax - 1) / fr.hmax, h = (fr.height * c.v + fr.vmax - 1) / fr.vmax;
    return ((w + 7) / 8) * ((h + 7) / 8);
}

// A scan header at `at`: its components, tables and coefficients.  Gives
// the number of restart markers the scan's data must hold.
bool ReadScan(const BYTE* d, size_t at, DWORD length, Frame& fr, const Tables& t, DWORD* restarts, Failure& f) {
    if (!fr.seen) return Damaged(f, area, kSvcSiteStructure, at);
    const BYTE* p = d + at + 4;
    const DWORD n = p[0];
    if (n < 1 || n > 4 || length != 6 + 2 * n) return Damaged(f, area, kSvcSiteBadField, at);
    const DWORD ss = p[1 + 2 * n], se = p[2 + 2 * n], ah = p[3 + 2 * n] >> 4, al = p[3 + 2 * n] & 15;
    if (fr.progressive ? (ss > se || se > 63 || (ss == 0 && se != 0) || (ss > 0 && n != 1) || al > 13)
                       : (ss != 0 || ah != 0 || al != 0))
        return Damaged(f, area, kSvcSiteBadField, at + 5 + 2 * n);
    Component* first = nullptr;
    for (DWORD i = 0; i < n; ++i) {
        Component* c = nullptr;
        for (DWORD k = 0; k < fr.count; ++k)
            if (fr.c[k].id == p[1 + 2 * i]) c = &fr.c[k];
        if (!c) return Damaged(f, area, kSvcSiteBadField, at + 5 + 2 * i);
        if (!first) first = c;
        const DWORD td = p[2 + 2 * i] >> 4, ta = p[2 + 2 * i] & 15;
        if (td > 3 || ta > 3) return Damaged(f, area, kSvcSiteBadField, at + 6 + 2 * i);
        const bool needDc = fr.progressive ? ss == 0 && ah == 0 : true;
        const bool needAc = fr.progressive ? ss > 0 : true;
        if (!t.quant[c->tq] || (needDc && !t.dc[td]) || (needAc && !t.ac[ta]))
            return Damaged(f, area, kSvcSiteTableMissing, at);
        c->coded = true;
        if (fr.progressive && al == 0)
            for (DWORD k = ss; k <= se; ++k) c->finished |= uint64_t(1) << k;
    }
    *restarts = t.restart ? (ScanUnits(fr, *first, n == 1) + t.restart - 1) / t.restart - 1 : 0;
    return true;
}

// Every component coded, and (progressive) every coefficient to bit 0.
bool Covered(const Frame& fr) {
    for (DWORD k = 0; k < fr.count; ++k)
        if (!fr.c[k].coded || (fr.progressive && fr.c[k].finished != ~uint64_t(0))) return false;
    return true;
}

}  // namespace

bool CheckJpeg(const BYTE* d, size_t size, Failure& f) {
    Frame fr;
    Tables t;
    size_t at = 2;
    while (at < size) {
        if (d[at] != 0xFF) return Damaged(f, area, kSvcSiteStructure, at);
        if (at + 1 >= size) break;
        const BYTE m = d[at + 1];
        if (m == 0xFF) {   // fill byte
            ++at;
            continue;
        }
        if (m == 0xD9) {
            if (!fr.seen) return Damaged(f, area, kSvcSiteStructure, at);
            return Covered(fr) || Damaged(f, area, kSvcSiteNotCovered, at);
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) {   // markers without a length
            at += 2;
            continue;
        }
        if (m == 0xD8 || m == 0x00) return Damaged(f, area, kSvcSiteStructure, at);
        if (at + 4 > size) break;
        const DWORD length = Be16(d + at + 2);
        if (length < 2) return Damaged(f, area, kSvcSiteBadField, at + 2);
        if (at + 2 + length > size) break;
        if (m == 0xCC) return Unsupported(f, area, kSvcSiteArithmetic, m);   // arithmetic conditioning
        if ((m >= 0xC0 && m <= 0xCF) && m != 0xC4 && m != 0xC8) {
            if (!ReadFrame(d, at, length, m, fr, f)) return false;
        } else if (m == 0xC4 || m == 0xDB) {
            if (!ReadTables(d, at, length, m, t, f)) return false;
        } else if (m == 0xDD) {
            if (length != 4) return Damaged(f, area, kSvcSiteBadField, at);
            t.restart = Be16(d + at + 4);
        } else if (m == 0xDA) {
            DWORD restarts = 0;
            if (!ReadScan(d, at, length, fr, t, &restarts, f)) return false;
            // Entropy-coded data up to the next marker that is not a restart.
            size_t p = at + 2 + length;
            DWORD seen = 0;
            while (p + 1 < size) {
                if (d[p] != 0xFF || d[p + 1] == 0x00 || d[p + 1] == 0xFF) {
                    ++p;
                    continue;
                }
                if (d[p + 1] < 0xD0 || d[p + 1] > 0xD7) break;
                ++seen;
                p += 2;
            }
            if (p + 1 >= size) break;
            if (seen < restarts) return Damaged(f, area, kSvcSiteScanShort, p);
            at = p;
            continue;
        }
        at += 2 + length;
    }
    return Damaged(f, area, kSvcSiteTruncated, at);
}

}  // namespace svcimage

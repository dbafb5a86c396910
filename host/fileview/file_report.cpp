/*
 * Walks the two file layouts from front to back and prints each field as it goes. Each walk proves
 * that a block is there before reading it and returns the report so far at the first damage that
 * stops it. ReadFileReport picks the walk from the requested kind or from the header.
 * LooksLikeStream is a separate, rough test of the first bytes, and FileReportJson turns a
 * finished report into text for other programs.
 */
#include "file_report.h"
#include <math.h>
#include <string.h>
#include "field_reader.h"
#include "common/report.h"
#include "zfcwire.h"

namespace txhost {

namespace {

// A record is 8 bytes of size, time and date plus the 300-byte descriptor, which gives 308.
constexpr size_t kHeader = 12, kCountEnd = 16, kRecord = 308;
// The key track's 12 bytes follow the 120-byte instance record, so the keys start at 132.
constexpr size_t kGeteff = 120, kTrackEnd = 132;

// Hours are in the top 5 bits, minutes in the next 6, and seconds in the low 5 in steps of two:
// 0x6C20 gives 13, 33 and 0, so 13:33:00.
std::string dosTime(WORD t) { return Fmt("0x%04X  %02u:%02u:%02u", t, t >> 11, (t >> 5) & 63, (t & 31) * 2); }
// The year counts from 1980 in the top 7 bits, then 4 bits of month and 5 of day: 0x2A21 gives 21,
// 1 and 1, so 2001-01-01.
std::string dosDate(WORD d) { return Fmt("0x%04X  %04u-%02u-%02u", d, 1980 + (d >> 9), (d >> 5) & 15, d & 31); }

// The name must be shorter than 12 bytes to leave room for its NUL. The memchr comes before strcmp
// so that the comparison cannot run past the header.
bool startsWithHeader(const std::vector<BYTE>& b, const std::string& name) {
    if (b.size() < kHeader || name.empty() || name.size() >= kHeader) return false;
    const char* h = reinterpret_cast<const char*>(b.data());
    return memchr(h, 0, kHeader) && strcmp(h, name.c_str()) == 0;
}

std::string hexBytes(const BYTE* p, size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += Fmt(i ? " %02X" : "%02X", p[i]);
    return s;
}

}  // namespace

// Checks the header, then the count, then each record. A record cut short or holding a text
// without a NUL ends the walk, and the fields printed up to there stay in the report.
FileReport ReportCacheFile(const std::vector<BYTE>& b, const std::string& cacheName) {
    FileReport out;
    out.kind = "catalog cache file";
    FieldReader r(b, out);
    r.heading(Fmt("catalog cache file, %u bytes", (unsigned)b.size()));
    if (!r.need(0, kHeader, "the 12-byte header")) return out;
    const char* h = reinterpret_cast<const char*>(b.data());
    // strcmp and the quoted header below rely on a NUL within these 12 bytes.
    if (!memchr(h, 0, kHeader)) {
        r.damage(0, "the header (bytes 0-11) has no NUL: it should hold \"" + cacheName + "\"");
        return out;
    }
    r.line("header", Quoted(h, kHeader));
    if (strcmp(h, cacheName.c_str()) != 0) {
        r.damage(0, "the header (bytes 0-11) is " + Quoted(h, kHeader) + ", not \"" + cacheName + "\"");
        return out;
    }
    if (!r.need(12, 4, "the record count")) return out;
    const DWORD count = r.u32(12);
    // Only the low 16 bits count records: 0x00010003 means 3 records, and the line below mentions
    // the high part 0x0001.
    const size_t n = count & 0xFFFF;
    r.line("count", Fmt("%u", (unsigned)n) +
                        (count >> 16 ? Fmt(" (the high 16 bits, 0x%04lX, are not read)", (unsigned long)(count >> 16)) : ""));
    if (n == 0) r.line("", "no records: the manager scans the effect folder instead");
    for (size_t i = 0; i < n; ++i) {
        // Record 2, for example, starts at 16 + 2 x 308 = 632 and ends at byte 939.
        const size_t o = kCountEnd + i * kRecord;
        r.heading(Fmt("record %u  bytes %u-%u", (unsigned)i, (unsigned)o, (unsigned)(o + kRecord - 1)));
        // Covers all 308 bytes, so neither the reads below nor ReadDescriptor checks the range
        // again.
        if (!r.need(o, kRecord, Fmt("record %u", (unsigned)i))) return out;
        r.line("dwFileSize", Fmt("%lu", (unsigned long)r.u32(o)));
        r.line("wDosTime", dosTime(r.u16(o + 4)));
        r.line("wDosDate", dosDate(r.u16(o + 6)));
        if (!ReadDescriptor(r, o + 8, 2)) return out;
    }
    // Bytes past the last record are mentioned but are not damage; with 3 records that is anything
    // from byte 940 on.
    const size_t end = kCountEnd + n * kRecord;
    if (b.size() > end)
        r.line("", Fmt("%u bytes after the last record (from byte %u) are not read", (unsigned)(b.size() - end),
                       (unsigned)end));
    return out;
}

// Prints the instance record first, because its flags, pKeyTrack and cbData decide what must
// follow it. The file size is then compared with the size these fields add up to, and only after
// that are the keys and the private data read.
FileReport ReportStream(const std::vector<BYTE>& b) {
    FileReport out;
    out.kind = "packed instance stream";
    FieldReader r(b, out);
    r.heading(Fmt("packed instance stream, %u bytes", (unsigned)b.size()));
    if (!r.need(0, kGeteff, "the 120-byte instance record")) return out;
    r.heading("instance record  bytes 0-119");
    r.line("nEffectNo", Fmt("%ld (not used: unpacking finds the effect by file name)", (long)(LONG)r.u32(0)));
    // All three texts are read before the walk stops, so one report shows each of them even if the
    // first is bad.
    bool ok = r.text("szTitle", 4, 20);
    ok = r.text("szFileName", 24, 13) && ok;
    ok = r.text("szBaseName", 37, 11) && ok;
    if (!ok) return out;
    r.line("nDirection", Fmt("%ld", (long)(LONG)r.u32(48)));
    r.line("nHostValue1", Fmt("%ld", (long)(LONG)r.u32(52)));
    r.line("nHostValue2", Fmt("%ld", (long)(LONG)r.u32(56)));
    r.line("nTilesX", Fmt("%ld", (long)(LONG)r.u32(60)));
    r.line("nTilesY", Fmt("%ld", (long)(LONG)r.u32(64)));
    r.line("dwParam1", Hex32(r.u32(68)));
    r.line("dwParam2", Fmt("%lu", (unsigned long)r.u32(72)));
    r.line("dwDescValue1", Hex32(r.u32(76)));
    r.line("dwEffectFlags", EffectFlagWords(r.u32(80)));
    r.line("dwParam0", Fmt("%lu", (unsigned long)r.u32(84)));
    const DWORD flags = r.u32(88);
    r.line("dwFlags", Hex32(flags));
    const LONG maskSource = (LONG)r.u32(92);
    r.line("nMaskSource", Fmt("%ld", (long)maskSource));
    r.line("dwDescValue2", Hex32(r.u32(96)));
    r.line("fParam1", Fmt("%g", (double)r.f32(100)));
    r.line("fParam2", Fmt("%g", (double)r.f32(104)));
    // The two pointers are values from the process that packed the stream. Here they serve only as
    // a sign of presence: zero or not zero.
    const DWORD keyTrack = r.u32(108), cbData = r.u32(112), pData = r.u32(116);
    r.line("pKeyTrack", Hex32(keyTrack) + (keyTrack ? " (as packed; not used)" : " (no key track)"));
    r.line("cbData", Fmt("%lu", (unsigned long)cbData));
    r.line("pData", Hex32(pData) + " (as packed; not used)");

    // Private data was packed when present by the record's own flags.
    const bool options = (flags & TXE_IF_OPTIONDATA) && pData,
               maskPath = (flags & TXE_IF_MASK) && maskSource == TXE_MASK_SOURCE_FILE;
    // Option data needs both its flag and a non-zero pData; a mask path needs its flag and a file
    // as its source, whatever pData holds. Without either, cbData is left out of the expected
    // size.
    const size_t privateSize = options || maskPath ? cbData : 0;
    // Where private data would start: right after the instance record, unless a key track moves it
    // further on.
    size_t at = kGeteff;
    if (!keyTrack) {
        r.line("", "a released record: no key track follows, and vxUnpack refuses the stream");
    } else {
        if (!r.need(kGeteff, 12, "the key track")) return out;
        const DWORD frames = r.u32(120), keys = r.u32(124);
        r.heading("key track  bytes 120-131");
        r.line("nFrames", Fmt("%lu", (unsigned long)frames));
        r.line("nKeys", Fmt("%lu", (unsigned long)keys));
        r.line("hKeys", Hex32(r.u32(128)) + " (as packed; not used)");
        // Worked out in 64 bits, since nKeys is any 32-bit number from the file and eight times it
        // may not fit in 32. With 2 keys and 16 private bytes the stream should be 132 + 16 + 16 =
        // 164 bytes.
        const unsigned long long keyBytes = 8ull * keys;
        const unsigned long long expected = kTrackEnd + keyBytes + privateSize;
        const std::string privateWords =
            privateSize ? Fmt("%lu bytes of private data (cbData, byte 112)", (unsigned long)cbData) : "no private data";
        // This test must come before the key loop, which reads without checks of its own. A short
        // file is blamed on nKeys at byte 124, as that number sets the expected size.
        if (expected > b.size()) {
            r.damage(124, Fmt("nKeys (byte 124) is %lu, so the stream should be 132 + 8 x %lu bytes of keys + %s "
                              "= %llu bytes; the file has %u",
                              (unsigned long)keys, (unsigned long)keys, privateWords.c_str(), expected,
                              (unsigned)b.size()));
            return out;
        }
        // Here the damage offset is the first byte too many, not a field.
        if (expected < b.size()) {
            r.damage((size_t)expected, Fmt("the stream should end at byte %llu (132 + 8 x %lu bytes of keys + %s) but "
                                           "goes on to byte %u",
                                           expected, (unsigned long)keys, privateWords.c_str(), (unsigned)b.size()));
            return out;
        }
        // Comes after the size tests, so a wrong count shows up as a size mismatch first, and as
        // too few keys only when the sizes agree.
        if (keys < 2) {
            r.damage(124, Fmt("nKeys (byte 124) is %lu: a key track has at least two keys", (unsigned long)keys));
            return out;
        }
        r.heading(Fmt("keys  bytes 132-%u", (unsigned)(kTrackEnd + keyBytes - 1)));
        DWORD previous = 0;
        for (DWORD k = 0; k < keys; ++k) {
            const size_t o = kTrackEnd + 8 * (size_t)k;
            const DWORD frame = r.u32(o);
            const float value = r.f32(o + 4);
            // Printed before the key is checked, so a key that is refused can still be seen in the
            // report.
            r.line(Fmt("key %lu", (unsigned long)k), Fmt("frame %lu  value %g", (unsigned long)frame, (double)value));
            // The comma expression marks the damage and then returns the report, not the false
            // that `damage` gives.
            if (k == 0 && frame != 0) return r.damage(o, Fmt("key 0 (byte %u) is at frame %lu; the first key is at frame 0",
                                                             (unsigned)o, (unsigned long)frame)),
                                      out;
            // Frames must rise strictly, so a repeated frame is refused too: with frames 0, 2, 2
            // the damage is at key 2. Key 0 is left out because it has no key before it.
            if (k > 0 && frame <= previous)
                return r.damage(o, Fmt("key %lu (byte %u) is at frame %lu, not after key %lu's frame %lu",
                                       (unsigned long)k, (unsigned)o, (unsigned long)frame, (unsigned long)(k - 1),
                                       (unsigned long)previous)),
                       out;
            // Catches NaN and both infinities; the offset is that of the value, 4 bytes into the
            // key.
            if (!isfinite(value))
                return r.damage(o + 4, Fmt("key %lu's value (byte %u) is not a finite number", (unsigned long)k,
                                           (unsigned)(o + 4))),
                       out;
            previous = frame;
        }
        // The cast loses nothing, because the size tests above have shown that this end lies
        // within the buffer.
        at = (size_t)(kTrackEnd + keyBytes);
    }
    // After a key track the sizes already agree, so the mismatch test below matters for a record
    // without one: there nothing has compared the rest of the file with cbData yet.
    if (privateSize || b.size() > at) {
        const size_t n = b.size() - at;
        if (n != privateSize) {
            r.damage(at, Fmt("%u bytes follow the record from byte %u, but its flags and cbData make %u bytes of "
                             "private data",
                             (unsigned)n, (unsigned)at, (unsigned)privateSize));
            return out;
        }
        r.heading(Fmt("private data  bytes %u-%u", (unsigned)at, (unsigned)(at + n - 1)));
        // A mask path wins when the flags mark both kinds, and the bytes are then read as text.
        if (maskPath) {
            const char* s = reinterpret_cast<const char*>(r.at(at));
            if (!memchr(s, 0, n)) return r.damage(at, "the mask file path has no NUL within cbData bytes"), out;
            r.line("mask file", Quoted(s, n));
        } else {
            // Shows at most the first 32 bytes, with dots when there are more.
            r.line("option data", hexBytes(r.at(at), n < 32 ? n : 32) + (n > 32 ? " ..." : ""));
        }
    }
    // This adds a line but marks no damage: the file's size fits the flags, and cbData alone is at
    // odds with it.
    if (keyTrack && cbData && !privateSize)
        r.line("", "cbData is not 0 but the flags mark no private data: vxUnpack counts cbData bytes after the keys "
                   "and refuses this stream");
    return out;
}

// A kind that was asked for is taken at its word, so a wrong header in a CacheFile is reported as
// damage. Under Guess the same file would be read as a stream.
FileReport ReadFileReport(const std::vector<BYTE>& bytes, const std::string& cacheName, ReportKind kind) {
    if (kind == ReportKind::CacheFile || (kind == ReportKind::Guess && startsWithHeader(bytes, cacheName)))
        return ReportCacheFile(bytes, cacheName);
    return ReportStream(bytes);
}

namespace {

// Known file kinds by their first bytes, to say what a file is instead.
const char* knownKind(const std::vector<BYTE>& b) {
    // The length is stored because a signature may hold a NUL, as the second TIFF one does, and
    // strlen would cut it short.
    struct Magic {
        const char* bytes;
        size_t n;
        const char* kind;
    };
    // The ELF literal is split because the E after \x7F would be read as another hex digit. The
    // last entry's 12 bytes include the NUL that ends the string.
    static const Magic kMagic[] = {
        {"\x89PNG", 4, "a PNG picture"}, {"\xFF\xD8\xFF", 3, "a JPEG picture"}, {"GIF8", 4, "a GIF picture"},
        {"BM", 2, "a BMP picture"}, {"II*", 3, "a TIFF picture"}, {"MM\0*", 4, "a TIFF picture"},
        {"MZ", 2, "a Windows program or library"}, {"\x7F" "ELF", 4, "an ELF program"}, {"PK", 2, "a ZIP archive"},
        {"%PDF", 4, "a PDF document"}, {"YUV4MPEG2", 9, "a YUV4MPEG2 stream"}, {"P5", 2, "a PGM picture"},
        {"TXASIDE.DAT", 12, "the set-aside list"},
    };
    for (const Magic& m : kMagic)
        if (b.size() >= m.n && memcmp(b.data(), m.bytes, m.n) == 0) return m.kind;
    return nullptr;
}

// True at the first NUL if no control character comes before it; bytes from 0x80 up pass. A field
// of 20 bytes with only 6 in the file passes when those 6 are printable, while 20 full bytes
// without a NUL fail.
bool isText(const BYTE* p, size_t width, size_t available) {
    for (size_t i = 0; i < width && i < available; ++i) {
        if (p[i] == 0) return true;
        if (p[i] < 0x20 || p[i] == 0x7F) return false;
    }
    return width > available;   // cut short: judged on what is there
}

}  // namespace

// Fills `seen` only when the answer is false. True means that the start is plausible, not that the
// stream is whole: a file of 4 bytes can pass, and ReportStream then finds where it ends.
bool LooksLikeStream(const std::vector<BYTE>& b, std::string& seen) {
    std::string first;
    for (size_t i = 0; i < b.size() && i < 8; ++i) first += Fmt("%s%02X", i ? " " : "", b[i]);
    // Known kinds go first because their bytes may also pass as an effect number: 42 4D 00 00, the
    // start of a BMP, reads as 19778 and is within the range below.
    if (const char* kind = knownKind(b)) {
        seen = std::string("it starts as ") + kind + " does (" + first + ")";
        return false;
    }
    LONG effectNo = 0;
    if (b.size() >= 4) memcpy(&effectNo, b.data(), 4);
    // The number may be -1 to 65535, and the two texts are the title at 4 and the file name at 24.
    // Each text is tested only if the file reaches it, which also keeps the subtraction from
    // wrapping.
    const bool plausible = b.size() >= 4 && effectNo >= -1 && effectNo <= 0xFFFF &&
                           (b.size() <= 4 || isText(b.data() + 4, 20, b.size() - 4)) &&
                           (b.size() <= 24 || isText(b.data() + 24, 13, b.size() - 24));
    if (plausible) return true;
    seen = b.size() < 4 ? Fmt("it has %u bytes, fewer than an effect number", (unsigned)b.size())
                        : "its first bytes (" + first + ") are no effect number followed by a title";
    return false;
}

std::string FileReportJson(const FileReport& r) {
    std::string out = "{\n  \"kind\": " + JsonString(r.kind) + ",\n  \"fields\": [";
    // The separator goes before each entry but the first, so the list never ends in a comma.
    for (size_t i = 0; i < r.fields.size(); ++i)
        out += std::string(i ? ",\n" : "\n") + "    {\"section\": " + JsonString(r.fields[i].section) +
               ", \"name\": " + JsonString(r.fields[i].name) + ", \"value\": " + JsonString(r.fields[i].value) + "}";
    out += "\n  ],\n  \"damaged\": " + std::string(r.damaged ? "true" : "false");
    // The damage object exists only in a damaged report, so a reader should test "damaged" before
    // looking for it.
    if (r.damaged)
        out += ",\n  \"damage\": {\"offset\": " + std::to_string(r.damageOffset) + ", \"what\": " +
               JsonString(r.damage) + "}";
    return out + "\n}\n";
}

}  // namespace txhost

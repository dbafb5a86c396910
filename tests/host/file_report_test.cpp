// txhost inspect on hand-built cache files and packed streams: the fields by
// name, and for damaged files the byte where they go wrong.  Then the
// command on a cache file the manager wrote, and its exit codes.
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include <vector>
#include "common/paths.h"
#include "fileview/file_report.h"
#include "test_support.h"
#include "txhost_runner.h"

using namespace zfctest;
using namespace txhost;

namespace {

// Builds cache files and packed streams byte by byte, damages copies of them, and compares what
// ReadFileReport returns with exact text, offsets and messages. The put helpers write fields into
// zero-filled buffers, cacheFile and stream return sound images, and with, with32 and cut make the
// damaged ones. The last two tests run the txhost command in an Installation instead, which adds
// exit codes and the split between output and error text. Offsets in the builders and in the
// expected messages must change together.
typedef std::vector<BYTE> Bytes;

// Four bytes from `at` on must lie inside the buffer, since memcpy checks no bounds.
void put32(Bytes& b, size_t at, DWORD v) { memcpy(&b[at], &v, 4); }
void put16(Bytes& b, size_t at, WORD v) { memcpy(&b[at], &v, 2); }
void putF(Bytes& b, size_t at, float v) { memcpy(&b[at], &v, 4); }
// Leaves out the ending NUL: the builders get theirs from the zero-filled buffer, and a damage
// case can fill a field to its last byte without touching the next one.
void putText(Bytes& b, size_t at, const char* s) {
    for (size_t i = 0; s[i]; ++i) b.at(at + i) = (BYTE)s[i];
}

// A cache file of `records` descriptors.
Bytes cacheFile(int records) {
    // 16 bytes of header and count, then 308 per record: 8 of size, time and date, and a 300-byte
    // descriptor. Two records give 16 + 2 x 308 = 632 bytes, with record 1 at 324.
    Bytes b(16 + 308 * records, 0);
    putText(b, 0, "TXCACHE.DAT");      // 0: header, NUL-padded to 12
    put32(b, 12, (DWORD)records);       // 12: count
    for (int i = 0; i < records; ++i) {
        const size_t r = 16 + 308 * i, d = r + 8;
        put32(b, r, 5120);              // dwFileSize
        // Hours take 5 bits, minutes 6 and halved seconds 5: 01011 010001 00001 is 11, 17 and 1 x
        // 2.
        put16(b, r + 4, 0x5A21);        // wDosTime 11:17:02
        // Years since 1980 take 7 bits, the month 4 and the day 5: 0101101 1100 10111 is 1980 +
        // 45, 12 and 23.
        put16(b, r + 6, 0x5B97);        // wDosDate 2025-12-23
        putText(b, d + 0, "Wipes");     // szGroupName
        put32(b, d + 28, (DWORD)i);     // nEffectNo
        putText(b, d + 32, "WIPE.TXE"); // szFileName
        putText(b, d + 45, "Wipe");     // szTitle
        putText(b, d + 85, "An edge.");  // szDescription
        put32(b, d + 196, 2);           // nTEType
        put32(b, d + 212, 0x104);       // dwEffectFlags: mask, option data
        b[d + 220] = 7;                 // a reserved byte a module wrote
        put32(b, d + 252, (DWORD)i);    // nEffectNoCopy
        put32(b, d + 260, 64);          // cbOptionData
        put32(b, d + 264, 40);          // nInterfaceVersion
    }
    return b;
}

// What vxPack writes for a fresh instance of 15 frames without option data:
// the record, the key track and the keys (0, 0.0) and (14, 1.0).
Bytes stream() {
    // 120 bytes of record, 12 of key track and 2 keys of 8 bytes each.
    Bytes b(148, 0);
    putText(b, 4, "Wipe");              // szTitle
    putText(b, 24, "WIPE.TXE");         // szFileName
    putText(b, 37, "WIPE");             // szBaseName
    put32(b, 60, 1);                    // nTilesX
    put32(b, 64, 1);                    // nTilesY
    put32(b, 68, 0xFF00);               // dwParam1
    putF(b, 100, 0.5f);                 // fParam1
    putF(b, 104, 0.5f);                 // fParam2
    put32(b, 108, 0x00A01230);          // pKeyTrack as packed
    put32(b, 120, 15);                  // nFrames
    put32(b, 124, 2);                   // nKeys
    put32(b, 128, 0x00000044);          // hKeys as packed
    put32(b, 132, 0);                   // key 0: frame 0
    putF(b, 136, 0.0f);                 //        value 0
    put32(b, 140, 14);                  // key 1: frame 14
    putF(b, 144, 1.0f);                 //        value 1
    return b;
}

// Cache files and streams are both passed under the name TXCACHE.DAT, so it is their bytes that
// tell them apart.
FileReport inspect(const Bytes& b) { return ReadFileReport(b, "TXCACHE.DAT", ReportKind::Guess); }

TEST(FileReport, CacheFileFieldsByName) {
    FileReport in = inspect(cacheFile(2));
    EXPECT_FALSE(in.damaged) << in.damage;
    EXPECT_EQ("catalog cache file", in.kind);
    // nEffectNo 1 can come from the second record alone, as record 0 holds 0; it shows that the
    // second descriptor is read at its own offset.
    for (const char* line : {"catalog cache file, 632 bytes\n", "  header             \"TXCACHE.DAT\"\n",
                             "  count              2\n", "record 1  bytes 324-631\n",
                             "  dwFileSize         5120\n", "  wDosTime           0x5A21  11:17:02\n",
                             "  wDosDate           0x5B97  2025-12-23\n", "  szFileName         \"WIPE.TXE\"\n",
                             "  nEffectNo          1\n", "  dwEffectFlags      0x00000104 (mask, option data)\n",
                             "  reserved 220       1 of 28 bytes non-zero\n", "  cbOptionData       64\n",
                             "  nInterfaceVersion  40\n"})
        EXPECT_TRUE(Has(in.text, line)) << line << "\n" << in.text;
}

TEST(FileReport, CacheCountReadsItsLow16Bits) {
    Bytes b = cacheFile(1);
    // Read as a full 32-bit number this would be 196609 records, far more than the 324 bytes hold.
    put32(b, 12, 0x00030001);
    FileReport in = inspect(b);
    EXPECT_FALSE(in.damaged) << in.damage;
    EXPECT_TRUE(Has(in.text, "count              1 (the high 16 bits, 0x0003, are not read)")) << in.text;
}

// One damaged input and the exact answer wanted. The offset is the file's length when it is cut
// short, the start of the field when a value is wrong, and the expected end when the stream is too
// long.
struct Damage {
    const char* what;
    Bytes bytes;
    size_t offset;
    const char* message;
};

// Takes the buffer by value, so the `good` image stays whole for the next case; cut and with32 do
// the same.
Bytes with(Bytes b, size_t at, const char* text) {
    putText(b, at, text);
    return b;
}
Bytes cut(Bytes b, size_t n) {
    b.resize(n);
    return b;
}
Bytes with32(Bytes b, size_t at, DWORD v) {
    put32(b, at, v);
    return b;
}

TEST(FileReport, DamagedCacheFilesNameTheByte) {
    const Bytes good = cacheFile(2);
    // The 40 digits fill szTitle exactly, from 24 + 45 = 69 to 108, so its NUL is gone while
    // szDescription at 109 is untouched.
    const Damage cases[] = {
        {"inside the header", cut(good, 5), 5, "the file ends at byte 5, inside the 12-byte header (bytes 0-11)"},
        {"inside the count", cut(good, 14), 14, "the file ends at byte 14, inside the record count (bytes 12-15)"},
        {"in the second record", cut(good, 400), 400, "the file ends at byte 400, inside record 1 (bytes 324-631)"},
        {"a title without NUL", with(good, 24 + 45, "0123456789012345678901234567890123456789"), 69,
         "szTitle (bytes 69-108) has no NUL within its 40 bytes"},
        {"a header with another name", with(cut(good, 632), 0, "TXCACHE.DAX"), 0,
         "the header (bytes 0-11) is \"TXCACHE.DAX\", not \"TXCACHE.DAT\""},
    };
    for (const Damage& c : cases) {
        // The kind is stated, not guessed, so that even a header reading TXCACHE.DAX is judged as
        // a cache file's.
        FileReport in = ReadFileReport(c.bytes, "TXCACHE.DAT", ReportKind::CacheFile);
        EXPECT_TRUE(in.damaged) << c.what;
        EXPECT_EQ(c.offset, in.damageOffset) << c.what;
        EXPECT_EQ(c.message, in.damage) << c.what;
    }
}

TEST(FileReport, StreamFieldsByName) {
    FileReport in = inspect(stream());
    EXPECT_FALSE(in.damaged) << in.damage;
    EXPECT_EQ("packed instance stream", in.kind);
    for (const char* line : {"packed instance stream, 148 bytes\n", "  szFileName         \"WIPE.TXE\"\n",
                             "  szBaseName         \"WIPE\"\n", "  dwParam1           0x0000FF00\n",
                             "  fParam2            0.5\n", "  nFrames            15\n", "  nKeys              2\n",
                             "  key 1              frame 14  value 1\n"})
        EXPECT_TRUE(Has(in.text, line)) << line << "\n" << in.text;
}

TEST(FileReport, StreamWithOptionData) {
    Bytes b = stream();
    put32(b, 88, 0x100);       // dwFlags: option data
    // Four bytes of private data move the expected end of the stream from 148 to 152.
    put32(b, 112, 4);          // cbData
    put32(b, 116, 0x00A05000); // pData as packed
    for (BYTE v : {0xDE, 0xAD, 0xBE, 0xEF}) b.push_back(v);
    FileReport in = inspect(b);
    EXPECT_FALSE(in.damaged) << in.damage;
    EXPECT_TRUE(Has(in.text, "private data  bytes 148-151\n  option data        DE AD BE EF\n")) << in.text;
}

TEST(FileReport, ReleasedRecordIsNotDamage) {
    // 120 bytes are the whole record, so with a zero key track pointer the stream may end here.
    Bytes b = cut(stream(), 120);
    put32(b, 108, 0);   // no key track
    FileReport in = inspect(b);
    EXPECT_FALSE(in.damaged) << in.damage;
    EXPECT_TRUE(Has(in.text, "a released record: no key track follows, and vxUnpack refuses the stream")) << in.text;
}

TEST(FileReport, DamagedStreamsNameTheByte) {
    const Bytes good = stream();
    Bytes longer = good;
    longer.push_back(0);
    // The huge count tests the size sum: 8 x 536870912 is 2 to the power 32, which 32-bit
    // arithmetic would wrap to 0, giving 132 instead of 4294967428. The key cases show that frames
    // must start at 0 and rise strictly, since a second key at frame 0 is refused.
    const Damage cases[] = {
        {"cut in the record", cut(good, 100), 100,
         "the file ends at byte 100, inside the 120-byte instance record (bytes 0-119)"},
        {"cut in the key track", cut(good, 125), 125, "the file ends at byte 125, inside the key track (bytes 120-131)"},
        {"a huge key count", with32(good, 124, 0x20000000), 124,
         "nKeys (byte 124) is 536870912, so the stream should be 132 + 8 x 536870912 bytes of keys + no private data "
         "= 4294967428 bytes; the file has 148"},
        {"one byte too many", longer, 148,
         "the stream should end at byte 148 (132 + 8 x 2 bytes of keys + no private data) but goes on to byte 149"},
        {"keys out of order", with32(good, 140, 0), 140, "key 1 (byte 140) is at frame 0, not after key 0's frame 0"},
        {"a first key not at 0", with32(good, 132, 3), 132, "key 0 (byte 132) is at frame 3; the first key is at frame 0"},
        {"a file name without NUL", with(good, 24, "ABCDEFGHIJKLM"), 24,
         "szFileName (bytes 24-36) has no NUL within its 13 bytes"},
    };
    for (const Damage& c : cases) {
        FileReport in = ReadFileReport(c.bytes, "TXCACHE.DAT", ReportKind::Stream);
        EXPECT_TRUE(in.damaged) << c.what;
        EXPECT_EQ(c.offset, in.damageOffset) << c.what;
        EXPECT_EQ(c.message, in.damage) << c.what;
    }
}

// The command on the cache file that a catalog start-up wrote.
TEST(FileReport, CommandOnTheManagersCacheFile) {
    Installation inst;
    // Has to run first, because it writes the cache file that is inspected next.
    ASSERT_EQ(0, inst.run("catalog").exitCode);
    const std::string cache = inst.appData() + "TXCACHE.DAT";
    ASSERT_TRUE(FileExists(cache));
    Output r = inst.run("inspect \"" + cache + "\"");
    EXPECT_EQ(0, r.exitCode) << r.err;
    EXPECT_TRUE(Has(r.out, "catalog cache file, 632 bytes\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "  szFileName         \"DISSOLVE.TXE\"\n")) << r.out;
    EXPECT_TRUE(Has(r.out, "  szTitle            \"Wipe\"\n")) << r.out;
    EXPECT_EQ("", r.err);
}

TEST(FileReport, CommandErrors) {
    Installation inst;
    const Bytes damaged = cut(cacheFile(2), 400);
    const std::string path = inst.folder() + "broken.dat";
    ASSERT_TRUE(WriteBytes(path, damaged.data(), damaged.size()));
    Output r = inst.run("inspect broken.dat");
    EXPECT_EQ(1, r.exitCode);
    EXPECT_TRUE(Has(r.out, "record 0  bytes 16-323\n")) << r.out;   // what could be read
    // The file by its full path, in the form every path is shown in.
    EXPECT_EQ("txhost: " + txhost::ShownPath(path) + " is damaged at byte 400: the file ends at byte 400, inside "
              "record 1 (bytes 324-631)\n",
              r.err);

    // Not a cache file, so read as a stream: the message says so.
    ASSERT_TRUE(WriteBytes(path, "\0\0\0\0Wi", 6));
    // The length 6 is passed by hand because the text holds NUL bytes. Four zero bytes and then
    // letters fit the start of a stream, whose title begins at byte 4.
    Output s = inst.run("inspect broken.dat");
    EXPECT_EQ(1, s.exitCode);
    EXPECT_TRUE(Has(s.err, "damaged at byte 6: the file ends at byte 6, inside the 120-byte instance record")) << s.err;
    EXPECT_TRUE(Has(s.err, "--cache reads it as one")) << s.err;
    // Plainly neither kind by its first bytes: refused before any field.
    ASSERT_TRUE(WriteBytes(path, "hello", 5));
    Output h = inst.run("inspect broken.dat");
    EXPECT_EQ(1, h.exitCode);
    EXPECT_EQ("", h.out);
    EXPECT_TRUE(Has(h.err, "is neither a catalog cache file")) << h.err;

    Output missing = inst.run("inspect nothing.dat");
    EXPECT_EQ(1, missing.exitCode);
    EXPECT_EQ("txhost: cannot read " + txhost::ShownPath(inst.folder() + "nothing.dat") + ": no such file\n",
              missing.err);

    // Exit code 2 stands for a wrong command line: no file, two files or an unknown option. The
    // files above that are damaged, unrecognised or absent give 1.
    for (const char* args : {"inspect", "inspect a b", "inspect --bogus x"}) {
        Output usage = inst.run(args);
        EXPECT_EQ(2, usage.exitCode) << args;
        EXPECT_TRUE(Has(usage.err, "usage: txhost inspect FILE")) << args;
    }
}

}  // namespace

// vxGetMask and the mask cache, with the service functions of the mask
// path answered by this program (mask_services.h).
#include <gtest/gtest.h>
#include <string.h>
#include <string>
#include "mask_services.h"
#include "render_fixture.h"
#include "test_support.h"

using masktest::State;
using zfctest::HasRecordedError;

namespace {

// Asks vxGetMask for masks through hand-built GETEFF values and checks the pointer, the result,
// the recorded error and the calls that reached the faked services. State() holds what those fakes
// logged and how they should answer, so a test that counts calls or indexes its lists depends on
// when masktest::Reset last ran. Pointers are compared for identity: with the default mask, with
// the locked address of a DIB the fakes made, or with an earlier answer. The cases go from
// choosing a source, through reading and converting a file, to how long the one cached mask lives.
class GetMask : public rendertest::RenderTest {
protected:
    void SetUp() override {
        // The hooks and a clean state come before the start, so a service call made while starting
        // already meets the fakes.
        masktest::InstallHooks();
        masktest::Reset();
        RenderTest::SetUp();
        startWith({"MASKREC"});
        BITMAPINFOHEADER* unused = nullptr;
        fx_->vxGetDefaultDIB(0, &unused);
    }
    // A mask instance as the render's copy holds it.
    static GETEFF MaskInstance(LONG source, const char* path = nullptr) {
        GETEFF r = {};
        r.dwFlags = 0x04;
        r.nMaskSource = source;
        // The instance borrows the path without copying it, so the caller's string must outlive
        // the call.
        r.pData = const_cast<char*>(path);
        return r;
    }
    static void* Ask(GETEFF& r, int* result) {
        // The pointer starts as a value no mask can have. A call that leaves it untouched then
        // fails the comparison with null as well as the one with the default mask.
        void* out = reinterpret_cast<void*>(0xDEADBEEF);
        *result = CzTxEffect::vxGetMask(&r, &out);
        return out;
    }
    // Callers keep this pointer to recognise the default mask later. It stays null if the call
    // sets nothing, so the first test asserts on it before reading the header.
    static BITMAPINFOHEADER* DefaultMask() {
        GETEFF r = MaskInstance(-16);
        void* out = nullptr;
        CzTxEffect::vxGetMask(&r, &out);
        return static_cast<BITMAPINFOHEADER*>(out);
    }
    // The cached mask of `path` (asked for and expected to succeed).
    static void* Cached(const char* path) {
        GETEFF r = MaskInstance(15, path);
        int result = 0;
        void* m = Ask(r, &result);
        EXPECT_EQ(1, result) << path;
        return m;
    }
    // GlobalFlags answers GMEM_INVALID_HANDLE for a handle that no longer names a block, so the
    // question can be asked without touching the memory.
    static bool IsFreed(HGLOBAL h) { return GlobalFlags(h) == GMEM_INVALID_HANDLE; }
};

// Flag 0x04 decides first: without it the answer is success with a null mask, and the source stays
// as it was, even 7. With it, source 0 is rewritten to -16 in the instance itself, while 7 fails
// with its source unchanged and still hands out the default mask.
TEST_F(GetMask, TableOfSources) {
    BITMAPINFOHEADER* def = DefaultMask();
    ASSERT_NE(nullptr, def);
    EXPECT_EQ(8, def->biBitCount);
    struct Case {
        const char* what;
        DWORD flags;
        LONG source;
        const char* path;
        int result;
        enum { kNull, kDefault, kFile } out;
        LONG sourceAfter;
        int reads;
    } cases[] = {
        {"no mask effect", 0, 15, "C:\\m\\a.pgm", 1, Case::kNull, 15, 0},
        {"no mask effect, source 7", 0x10, 7, nullptr, 1, Case::kNull, 7, 0},
        {"source 0 becomes -16", 0x04, 0, nullptr, 1, Case::kDefault, -16, 0},
        {"source -16", 0x04, -16, nullptr, 1, Case::kDefault, -16, 0},
        {"source 7", 0x04, 7, nullptr, 0, Case::kDefault, 7, 0},
        {"a mask file", 0x04, 15, "C:\\m\\a.pgm", 1, Case::kFile, 15, 1},
    };
    for (const Case& c : cases) {
        masktest::Reset();
        GETEFF r = MaskInstance(c.source, c.path);
        r.dwFlags = c.flags;
        zfctest::ClearError();
        int result = -1;
        void* out = Ask(r, &result);
        EXPECT_EQ(c.result, result) << c.what;
        EXPECT_EQ(c.sourceAfter, r.nMaskSource) << c.what;
        EXPECT_EQ(c.reads, State().count("GetFileData")) << c.what;
        switch (c.out) {
        case Case::kNull: EXPECT_EQ(nullptr, out) << c.what; break;
        case Case::kDefault: EXPECT_EQ(def, out) << c.what; break;
        case Case::kFile:
            // Reset ran at the top of the loop, so the single DIB belongs to this case. Locking
            // its handle gives the address to compare, and the unlock balances that extra lock.
            ASSERT_EQ(1u, State().dibs.size()) << c.what;
            EXPECT_EQ(GlobalLock(State().dibs[0]), out) << c.what;
            GlobalUnlock(State().dibs[0]);
            break;
        }
        // Two rows use source 7, but just the one with flag 0x04 is refused, so both values are
        // tested before expecting the error.
        if (c.source == 7 && c.flags == 0x04) {
            EXPECT_TRUE(HasRecordedError(3200, 2, 20, 1));
        }
    }
}

// A buffer of type 32 goes straight to BufferToDib, five calls in all. Type 24 is converted first,
// which adds one call and a second buffer to free, seven in all.
TEST_F(GetMask, CallsInOrderAndReleasesWhatTheyGave) {
    struct Case { int type; bool converts; } cases[] = {{32, false}, {24, true}};
    for (const Case& c : cases) {
        masktest::Reset();
        State().bufferType = c.type;
        // The type is part of the name, so the second case asks for type24.png and cannot be
        // answered from the cached type32.png.
        std::string path = "C:\\m\\type" + std::to_string(c.type) + ".png";
        void* m = Cached(path.c_str());
        const masktest::Fakes& s = State();
        std::vector<std::string> expected = {"GetFileData", "ReadImageFile", "DibToBuffer"};
        if (c.converts) expected.push_back("ConvertBufferType");
        expected.push_back("BufferToDib");
        expected.push_back("FreeImageBuffer");
        if (c.converts) expected.push_back("FreeImageBuffer");
        EXPECT_EQ(expected, s.calls);
        EXPECT_EQ(path, s.paths[0]);
        // The request: the file data, 0, 0, nothing set, 1.
        ASSERT_EQ(1u, s.fileData.size());
        // The first word is the file data handle cut to 32 bits. All five words are compared as
        // raw bytes, so their order counts too.
        const DWORD request[5] = {static_cast<DWORD>(reinterpret_cast<UINT_PTR>(s.fileData[0])), 0, 0, 0, 1};
        EXPECT_EQ(0, memcmp(request, s.request, sizeof request));
        EXPECT_TRUE(IsFreed(s.fileData[0])) << "file data freed";
        ASSERT_EQ(c.converts ? 2u : 1u, s.buffers.size());
        if (c.converts) {
            EXPECT_EQ(2, s.convertArgs[0]);
            EXPECT_EQ(0, s.convertArgs[1]);
            EXPECT_EQ(24, s.convertArgs[2]);
            EXPECT_EQ(32, s.convertArgs[3]);
            EXPECT_EQ(s.buffers[0], s.convertInput);
            EXPECT_EQ(s.gdiObjects[0], s.convertGdiIn);
        }
        // The DIB is made from the grey buffer and its own GDI object.
        EXPECT_EQ(s.buffers.back(), s.bufferToDibInput);
        // The last entry is the converted buffer's object when there was a conversion, and
        // otherwise the only one.
        EXPECT_EQ(s.gdiObjects.back(), s.bufferToDibGdi);
        // GetObjectType answers 0 for a handle that is no longer a GDI object.
        for (HGDIOBJ g : s.gdiObjects) EXPECT_EQ(0u, GetObjectType(g)) << "deleted";
        EXPECT_EQ(s.buffers, s.freedBuffers) << "each freed, the first before the second";
        auto* h = static_cast<BITMAPINFOHEADER*>(m);
        EXPECT_EQ(256u, h->biClrUsed);
        EXPECT_EQ(static_cast<void*>(h), GlobalLock(s.dibs[0]));
        GlobalUnlock(s.dibs[0]);
    }
}

TEST_F(GetMask, SamePathTwiceReadsOnce) {
    void* first = Cached("C:\\m\\a.pgm");
    void* second = Cached("C:\\m\\a.pgm");
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, State().count("GetFileData"));
}

// The cache holds one mask, so a, b, a costs three reads. The list gets an entry for each
// DibToBuffer call that follows an earlier DIB: one after the b call, two after the second a call.
// The old mask is therefore gone before the new one is converted, and the third DIB is the one
// still alive.
TEST_F(GetMask, PathsABAReadThreeTimesAndFreeA) {
    Cached("C:\\m\\a.pgm");
    Cached("C:\\m\\b.pgm");
    EXPECT_EQ(std::vector<bool>({true}), State().freedBeforeDibToBuffer) << "A freed by the B call";
    Cached("C:\\m\\a.pgm");
    EXPECT_EQ(3, State().count("GetFileData"));
    ASSERT_EQ(2u, State().freedBeforeDibToBuffer.size());
    EXPECT_TRUE(State().freedBeforeDibToBuffer[1]) << "B freed by the second A call";
    EXPECT_FALSE(IsFreed(State().dibs[2]));
}

// Names are compared exactly, although Windows file names ignore case. A different spelling costs
// another read.
TEST_F(GetMask, PathDifferingInCaseIsReadAgain) {
    Cached("C:\\m\\a.pgm");
    Cached("C:\\M\\A.PGM");
    EXPECT_EQ(2, State().count("GetFileData"));
}

// The cache is touched only once an image was read.
TEST_F(GetMask, FileThatCannotBeReadKeepsTheCache) {
    BITMAPINFOHEADER* def = DefaultMask();
    void* a = Cached("C:\\m\\a.pgm");
    // Only the answer 1 from the read counts as success; 2 is refused just like 0.
    struct Case { const char* what; bool failFile; int readResult; } cases[] = {
        {"missing file", true, 1}, {"not an image", false, 0}, {"read answers 2", false, 2}};
    for (const Case& c : cases) {
        State().failFileData = c.failFile;
        State().readResult = c.readResult;
        GETEFF r = MaskInstance(15, "C:\\m\\missing.pgm");
        int result = -1;
        EXPECT_EQ(def, Ask(r, &result)) << c.what;
        EXPECT_EQ(0, result) << c.what;
        for (HGLOBAL d : State().fileData) EXPECT_TRUE(IsFreed(d)) << c.what << ": file data freed";
        // The fakes work again before a.pgm is asked for, so a dropped cache would show up as
        // another read and not as a failure.
        State().failFileData = false;
        State().readResult = 1;
        // Counted after the failed request, so that its own attempt is not mistaken for a new read
        // of a.pgm.
        int before = State().count("GetFileData");
        EXPECT_EQ(a, Cached("C:\\m\\a.pgm")) << c.what;
        EXPECT_EQ(before, State().count("GetFileData")) << c.what << ": still cached";
    }
}

// After the image was read, a failed conversion leaves the cache empty under
// the new name: the next call reads the file again.
TEST_F(GetMask, ReadButNotConvertedLeavesTheCacheEmpty) {
    BITMAPINFOHEADER* def = DefaultMask();
    struct Case {
        const char* what;
        void (*spoil)(masktest::Fakes&);
        bool report10;
    } cases[] = {
        {"DibToBuffer fails", [](masktest::Fakes& f) { f.failDibToBuffer = true; }, true},
        {"ConvertBufferType fails", [](masktest::Fakes& f) { f.bufferType = 24; f.failConvert = true; }, false},
        {"BufferToDib fails", [](masktest::Fakes& f) { f.failBufferToDib = true; }, false},
    };
    for (const Case& c : cases) {
        // Loading a.pgm after the reset makes it entry 0 in the lists, and the failed b.pgm leaves
        // its file data at entry 1.
        masktest::Reset();
        Cached("C:\\m\\a.pgm");
        HGLOBAL a = State().dibs[0];
        c.spoil(State());
        zfctest::ClearError();
        GETEFF r = MaskInstance(15, "C:\\m\\b.pgm");
        int result = -1;
        EXPECT_EQ(def, Ask(r, &result)) << c.what;
        EXPECT_EQ(0, result) << c.what;
        if (c.report10) {
            EXPECT_TRUE(HasRecordedError(40027, 0, 20, 10)) << c.what;
        }
        // The old mask is given up even though b.pgm never became one.
        EXPECT_TRUE(IsFreed(a)) << c.what;
        EXPECT_EQ(State().buffers, State().freedBuffers) << c.what;
        for (HGDIOBJ g : State().gdiObjects) EXPECT_EQ(0u, GetObjectType(g)) << c.what;
        ASSERT_EQ(2u, State().fileData.size()) << c.what;
        EXPECT_TRUE(IsFreed(State().fileData[1])) << c.what << ": file data freed";
        // The fault is still switched on, so this call is asked for its read alone: one for a.pgm
        // and two for b.pgm make 3.
        Ask(r, &result);
        EXPECT_EQ(3, State().count("GetFileData")) << c.what << ": b read again";
    }
}

// A converted mask that the render could not copy safely is refused.
TEST_F(GetMask, ConvertedMaskOfTheWrongFormIsRefused) {
    BITMAPINFOHEADER* def = DefaultMask();
    // The header's size is set apart from the real one, so a header can claim more than its block
    // holds. 46341 x 46341 is 2147488281, just above the signed 32-bit limit of 2147483647, so a
    // size computed in 32 bits would wrap.
    struct Case { const char* what; void (*spoil)(masktest::MaskImage&); } cases[] = {
        {"24 bits", [](masktest::MaskImage& m) { m.bitCount = 24; }},
        {"top-down", [](masktest::MaskImage& m) { m.headerHeight = -4; }},
        {"width 0", [](masktest::MaskImage& m) { m.headerWidth = 0; m.width = 0; }},
        {"16 colours", [](masktest::MaskImage& m) { m.clrUsed = 16; }},
        {"block one byte short", [](masktest::MaskImage& m) { m.shortBy = 1; }},
        {"46341 x 46341 claimed", [](masktest::MaskImage& m) { m.headerWidth = m.headerHeight = 46341; }},
        {"100000 x 1 claimed", [](masktest::MaskImage& m) { m.headerWidth = 100000; m.headerHeight = 1; }},
    };
    for (const Case& c : cases) {
        masktest::Reset();
        c.spoil(State().mask);
        zfctest::ClearError();
        GETEFF r = MaskInstance(15, "C:\\m\\odd.bmp");
        int result = -1;
        EXPECT_EQ(def, Ask(r, &result)) << c.what;
        EXPECT_EQ(0, result) << c.what;
        EXPECT_TRUE(HasRecordedError(40027, 0, 20, 11)) << c.what;
        ASSERT_EQ(1u, State().dibs.size()) << c.what;
        // A refused DIB is freed at once. The cases share one path, and each still makes its own
        // DIB, so a refused mask is not handed out by the next call.
        EXPECT_TRUE(IsFreed(State().dibs[0])) << c.what;
    }
    // The colour count 0 means a full table for 8 bits: accepted as 256.
    masktest::Reset();
    State().mask.clrUsed = 0;
    auto* m = static_cast<BITMAPINFOHEADER*>(Cached("C:\\m\\zero.bmp"));
    EXPECT_EQ(256u, m->biClrUsed);
}

// The cached name holds 260 bytes: a longer path is refused unread.
TEST_F(GetMask, PathsThatDoNotFitTheCachedNameAreRefused) {
    BITMAPINFOHEADER* def = DefaultMask();
    // 3 + 252 + 4 characters make 259, which with the closing NUL fills the 260 bytes exactly.
    std::string fits = "C:\\" + std::string(252, 'a') + ".pgm";   // 259 bytes
    ASSERT_EQ(259u, fits.size());
    Cached(fits.c_str());
    EXPECT_EQ(1, State().count("GetFileData"));
    std::string tooLong = fits + "x";   // 260 bytes
    // With no NUL in the buffer, the length check has to stop at the limit instead of searching
    // for the end.
    std::vector<char> unterminated(400, 'u');
    struct Case { const char* what; const char* path; } cases[] = {
        {"260 bytes", tooLong.c_str()}, {"no NUL in 400 bytes", unterminated.data()}, {"null", nullptr}};
    for (const Case& c : cases) {
        masktest::Reset();
        zfctest::ClearError();
        GETEFF r = MaskInstance(15, c.path);
        int result = -1;
        EXPECT_EQ(def, Ask(r, &result)) << c.what;
        EXPECT_EQ(0, result) << c.what;
        EXPECT_TRUE(HasRecordedError(3200, 0, 20, 3)) << c.what;
        EXPECT_EQ(0, State().count("GetFileData")) << c.what;
    }
}

// Without a default mask a success would hand out a null mask.
TEST_F(GetMask, AfterEndNoDefaultMaskIsAFailure) {
    stop();
    // Sources 0 and -16 now fail for want of a default mask, while 7 keeps its own error.
    struct Case { LONG source; DWORD code, flag, site; } cases[] = {{0, 3000, 0, 2}, {-16, 3000, 0, 2}, {7, 3200, 2, 1}};
    for (const Case& c : cases) {
        zfctest::ClearError();
        GETEFF r = MaskInstance(c.source);
        int result = -1;
        EXPECT_EQ(nullptr, Ask(r, &result)) << c.source;
        EXPECT_EQ(0, result) << c.source;
        EXPECT_TRUE(HasRecordedError(c.code, c.flag, 20, c.site)) << c.source;
    }
    // The cache survives vxEnd.
    masktest::Reset();
    GETEFF r = MaskInstance(15, "C:\\m\\a.pgm");
    int result = -1;
    Ask(r, &result);
    EXPECT_EQ(1, result);
    // A file mask needs no default mask, so both calls succeed after the end, and the second is
    // answered from the cache: one read in total.
    EXPECT_EQ(1, Ask(r, &result) != nullptr);
    EXPECT_EQ(1, State().count("GetFileData"));
}

TEST_F(GetMask, HostObjectDestructorEmptiesTheCache) {
    Cached("C:\\m\\a.pgm");
    HGLOBAL a = State().dibs[0];
    stop();
    // Ending alone leaves the cached mask in place; destroying the host object frees it.
    fx_.reset();
    EXPECT_TRUE(IsFreed(a));
    fx_ = std::make_unique<zfctest::TestEffect>();
    startWith({"MASKREC"});
    Cached("C:\\m\\a.pgm");
    // No reset came between the two loads, so the count covers both: the new host object had to
    // read the file again.
    EXPECT_EQ(2, State().count("GetFileData"));
}

}  // namespace
